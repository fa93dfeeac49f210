/*
 * Builds the list of activities from ScreenTable and takes a tap on one of them to its screen. The
 * list's buttons report to onButtonClick, while the gear, the switches and the child's picture are
 * plain sprites tested in onTouchesEnded. A chosen activity travels in SelectedLevel:
 * onButtonClick stores it, ReplaceAction looks up its row when the squeeze ends, and
 * openWhenArrived holds the change of screen back until the assets are in. The sound switches work
 * on the globals isMusic and isVocal, from which init also picks their pictures.
 */
#include "game/menus/LevelScreen.hpp"

#include "engine/assets/Assets.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/Stage.hpp"
#include "engine/ui/ScrollView.hpp"
#include "game/app/Children.hpp"
#include "game/app/Globals.hpp"
#include "game/app/Layout.hpp"
#include "game/app/Numbered.hpp"
#include "game/app/ScreenTable.hpp"
#include "game/app/SoundLevels.hpp"
#include "game/menus/Cheracter_Selection.hpp"
#include "game/menus/ObjClass.hpp"
#include "game/menus/WhoIsPlaying.hpp"

using namespace vk;

namespace {
constexpr float kPanelY = 960;
// The gear's own x: the folded switches wait hidden in the same place and slide out from there.
constexpr float kSwitchHomeX = 70;
constexpr float kMusicOpenX = 310;
constexpr float kVoiceOpenX = 390;
// The way to the grown-ups' corner, in the open panel's empty left half.
constexpr float kGateOpenX = 196;
// The playing child's picture, where children share the device: in the top-right corner, clear
// of the open panel (it ends at x 465) and above the list's view (it ends at y 900).
constexpr float kChildX = 690;
constexpr float kChildY = 962;
constexpr float kChildScale = 0.5f;

} // namespace

std::unique_ptr<Scene> LevelScreen::createScene() {
    return sceneOf<LevelScreen>();
}

