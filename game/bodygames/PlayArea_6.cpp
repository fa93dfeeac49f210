/*
 * Runs a sorting game on one reused picture, whose tag is the number of the item on show. init
 * draws a random order of the sixteen items, builds the boards and two lists of hidden plates, and
 * shows the first item through CheckName. A drag ends in judgeDrop, which calls place for the
 * right board and sendHome otherwise. place shows the name on the next plate, moves itemIndex on
 * and calls CheckName again, until both lists are full and LevelComplete is scheduled.
 */
#include "game/bodygames/PlayArea_6.hpp"
#include "game/app/Children.hpp"

#include "engine/core/DistinctDraws.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/scene/Label.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/Stage.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/ScrollView.hpp"
#include "game/app/ActivityProgress.hpp"
#include "game/app/Globals.hpp"
#include "game/app/Layout.hpp"
#include "game/app/Numbered.hpp"
#include "game/app/ScreenTable.hpp"
#include "game/feedback/Hand_Indication.hpp"
#include "game/tables/CardSets.hpp"

#include <charconv>
#include <cmath>
#include <span>
#include <string_view>

using namespace vk;

namespace {
constexpr Vec2 kPictureHome{389, 557};
constexpr float kContentScale = 1.2f;
constexpr float kPictureScale = 0.8f;
constexpr Color3 kSingleText{50, 65, 84};
constexpr Color3 kPairedText{115, 42, 32};
constexpr const char* kPlatePicture = "PA6_NamePlate.png";
// How far down a list glides once its first two rows are full, and how long it takes.
constexpr float kListScrollPercent = 60;
constexpr float kListScrollSeconds = 0.5f;
// place starts scrolling at the sixth plate, which is two full rows; a change here needs its tests
// changed too.
constexpr int kPlatesPerRow = 3;
constexpr int kListRows = 5; // the inner container is five plates high

// The category and card of a flash card's picture ("PA1_Parts_<category>_<card>...").
bool flashCardOf(std::string_view picture, int& category, int& card) {
    // "PA1_Parts_4_13.png" gives category 4 and card 13: the first number must stop at an
    // underscore, the second stops at the dot. On false, category may already have been written,
    // so the result must be tested before either number is used.
    constexpr std::string_view kPrefix = "PA1_Parts_";
    if (!picture.starts_with(kPrefix)) return false;
    const char* end = picture.data() + picture.size();
    const auto [between, first] = std::from_chars(picture.data() + kPrefix.size(), end, category);
    if (first != std::errc{} || between == end || *between != '_') return false;
    return std::from_chars(between + 1, end, card).ec == std::errc{};
}

} // namespace

std::unique_ptr<Scene> PlayArea_6::createScene() {
    return sceneOf<PlayArea_6>();
}

bool PlayArea_6::init() {
    const float fx = layoutFx(), fy = layoutFy();
    CheckDUPVal();

    background = addPicture(*this, "PA1_LS_BG.png", windowCentre(), fx, fy);

    contentLayer = addChild(std::make_unique<Layer>(), 2);
    auto hintLayer = std::make_unique<Hand_Indication>();
    hintLayer->init();
    hint = _hndL6 = contentLayer->addChild(std::move(hintLayer), 1000);
    if (isIphon5) contentLayer->setScale(kContentScale * fx, kContentScale * fy * Scale_XY);

    backButton = addPicture(*this, "PA1_Backbtn.png", designPoint(54, 973), fx, fy * Scale_XY);

    Layer& c = *contentLayer;
    singleBoard = addPicture(c, "PA6_SingalBoard.png", designPoint(384, 812), fx, fy);
    pairedBoard = addPicture(c, "PA6_PairedBoard.png", designPoint(385, 263), fx, fy);
    arrow = addPicture(c, "PA6_Arrow.png", designPoint(376, 544), fx, fy);
    circleMark = addPicture(c, "PA6_Round.png", designPoint(383, 542), fx, fy);
    titleBoard = addPicture(c, "PA6_TitleBoard.png", designPoint(383, 434), fx, fy);

    Label::Style title;
    title.font = "Font.ttf";
    title.size = 30;
    titleLabel = titleBoard->addChild(std::make_unique<Label>("Arm", title));
    const Size board = titleBoard->contentSize();
    titleLabel->setPosition(board.width / 2, board.height / 2);

    singleTarget = addPicture(c, "PA6_Dummy.png", designPoint(383, 805), fx, fy);
    singleTarget->setVisible(false);
    pairedTarget = addPicture(c, "PA6_Dummy.png", designPoint(385, 285), fx, fy);
    pairedTarget->setVisible(false);

    partPicture = addPicture(c, kItemTable[1].picture, designPoint(kPictureHome.x, kPictureHome.y),
                             kPictureScale * fx, kPictureScale * fy, 10);

    singleList = addList(designPoint(624, 875), {490, 145}, singlePlate, singleLabel, kSingle,
                         kSingleText, "Brain");
    // Its bar is on but never seen; the paired list has none.
    singleList->setScrollBarEnabled(true);
    singleList->setScrollBarOpacity(0);
    pairedList = addList(designPoint(625, 359), {490, 149}, pairedPlate, pairedLabel, kPaired,
                         kPairedText, "Arm");
    pairedList->setScrollBarEnabled(false);
    pairedList->setScrollBarOpacity(255);

    backButton->setFocusRole(FocusRole::Press);
    backButton->setFocusOrder(FocusOrder::Back); // reached on purpose only
    partPicture->setFocusRole(FocusRole::Piece);
    // The boards are the places for the keys, but a drop is judged against the two invisible
    // targets made above. A board that moves needs its target moved with it.
    singleBoard->setFocusRole(FocusRole::Place);
    pairedBoard->setFocusRole(FocusRole::Place);
    // Comes after the title, the hint and the targets are made, as CheckName uses them. It also
    // replaces the picture of item 1 that the sprite was created with.
    CheckName(itemOrder[1]);
    installTouchAndLock();
    return true;
}

