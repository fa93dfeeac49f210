/*
 * Plays one turn of a find-the-missing-part puzzle per scene. init draws a random order of the
 * parts and builds the body, then PartHide hides one part and puts four boxes in the panel. A
 * release on the right box starts timed actions that land the piece, speak its name and end in
 * NextTurn, which raises HidePart and replaces the scene or goes on to LevelComplete. HidePart
 * outlives the scene, while the orders are drawn afresh. Whichever scene change sets leaving first
 * holds back the others.
 */
#include "game/bodygames/PlayArea_5.hpp"

#include "engine/audio/AudioEngine.hpp"
#include "engine/core/DistinctDraws.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/Stage.hpp"
#include "game/app/ActivityProgress.hpp"
#include "game/app/Globals.hpp"
#include "game/app/Layout.hpp"
#include "game/app/Numbered.hpp"
#include "game/app/ScreenTable.hpp"
#include "game/feedback/Hand_Indication.hpp"

#include <span>

using namespace vk;

namespace {
// How long the prompt and a part's name speak (a little over the recordings).
constexpr double kPromptSeconds = 1.3;
constexpr double kNameSeconds = 0.8;
constexpr float kLandTime = 0.3f; // the jump onto the body
} // namespace

std::unique_ptr<Scene> PlayArea_5::createScene() {
    return sceneOf<PlayArea_5>();
}

bool PlayArea_5::init() {
    const float fx = layoutFx(), fy = layoutFy();
    if (HidePart < 1 || HidePart > kTurns) {
        // Only a stale turn or a tool opening this screen on its own gets here.
        Log::warn("PlayArea_5",
                  "turn " + std::to_string(HidePart) + " is not 1 to 8; playing turn 1");
        // HidePart is an index into partOrder and kCandidates further down, so it must be in range
        // here. NextTurn leaves it at 9 after the last turn; such a 9 becomes 1.
        HidePart = 1;
    }
    CheckDUPVal();

    background = addPicture(*this, "PA4_BackGround.png", windowCentre(), fx, fy);
    contentLayer = addChild(std::make_unique<Layer>(), 2);
    auto hint = std::make_unique<Hand_Indication>();
    hint->init();
    _hndL5 = contentLayer->addChild(std::move(hint), 1000);
    if (isIphon5)
        contentLayer->setScale(BodyBoard::kTallScale * fx, BodyBoard::kTallScale * fy * Scale_XY);
    backButton = addPicture(*this, "LS_Backbtn.png",
                            designPoint(BodyBoard::kBackButtonAt.x, BodyBoard::kBackButtonAt.y), fx,
                            fy * Scale_XY);
    bodyShadow = BodyBoard::build(*contentLayer, BodyBoard::character(), true,
                                  {targetPart, fullPart, panelBox, panelIcon, jumpPiece});
    for (int k = 1; k <= kParts; ++k)
        slotPosition[k] = BodyBoard::slot(k, isIphon5);
    fullPart[partOrder[HidePart]]->setVisible(false);

    backButton->setFocusRole(FocusRole::Press);
    backButton->setFocusOrder(FocusOrder::Back); // reached on purpose only
    for (int n = 1; n <= kParts; ++n) {
        panelBox[n]->setFocusRole(FocusRole::Press);
        panelBox[n]->setFocusVoice(numbered("PA4_Sound_%d.mp3", n));
    }
    PartHide(HidePart);
    installTouchAndLock();
    return true;
}

// Entry 0 stays unused, as parts count from 1. Each scene draws its own order, so a part missing
// in one turn can be missing again in a later one.
void PlayArea_5::CheckDUPVal() {
    drawDistinct(std::span(partOrder + 1, kParts), [] { return Random::between(1, kParts); });
}

void PlayArea_5::CheckDUPVal2() {
    drawDistinct(std::span(slotOrder + 1, BodyBoard::kPanelSlots),
                 [] { return Random::between(1, BodyBoard::kPanelSlots); });
}