bool LevelScreen::init() {
    const float fx = layoutFx(), fy = layoutFy();
    HidePart = 1;

    containerLayer = addChild(std::make_unique<Layer>(), 2);

    background = addPicture(*this, "PA1_LS_BG.png", windowCentre(), fx, fy);

    auto list = ScrollView::create();
    list->setDirection(ScrollView::Direction::Vertical);
    // One scale for both directions, the mean of the two: fx 1 and fy 1.2 give 1.1.
    list->setScale((fx + fy) / 2);
    list->setBounceEnabled(true);
    list->setTouchEnabled(true);
    list->setPosition(designPoint(73, 0));
    list->setScrollBarOpacity(0);
    scrollList = containerLayer->addChild(std::move(list));
    scrollList->setViewSize({768, 900});
    scrollList->setScrollBarEnabled(true);
    // The arrows go round the activities, so the last is one Up from the first.
    scrollList->setArrowsWrap(true);

    const int activities = ScreenTable::activityCount();
    // One slot more than there are activities, so that an activity's number is its index and slot
    // 0 stays null.
    activityButtons.assign(activities + 1, nullptr);
    for (int k = 1; k <= activities; ++k) {
        const ScreenEntry* row = ScreenTable::forActivity(k);
        // A number without a row or picture still gets its button, which keeps index, tag and
        // activity number equal.
        const std::string picture = row && row->menuPicture ? row->menuPicture : "";
        auto button = Button::create(picture, picture);
        button->setScale(fx, fy * Scale_XY);
        button->setTag(k);
        button->addTouchEventListener(
            [this](Button& sender, TouchEventType type) { onButtonClick(sender, type); });
        activityButtons[k] = scrollList->addChild(std::move(button));
        entryCount = k;
    }
    ++entryCount; // one more than the buttons: the list keeps room below the last one
    layOutList();

    panelBackground =
        addPicture(*this, "LS_Setting_BG.png", designPoint(25, kPanelY), 0, fy * Scale_XY);
    // Anchored at its left edge, the panel unfolds to the right when its x scale grows from 0.
    panelBackground->setAnchor({0, 0.5f});

    settingsButton = addPicture(*this, "LS_Setting_Btn.png", designPoint(kSwitchHomeX, kPanelY), fx,
                                fy * Scale_XY);
    settingsButton->setTag(1);

    musicSwitch = addChild(Sprite::create("LS_Button_3.png"));
    voiceSwitch = addChild(Sprite::create("LS_Button_4.png"));
    gateButton = addChild(Sprite::create("GC_Gate_Btn.png"));
    gateButton->setName("grown_ups");
    for (Sprite* s : {musicSwitch, voiceSwitch, gateButton}) {
        s->setPosition(designPoint(kSwitchHomeX, kPanelY));
        s->setScale(fx, fy * Scale_XY);
        s->setVisible(false);
    }
    for (Sprite* s : {settingsButton, musicSwitch, voiceSwitch, gateButton})
        s->setFocusRole(FocusRole::Press);
    // The gear comes round after the activities: the keys start on the first activity.
    settingsButton->setFocusOrder(FocusOrder::Back);
    const std::vector<Children::Child> children = Children::list();
    // With a single child there is no turn to pass on, so childPicture stays null; it also does if
    // no place matches the current one. Its users must check for that.
    if (children.size() >= 2) {
        for (const Children::Child& c : children) {
            if (c.place != Children::current()) continue;
            childPicture =
                addPicture(*this, numbered("CH_Picture_%d.png", c.picture),
                           designPoint(kChildX, kChildY), fx * kChildScale, fy * kChildScale);
            childPicture->setName("playing_child");
            childPicture->setTag(c.place);
            childPicture->setFocusRole(FocusRole::Press);
            childPicture->setFocusOrder(FocusOrder::Back); // after the activities, as the gear
            childPicture->setFocusVoice(numbered("CH_Voice_%d.mp3", c.picture));
        }
    }
    // Both sprites were made with their "on" pictures, so a sound already switched off needs its
    // other picture here.
    if (isVocal == 0) voiceSwitch->setTexture("LS_Button_6.png");
    if (isMusic == 0) musicSwitch->setTexture("LS_Button_5.png");

    installTouchAndLock();
    return true;
}

void LevelScreen::layOutList() {
    const float fx = layoutFx(), fy = layoutFy();
    // The first button's size spaces all the rows, so the buttons must exist before this runs, and
    // there must be at least one.
    const Size first = activityButtons[1]->contentSize();
    const float w = first.width, h = first.height;
    const float n = float(entryCount);
    // Each entry takes the button's height plus 10. With 8 activities n is 9, and a height of 200
    // gives 9 * 200 + 90 = 1890.
    scrollList->setInnerContainerSize({820, n * h + 10 * n});
    const int x = int(w * 0.5f);
    // The rows are placed from the top down, since y grows upwards. In the example the first lies
    // at 1890 - 110 = 1780; with fy at 1 the next is at 1585, or at 1595 on a tall screen.
    int y = int(n * h + 10 * n - 110);
    for (int k = 1; k < int(activityButtons.size()); ++k) {
        activityButtons[k]->setPosition(float(x) * fx, float(y) * fy);
        // Tall screens draw the buttons flatter, so the rows sit closer together.
        y = ratio >= 2.0f ? int(float(y) - (h - 15 * fy)) : int(float(y) - (h - 5 * fy));
    }
}

void LevelScreen::onKeyReleased(int keyCode) {
    // Unlike the other screens the keys stay on, so every back press asks again.
    if (keyCode == kKeyBack) ObjClass::exitGame();
}

bool LevelScreen::onTouchesBegan(const Touch& touch) {
    return ScreenLayer::onTouchesBegan(touch);
}
void LevelScreen::onTouchesMoved(const Touch& touch) {
    storeTouch(touch);
}

