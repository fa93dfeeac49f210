#include "game/learning/PlayArea_2.hpp"

#include "engine/scene/Label.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/Stage.hpp"
#include "game/app/ActivityProgress.hpp"
#include "game/app/Globals.hpp"
#include "game/app/Layout.hpp"
#include "game/app/Numbered.hpp"

using namespace vk;

namespace {
constexpr float kCardY = 646;
constexpr float kInViewX = 356;
constexpr float kWaitLeftX = -356;  // cards already passed
constexpr float kWaitRightX = 1000; // cards not reached yet
constexpr float kContentScale = 1.2f;
constexpr float kTapHold = 1.5f; // every tap on the cards waits for its sentence
constexpr Color3 kCounterColour{50, 66, 86};

} // namespace

std::unique_ptr<Scene> PlayArea_2::createScene() {
    return sceneOf<PlayArea_2>();
}

bool PlayArea_2::init() {
    const float fx = layoutFx(), fy = layoutFy();
    currentIndex = 1;

    startPositions[1] = designPoint(kInViewX, kCardY);
    for (int i = 2; i <= CardSets::kSenses; ++i)
        startPositions[i] = designPoint(kWaitRightX, kCardY);

    background = addPicture(*this, "PA1_LS_BG.png", windowCentre(), fx, fy);

    Label::Style counter;
    counter.font = "arial.ttf";
    counter.size = 50;
    counter.color = kCounterColour;
    counter.hAlign = HAlign::Left;
    counter.vAlign = VAlign::Top;
    counterLabel =
        addChild(std::make_unique<Label>(numbered("%d/%d", 1, CardSets::kSenses), counter));
    counterLabel->setPosition(designPoint(611, 965));
    counterLabel->setScale(fx, fy * Scale_XY);

    contentLayer = addChild(std::make_unique<Layer>(), 2);
    contentLayer->setScale(kContentScale * fx, kContentScale * fy * Scale_XY);

    // The title sits in the top row with the back button and the counter on every screen.
    // (Raised to 1125 on tall phones it would be drawn above the top edge: it is a child of
    // the screen, not of the enlarged contentLayer.)
    title = addPicture(*this, "PA2_Title.png", {382 * fx, 966 * fy + 15}, fx, fy * Scale_XY);

    backButton = addPicture(*this, "PA1_Backbtn.png", designPoint(54, 961), fx, fy * Scale_XY);

    nextButton = addPicture(*contentLayer, "PA2_Nextbtn.png", designPoint(502, 179), fx, fy);
    nextButton->setOpacity(kEnabled);
    nextButton->setFocusOrder(FocusOrder::Task);
    nextButton->setFocusFirst(true); // the way on is what the keys start on

    previousButton =
        addPicture(*contentLayer, "PA2_Preivousbtn.png", designPoint(269, 178), fx, fy);
    previousButton->setOpacity(kDimmed);
    previousButton->setFocusOrder(
        FocusOrder::Last); // a dimmed arrow does nothing: the keys come to it last

    playButton = addPicture(*contentLayer, "PA2_Playbtn.png", designPoint(383, 181), fx, fy);

    board = addPicture(*contentLayer, "PA2_BackBoard.png", designPoint(388, 329), fx, fy);

    for (int i = 1; i <= CardSets::kSenses; ++i) {
        cards[i] = addPicture(*contentLayer, CardSets::sensePicture(i), startPositions[i], fx, fy);
        cards[i]->setVisible(false);
    }
    cards[1]->setVisible(true);

    Label::Style sentence;
    sentence.font = "Font.ttf";
    sentence.size = 30;
    sentence.hAlign = HAlign::Left;
    sentence.vAlign = VAlign::Top;
    sentenceLabel = board->addChild(std::make_unique<Label>("We Smell With Our Nose", sentence));
    sentenceLabel->setPosition(designPoint(248, 52));

    for (Sprite* b : {backButton, previousButton, playButton, nextButton})
        b->setFocusRole(FocusRole::Press);
    backButton->setFocusOrder(FocusOrder::Back); // reached on purpose only
    ChangeName(1);
    installTouchAndLock();
    return true;
}

// The range test protects only the sentence array; counter and voice follow card whatever its
// value, so callers should pass 1 to 5.
void PlayArea_2::ChangeName(int card) {
    spokenIndex = card;
    runAction(act::sequence(act::delay(0.5f), act::call([this] { CallVocal(spokenIndex); })));
    counterLabel->setText(numbered("%d/%d", spokenIndex, CardSets::kSenses));
    if (card >= 1 && card <= CardSets::kSenses)
        sentenceLabel->setText(std::string(CardSets::kSenseSentences[card]));
}

void PlayArea_2::CallVocal(int card) {
    playEffect(CardSets::senseVoice(card));
}

bool PlayArea_2::onTouchesBegan(const Touch& touch) {
    storeTouch(touch);
    if (touched(*backButton)) {
        leaveActivity(*backButton, TransitionKind::TilesDownLeft);
    }
    return true;
}

void PlayArea_2::onTouchesMoved(const Touch& touch) {
    storeTouch(touch);
}

void PlayArea_2::onTouchesEnded(const Touch& touch) {
    // The arrows and the play button are children of contentLayer, so the touch has to be in its
    // coordinates before it is compared with them.
    storeTouch(touch, contentLayer);
    if (touched(*nextButton) && nextButton->opacity() == kEnabled) {
        slide(+1);
    } else if (touched(*previousButton) && previousButton->opacity() == kEnabled) {
        slide(-1);
    } else if (touched(*playButton)) {
        holdInput(kTapHold);
        ChangeName(currentIndex);
        pulse(*playButton);
    }
}

void PlayArea_2::slide(int delta) {
    playEffect(SharedSound::Tap20);

    // Going on, the card leaves to the left and the next one comes in from the right;
    // going back, the other way round. Each card waits on the side it left by.
    const float outX = delta > 0 ? kWaitLeftX : kWaitRightX;
    cards[currentIndex]->runAction(act::moveTo(0.5f, designPoint(outX, kCardY)));
    currentIndex += delta;
    cards[currentIndex]->setVisible(true);
    cards[currentIndex]->runAction(act::moveTo(0.5f, designPoint(kInViewX, kCardY)));

    pulse(delta > 0 ? *nextButton : *previousButton);
    ChangeName(currentIndex);

    if (delta > 0) {
        if (currentIndex > CardSets::kSenses - 1) {
            nextButton->setOpacity(kDimmed);
            nextButton->setFocusOrder(
                FocusOrder::Last); // a dimmed arrow does nothing: the keys come to it last
            // Done once the last card shows, counted once however often it does.
            if (!cardsFinished) ActivityProgress::current().activityEnded(2, true);
            cardsFinished = true;
        }
        previousButton->setOpacity(kEnabled);
        previousButton->setFocusOrder(FocusOrder::Task);
    } else {
        nextButton->setOpacity(kEnabled);
        nextButton->setFocusOrder(FocusOrder::Task);
        if (currentIndex <= 1) previousButton->setOpacity(kDimmed);
    }
    holdInput(kTapHold);
}

void PlayArea_2::pulse(Sprite& button) {
    const float fx = layoutFx(), fy = layoutFy();
    button.runAction(
        act::sequence(act::scaleTo(0.1f, 0.9f * fx, 0.9f * fy), act::scaleTo(0.1f, fx, fy)));
}
