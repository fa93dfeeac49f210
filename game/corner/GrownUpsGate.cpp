#include "game/corner/GrownUpsGate.hpp"

#include "engine/core/DistinctDraws.hpp"
#include "engine/core/Random.hpp"
#include "engine/scene/Label.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/Stage.hpp"
#include "game/app/Globals.hpp"
#include "game/app/Layout.hpp"
#include "game/app/Numbered.hpp"
#include "game/corner/CornerLook.hpp"
#include "game/corner/GrownUpsCorner.hpp"
#include "game/menus/LevelScreen.hpp"

using namespace vk;

namespace {
constexpr std::array<Vec2, GrownUpsGate::kShapes + 1> kPlaces = {
    Vec2{0, 0},     Vec2{144, 540}, Vec2{384, 540}, Vec2{624, 540},
    Vec2{144, 280}, Vec2{384, 280}, Vec2{624, 280}};
constexpr float kHeldScale = 1.15f;
constexpr float kWrongHold = 1.0f;
} // namespace

std::unique_ptr<Scene> GrownUpsGate::createScene() {
    return sceneOf<GrownUpsGate>();
}

std::string GrownUpsGate::instructionFor(int first, int second) {
    return std::string("Grown-ups: put a finger on the ") + kShapeNames[first] +
           ", then another on the " + kShapeNames[second] + ", and hold both for two seconds.";
}

bool GrownUpsGate::init() {
    const float fx = layoutFx(), fy = layoutFy();
    background = addPicture(*this, "PA1_LS_BG.png", windowCentre(), fx, fy);
    backButton = addPicture(*this, "LS_Backbtn.png", designPoint(53, 974), fx, fy * Scale_XY);

    title = addCornerTitle(*this, "For grown-ups");

    instruction = addCornerBoard(*this, "", 800, 34);
    instruction->setName("instruction");

    for (int p = 1; p <= kShapes; ++p)
        places[p] = addPicture(*this, "GC_Shape_1.png", designPoint(kPlaces[p].x, kPlaces[p].y), fx,
                               fy * Scale_XY);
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
    instruction->setText(instructionFor(pair[0], pair[1]));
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
        leaveThrough(*backButton, &LevelScreen::createScene, TransitionKind::None);
        return true;
    }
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
    judgeHold();
    return true;
}

void GrownUpsGate::onTouchesMoved(const Touch& touch) {
    storeTouch(touch);
    auto it = m_fingerPlace.find(touch.id);
    if (it == m_fingerPlace.end() || it->second == 0) return;
    // A finger that slides off its shape lets go of it.
    if (!places[it->second]->boundingBox().contains(touchPoint)) {
        it->second = 0;
        judgeHold();
    }
}

void GrownUpsGate::onTouchesEnded(const Touch& touch) {
    storeTouch(touch);
    m_fingerPlace.erase(touch.id);
    judgeHold();
}

void GrownUpsGate::onTouchesCancelled(const Touch& touch) {
    m_fingerPlace.erase(touch.id);
    judgeHold();
}

bool GrownUpsGate::holdsShape(int shape) const {
    for (const auto& [finger, place] : m_fingerPlace)
        if (place != 0 && m_shapeAt[place] == shape) return true;
    return false;
}

void GrownUpsGate::judgeHold() {
    ++m_holdGeneration; // any change starts the count again, or stops it
    const float fx = layoutFx(), fy = layoutFy() * Scale_XY;
    bool held[kShapes + 1] = {};
    for (const auto& [finger, place] : m_fingerPlace)
        if (place != 0) held[place] = true;
    // Exactly the two named shapes, and no other finger anywhere on the screen.
    int heldNamed = 0;
    for (int p = 1; p <= kShapes; ++p)
        if (held[p] && named(m_shapeAt[p])) ++heldNamed;
    const bool holding = heldNamed == 2 && m_fingerPlace.size() == 2;

    for (int p = 1; p <= kShapes; ++p) {
        places[p]->stopAllActions();
        const float grow = held[p] ? kHeldScale : 1.0f;
        places[p]->setScale(grow * fx, grow * fy);
    }
    if (!holding) return;
    const std::uint32_t generation = m_holdGeneration;
    for (int p = 1; p <= kShapes; ++p)
        if (held[p]) places[p]->runAction(act::scaleTo(kHoldSeconds, 1.3f * fx, 1.3f * fy));
    scheduleOnce(
        [this, generation] {
            if (generation == m_holdGeneration && !m_leaving) openCorner();
        },
        kHoldSeconds);
}

void GrownUpsGate::wrongTry() {
    ++wrongTries;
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
    Stage::current()->replaceScene(LevelScreen::createScene(), TransitionKind::Fade, 0.5f);
}

void GrownUpsGate::openCorner() {
    m_leaving = true;
    Touch_Disable();
    playEffect(SharedSound::Tap20);
    Stage::current()->replaceScene(GrownUpsCorner::createScene(), TransitionKind::Fade, 0.5f);
}
