/*
 * Runs one word of the alphabet as a drag-and-drop board. init reads the stored level into the
 * shared SelectedPart and lays out a guide letter and a draggable letter for each position; the
 * touch handlers then carry one letter at a time and end in rightDrop or sendHome. A right drop
 * schedules CheckLevelComplete, which for a full word advances and stores the level before
 * CallLevelComplete builds the next screen from it. The delayed steps of that chain carry the
 * value of m_stepsGeneration, so raising it when a button leaves the board cancels them.
 */
#include "game/alphabet/PlayArea8_ABCD.hpp"
#include "game/app/Children.hpp"

#include "engine/core/Log.hpp"
#include "engine/scene/KeyFocus.hpp"
#include "engine/scene/Label.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/Stage.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/alphabet/PA8_WellDone_Popup.hpp"
#include "game/app/ActivityProgress.hpp"
#include "game/app/Globals.hpp"
#include "game/app/Layout.hpp"
#include "game/app/ScreenTable.hpp"
#include "game/feedback/Hand_Indication.hpp"
#include "game/feedback/QuestionLook.hpp"
#include "game/tables/AlphabetLevels.hpp"

#include <string>

using namespace vk;

namespace {
// Index 0 stays unused, so a word of kMaxLetters letters needs at least kMaxLetters + 1 slots.
static_assert(Alphabet::kMaxLetters < PlayArea8_ABCD::kSlots, "the letter arrays start at 1");

constexpr float kContentScale = 1.1f;
// Must stay longer than the 0.5 s jump and the 0.5 s way home, or a new drop could begin while the
// last one still moves.
constexpr float kDropPause = 0.6f; // no input while a dropped letter lands or goes home

SettingsStore& store() {
    return Stage::current()->settings();
}

// The level the board opens at. Anything outside the 26 levels starts the alphabet over.
int openingLevel() {
    const int stored = store().getInt(Children::key(SettingsKey::PA8_Open_Level));
    // level() yields null for a number without a level, so a value returned from here can be
    // looked up again without a check, as init does.
    if (Alphabet::level(stored)) return stored;
    Log::warn("PlayArea8_ABCD", "stored level " + std::to_string(stored) +
                                    " is not one of 1 to 26; the alphabet starts over at 1");
    // The corrected level is written back, so the next opening finds 1 and does not warn again.
    store().setInt(Children::key(SettingsKey::PA8_Open_Level), 1);
    store().flush();
    return 1;
}
} // namespace

std::unique_ptr<Scene> PlayArea8_ABCD::createScene() {
    return sceneOf<PlayArea8_ABCD>();
}

