/*
 * Plays the activity menu through simulated taps, drags, wheel turns, back presses and waits, then
 * checks its buttons, settings panel, recorded sounds and the globals isMusic, isVocal and
 * SelectedLevel. MenuFixture first sits out the title screen, so a test body begins as the menu
 * comes up with its input still locked. Tests that touch the menu wait out that lock, and wait
 * again after replacing the scene, because the new menu locks afresh. Timed behaviour is checked
 * by stopping just short of the expected moment and again just past it.
 */
#include "game/menus/LevelScreen.hpp"
#include "GameFixture.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/ui/ScrollView.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {
// The switches lie at kMusic and kVoice while the panel is open. Closed, the voice switch is back
// at kSettings, so open the panel before tapping either point.
const vk::Vec2 kSettings{70, 960};
const vk::Vec2 kMusic{310, 960};
const vk::Vec2 kVoice{390, 960};

// The canvas point of an activity button's centre.
vk::Vec2 centreOf(const vk::Node& n) {
    // The conversion takes in the list's present scroll, so a point worked out before scrolling is
    // stale and must be computed again.
    const vk::Size s = n.contentSize();
    return n.convertToWorldSpace({s.width / 2, s.height / 2});
}

struct MenuFixture : GameFixture {
    explicit MenuFixture(vk::Size frame = {1080, 2340}) : GameFixture(frame) {
        platform.wait(4.0); // the title screen hands over at 4.0 s
    }
    // Looks the screen up on each call and dereferences it unchecked: call it only while the menu
    // is up, and again after replaceScene, since an older reference means the replaced scene.
    LevelScreen& menu() { return *screen<LevelScreen>(); }
    void openPanel() {
        platform.wait(1.0);
        platform.tap(kSettings);
        platform.wait(0.5);
    }
};
} // namespace

TEST(LevelScreen, InputOpensAfterItsFirstSecondOrAtTheEndOfAFade) {
    MenuFixture f;
    f.platform.wait(0.9);
    f.platform.tap(kSettings);
    // The button's tag tells the panel's state: 1 is closed, 2 is open.
    EXPECT_EQ(f.menu().settingsButton->tag(), 1); // locked: nothing happened
    f.platform.wait(0.2);
    f.platform.tap(kSettings);
    EXPECT_EQ(f.menu().settingsButton->tag(), 2);

    // Entered through a 0.5 s fade, the same screen takes touches from 0.5 s on.
    f.platform.stage().replaceScene(LevelScreen::createScene(), vk::TransitionKind::Fade, 0.5f);
    // 0.45 s is still inside the fade and 0.45 + 0.15 = 0.6 s is past it. A menu waiting its usual
    // full second would still be locked at the second tap.
    f.platform.wait(0.45);
    f.platform.tap(kSettings);
    EXPECT_EQ(f.menu().settingsButton->tag(), 1);
    f.platform.wait(0.15);
    f.platform.tap(kSettings);
    EXPECT_EQ(f.menu().settingsButton->tag(), 2);
}

TEST(LevelScreen, SettingsPanelOpensClosesAndIgnoresASecondQuickTap) {
    MenuFixture f;
    f.platform.wait(1.0);
    const double t0 = f.platform.time();
    f.platform.tap(kSettings);
    LevelScreen& m = f.menu();
    EXPECT_EQ(m.settingsButton->tag(), 2);
    EXPECT_EQ(f.effectsSince(t0), std::vector<std::string>{"tap button (20).mp3"});
    f.platform.wait(0.1);
    f.platform.tap(kSettings); // within 0.5 s: ignored
    EXPECT_EQ(m.settingsButton->tag(), 2);
    // 0.1 + 0.4 = 0.5 s after the first tap, when the opening has ended and the scales have their
    // final values.
    f.platform.wait(0.4);
    EXPECT_FLOAT_EQ(m.panelBackground->scaleX(), 1.0f);
    EXPECT_FLOAT_EQ(m.panelBackground->scaleY(), 0.65f);
    EXPECT_TRUE(m.musicSwitch->isVisible());
    EXPECT_EQ(m.musicSwitch->position(), kMusic);
    EXPECT_EQ(m.voiceSwitch->position(), kVoice);

    f.platform.tap(kSettings);
    EXPECT_EQ(m.settingsButton->tag(), 1);
    f.platform.wait(0.5);
    EXPECT_FLOAT_EQ(m.panelBackground->scaleX(), 0.0f);
    EXPECT_FLOAT_EQ(m.panelBackground->scaleY(), 1.0f); // closes to fy, without Scale_XY
    EXPECT_FALSE(m.musicSwitch->isVisible());
    EXPECT_EQ(m.voiceSwitch->position(), kSettings);
}

