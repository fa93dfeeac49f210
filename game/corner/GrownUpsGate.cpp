#include "game/corner/GrownUpsGate.hpp"

#include "engine/core/DistinctDraws.hpp"
#include "engine/core/Random.hpp"
#include "engine/scene/KeyFocus.hpp"
#include "engine/scene/Label.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/Stage.hpp"
#include "game/app/Globals.hpp"
#include "game/app/Layout.hpp"
#include "game/app/Numbered.hpp"
#include "game/app/ScreenTable.hpp"
#include "game/corner/CornerLook.hpp"
#include "game/corner/GrownUpsCorner.hpp"

#include <utility>

using namespace vk;

namespace {
constexpr std::array<Vec2, GrownUpsGate::kShapes + 1> kPlaces = {
    Vec2{0, 0},     Vec2{144, 520}, Vec2{384, 520}, Vec2{624, 520},
    Vec2{144, 265}, Vec2{384, 265}, Vec2{624, 265}};
constexpr float kHeldScale = 1.15f;
constexpr float kWrongHold = 1.0f;
} // namespace

std::unique_ptr<Scene> GrownUpsGate::createScene() {
    return sceneOf<GrownUpsGate>();
}

std::string GrownUpsGate::keysHintFor(int first, int second) {
    return std::string("With keys or a switch: pick up the ") + kShapeNames[first] +
           ", put it on the " + kShapeNames[second] + " and wait two seconds.";
}

std::string GrownUpsGate::instructionFor(int first, int second) {
    return std::string("Grown-ups: put a finger on the ") + kShapeNames[first] +
           ", then another on the " + kShapeNames[second] + ", and hold both for two seconds.";
}

bool GrownUpsGate::init() {
    const float fx = layoutFx(), fy = layoutFy();
    m_forAlphabetReset = std::exchange(AlphabetResetAsked, false);
    background = addPicture(*this, "PA1_LS_BG.png", windowCentre(), fx, fy);
    backButton = addPicture(*this, "LS_Backbtn.png", designPoint(53, 974), fx, fy * Scale_XY);
    backButton->setFocusRole(FocusRole::Press);
    backButton->setFocusOrder(FocusOrder::Back); // reached on purpose only

    title = addCornerTitle(*this, "For grown-ups");

    instruction = addCornerBoard(*this, "", 800, 34);
    instruction->setName("instruction");

    Label::Style hint = instruction->style();
    hint.size = 24;
    hint.dimensions = {640, 70};
    keysHint = addChild(std::make_unique<Label>("", hint));
    keysHint->setName("keys_hint");
    keysHint->setPosition(designPoint(384, 665));
    keysHint->setScale(fx, fy * Scale_XY);

    for (int p = 1; p <= kShapes; ++p) {
        const Vec2 at = designPoint(kPlaces[p].x, kPlaces[p].y);
        places[p] = addPicture(*this, "GC_Shape_1.png", at, fx, roundY());
        places[p]->setFocusRole(FocusRole::Piece);
        auto spot = std::make_unique<Node>();
        spot->setContentSize(places[p]->contentSize());
        spot->setAnchor({0.5f, 0.5f});
        spot->setPosition(at);
        spot->setScale(fx, roundY());
        spot->setFocusRole(FocusRole::Place);
        dropSpots[p] = addChild(std::move(spot));
    }
    shuffle();

    installTouchAndLock();
    return true;
}

void GrownUpsGate::shuffle() {
    std::array<int, kShapes> order{};
    drawDistinct(order, [] { return Random::between(1, kShapes); });
    for (int p = 1; p <= kShapes; ++p) {
        m_shapeAt[p] = order[p - 1];
        places[p]->setTexture(numbered("GC_Shape_%d.png", m_shapeAt[p]));
        places[p]->setName(kShapeNames[m_shapeAt[p]]);
    }
    std::array<int, 2> pair{};
    drawDistinct(pair, [] { return Random::between(1, kShapes); });
    m_named = pair;
    m_keysHoldBoth = false;
    instruction->setText(instructionFor(pair[0], pair[1]));
    keysHint->setText(keysHintFor(pair[0], pair[1]));
}

int GrownUpsGate::placeUnder(Vec2 point) const {
    for (int p = 1; p <= kShapes; ++p)
        if (places[p]->boundingBox().contains(point)) return p;
    return 0;
}

void GrownUpsGate::onKeyReleased(int keyCode) {
    if (keyCode == kKeyBack) leaveToMenu();
}

bool GrownUpsGate::onTouchesBegan(const Touch& touch) {
    storeTouch(touch);
    if (m_leaving) return true;
    if (touched(*backButton)) {
        playEffect(SharedSound::Tap20);
        m_leaving = true;
        leaveThrough(*backButton, Screen::Menu, TransitionKind::None);
        return true;
    }
    m_keysHoldBoth = false; // a new touch, whoever's, starts over
    const int place = placeUnder(touchPoint);
    if (place != 0) {
        const int shape = m_shapeAt[place];
        const bool inTurn = (shape == m_named[0] && !holdsShape(shape)) ||
                            (shape == m_named[1] && holdsShape(m_named[0]) && !holdsShape(shape));
        if (!inTurn) {
            wrongTry();
            return true;
        }
    }
    m_fingerPlace[touch.id] = place;
    noteHeld(touch.id, place);
    judgeHold();
    return true;
}

