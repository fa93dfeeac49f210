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
constexpr float kCountedScale = 0.3f;
constexpr double kBounce = 0.3;    // a second touch this soon on the same shape is a bounce
constexpr float kQuietLook = 0.1f; // how often the wait looks for hands
} // namespace

std::unique_ptr<Scene> GrownUpsGate::createScene() {
    return sceneOf<GrownUpsGate>();
}

const char* GrownUpsGate::numberWord(int n) {
    static constexpr std::array<const char*, kMost + 1> kWords = {"",      "one",  "two",
                                                                  "three", "four", "five"};
    return n >= 1 && n <= kMost ? kWords[std::size_t(n)] : "";
}

namespace {
std::string shapeList(const GrownUpsGate::Code& code) {
    std::string out;
    for (int i = 0; i + 1 < GrownUpsGate::kCodeLength; ++i)
        out += std::string(i ? ", the " : "the ") + GrownUpsGate::kShapeNames[code[i]];
    return out;
}
} // namespace

std::string GrownUpsGate::instructionFor(const Code& code, int countTo) {
    const char* last = kShapeNames[code[kCodeLength - 1]];
    return "Grown-ups: touch " + shapeList(code) + ". Then hold the " + last + " until " +
           numberWord(countTo) + " small " + last + "s show, and let go.";
}

std::string GrownUpsGate::keysHintFor(const Code& code, int countTo) {
    const char* last = kShapeNames[code[kCodeLength - 1]];
    return "Keys or a switch: press " + shapeList(code) + ", then the " + last +
           ", and press again at " + numberWord(countTo) + " small " + last + "s.";
}

