#include "game/bodygames/PlayArea_7.hpp"

#include "engine/core/DistinctDraws.hpp"
#include "engine/core/Random.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/Stage.hpp"
#include "game/app/ActivityProgress.hpp"
#include "game/app/Globals.hpp"
#include "game/app/Layout.hpp"
#include "game/app/Numbered.hpp"
#include "game/app/ScreenTable.hpp"
#include "game/feedback/Hand_Indication.hpp"

#include <cstddef>
#include <span>
#include <vector>

using namespace vk;

namespace {
constexpr float kTurnHalf = 0.2f; // down to an edge, then up the other side
constexpr float kWiggleStep = 0.1f;
constexpr float kWiggleDegrees = 5;
// Two wiggles of four 0.1 s steps take 0.8 s and the two turn halves 0.4 s more. This value must
// follow any change to those timings, or input returns before the cards lie still.
constexpr float kTurnBackHold = 1.2f; // two wiggles, then the flip back
constexpr float kSparkleDelay = 0.1f;
constexpr float kPopupDelay = 1.0f;

int drawPicture() {
    return int(Arc4Source::next() % PlayArea_7::kPictures) + 1;
}
int drawSlot() {
    return int(Arc4Source::next() % PlayArea_7::kCards) + 1;
}

// Redraws entries until no two are equal, draw for draw as the deal always has: drawDistinct
// begins by filling its entries with draws, so it is handed the entries already dealt first.
template <class Draw> void redrawRepeats(std::span<int> entries, Draw draw) {
    // The dealt values are read from a copy, because drawDistinct writes into entries itself.
    const std::vector<int> dealt(entries.begin(), entries.end());
    // The counter k lives in the lambda: for twelve pictures, calls 1 to 12 hand back the deal in
    // order and call 13 makes the first new draw.
    drawDistinct(entries, [&dealt, &draw, k = std::size_t(0)]() mutable {
        return k < dealt.size() ? dealt[k++] : draw();
    });
}

// Each round ends at angle 0, so the card is upright again when the next action starts.
ActionPtr wiggleTwice() {
    auto once =
        act::sequence(act::rotateTo(kWiggleStep, -kWiggleDegrees), act::rotateTo(kWiggleStep, 0),
                      act::rotateTo(kWiggleStep, kWiggleDegrees), act::rotateTo(kWiggleStep, 0));
    return act::repeat(std::move(once), 2);
}
} // namespace

std::unique_ptr<Scene> PlayArea_7::createScene() {
    return sceneOf<PlayArea_7>();
}

// Slots count from 1, hence k - 1. Slot 4 is at (632, 860), slot 5 starts the next row at (137,
// 725), and slot 24 has column 3 and row 5, giving (632, 185).
Vec2 PlayArea_7::slotCentre(int k) {
    return {137.0f + 165.0f * float((k - 1) % kColumns),
            860.0f - 135.0f * float((k - 1) / kColumns)};
}

bool PlayArea_7::init() {
    const float fx = layoutFx(), fy = layoutFy();
    for (int h = 1; h <= 2; ++h) {
        auto layer = std::make_unique<Hand_Indication>();
        layer->init();
        hint[h] = hnd_Level8MatchCrad[h] = addChild(std::move(layer), 100);
    }
    firstPick = secondPick = pairsFound = 0;

    background = addPicture(*this, "PA1_LS_BG.png", windowCentre(), fx, fy);
    backButton = addPicture(*this, "PA1_Backbtn.png", designPoint(54, 973), fx, fy * Scale_XY);

    deal();
    for (int k = 1; k <= kCards; ++k) {
        const Vec2 c = slotCentre(k);
        slotPosition[k] = designPoint(c.x, c.y);
    }

    for (int i = 1; i <= kCards; ++i) {
        const Vec2 at = slotPosition[cardSlot[i]];
        openCard[i] = addPicture(*this, "PA7_OpenCard.png", at, 0, fy * Scale_XY);
        openCard[i]->setVisible(false);
        closeCard[i] = addPicture(*this, "PA7_CloseCard.png", at, fx, fy * Scale_XY);
        const Size face = openCard[i]->contentSize();
        cardObject[i] = addPicture(*openCard[i], numbered("PA7_Object_%d.png", pictureOf(i)),
                                   {face.width / 2, face.height / 2}, 1, 1);
        cardObject[i]->setTag(pictureOf(i));
        closeCard[i]->setFocusRole(FocusRole::Press);
    }
    backButton->setFocusRole(FocusRole::Press);
    backButton->setFocusOrder(FocusOrder::Back); // reached on purpose only

    installTouchAndLock();
    return true;
}