void PlayArea_5::PartHide(int r) {
    Touch_Enable();
    if (r > kTurns) {
        scheduleOnce([this] { LevelComplete(); }, 0.5f);
        return;
    }
    if (r < 1) r = 1;
    scheduleOnce([this] { SpeakSounds(); }, 0.5f);
    // All the boxes leave the panel first, so that it holds just the four chosen below.
    for (int n = 1; n <= kParts; ++n) {
        panelIcon[n]->setVisible(true);
        panelBox[n]->setPosition(BodyBoard::kOffScreen);
        fullPart[n]->setVisible(true);
    }
    fullPart[partOrder[r]]->setVisible(false);

    CheckDUPVal2();
    // In turn 3 the row is 3, 2, 5, 8. With partOrder 4, 7, 2, 8, 1, 3, 6, 5 that means the boxes
    // of parts 2, 7, 1 and 5, part 2 being the missing one. With slotOrder 3, 1, 4, 2 they go to
    // slots 3, 1, 4 and 2.
    for (int i = 1; i <= BodyBoard::kPanelSlots; ++i) {
        Sprite* box = panelBox[partOrder[kCandidates[r][i]]];
        box->setPosition(slotPosition[slotOrder[i]]);
        // The keys start each turn on the second of the four boxes: every answer is then at
        // most two arrows away, one on average.
        box->setFocusFirst(slotOrder[i] == 2);
    }
}

void PlayArea_5::SpeakSounds() {
    playEffect("Let's find the Missing Part.mp3");
    Stage::current()->focus().keepNamesQuiet(kPromptSeconds); // no box's name over it
}

void PlayArea_5::SpeakVocals(int n) {
    playEffect(numbered("PA4_Sound_%d.mp3", n));
    Stage::current()->focus().keepNamesQuiet(kNameSeconds);
}

// The back button sits on the screen itself, so the touch is stored without a layer; the boxes are
// in contentLayer, and onTouchesEnded converts into it.
bool PlayArea_5::onTouchesBegan(const Touch& touch) {
    storeTouch(touch);
    if (!leaving && touched(*backButton)) {
        leaving = true;
        audio().stopAllEffects();
        leaveActivity(*backButton, TransitionKind::None);
    }
    return true;
}

void PlayArea_5::onTouchesMoved(const Touch& touch) {
    storeTouch(touch);
}

void PlayArea_5::onTouchesEnded(const Touch& touch) {
    storeTouch(touch, contentLayer);
    if (leaving) return;
    // Only the missing part has its full picture hidden, so the search can stop on its box alone.
    // A wrong box or an empty spot runs n up to 9.
    int n = 1;
    while (n <= kParts &&
           !(touched(*panelBox[n]) && panelIcon[n]->isVisible() && !fullPart[n]->isVisible()))
        ++n;
    if (n > kParts) return;

    audio().stopAllEffects();
    playEffect(SharedSound::Tap20);
    jumpPiece[n]->setZOrder(10);
    // From here the search above refuses this box, although the full picture stays hidden until
    // the piece lands.
    panelIcon[n]->setVisible(false);
    answerIndex = n;
    jumpPiece[n]->setPosition(panelBox[n]->position());
    jumpPiece[n]->runAction(
        act::sequence(act::jumpTo(kLandTime, targetPart[n]->position(), 20, 1), act::hide()));
    // The full picture appears at 0.3 s, just as the jumping piece hides.
    fullPart[n]->runAction(act::sequence(act::delay(kLandTime), act::show(), act::delay(2.0f),
                                         act::call([this] { NextTurn(); })));
    if (_hndL5) _hndL5->Particle(targetPart[n]->position(), kLandTime, false);
    Touch_Disable();
    runAction(act::sequence(act::delay(0.5f), act::call([this] { SpeakVocals(answerIndex); })));
}

void PlayArea_5::NextTurn() {
    if (leaving) return;
    // Raised before the new scene is made, because its init reads the turn.
    ++HidePart;
    if (HidePart <= kTurns) {
        leaving = true;
        Stage::current()->replaceScene(PlayArea_5::createScene(), TransitionKind::Fade, 0.5f);
        return;
    }
    // leaving stays false on this path, since LevelComplete returns at once when it is set.
    scheduleOnce([this] { LevelComplete(); }, 0.5f);
}

void PlayArea_5::LevelComplete() {
    if (leaving) return;
    leaving = true;
    ActivityProgress::current().activityEnded(5, true);
    Stage::current()->replaceScene(ScreenTable::scene(Screen::Praise), TransitionKind::Fade, 0.5f);
}
