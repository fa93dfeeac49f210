/*
 * Runs a deck of flash cards that are all created up front, with one visible at a time. A touch is
 * stored first and then tested against the buttons; an enabled arrow leads to step, which swaps
 * the cards, updates the arrows and calls CheakName for the counter, the name and the delayed
 * voice. currentIndex is the card on show, and the arrows' opacity decides whether they answer.
 * SelectedPlayarea is read again after init by CheakName and CallVocal, so it has to keep its
 * value while the screen is up.
 */
#include "game/learning/PlayArea_1.hpp"

#include "engine/core/Log.hpp"
#include "engine/scene/Label.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/Stage.hpp"
#include "game/app/ActivityProgress.hpp"
#include "game/app/Globals.hpp"
#include "game/app/Layout.hpp"
#include "game/app/Numbered.hpp"

using namespace vk;

namespace {
constexpr Vec2 kCardAt{397, 762};
constexpr float kContentScale = 1.25f;
constexpr Color3 kCounterColour{50, 66, 86};

} // namespace

std::unique_ptr<Scene> PlayArea_1::createScene() {
    return sceneOf<PlayArea_1>();
}

bool PlayArea_1::init() {
    const float fx = layoutFx(), fy = layoutFy();

    if (CardSets::cardCount(SelectedPlayarea) == 0) {
        // Only a tool opening this screen on its own gets here: show a real deck instead
        // of an empty one.
        Log::warn("PlayArea_1",
                  "no category " + std::to_string(SelectedPlayarea) + "; showing category 1");
        // The global itself is corrected, not just a local copy, because CheakName and CallVocal
        // look the category up there again.
        SelectedPlayarea = 1;
    }
    const int category = SelectedPlayarea;
    currentIndex = 1;
    cardCount = CardSets::cardCount(category);
    ActivityProgress::current().categoryOpened(category);

    background = addPicture(*this, "PA1_LS_BG.png", windowCentre(), fx, fy);

    Label::Style counter;
    counter.font = "arial.ttf";
    counter.size = 50;
    counter.color = kCounterColour;
    counter.hAlign = HAlign::Left;
    counter.vAlign = VAlign::Top;
    counterLabel = addChild(std::make_unique<Label>(numbered("%d/%d", 1, cardCount), counter));
    counterLabel->setPosition(designPoint(611, 965));
    counterLabel->setScale(fx, fy * Scale_XY);

    contentLayer = addChild(std::make_unique<Layer>());
    // This scale multiplies with the fx and fy each child is given, so the children set only their
    // plain layout scale.
    contentLayer->setScale(kContentScale * fx, kContentScale * fy * Scale_XY);

    board = contentLayer->addChild(Sprite::create("PA1_Board.png"));
    board->setPosition(designPoint(373, 634));
    board->setAnchor({0.5f, 1.0f}); // hangs from its top edge, and swings from there
    board->setScale(fx, fy);

    backdrop =
        addPicture(*contentLayer, "PA1_Round.png", designPoint(kCardAt.x, kCardAt.y), fx, fy);

    backButton = addPicture(*this, "PA1_Backbtn.png", designPoint(67, 958), fx, fy * Scale_XY);

    nextButton = addPicture(*contentLayer, "PA1_Nextbtn.png", designPoint(520, 240), fx, fy);
    nextButton->setOpacity(kEnabled);
    nextButton->setFocusOrder(FocusOrder::Task);
    nextButton->setFocusFirst(true); // the way on is what the keys start on

    previousButton =
        addPicture(*contentLayer, "PA1_Previousbtn.png", designPoint(254, 241), fx, fy);
    previousButton->setOpacity(kDimmed);
    previousButton->setFocusOrder(
        FocusOrder::Last); // a dimmed arrow does nothing: the keys come to it last

    playButton = addPicture(*contentLayer, "PA1_Playbtn.png", designPoint(380, 242), fx, fy);

    for (int i = 1; i <= cardCount; ++i) {
        // The cards lie on top of each other at one spot, with the first alone visible. Slot 0
        // stays null, so an index is the card's own number.
        cards[i] = addPicture(*contentLayer, CardSets::partPicture(category, i),
                              designPoint(kCardAt.x, kCardAt.y), fx, fy);
        cards[i]->setVisible(i == 1);
    }

    Label::Style name;
    name.font = "Font.ttf";
    name.size = CardSets::kBodyParts[category].nameFontSize;
    name.dimensions = {260, 65};
    name.hAlign = HAlign::Center;
    name.vAlign = VAlign::Center;
    // The text is a placeholder that CheakName(1) replaces below. As a child of the board, the
    // label swings along with it.
    nameLabel = board->addChild(std::make_unique<Label>("Nose", name));
    nameLabel->setPosition(designPoint(173, 60));

    for (Sprite* b : {backButton, previousButton, playButton, nextButton})
        b->setFocusRole(FocusRole::Press);
    backButton->setFocusOrder(FocusOrder::Back); // reached on purpose only
    // Has to come after both labels are created, since it writes to them.
    CheakName(1);
    installTouchAndLock();
    return true;
}