void PlayArea_7::deal() {
    // Pictures and slots are drawn in turn, then each list is made free of repeats.
    for (int i = 1; i <= kCards; ++i) {
        // Rounds 1 to 12 draw a picture and a slot, rounds 13 to 24 a slot only. Splitting the
        // loop would give the same random sequence a different deal.
        if (i <= kPairs) pairPicture[i] = drawPicture();
        cardSlot[i] = drawSlot();
    }
    Check_Arry_DUP();
    Check_Arry_DUPPOS();
}

void PlayArea_7::Check_Arry_DUP() {
    // Entry 0 is unused, so the span starts at entry 1.
    redrawRepeats(std::span(pairPicture + 1, kPairs), drawPicture);
}

void PlayArea_7::Check_Arry_DUPPOS() {
    redrawRepeats(std::span(cardSlot + 1, kCards), drawSlot);
}

bool PlayArea_7::onTouchesBegan(const Touch& touch) {
    storeTouch(touch);
    if (touched(*backButton)) {
        leaveActivity(*backButton, TransitionKind::Fade);
        return true;
    }
    for (int i = 1; i <= kCards; ++i) {
        const Sprite& back = *closeCard[i];
        if (back.isVisible() && back.runningActionCount() == 0 && touched(back)) {
            turn(i);
            break;
        }
    }
    return true;
}

void PlayArea_7::turn(int card) {
    const float fx = layoutFx(), fy = layoutFy();
    playEffect(SharedSound::Tap20);
    closeCard[card]->runAction(
        act::sequence(act::scaleTo(kTurnHalf, 0, fy * Scale_XY), act::hide()));
    // The delay equals the squeeze of the back, so the face appears just as the back reaches its
    // edge.
    openCard[card]->runAction(
        act::sequence(act::delay(kTurnHalf), act::show(),
                      act::backOut(act::scaleTo(kTurnHalf, fx, fy * Scale_XY))));
    if (firstPick == 0) {
        firstPick = card;
        return;
    }
    // Judged while the second card is still turning.
    secondPick = card;
    Check_Same();
}

void PlayArea_7::Check_Same() {
    const float fx = layoutFx(), fy = layoutFy();
    const int a = firstPick, b = secondPick;
    // Cleared before judging, so that the next tap starts a new try whatever the result; a and b
    // keep the cards for the rest of the method.
    firstPick = secondPick = 0;
    if (cardObject[a]->tag() == cardObject[b]->tag()) {
        // One hint layer per card: a layer restarts only its latest sparkle.
        hint[1]->Particle(openCard[a]->position(), kSparkleDelay, false);
        hint[2]->Particle(openCard[b]->position(), kSparkleDelay, false);
        ++pairsFound;
        if (pairsFound >= kPairs) {
            Touch_Disable();
            scheduleOnce([this] { ReplaceScreen(); }, kPopupDelay);
        }
        return;
    }
    holdInput(kTurnBackHold);
    // The second card is still opening here. It needs 0.4 s and the wiggles last 0.8 s, so it is
    // fully open before its squeeze begins.
    for (int card : {a, b}) {
        openCard[card]->runAction(
            act::sequence(wiggleTwice(), act::scaleTo(kTurnHalf, 0, fy * Scale_XY), act::hide()));
        // The hidden back runs the same wiggles to stay in step: it shows at 0.8 + 0.2 = 1.0 s and
        // is full width at 1.2 s, when the hold ends.
        closeCard[card]->runAction(
            act::sequence(wiggleTwice(), act::delay(kTurnHalf), act::show(),
                          act::backOut(act::scaleTo(kTurnHalf, fx, fy * Scale_XY))));
    }
}

void PlayArea_7::ReplaceScreen() {
    ActivityProgress::current().activityEnded(7, true);
    Stage::current()->replaceScene(ScreenTable::scene(Screen::Praise));
}