TEST(LevelScreen, SwitchesSetTheVolumesAndANewMenuShowsTheirState) {
    MenuFixture f;
    // Closed: a tap where the hidden switches lie goes to the settings button.
    f.platform.wait(1.0);
    f.platform.tap(kSettings);
    EXPECT_EQ(f.menu().settingsButton->tag(), 2);
    f.platform.wait(0.5);

    double t = f.platform.time();
    f.platform.tap(kMusic);
    EXPECT_EQ(isMusic, 0);
    EXPECT_EQ(f.menu().musicSwitch->texture(), "LS_Button_5.png");
    EXPECT_FLOAT_EQ(f.platform.audio().musicVolume(), 0.0f);
    EXPECT_EQ(f.platform.audio().music(), "Ostrelin_BGMusic.mp3"); // still playing, silent
    EXPECT_EQ(f.effectsSince(t), std::vector<std::string>{"tap button (20).mp3"});

    f.platform.tap(kVoice); // switches neither lock input nor animate
    EXPECT_EQ(isVocal, 0);
    EXPECT_EQ(f.menu().voiceSwitch->texture(), "LS_Button_6.png");
    // Voice off leaves the effects at a tiny volume, not at zero as the music is.
    EXPECT_FLOAT_EQ(f.platform.audio().effectsVolume(), 0.00001f);
    EXPECT_FLOAT_EQ(f.platform.audio().effects().back().volume, 0.00001f); // its own tap: silent

    // The new menu has only the globals to go by, so its switch pictures show whether it reads
    // isMusic and isVocal when it is built.
    f.platform.stage().replaceScene(LevelScreen::createScene());
    f.platform.wait(0.1);
    EXPECT_EQ(f.menu().musicSwitch->texture(), "LS_Button_5.png");
    EXPECT_EQ(f.menu().voiceSwitch->texture(), "LS_Button_6.png");
    EXPECT_FLOAT_EQ(f.platform.audio().musicVolume(), 0.0f);

    f.platform.wait(1.0);
    f.platform.tap(kSettings);
    f.platform.wait(0.5);
    f.platform.tap(kVoice);
    f.platform.tap(kMusic);
    EXPECT_EQ(isVocal, 1);
    EXPECT_EQ(isMusic, 1);
    EXPECT_FLOAT_EQ(f.platform.audio().effectsVolume(), 1.0f);
    // Music switched on returns to 0.1, its level under the effects, which return to 1.0.
    EXPECT_FLOAT_EQ(f.platform.audio().musicVolume(), 0.1f);
    EXPECT_FLOAT_EQ(f.platform.audio().effects().back().volume, 1.0f);
}

TEST(LevelScreen, TheListStacksSevenButtonsFromTheTopOfItsContent) {
    struct Case {
        vk::Size frame;
        float pitch; // h - 15 on tall screens, h - 5 otherwise
    };
    for (const Case& c : {Case{{1080, 2340}, 15}, Case{{1536, 2048}, 5}}) {
        MenuFixture f(c.frame);
        LevelScreen& m = f.menu();
        // The content is sized for eight entries though seven buttons are checked, hence the 8
        // heights below.
        EXPECT_EQ(m.entryCount, 8);
        const vk::Size b = m.activityButtons[1]->contentSize();
        const vk::Size inner = m.scrollList->inner().contentSize();
        EXPECT_EQ(inner, (vk::Size{820, 8 * b.height + 80}));
        EXPECT_EQ(m.scrollList->viewSize(), (vk::Size{768, 900}));
        EXPECT_EQ(m.scrollList->position(), (vk::Vec2{73, 0}));
        EXPECT_EQ(m.scrollList->scrollBarOpacity(), 0);
        // The expected y is cut to a whole number at every step, not once at the end. With a
        // height of 200 and a pitch of 15 it runs 1570, 1385, 1200: each button sits 185 below the
        // last.
        int y = int(8 * b.height + 80 - 110);
        for (int k = 1; k <= 7; ++k) {
            SCOPED_TRACE(k);
            vk::Button* button = m.activityButtons[k];
            EXPECT_EQ(button->tag(), k);
            EXPECT_EQ(button->normalImage(), "LS_Level_" + std::to_string(k) + ".png");
            EXPECT_EQ(button->position(), (vk::Vec2{float(int(b.width / 2)), float(y)}));
            EXPECT_FLOAT_EQ(button->scaleY(), Scale_XY);
            y = int(float(y) - (b.height - c.pitch));
        }
        // The first button shows near the top of the view.
        EXPECT_GT(centreOf(*m.activityButtons[1]).y, 600);
    }
}