bool PlayArea8_ABCD::init() {
    const float fx = layoutFx(), fy = layoutFy();

    contentLayer = addChild(std::make_unique<Layer>(), 10);
    if (isIphon5) contentLayer->setScale(kContentScale * fx, kContentScale * fy * Scale_XY);

    auto hint = std::make_unique<Hand_Indication>();
    hint->init();
    _hnd15 = contentLayer->addChild(std::move(hint), 1000);

    filledCount = 1;
    // Has to come before the pictures, the letter pair and the letters below, which are all looked
    // up by SelectedPart.
    SelectedPart = openingLevel();
    const Alphabet::Level& level = *Alphabet::level(SelectedPart);
    boxFontSize = letterFontSize = level.fontSize;

    background = addPicture(*this, "PA1_LS_BG.png", windowCentre(), fx, fy);
    board = addPicture(*this, "PA8_Board.png", designPoint(383, 953), fx, fy * Scale_XY);

    Label::Style pair;
    pair.font = kLetterFont;
    pair.size = 60;
    pairLabel = board->addChild(std::make_unique<Label>("Aa", pair));
    pairLabel->setPosition(116 * fx, 49 * fy);

    resetButton = addPicture(*contentLayer, "PA8_Reset_Button.png",
                             isIphon5 ? designPoint(634, 1022) : designPoint(658, 972), fx, fy);
    partPicture = addPicture(*contentLayer, Alphabet::picture(SelectedPart), {}, fx, fy);

    wordLength = int(level.word.size());
    pairLabel->setText(Alphabet::letterPair(SelectedPart));
    partPicture->setPosition(designPoint(level.picture.x, level.picture.y));
    for (int k = 1; k <= wordLength; ++k) {
        const Vec2 box = level.boxes[k - 1], home = level.homes[k - 1];
        boxPos[k] = designPoint(box.x, box.y);
        // kGiven is a marker and not a design point, so it is kept as it is instead of being
        // scaled to the window.
        homePos[k] = home == Alphabet::kGiven ? home : designPoint(home.x, home.y);
    }

    textBox = addPicture(*contentLayer, "PA8_Text_Box.png",
                         {Stage::current()->winSize().width * 0.5f, 225 * fy}, fx, fy);
    backButton = addPicture(*contentLayer, "LS_Backbtn.png", designPoint(70, 956), fx, fy);
    if (isIphon5) {
        board->setPosition(designPoint(383, 979));
        backButton->setPosition(designPoint(96, 1019));
    }

    // Where the word's letters are wider than its boxes, they are all drawn smaller.
    const float letterX = fx * level.letterScale, letterY = fy * level.letterScale;
    auto letter = [&](int k, int size, Color3 colour, Vec2 at) {
        Label::Style style;
        style.font = kLetterFont;
        style.size = float(size);
        style.color = colour;
        style.outlineWidth = 3;
        style.outlineColor = {0, 0, 0};
        const std::string name = Alphabet::letterOf(SelectedPart, k);
        Label* label = contentLayer->addChild(std::make_unique<Label>(name, style));
        // The name is the letter itself; onTouchesEnded compares names to decide whether a letter
        // belongs in a box.
        label->setName(name);
        label->setPosition(at);
        label->setScale(letterX, letterY);
        return label;
    };
    for (int k = 1; k <= wordLength; ++k) {
        boxLetters[k] = letter(k, boxFontSize, kEmptyBox, boxPos[k]);
        dragLetters[k] = letter(k, letterFontSize, kDraggable, homePos[k]);
    }
    // The boxes still to do are striped as well as pale, so they differ from the filled ones
    // by more than colour.
    for (int k = 1; k <= wordLength; ++k)
        boxLetters[k]->setHatched(k != level.givenPosition);
    boxLetters[level.givenPosition]->setTextColor(kFilledBox);
    backButton->setFocusRole(FocusRole::Press);
    backButton->setFocusOrder(FocusOrder::Back); // reached on purpose only
    resetButton->setFocusRole(FocusRole::Press);
    resetButton->setFocusOrder(FocusOrder::Last);
    resetButton->setScanSkips(true);
    for (int k = 1; k <= wordLength; ++k) {
        dragLetters[k]->setFocusRole(FocusRole::Piece);
        dragLetters[k]->setDropsOnOnlyPlace(true);
        if (k != level.givenPosition) boxLetters[k]->setFocusRole(FocusRole::Place);
        // The keys spell the word from its first open box: a pressed letter goes there.
        boxLetters[k]->setPlaceInTurn(true);
    }
    // The given letter is already shown in its box, so its draggable twin is moved to the marker
    // position instead of a home.
    dragLetters[level.givenPosition]->setPosition(Alphabet::kGiven);

    // The hint plays once per child: the flag is stored as soon as the hand starts, so leaving the
    // board early does not bring it back.
    if (!store().getBool(Children::key(SettingsKey::PA15Indication))) {
        _hnd15->OneWayMove(homePos[2], boxPos[2], 0, 0.0f, 1.0f, 1.0f, -1);
        store().setBool(Children::key(SettingsKey::PA15Indication), true);
        store().flush();
    }

    // Comes last because the touch handlers use the buttons and letters built above.
    installTouchAndLock();
    return true;
}

bool PlayArea8_ABCD::onTouchesBegan(const Touch& touch) {
    if (resetQuestion && resetQuestion->isVisible()) return answerReset(touch);
    storeTouch(touch, contentLayer);
    if (touched(*backButton)) {
        // Raised before leaving, so that a word completed just now is not spoken or stored, and no
        // next board opens, while the screen goes away.
        ++m_stepsGeneration;
        leaveActivity(*backButton, TransitionKind::None);
    } else if (touched(*resetButton) && touch.id == KeyFocus::kKeyFinger) {
        // Only a press made through the keys gets the question; a finger's press takes the next
        // branch and restarts at once.
        askReset();
        return true;
    } else if (touched(*resetButton)) {
        // Stored before press, because the new board is created after the squeeze and reads its
        // level from the store.
        store().setInt(Children::key(SettingsKey::PA8_Open_Level), 1);
        store().flush();
        press(*resetButton, &PlayArea8_ABCD::createScene);
    }
    // While one letter is held a second finger cannot take another, though the buttons above still
    // answer it.
    if (isDragging) return true;
    for (int k = 1; k <= wordLength; ++k) {
        Label* letter = dragLetters[k];
        // A letter that has landed in its box is hidden, so it cannot be picked up again.
        if (!letter->isVisible() || !touched(*letter)) continue;
        Tap_Sound();
        if (_hnd15) _hnd15->HideHand();
        selectedLetter = k;
        isDragging = m_drag.pickUp(touch, *letter, k);
        // A letter still on its way home stops there and follows the finger.
        letter->stopAllActions();
        letter->setPosition(touchPoint);
        // Lifts the held letter above the others; sendHome puts it back to 1.
        letter->setZOrder(10);
        break;
    }
    return true;
}