// Makes all the plates at once, hidden, and fills entries 1 to count of plates and labels, so both
// arrays need count + 1 entries. The layer owns the list and the list owns its plates; the stored
// pointers only refer to them. The anchor {1, 1} makes `at` the view's top right corner.
ScrollView* PlayArea_6::addList(Vec2 at, Size view, Button** plates, Label** labels, int count,
                                Color3 colour, const char* firstText) {
    const float fx = layoutFx(), fy = layoutFy();
    auto widget = ScrollView::create();
    widget->setDirection(ScrollView::Direction::Vertical);
    widget->setBounceEnabled(true);
    widget->setTouchEnabled(true);
    widget->setAnchor({1, 1});
    widget->setPosition(at);
    widget->setViewSize(view);
    ScrollView* list = contentLayer->addChild(std::move(widget));

    Label::Style text;
    text.font = "Font.ttf";
    text.size = 20;
    text.color = colour;
    float w = 0, h = 0, x = 0, y = 0;
    for (int k = 1; k <= count; ++k) {
        auto plate = Button::create(kPlatePicture, kPlatePicture);
        if (k == 1) {
            w = plate->contentSize().width;
            h = plate->contentSize().height;
            x = std::trunc(w - 60);
            y = std::trunc(h + 210);
        }
        plate->setScale(fx, fy);
        plate->setTag(k);
        plate->setVisible(false);
        plate->setPosition(x, y);
        labels[k] = plate->addChild(std::make_unique<Label>(firstText, text));
        labels[k]->setPosition(w * 0.5f, h * 0.5f + 5);
        plates[k] = list->addChild(std::move(plate));
        // With a plate of 160 by 60 and fy 1, x runs 100, 260, 420 and starts again at 100, while
        // y goes from 270 to 197 and then to 124.
        if (k % kPlatesPerRow == 0) {
            x = std::trunc(w - 60);
            y = std::trunc(y - (h + 13 * fy));
        } else {
            x = std::trunc(x + w);
        }
    }
    list->setInnerContainerSize({768, kListRows * h});
    return list;
}

void PlayArea_6::CheckDUPVal() {
    drawDistinct(std::span(itemOrder + 1, kItems), [] { return Random::between(1, kItems); });
    // The end mark: after the sixteenth item place reads entry 17, and the 0 makes CheckName stop
    // before it changes the title or the picture.
    itemOrder[kItems + 1] = 0;
    for (int i = 1; i <= kItems; ++i)
        Log::debug("PlayArea_6", numbered("%d", itemOrder[i]));
}

void PlayArea_6::CheckName(int item) {
    // Set even for 0, so that onTouchesBegan finds no item to pick up after the last one.
    partPicture->setTag(item);
    const Kind kind = kindOf(item);
    if (kind == Kind::None) return;
    if (kind == Kind::Paired)
        showHintOnce(SettingsKey::PG_FirstTimePA2, *pairedTarget);
    else
        showHintOnce(SettingsKey::PG_FirstTimePA1, *singleTarget);
    titleLabel->setText(std::string(kItemTable[item].name));
    partPicture->setTexture(kItemTable[item].picture);
    // The pictures are the flash cards', and so are the voices that name them when scanning.
    int category = 0, card = 0;
    if (flashCardOf(kItemTable[item].picture, category, card))
        partPicture->setFocusVoice(CardSets::partVoice(category, card));
}