TEST(LevelScreen, AnActivityButtonPlaysBothTapsStoresTheActivityAndSqueezes) {
    MenuFixture f;
    f.platform.wait(1.0);
    LevelScreen& m = f.menu();
    vk::Button* b = m.activityButtons[2];
    const double t = f.platform.time();
    f.platform.tap(centreOf(*b));
    EXPECT_EQ(SelectedLevel, 2);
    EXPECT_EQ(f.effectsSince(t),
              (std::vector<std::string>{"tap button (20).mp3", "tap button.mp3"}));
    EXPECT_TRUE(f.logged("Button clicked ENDED"));
    // Input goes off with the tap itself, so no second activity can be chosen during the squeeze.
    EXPECT_FALSE(f.platform.stage().events().isEnabled());
    // The squeeze takes 0.1 s down to 0.9 and 0.1 s back; the height returns to Scale_XY, not to
    // 1.
    f.platform.wait(0.1);
    EXPECT_NEAR(b->scaleX(), 0.9f, 0.02f);
    f.platform.wait(0.1);
    EXPECT_FLOAT_EQ(b->scaleX(), 1.0f);
    EXPECT_FLOAT_EQ(b->scaleY(), Scale_XY);
    // Then the five senses come in through a 0.5 s fade, and take input at its end.
    const auto fade = f.platform.stage().transition();
    ASSERT_TRUE(fade.has_value());
    EXPECT_EQ(fade->kind, vk::TransitionKind::Fade);
    EXPECT_EQ(f.platform.screenName(), "PlayArea_2");
    f.platform.wait(0.45);
    EXPECT_FALSE(f.platform.stage().events().isEnabled());
    f.platform.wait(0.1);
    EXPECT_FALSE(f.platform.stage().inTransition());
    EXPECT_TRUE(f.platform.stage().events().isEnabled());
}

// In a browser whose activities' packs come one after another: an activity whose pack is in
// opens at once, later ones still to come; one tapped before its pack keeps the tap, the
// spinner turning on its button until the pack is in, then it opens and the spinner goes.
TEST(LevelScreen, AnActivityTappedBeforeItsFilesOpensOnceTheyAreIn) {
    // The packs and the sign callback are static state of vk::Assets, so the destructor clears
    // them even when an ASSERT leaves the test early. Declared before the fixtures, this object
    // outlives them, and the callback never writes to a destroyed list.
    struct Arriving {
        std::vector<std::optional<vk::Vec2>> signs;
        Arriving() {
            // Five packs, three of them in. The numbers count from 0: pack 2 is in because 2 < 3,
            // while pack 3 is not until packsArrived(4), and pack 4 is then still to come.
            vk::Assets::setPacks(5, 3, "LevelScreen:1,PlayArea_1_LevelScreen:2,PlayArea_2:3");
            vk::Assets::setWaitingSign([this](std::optional<vk::Vec2> at) { signs.push_back(at); });
        }
        ~Arriving() {
            vk::Assets::setPacks(0, 0, "");
            vk::Assets::setWaitingSign({});
        }
    } arriving;
    {
        MenuFixture f;
        f.platform.wait(1.0);
        f.platform.tap(centreOf(*f.menu().activityButtons[1]));
        f.platform.wait(0.6);
        EXPECT_EQ(f.platform.screenName(), "PlayArea_1_LevelScreen") << "its pack is in";
        EXPECT_TRUE(arriving.signs.empty());
    }
    MenuFixture f;
    f.platform.wait(1.0);
    LevelScreen& m = f.menu();
    const vk::Vec2 at = centreOf(*m.activityButtons[2]);
    f.platform.tap(at);
    // Far longer than the 0.2 s after which a ready activity opens, so staying on the menu shows
    // that the tap is being held.
    f.platform.wait(2.0);
    EXPECT_EQ(f.platform.screenName(), "LevelScreen");
    // These two checks must stop the test, since back() on an empty list or reading an empty
    // optional below would be undefined.
    ASSERT_FALSE(arriving.signs.empty());
    ASSERT_TRUE(arriving.signs.back().has_value());
    const vk::Size canvas = f.platform.stage().winSize();
    // The sign's place is given as fractions of the canvas: a button halfway across arrives as x =
    // 0.5.
    EXPECT_NEAR(arriving.signs.back()->x, at.x / canvas.width, 0.01f);
    EXPECT_NEAR(arriving.signs.back()->y, at.y / canvas.height, 0.01f);

    vk::Assets::packsArrived(4);
    EXPECT_TRUE(vk::Assets::stillArriving());
    f.platform.wait(0.15);
    EXPECT_EQ(f.platform.screenName(), "PlayArea_2");
    EXPECT_FALSE(arriving.signs.back().has_value()) << "the spinner is hidden again";
}