void PlayArea8_ABCD::onTouchesMoved(const Touch& touch) {
    // Comes first because it sets touchPoint, in contentLayer's coordinates, which the drag then
    // follows.
    storeTouch(touch, contentLayer);
    m_drag.follow(touch, touchPoint);
}

void PlayArea8_ABCD::onTouchesEnded(const Touch& touch) {
    storeTouch(touch, contentLayer);
    // A finger that does not hold the letter ends here and leaves the drag as it was.
    if (!m_drag.drop(touch)) return;
    isDragging = false;

    const Label& dragged = *dragLetters[selectedLetter];
    // Letter and boxes are children of contentLayer, so their bounding boxes can be compared
    // directly.
    const Rect held = dragged.boundingBox();
    // The keys put a letter on one box exactly: only that box judges it, not a neighbour a wide
    // letter overlaps. A finger's letter counts wherever it touches its box, as always.
    const bool byKeys = touch.id == KeyFocus::kKeyFinger;
    for (int k = 1; k <= wordLength; ++k) {
        const Label& box = *boxLetters[k];
        const bool onIt =
            byKeys ? box.boundingBox().contains(touchPoint) : held.intersects(box.boundingBox());
        // Matching goes by letter and not by position: where a word has the same letter twice,
        // either copy may fill either box. The tag keeps a second copy out of a box that a drop
        // has already filled.
        if (box.tag() != kFilledTag && box.name() == dragged.name() && onIt) {
            rightDrop(k);
            return;
        }
    }
    holdInput(kDropPause);
    sendHome(selectedLetter);
}

// Unlike a wrong drop this does not hold input, so the letter can be caught again on its way home;
// onTouchesBegan stops its move for that case.
void PlayArea8_ABCD::onTouchesCancelled(const Touch& touch) {
    if (!m_drag.cancel(touch)) return;
    isDragging = false;
    sendHome(selectedLetter);
}

// k is the box, which may differ from selectedLetter when a letter repeats. The box is tagged and
// counted at once, but coloured only when the letter lands.
void PlayArea8_ABCD::rightDrop(int k) {
    holdInput(kDropPause);
    if (_hnd15) _hnd15->Particle(boxLetters[k]->position(), 0.5f, false);
    // The landing step reads this member 0.5 s later; the 0.6 s input hold keeps another drop from
    // changing it before then.
    lastFilledBox = k;
    dragLetters[selectedLetter]->runAction(act::sequence(
        act::jumpTo(0.5f, boxLetters[k]->position(), 50, 1), act::hide(), act::call([this] {
            boxLetters[lastFilledBox]->setTextColor(kFilledBox);
            boxLetters[lastFilledBox]->setHatched(false);
        })));
    boxLetters[k]->setTag(kFilledTag);
    boxLetters[k]->setFocusRole(FocusRole::None);
    ++filledCount;
    // Runs after the 0.5 s jump, so the last letter is in its box before the word begins to hop.
    afterDelay(0.6f, &PlayArea8_ABCD::CheckLevelComplete);
}

void PlayArea8_ABCD::sendHome(int k) {
    dragLetters[k]->runAction(act::moveTo(0.5f, homePos[k]));
    dragLetters[k]->setZOrder(1);
}

// Letters hop 0.1 s apart, and d ends at 0.1 s times the word's length. With four letters d is
// 0.4: the word is spoken and stored at 0.9 s and the board is left at 2.4 s. The storing must
// stay ahead of the leaving, since the next screen depends on the new level.
void PlayArea8_ABCD::CheckLevelComplete() {
    if (filledCount < wordLength) return;
    float d = 0;
    for (int k = 1; k <= wordLength; ++k) {
        boxLetters[k]->runAction(act::sequence(act::delay(d), act::jumpBy(0.2f, {0, 0}, 30, 1)));
        d += 0.1f;
    }
    // This step runs as an action and not through afterDelay, so it needs its own copy of the
    // generation to notice that a button has left the board.
    const std::uint32_t generation = m_stepsGeneration;
    runAction(act::sequence(act::delay(d + 0.5f), act::call([this, generation] {
                                if (generation != m_stepsGeneration) return;
                                // Played before the increment, while SelectedPart still names the
                                // finished word.
                                playEffect(Alphabet::wordSound(SelectedPart));
                                ++SelectedPart;
                                store().setInt(Children::key(SettingsKey::PA8_Open_Level),
                                               SelectedPart);
                                // One flush for the level and the figures.
                                ActivityProgress::current().activityEnded(3, true);
                            })));
    afterDelay(d + 2.0f, &PlayArea8_ABCD::CallLevelComplete);
}