void GrownUpsGate::onTouchesMoved(const Touch& touch) {
    storeTouch(touch);
    auto it = m_fingerPlace.find(touch.id);
    if (it == m_fingerPlace.end() || it->second == 0) return;
    // The keys carry the shape they hold along with the focus.
    if (touch.id == KeyFocus::kKeyFinger) return;
    // A finger that slides off its shape lets go of it.
    if (!places[it->second]->boundingBox().contains(touchPoint)) {
        it->second = 0;
        noteHeld(touch.id, 0);
        judgeHold();
    }
}

void GrownUpsGate::onTouchesEnded(const Touch& touch) {
    storeTouch(touch);
    const auto it = m_fingerPlace.find(touch.id);
    const int held = it == m_fingerPlace.end() ? 0 : it->second;
    if (it != m_fingerPlace.end()) m_fingerPlace.erase(it);
    noteHeld(touch.id, 0);
    if (touch.id == KeyFocus::kKeyFinger && held != 0 && !m_leaving) {
        // The keys put the shape they picked up down: on the second named shape it holds
        // both; on any other but its own place it is a wrong try.
        const int onto = placeUnder(touchPoint);
        if (onto != 0 && onto != held) {
            if (m_shapeAt[held] == m_named[0] && m_shapeAt[onto] == m_named[1]) {
                m_keysHoldBoth = true;
                m_keysPickedFrom = held;
            } else {
                wrongTry();
                return;
            }
        }
    }
    judgeHold();
}

void GrownUpsGate::onTouchesCancelled(const Touch& touch) {
    m_fingerPlace.erase(touch.id);
    noteHeld(touch.id, 0);
    judgeHold();
}

void GrownUpsGate::noteHeld(int finger, int place) {
    // The keys, which lend a finger of their own, carry a shape only while this says so.
    Stage::current()->events().noteHeld(finger, place != 0 ? places[place] : nullptr);
}

bool GrownUpsGate::holdsShape(int shape) const {
    for (const auto& [finger, place] : m_fingerPlace)
        if (place != 0 && m_shapeAt[place] == shape) return true;
    return false;
}

float GrownUpsGate::roundY() {
    // The canvas is stretched over the frame in each direction on its own: this y-scale undoes
    // the difference, so the round tiles are round on every device.
    return ratio > 0 ? layoutFx() * (1024.0f / 768.0f) / ratio : layoutFy();
}

void GrownUpsGate::judgeHold() {
    ++m_holdGeneration; // any change starts the count again, or stops it
    const float fx = layoutFx(), fy = roundY();
    bool held[kShapes + 1] = {};
    for (const auto& [finger, place] : m_fingerPlace)
        if (place != 0) held[place] = true;
    if (m_keysHoldBoth && m_fingerPlace.empty())
        for (int p = 1; p <= kShapes; ++p)
            if (named(m_shapeAt[p])) held[p] = true;
    // Exactly the two named shapes, and no other finger anywhere on the screen.
    int heldNamed = 0;
    for (int p = 1; p <= kShapes; ++p)
        if (held[p] && named(m_shapeAt[p])) ++heldNamed;
    const bool holding = heldNamed == 2 && (m_fingerPlace.size() == 2 || m_fingerPlace.empty());

    for (int p = 1; p <= kShapes; ++p) {
        places[p]->stopAllActions();
        const float grow = held[p] ? kHeldScale : 1.0f;
        places[p]->setScale(grow * fx, grow * fy);
    }
    if (!holding) return;
    const std::uint32_t generation = m_holdGeneration;
    for (int p = 1; p <= kShapes; ++p)
        if (held[p]) places[p]->runAction(act::scaleTo(kHoldSeconds, 1.3f * fx, 1.3f * fy));
    const bool byKeys = m_fingerPlace.empty();
    scheduleOnce(
        [this, generation, byKeys] {
            if (generation != m_holdGeneration || m_leaving) return;
            // The keys hold still too: after the drop the focus goes back to where the shape
            // was picked up, and a key that moved it since starts over (scanning moves it by
            // itself, so a switch only has to wait).
            const KeyFocus& keys = Stage::current()->focus();
            if (byKeys && !keys.scanning() && keys.focused() &&
                keys.focused() != places[m_keysPickedFrom])
                return;
            openCorner();
        },
        kHoldSeconds);
}

void GrownUpsGate::wrongTry() {
    ++wrongTries;
    for (const auto& [finger, place] : m_fingerPlace)
        noteHeld(finger, 0);
    m_fingerPlace.clear();
    ++m_holdGeneration;
    if (wrongTries >= kWrongTries) {
        leaveToMenu();
        return;
    }
    playEffect(SharedSound::Tap);
    shuffle();
    judgeHold();
    holdInput(kWrongHold); // the fingers down now are let go
}

void GrownUpsGate::leaveToMenu() {
    if (m_leaving) return;
    m_leaving = true;
    Touch_Disable();
    Stage::current()->replaceScene(ScreenTable::scene(Screen::Menu), TransitionKind::Fade, 0.5f);
}

void GrownUpsGate::openCorner() {
    m_leaving = true;
    Touch_Disable();
    playEffect(SharedSound::Tap20);
    // The keys' alphabet reset goes on to the corner's question.
    AlphabetResetAsked = m_forAlphabetReset;
    Stage::current()->replaceScene(ScreenTable::scene(Screen::Corner), TransitionKind::Fade, 0.5f);
}