// The music switch answers for all three, which are shown and hidden with the same delays: from
// 0.1 s into the opening until 0.2 s into the closing.
bool LevelScreen::switchesShown() const {
    return musicSwitch->isVisible();
}

void LevelScreen::onTouchesEnded(const Touch& touch) {
    storeTouch(touch);
    if (touched(*settingsButton)) {
        toggleSettingsPanel();
        return;
    }
    // Folded switches lie under the gear, so they count only while shown, and the gear is tested
    // before them.
    if (switchesShown() && touched(*musicSwitch)) {
        if (isMusic == 1) {
            // The flag changes before the volume is asked for: both branches make the same call,
            // so the new level has to come from the new flag.
            isMusic = 0;
            musicSwitch->setTexture("LS_Button_5.png");
            audio().setMusicVolume(SoundLevels::music()); // the music keeps playing, silent
        } else {
            isMusic = 1;
            musicSwitch->setTexture("LS_Button_3.png");
            audio().setMusicVolume(SoundLevels::music());
        }
        playEffect(SharedSound::Tap20);
        return;
    }
    if (switchesShown() && touched(*voiceSwitch)) {
        if (isVocal == 1) {
            isVocal = 0;
            voiceSwitch->setTexture("LS_Button_6.png");
            audio().setEffectsVolume(SoundLevels::effects());
        } else {
            isVocal = 1;
            voiceSwitch->setTexture("LS_Button_4.png");
            audio().setEffectsVolume(SoundLevels::effects());
        }
        playEffect(SharedSound::Tap20); // heard at the new volume
        return;
    }
    if (childPicture && touched(*childPicture)) {
        // Back to the pictures: another child's turn.
        playEffect(SharedSound::Tap20);
        Touch_Disable();
        // The squeeze gets the scale the picture is drawn at, half size and without Scale_XY, as
        // in init.
        childPicture->runAction(squeeze(layoutFx() * kChildScale, layoutFy() * kChildScale, [this] {
            openWhenArrived(*childPicture, Screen::WhoIsPlaying, [] {
                Stage::current()->replaceScene(WhoIsPlaying::createScene(), TransitionKind::Fade,
                                               0.5f);
            });
        }));
        return;
    }
    if (switchesShown() && touched(*gateButton)) {
        pressFeedback(*gateButton, [this] {
            openWhenArrived(*gateButton, Screen::Gate, [] {
                Stage::current()->replaceScene(ScreenTable::scene(Screen::Gate),
                                               TransitionKind::Fade, 0.5f);
            });
        });
    }
}

void LevelScreen::toggleSettingsPanel() {
    const float fx = layoutFx(), fy = layoutFy();
    playEffect(SharedSound::Tap20);
    // Longer than the 0.4 s of the panel and the 0.2 s of the switches, so a second tap cannot
    // start the opposite movement halfway.
    holdInput(0.5f);

    if (settingsButton->tag() == 1) {
        // The tag turns at once, ahead of the animation, and decides which way the next press
        // goes.
        settingsButton->setTag(2);
        panelBackground->runAction(act::scaleTo(0.4f, fx, fy * Scale_XY));
        musicSwitch->runAction(act::sequence(act::delay(0.1f), act::show(),
                                             act::moveTo(0.1f, designPoint(kMusicOpenX, kPanelY))));
        voiceSwitch->runAction(act::sequence(act::delay(0.1f), act::show(),
                                             act::moveTo(0.1f, designPoint(kVoiceOpenX, kPanelY))));
        gateButton->runAction(act::sequence(act::delay(0.1f), act::show(),
                                            act::moveTo(0.1f, designPoint(kGateOpenX, kPanelY))));
    } else {
        settingsButton->setTag(1);
        panelBackground->runAction(act::scaleTo(0.4f, 0, fy));
        // Hidden last, so the switches are seen sliding back before they vanish at 0.2 s.
        for (Sprite* s : {musicSwitch, voiceSwitch, gateButton})
            s->runAction(act::sequence(act::delay(0.1f),
                                       act::moveTo(0.1f, designPoint(kSwitchHomeX, kPanelY)),
                                       act::hide()));
    }
}