bool GrownUpsGate::init() {
    const float fx = layoutFx(), fy = layoutFy();
    m_forAlphabetReset = std::exchange(AlphabetResetAsked, false);
    background = addPicture(*this, "PA1_LS_BG.png", windowCentre(), fx, fy);
    backButton = addPicture(*this, "LS_Backbtn.png", designPoint(53, 974), fx, fy * Scale_XY);
    backButton->setFocusRole(FocusRole::Press);
    backButton->setFocusOrder(FocusOrder::Back); // reached on purpose only

    title = addCornerTitle(*this, "For grown-ups");

    instruction = addCornerBoard(*this, "", 800, 30);
    instruction->setName("instruction");

    Label::Style hint = instruction->style();
    hint.size = 24;
    hint.dimensions = {660, 70};
    keysHint = addChild(std::make_unique<Label>("", hint));
    keysHint->setName("keys_hint");
    keysHint->setPosition(designPoint(384, 665));
    keysHint->setScale(fx, fy * Scale_XY);

    for (int p = 1; p <= kShapes; ++p) {
        places[p] = addPicture(*this, "GC_Shape_1.png", designPoint(kPlaces[p].x, kPlaces[p].y), fx,
                               roundY());
        places[p]->setFocusRole(FocusRole::Piece);
    }
    // The keys' finger rests here while it holds the last shape: it is the one place there
    // is, so every press (a switch's too) lets go, wherever scanning has got to.
    auto spot = std::make_unique<Node>();
    spot->setContentSize(places[1]->contentSize());
    spot->setAnchor({0.5f, 0.5f});
    spot->setScale(fx, roundY());
    spot->setFocusRole(FocusRole::Place);
    spot->setName("let_go");
    letGoSpot = addChild(std::move(spot));
    for (int k = 1; k <= kMost; ++k) {
        const float x = 384 + (float(k) - (kMost + 1) / 2.0f) * 90;
        counted[k] = addPicture(*this, "GC_Shape_1.png", designPoint(x, 100), fx * kCountedScale,
                                roundY() * kCountedScale);
        counted[k]->setVisible(false);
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
    drawDistinct(m_code, [] { return Random::between(1, kShapes); });
    m_countTo = Random::between(kFewest, kMost);
    m_step = 0;
    instruction->setText(instructionFor(m_code, m_countTo));
    keysHint->setText(keysHintFor(m_code, m_countTo));
    for (int k = 1; k <= kMost; ++k)
        counted[k]->setTexture(numbered("GC_Shape_%d.png", m_code[kCodeLength - 1]));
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
    if (m_waiting) return true;
    // Nothing else may touch the screen while the last shape is held.
    if (m_holdFinger >= 0) {
        wrongTry();
        return true;
    }
    const int place = placeUnder(touchPoint);
    const int shape = place ? m_shapeAt[place] : 0;
    if (shape == m_code[std::size_t(m_step)]) {
        if (m_step + 1 == kCodeLength) {
            startHold(touch.id, place);
            return true;
        }
        ++m_step;
        m_lastTouch = {touch.id, Stage::current()->time()};
        places[place]->stopAllActions();
        places[place]->runAction(squeeze(places[place]->scaleX(), places[place]->scaleY(), [] {}));
        return true;
    }
    // A finger that bounced on the shape it just touched is forgiven; a key's second press
    // is not (pressing the same again is what random presses do most).
    if (m_step > 0 && shape == m_code[std::size_t(m_step - 1)] &&
        touch.id != KeyFocus::kKeyFinger && Stage::current()->time() - m_lastTouch.second < kBounce)
        return true;
    wrongTry();
    return true;
}

void GrownUpsGate::onTouchesMoved(const Touch& touch) {
    storeTouch(touch);
    // The keys carry the shape along with the focus; a finger that slides off lets go.
    if (touch.id != m_holdFinger || touch.id == KeyFocus::kKeyFinger) return;
    if (!places[m_heldPlace]->boundingBox().contains(touchPoint)) letGo();
}

void GrownUpsGate::onTouchesEnded(const Touch& touch) {
    storeTouch(touch);
    if (touch.id == m_holdFinger) letGo();
}

void GrownUpsGate::onTouchesCancelled(const Touch& touch) {
    // Cut off from outside (the window lost focus, say): the code starts over, with the
    // same words, and it is not a wrong try.
    if (touch.id != m_holdFinger) return;
    stopHold();
    m_step = 0;
}

void GrownUpsGate::startHold(int finger, int place) {
    m_holdFinger = finger;
    m_heldPlace = place;
    m_shown = 0;
    letGoSpot->setPosition(places[place]->position());
    // The keys, which lend a finger of their own, carry a shape only while this says so.
    Stage::current()->events().noteHeld(finger, places[place]);
    const float fx = layoutFx(), fy = roundY();
    places[place]->stopAllActions();
    places[place]->setScale(kHeldScale * fx, kHeldScale * fy);
    const std::uint32_t generation = ++m_holdGeneration;
    scheduleOnce([this, generation] { countOne(generation, 1); }, 1.0f);
}

void GrownUpsGate::countOne(std::uint32_t generation, int shown) {
    if (generation != m_holdGeneration || m_holdFinger < 0 || m_leaving) return;
    if (shown > m_countTo) {
        wrongTry(); // held on past the number
        return;
    }
    m_shown = shown;
    counted[shown]->setVisible(true);
    playEffect(SharedSound::Tap);
    scheduleOnce([this, generation, shown] { countOne(generation, shown + 1); }, 1.0f);
}

void GrownUpsGate::stopHold() {
    ++m_holdGeneration;
    if (m_holdFinger >= 0) Stage::current()->events().noteHeld(m_holdFinger, nullptr);
    if (m_heldPlace) places[m_heldPlace]->setScale(layoutFx(), roundY());
    m_holdFinger = -1;
    m_heldPlace = 0;
    m_shown = 0;
    for (int k = 1; k <= kMost; ++k)
        counted[k]->setVisible(false);
}

void GrownUpsGate::letGo() {
    const bool right = m_shown == m_countTo;
    stopHold();
    if (right)
        openCorner();
    else
        wrongTry();
}

float GrownUpsGate::roundY() {
    // The canvas is stretched over the frame in each direction on its own: this y-scale undoes
    // the difference, so the round tiles are round on every device.
    return ratio > 0 ? layoutFx() * (1024.0f / 768.0f) / ratio : layoutFy();
}

void GrownUpsGate::wrongTry() {
    if (m_leaving || m_waiting) return;
    ++wrongTries;
    stopHold();
    m_step = 0;
    if (wrongTries >= kWrongTries) {
        leaveToMenu();
        return;
    }
    playEffect(SharedSound::Tap);
    // The shapes go until no hand has touched the screen, a key or a switch for three
    // seconds: a child who keeps on pressing gets no new try at all.
    m_waiting = true;
    for (int p = 1; p <= kShapes; ++p)
        places[p]->setVisible(false);
    instruction->setText("Not this time. Hands off for three seconds, then read the new words.");
    keysHint->setText("");
    m_inputsSeen = Stage::current()->inputsArrived();
    m_quietFrom = Stage::current()->time();
    scheduleOnce([this] { waitForQuiet(); }, kQuietLook);
}

void GrownUpsGate::waitForQuiet() {
    if (m_leaving) return;
    const Stage& stage = *Stage::current();
    if (stage.inputsArrived() != m_inputsSeen) {
        m_inputsSeen = stage.inputsArrived();
        m_quietFrom = stage.time();
    }
    if (stage.time() - m_quietFrom < kWrongWait - 1e-6) {
        scheduleOnce([this] { waitForQuiet(); }, kQuietLook);
        return;
    }
    comeBack();
}

void GrownUpsGate::comeBack() {
    m_waiting = false;
    for (int p = 1; p <= kShapes; ++p)
        places[p]->setVisible(true);
    shuffle();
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