TEST(LevelScreen, DraggingTheListScrollsItAndPressesNothing) {
    MenuFixture f;
    f.platform.wait(1.0);
    LevelScreen& m = f.menu();
    const float before = m.scrollList->inner().position().y;
    const vk::Vec2 start = centreOf(*m.activityButtons[3]);
    f.platform.drag(start, start + vk::Vec2{0, 300}, 0.3);
    EXPECT_EQ(SelectedLevel, 0);
    // The content's y grows as it moves up. The check asks for over 100 of the finger's 300 units,
    // not for an exact distance.
    EXPECT_GT(m.scrollList->inner().position().y, before + 100);
    EXPECT_TRUE(f.platform.stage().events().isEnabled());
    // The last button can be brought into view and pressed.
    f.platform.wait(1.0);
    f.platform.drag({384, 200}, {384, 800}, 0.3);
    // Lets the list come to rest before the button's centre is read, or the tap could miss it.
    f.platform.wait(1.0);
    f.platform.tap(centreOf(*m.activityButtons[7]));
    EXPECT_EQ(SelectedLevel, 7);
}

TEST(LevelScreen, TheWheelScrollsTheListLikeAFingerAndPressesNothing) {
    MenuFixture f;
    f.platform.wait(1.0);
    LevelScreen& m = f.menu();
    const float top = m.scrollList->inner().position().y;
    const vk::Vec2 overList{384, 500};
    f.platform.wheel(overList, 1);
    const float oneNotch = m.scrollList->inner().position().y - top;
    EXPECT_GT(oneNotch, 40); // the content moved up, as under a finger dragging up
    EXPECT_EQ(SelectedLevel, 0);
    // The list's view is 900 high from y = 0, so a pointer at 980 is above it and the three
    // notches must change nothing.
    f.platform.wheel({384, 980}, 3); // over the title bar, not the list
    EXPECT_FLOAT_EQ(m.scrollList->inner().position().y, top + oneNotch);
    // Down to the end brings the last activity into view, where a tap opens it.
    f.platform.wheel(overList, 50);
    f.platform.wait(0.2);
    const vk::Vec2 last = centreOf(*m.activityButtons[7]);
    EXPECT_GT(last.y, 100);
    f.platform.tap(last);
    EXPECT_EQ(SelectedLevel, 7);
}

TEST(LevelScreen, EveryBackPressAsksForTheExitConfirmation) {
    MenuFixture f;
    f.platform.wait(0.5);
    f.platform.keyBack(); // still locked
    EXPECT_EQ(f.platform.exitRequests(), 0);
    f.platform.wait(0.6);
    for (int i = 1; i <= 3; ++i) {
        f.platform.keyBack();
        EXPECT_EQ(f.platform.exitRequests(), i);
    }
    // Unlike the title screen, where a back press turns the keys off for a while, the menu keeps
    // them on, so the next press can ask again.
    EXPECT_TRUE(f.menu().isKeyboardEnabled());
    EXPECT_EQ(f.platform.screenName(), "LevelScreen");
}
