/*
 * Gives every screen its touch plumbing, timed input locks and button answers.
 * installTouchAndLock() routes the listener's four callbacks to the virtual handlers and takes the
 * first hold. Event dispatch is one switch for the whole stage, so holds from all screens share
 * one list, and the release that empties it turns input back on for the screen whose hold ends
 * last. Button answers switch input off, run a squeeze and then the action; leaving goes on to
 * replace the scene by class name through ScreenTable.
 */
#include "game/app/ScreenLayer.hpp"

#include "engine/audio/AudioEngine.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/Stage.hpp"
#include "game/app/ActivityProgress.hpp"
#include "game/app/Globals.hpp"
#include "game/app/Layout.hpp"
#include "game/app/ScreenTable.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {
// Every input hold in force, whichever screen made it: dispatch is one switch for all.
struct Hold {
    const ScreenLayer* owner;
    std::uint64_t id;
    double due; // stage time
};
std::vector<Hold>& holds() {
    static std::vector<Hold> all;
    return all;
}
std::uint64_t g_nextHold = 0;
// The screen whose hold ends last (the later-made one of two that end together): its keys
// come back when every hold is over.
ScreenLayer* g_latestOwner = nullptr;
double g_latestDue = 0;

// A hold whose release timer was stopped with its node's other timers would keep input off
// for good; one well past its due time is forgotten.
void forgetStaleHolds(double now) {
    // The slack keeps a hold whose timer runs a little late: one due at 11.00 still counts at
    // 11.04 and is dropped at 11.06.
    constexpr double kLate = 0.05;
    std::erase_if(holds(), [now](const Hold& h) { return h.due < now - kLate; });
}
} // namespace

ScreenLayer::~ScreenLayer() {
    // The list and g_latestOwner keep raw pointers, so both must let go of this screen before it
    // is gone; a later release could otherwise call Touch_Enable() on a dead object.
    std::erase_if(holds(), [this](const Hold& h) { return h.owner == this; });
    if (g_latestOwner == this) g_latestOwner = nullptr;
}

void ScreenLayer::onKeyReleased(int keyCode) {
    if (keyCode == vk::kKeyBack) setKeyboardEnabled(false);
}

bool ScreenLayer::onTouchesBegan(const vk::Touch& touch) {
    storeTouch(touch);
    return true;
}

void ScreenLayer::onTouchesMoved(const vk::Touch& touch) {
    storeTouch(touch);
}
void ScreenLayer::onTouchesEnded(const vk::Touch& touch) {
    storeTouch(touch);
}
void ScreenLayer::onTouchesCancelled(const vk::Touch&) {}

void ScreenLayer::Touch_Enable() {
    vk::Stage::current()->events().setEnabled(true);
    setKeyboardEnabled(true);
}

void ScreenLayer::Touch_Disable() {
    vk::Stage::current()->events().setEnabled(false);
    setKeyboardEnabled(false);
}

void ScreenLayer::KeyBackOn() {
    setKeyboardEnabled(true);
}

void ScreenLayer::holdInput(float seconds) {
    const std::uint64_t id = ++g_nextHold;
    const double now = vk::Stage::current()->time();
    forgetStaleHolds(now);
    holds().push_back({this, id, now + seconds});
    // A hold made at 10.0 for 1.0 s and another at 10.2 for 0.3 s leave the first as owner, due at
    // 11.0. The small tolerance lets the later-made hold win when rounding separates two equal
    // ends.
    if (!g_latestOwner || now + seconds >= g_latestDue - 1e-6) {
        g_latestOwner = this;
        g_latestDue = now + seconds;
    }
    Touch_Disable();
    scheduleOnce(
        [this, id] {
            std::erase_if(holds(), [id](const Hold& h) { return h.id == id; });
            forgetStaleHolds(vk::Stage::current()->time());
            // Holds end in the order they are due, so an empty list means this was the last.
            if (!holds().empty()) return;
            // The owner is null when the screen with the latest hold was destroyed; this screen's
            // keys then come on instead.
            ScreenLayer* owner = g_latestOwner ? g_latestOwner : this;
            g_latestOwner = nullptr;
            owner->Touch_Enable();
        },
        seconds);
}

void ScreenLayer::Tap_Sound() {
    playEffect(m_tapSound);
}

void ScreenLayer::installTouchAndLock() {
    auto listener = std::make_unique<vk::TouchListener>();
    listener->onBegan = [this](const vk::Touch& t) { return onTouchesBegan(t); };
    listener->onMoved = [this](const vk::Touch& t) { onTouchesMoved(t); };
    listener->onEnded = [this](const vk::Touch& t) { onTouchesEnded(t); };
    listener->onCancelled = [this](const vk::Touch& t) { onTouchesCancelled(t); };
    setTouchListener(std::move(listener));
    m_keyBackOnPending = true;
    scheduleOnce(
        [this] {
            if (m_keyBackOnPending) KeyBackOn();
            m_keyBackOnPending = false;
        },
        2.0f);
    holdInput(1.0f);
}

// touched() compares touchPoint with bounding boxes in the parent's space, so a screen whose
// pieces sit in a scaled child layer has to pass that layer.
void ScreenLayer::storeTouch(const vk::Touch& touch, const vk::Node* space) {
    touchPoint = (space ? space : this)->convertToNodeSpace(touch.location);
}

vk::AudioEngine& ScreenLayer::audio() {
    return vk::Stage::current()->audio();
}

void ScreenLayer::playEffect(const std::string& file) {
    audio().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

vk::ActionPtr ScreenLayer::squeeze(float sx, float sy, std::function<void()> action) {
    return vk::act::sequence(vk::act::scaleTo(0.1f, 0.9f * sx, 0.9f * sy),
                             vk::act::scaleTo(0.1f, sx, sy), vk::act::call(std::move(action)));
}

void ScreenLayer::pressFeedback(vk::Node& button, std::function<void()> action) {
    playEffect(SharedSound::Tap20);
    Touch_Disable();
    // The button is taken to rest at the layout scale: with fy 1 and Scale_XY 0.65 its vertical
    // scale goes 0.65, 0.585, 0.65.
    button.runAction(squeeze(layoutFx(), layoutFy() * Scale_XY, std::move(action)));
}

void ScreenLayer::leaveThrough(vk::Node& button, const char* next, vk::TransitionKind kind) {
    // The action runs 0.2 s later and keeps only the pointer `next`, so the name must outlive the
    // squeeze, as the literals in Screen do.
    button.runAction(squeeze(button.scaleX(), button.scaleY(), [next, kind] {
        vk::Stage::current()->replaceScene(ScreenTable::scene(next), kind, 0.5f);
    }));
    Touch_Disable();
}

void ScreenLayer::leaveActivity(vk::Node& button, vk::TransitionKind kind, const char* next) {
    playEffect(SharedSound::Tap20);
    ActivityProgress::current().activityEnded(ScreenTable::activityOf(m_className), false);
    leaveThrough(button, next, kind);
}

vk::Sprite* ScreenLayer::addPicture(vk::Node& parent, const std::string& picture, vk::Vec2 at,
                                    float scaleX, float scaleY, int z) {
    vk::Sprite* sprite = parent.addChild(vk::Sprite::create(picture), z);
    sprite->setPosition(at);
    sprite->setScale(scaleX, scaleY);
    return sprite;
}