// The key is stored and flushed before the hand moves, so a hint cut short is not repeated. Both
// ends of the path are positions in contentLayer, where the hint lives too, so they need no
// conversion.
void PlayArea_6::showHintOnce(const char* key, const Sprite& target) {
    SettingsStore& store = Stage::current()->settings();
    const std::string own = Children::key(key);
    if (store.getBool(own)) return;
    store.setBool(own, true);
    store.flush();
    hint->OneWayMove(circleMark->position(), target.position(), 0, 0.5f, 1.0f, 1.0f, -1);
}

bool PlayArea_6::onTouchesBegan(const Touch& touch) {
    storeTouch(touch, contentLayer);
    // The stored point is in contentLayer's coordinates, but the back button sits on the screen
    // itself, so the touch is converted separately for it.
    if (backButton->boundingBox().contains(convertToNodeSpace(touch.location))) {
        leaveActivity(*backButton, TransitionKind::Fade);
    }
    if (isDragging()) return true;
    if (partPicture->isVisible() && kindOf(partPicture->tag()) != Kind::None &&
        touched(*partPicture)) {
        playEffect(SharedSound::Tap20);
        hint->HideHand();
        drag.pickUp(touch, *partPicture, partPicture->tag());
    }
    return true;
}

void PlayArea_6::onTouchesMoved(const Touch& touch) {
    storeTouch(touch, contentLayer);
    drag.follow(touch, touchPoint);
}

void PlayArea_6::onTouchesEnded(const Touch& touch) {
    storeTouch(touch, contentLayer);
    if (drag.drop(touch)) judgeDrop();
}

void PlayArea_6::onTouchesCancelled(const Touch& touch) {
    if (drag.cancel(touch)) sendHome();
}

// Any overlap of the bounding boxes is enough; where the finger itself lifts does not count.
void PlayArea_6::judgeDrop() {
    const Rect picture = partPicture->boundingBox();
    const Kind kind = kindOf(partPicture->tag());
    // A picture over both boards goes onto whichever of them is its own.
    if (kind == Kind::Single && picture.intersects(singleTarget->boundingBox()))
        place(Kind::Single);
    else if (kind == Kind::Paired && picture.intersects(pairedTarget->boundingBox()))
        place(Kind::Paired);
    else
        sendHome();
}

// The order matters: the counter rises first because plates count from 1 (the third paired part
// takes plate 3), and the title is copied before CheckName replaces it with the next item's name.
void PlayArea_6::place(Kind kind) {
    const bool single = kind == Kind::Single;
    int& count = single ? singleCount : pairedCount;
    ++count;
    ++itemIndex;
    Button* plate = single ? singlePlate[count] : pairedPlate[count];
    Label* label = single ? singleLabel[count] : pairedLabel[count];
    plate->setVisible(true);
    label->setText(titleLabel->text());
    sendHome();
    CheckName(itemOrder[itemIndex]);

    // The first two rows of a list fill its view; from there on it shows the rows below.
    if (single && singleCount == 6)
        singleList->scrollToPercentVertical(kListScrollPercent, kListScrollSeconds, false);
    // The paired list glides at each plate from the sixth to the ninth, so it comes back even if
    // it was scrolled by hand in between; the single list glides once, at its sixth of seven.
    if (!single && pairedCount > 5)
        pairedList->scrollToPercentVertical(kListScrollPercent, kListScrollSeconds, false);

    // True at 7 single and 9 paired parts, the sixteen items. Hiding the picture also keeps it
    // from being picked up before the popup, as onTouchesBegan tests its visibility.
    if (singleCount >= kSingle && pairedCount >= kPaired) {
        partPicture->setVisible(false);
        Touch_Disable();
        scheduleOnce([this] { LevelComplete(); }, 0.5f);
    }
}

// Serves a right drop as well as a wrong or cancelled one, since the next item appears on the same
// sprite.
void PlayArea_6::sendHome() {
    partPicture->setPosition(designPoint(kPictureHome.x, kPictureHome.y));
}

// Runs 0.5 s after the last drop and fades for another 0.5 s, so the popup is fully in about 1 s
// after that drop.
void PlayArea_6::LevelComplete() {
    ActivityProgress::current().activityEnded(4, true);
    Stage::current()->replaceScene(ScreenTable::scene(Screen::Praise), TransitionKind::Fade, 0.5f);
}