void LevelScreen::onButtonClick(Button& button, TouchEventType type) {
    if (type != TouchEventType::Ended) return;
    Log::debug("LevelScreen", "Button clicked ENDED");
    // Tags from 1 to 99 pass unchanged; 107 would give 7, and 100 would give 0, which the range
    // check below turns away.
    const int k = button.tag() % 100;
    playEffect(SharedSound::Tap20);
    // Stored before the squeeze starts, because ReplaceAction takes no argument and reads it when
    // the squeeze ends.
    SelectedLevel = k;
    Touch_Disable();
    Tap_Sound();
    if (k < 1 || k >= int(activityButtons.size())) return;
    activityButtons[k]->runAction(
        squeeze(layoutFx(), layoutFy() * Scale_XY, [this] { ReplaceAction(); }));
}

void LevelScreen::ReplaceAction() {
    // Checked again because the global is read afresh here and is used as an index below.
    if (SelectedLevel < 1 || SelectedLevel >= int(activityButtons.size())) return;
    const ScreenEntry* entry = ScreenTable::forActivity(SelectedLevel);
    if (!entry) {
        // An activity without a screen: give the menu back to the child.
        holdInput(0.5f);
        return;
    }
    // The game's own assets are waited for even when the character selection comes first, so they
    // are in before a character can be chosen. The row is captured as a pointer and may be used
    // many polls later, so it has to stay where it is.
    openWhenArrived(*activityButtons[SelectedLevel], entry->className, [this, entry] {
        // The games that draw a character's body ask for one first.
        if (entry->throughCharacterSelection)
            openCharacterSelection();
        else
            Stage::current()->replaceScene(entry->createScene(), TransitionKind::Fade, 0.5f);
    });
}

void LevelScreen::openWhenArrived(const Node& tapped, const char* screen,
                                  std::function<void()> open) {
    // Asks again every 0.1 s by scheduling itself until the screen's assets are in. The node and
    // the name are kept by reference and pointer across those calls, so both must outlive the
    // wait.
    if (!Assets::screenArriving(screen)) {
        // Taken down before the screen opens, and only if this menu put it up.
        if (waitingShown) Assets::showWaiting(std::nullopt);
        waitingShown = false;
        open();
        return;
    }
    const Size size = tapped.contentSize();
    const Vec2 centre = tapped.convertToWorldSpace({size.width / 2, size.height / 2});
    const Size canvas = Stage::current()->winSize();
    // The place is given as fractions of the canvas: a centre at (192, 512) on 768 by 1024 becomes
    // (0.25, 0.5). It is worked out on every poll, so the spinner follows a button that moves.
    Assets::showWaiting(Vec2{centre.x / canvas.width, centre.y / canvas.height});
    waitingShown = true;
    scheduleOnce(
        [this, &tapped, screen, open = std::move(open)] { openWhenArrived(tapped, screen, open); },
        0.1f);
}

LevelScreen::~LevelScreen() {
    // The spinner belongs to Assets and not to this node's children, so a menu destroyed during a
    // wait has to take it down itself.
    if (waitingShown) Assets::showWaiting(std::nullopt);
}

Cheracter_Selection* LevelScreen::openCharacterSelection() {
    auto overlay = Cheracter_Selection::create();
    // Leaves before the key switch is cancelled, so without an overlay the menu's back key still
    // comes on as planned.
    if (!overlay) return nullptr;
    // The menu stays underneath, its input off; the selection takes over, and the menu's own
    // key switch due at 2.0 s must not wake its back key under the overlay.
    cancelPendingKeyBackOn();
    // The menu owns the overlay as its child; the caller gets a plain pointer that is good only
    // while the overlay stays there.
    return addChild(std::move(overlay), 1000);
}