void PlayArea8_ABCD::CallLevelComplete() {
    // SelectedPart is already the next level here: 5 after the fourth word, and one past the last
    // level after Z, both of which bring the popup.
    auto next = Alphabet::popupBefore(SelectedPart) ? PA8_WellDone_Popup::createScene()
                                                    : PlayArea8_ABCD::createScene();
    Stage::current()->replaceScene(std::move(next), TransitionKind::Fade, 0.5f);
}

// Touch is disabled first so that a second press cannot start another change of screen. next is
// called only when the squeeze ends, so the new screen sees whatever was stored before the call.
void PlayArea8_ABCD::press(Sprite& button, std::unique_ptr<Scene> (*next)()) {
    Tap_Sound();
    Touch_Disable();
    ++m_stepsGeneration;
    button.runAction(
        squeeze(layoutFx(), layoutFy(), [next] { Stage::current()->replaceScene(next()); }));
}

// The question is built on the first request and kept hidden afterwards, so later requests only
// show it again.
void PlayArea8_ABCD::askReset() {
    Tap_Sound();
    if (!resetQuestion) {
        const float fx = layoutFx(), fy = layoutFy();
        resetQuestion = addChild(std::make_unique<Layer>(), 100);
        resetQuestion->setName("reset_question");
        resetQuestion->setFocusScope(true); // while it asks, the keys reach its buttons only
        resetQuestion->setFocusOnDark(true);
        addPicture(*resetQuestion, "BlackBG.png", windowCentre(), fx, fy)->setOpacity(150);
        addQuestionBoard(*resetQuestion,
                         "Start the alphabet again at A? A grown-up says yes in the grown-ups' "
                         "corner.",
                         560, 32);
        resetNo = addQuestionButton(*resetQuestion, "reset_no", "No", {214, 400});
        resetYes =
            addQuestionButton(*resetQuestion, "reset_yes", "Yes: ask a grown-up", {554, 400});
        // Yes comes last in the focus order, so the keys reach No before it.
        resetYes->setFocusOrder(FocusOrder::Last);
    }
    resetQuestion->setVisible(true);
    holdInput(0.3f);
}

void PlayArea8_ABCD::onKeyReleased(int keyCode) {
    // Returns before the common handling, so the key closes the question and does nothing more.
    if (keyCode == kKeyBack && resetQuestion && resetQuestion->isVisible()) {
        resetQuestion->setVisible(false);
        holdInput(0.3f);
        return;
    }
    ScreenLayer::onKeyReleased(keyCode);
}

bool PlayArea8_ABCD::answerReset(const Touch& touch) {
    // The question hangs on the screen and not on contentLayer, so the touch is taken without that
    // layer's scaling.
    storeTouch(touch);
    if (touched(*resetNo)) {
        Tap_Sound();
        resetQuestion->setVisible(false);
        holdInput(0.3f);
    } else if (touched(*resetYes)) {
        // 3 is this board's activity number in the screen table.
        ActivityProgress::current().activityEnded(3, false); // under the child who plays
        Tap_Sound();
        Touch_Disable();
        ++m_stepsGeneration;
        // The stored level is left alone here; this flag carries the request on to the screens
        // that follow.
        AlphabetResetAsked = true; // the gate, then the corner's own question
        Stage::current()->replaceScene(ScreenTable::scene(Screen::Gate), TransitionKind::Fade,
                                       0.5f);
    }
    return true; // the question covers the board
}

// The generation is copied when the step is scheduled. A step scheduled at 0 finds 1 after a
// button press and does nothing.
void PlayArea8_ABCD::afterDelay(float delay, void (PlayArea8_ABCD::*step)()) {
    scheduleOnce(
        [this, step, generation = m_stepsGeneration] {
            if (generation == m_stepsGeneration) (this->*step)();
        },
        delay);
}