void PlayArea_1::CheakName(int index) {
    if (CardSets::cardCount(SelectedPlayarea) == 0) return;
    spokenIndex = index;
    counterLabel->setText(numbered("%d/%d", index, cardCount));
    // Each call adds its own wait without cancelling an earlier one, so two calls within half a
    // second lead to two voices, both for the newer spokenIndex.
    runAction(act::sequence(act::delay(0.5f), act::call([this] { CallVocal(spokenIndex); })));
    const std::string_view text = CardSets::partName(SelectedPlayarea, index);
    // A card without a name leaves the previous text on the board.
    if (!text.empty()) nameLabel->setText(std::string(text));
}

void PlayArea_1::CallVocal(int index) {
    playEffect(CardSets::partVoice(SelectedPlayarea, index));
}

bool PlayArea_1::onTouchesBegan(const Touch& touch) {
    // Stored without a layer because backButton hangs directly on this screen; the buttons tested
    // on release sit in contentLayer, so there the touch is converted into it.
    storeTouch(touch);
    if (touched(*backButton)) {
        leaveActivity(*backButton, TransitionKind::TilesDownLeft, "PlayArea_1_LevelScreen");
    }
    return true;
}

void PlayArea_1::onTouchesMoved(const Touch& touch) {
    storeTouch(touch);
}

void PlayArea_1::onTouchesEnded(const Touch& touch) {
    storeTouch(touch, contentLayer);
    // The opacity test is what makes a dimmed arrow dead. step does no range check of its own and
    // relies on it.
    if (touched(*nextButton) && nextButton->opacity() == kEnabled) {
        step(+1);
    } else if (touched(*previousButton) && previousButton->opacity() == kEnabled) {
        step(-1);
    } else if (touched(*playButton)) {
        holdInput(0.5f);
        pulse(*playButton);
        CheakName(currentIndex);
    }
}

// Moves one card on (+1) or back (-1); the caller makes sure that card exists. In a deck of 5,
// stepping on from card 4 hides card 4, grows card 5, enables previous and dims next.
void PlayArea_1::step(int delta) {
    const float fx = layoutFx(), fy = layoutFy();
    playEffect(SharedSound::Tap20);

    // The old card is hidden while currentIndex still names it.
    cards[currentIndex]->setVisible(false);
    currentIndex += delta;
    Sprite* card = cards[currentIndex];
    card->setVisible(true);
    // A card shown before may still be growing; its old action would compete with the new one that
    // starts from zero.
    card->stopAllActions();
    card->setScale(0);
    card->runAction(act::scaleTo(0.5f, fx, fy));

    swingBoard();
    pulse(delta > 0 ? *nextButton : *previousButton);
    CheakName(currentIndex);

    if (delta > 0) {
        // After a step forward there is always a card behind, so previous can be enabled without a
        // test; the same holds for next after a step back.
        previousButton->setOpacity(kEnabled);
        previousButton->setFocusOrder(FocusOrder::Task);
        if (currentIndex == cardCount) {
            nextButton->setOpacity(kDimmed);
            nextButton->setFocusOrder(
                FocusOrder::Last); // a dimmed arrow does nothing: the keys come to it last
            // The deck is done once its last card shows, counted once however often it does.
            if (!deckFinished) ActivityProgress::current().activityEnded(1, true);
            // Stays true for the life of the screen, so going back and reaching the last card
            // again does not report the activity a second time.
            deckFinished = true;
        }
    } else {
        nextButton->setOpacity(kEnabled);
        nextButton->setFocusOrder(FocusOrder::Task);
        if (currentIndex == 1) previousButton->setOpacity(kDimmed);
    }

    // Either hold lasts at least as long as the 0.5 s the new card needs to grow.
    holdInput(delta > 0 ? 1.0f : 0.5f);
}

void PlayArea_1::pulse(Sprite& button) {
    const float fx = layoutFx(), fy = layoutFy();
    // Shrinks to 90% and returns within 0.2 s. The scale ends at an absolute fx, fy, so repeated
    // pulses do not add up.
    button.runAction(
        act::sequence(act::scaleTo(0.1f, 0.9f * fx, 0.9f * fy), act::scaleTo(0.1f, fx, fy)));
}

void PlayArea_1::swingBoard() {
    // The swing lasts 1.5 s but input comes back sooner: a new swing takes over from
    // wherever the board is, rather than fighting the old one.
    board->stopAllActions();
    // The angles are absolute, so a swing cut short does not shift the next one. The board comes
    // to rest at -2 degrees and the following swing sets out from there.
    board->runAction(
        act::sequence(act::rotateTo(0.5f, 2), act::rotateTo(0.5f, 0), act::rotateTo(0.5f, -2)));
}
