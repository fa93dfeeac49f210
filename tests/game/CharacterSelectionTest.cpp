#include "GameFixture.hpp"
#include "engine/input/Keys.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Menu.hpp"
#include "game/bodygames/PlayArea_4.hpp"
#include "game/bodygames/PlayArea_5.hpp"
#include "game/menus/Cheracter_Selection.hpp"
#include "game/menus/LevelScreen.hpp"

#include <gtest/gtest.h>

namespace {
vk::Vec2 centreOf(const vk::Node& n) {
    const vk::Size s = n.contentSize();
    return n.convertToWorldSpace({s.width / 2, s.height / 2});
}

struct SelectionFixture : GameFixture {
    SelectionFixture() { platform.wait(5.0); }
    LevelScreen& menu() { return *screen<LevelScreen>(); }
    Cheracter_Selection* overlay() {
        for (const auto& c : menu().children())
            if (auto* o = dynamic_cast<Cheracter_Selection*>(c.get())) return o;
        return nullptr;
    }
    // Taps activity k, scrolling the list down first for the lower ones.
    void openActivity(int k) {
        if (k > 4) {
            platform.drag({384, 200}, {384, 800}, 0.3);
            platform.wait(1.0);
        }
        platform.tap(centreOf(*menu().activityButtons[k]));
        platform.wait(0.2); // the squeeze; then the overlay is laid over the menu
    }
};
} // namespace

TEST(CharacterSelection, HighlightsTheChoiceAsksAndOpensTheGameThroughAFade) {
    SelectionFixture f;
    f.openActivity(5);
    Cheracter_Selection* o = f.overlay();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->zOrder(), 1000);
    EXPECT_EQ(o->character1->normalImage(), "CS_1_2.png"); // the first visit: character 1
    EXPECT_EQ(o->character2->normalImage(), "CS_2_1.png");
    EXPECT_EQ(o->dimmingItem->opacity(), 180);
    const double built = f.platform.time();
    f.platform.wait(0.2);
    EXPECT_EQ(f.effectsSince(built), std::vector<std::string>{"Select your character.mp3"});

    f.platform.wait(0.5); // within the overlay's first second: nothing
    f.platform.tap(centreOf(*o->character2));
    EXPECT_EQ(SelectedCharcter, 1);
    f.platform.tap({700, 60}); // outside the characters: the dimming item takes it
    EXPECT_EQ(f.menu().settingsButton->tag(), 1);

    f.platform.wait(0.4);
    f.platform.tap(centreOf(*o->character2));
    EXPECT_EQ(SelectedCharcter, 2);
    EXPECT_EQ(o->character2->normalImage(), "CS_2_2.png");
    EXPECT_EQ(o->character1->normalImage(), "CS_1_1.png");
    f.platform.wait(0.2);
    EXPECT_TRUE(f.platform.stage().inTransition());
    f.platform.wait(0.5);
    EXPECT_FALSE(f.platform.stage().inTransition());
    auto* game = f.screen<PlayArea_5>();
    ASSERT_NE(game, nullptr) << "activity 5 is find the missing part";
    EXPECT_EQ(game->bodyShadow->texture(), "PA4_FullBody_Shadow_2.png");
    EXPECT_TRUE(f.platform.stage().events().isEnabled()); // open from the end of the fade
}

TEST(CharacterSelection, ActivitySixOpensTheBodyPuzzleWithTheChosenCharacter) {
    SelectionFixture f;
    f.openActivity(6);
    f.platform.wait(1.0);
    f.platform.tap(centreOf(*f.overlay()->character1));
    EXPECT_EQ(SelectedCharcter, 1);
    f.platform.wait(0.7);
    auto* game = f.screen<PlayArea_4>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->bodyShadow->texture(), "PA4_FullBody_Shadow_1.png");
}

TEST(CharacterSelection, RemembersTheLastChoiceAndIgnoresTheBackKey) {
    SelectionFixture f;
    SelectedCharcter = 2;
    f.openActivity(6);
    Cheracter_Selection* o = f.overlay();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->character2->normalImage(), "CS_2_2.png");
    f.platform.wait(1.0);
    f.platform.keyBack();
    EXPECT_FALSE(o->isKeyboardEnabled());
    EXPECT_EQ(f.platform.exitRequests(), 0); // the menu beneath has its keys off
    f.platform.wait(3.0);
    EXPECT_EQ(f.overlay(), o); // still there until a character is chosen
}

// The menu's own key switch at 2.0 s must not wake its back key under the overlay: a child
// quick enough to open activity 5 in the menu's first two seconds is not asked to leave.
TEST(CharacterSelection, TheBackKeyNeverAsksToLeaveEvenWhenOpenedEarly) {
    GameFixture f;
    while (f.platform.screenName() != "LevelScreen")
        f.platform.stepFrame();
    f.platform.wait(1.1);
    auto* menu = f.screen<LevelScreen>();
    const vk::Vec2 at = centreOf(*menu->activityButtons[5]);
    ASSERT_GT(at.y, 0) << "activity 5 must be in view without scrolling";
    f.platform.tap(at);
    f.platform.wait(0.3);
    ASSERT_EQ(SelectedLevel, 5);
    f.platform.wait(2.0);
    f.platform.keyBack();
    f.platform.keyBack();
    EXPECT_EQ(f.platform.exitRequests(), 0);
}

// A switch user leaves the selection as a chooser does not have to: its keys' way back comes
// round in the scan and returns to the menu. A touch never meets it, and the back key still
// only mutes keys there.
TEST(CharacterSelection, OneSwitchCanGoBackToTheMenu) {
    {
        SelectionFixture touch;
        touch.openActivity(6);
        ASSERT_NE(touch.overlay(), nullptr);
        EXPECT_EQ(touch.overlay()->keysBack, nullptr) << "a touch player sees something new";
    }
    SelectionFixture f;
    f.platform.stage().focus().setScan(1000, false);
    SelectedLevel = 6;
    f.menu().openCharacterSelection();
    // As after the activity's press: the menu beneath hears no back key (it would ask to leave).
    f.menu().setKeyboardEnabled(false);
    Cheracter_Selection* o = f.overlay();
    ASSERT_NE(o, nullptr);
    ASSERT_NE(o->keysBack, nullptr) << "no way back for the switch";
    f.platform.wait(1.0);
    f.platform.keyBack();
    f.platform.wait(0.1);
    EXPECT_NE(f.overlay(), nullptr) << "the back key left the selection";
    bool lit = false;
    for (int step = 0; step < 4 && !lit; ++step) {
        f.platform.wait(1.0);
        lit = f.platform.stage().focus().focused() == o->keysBack;
    }
    ASSERT_TRUE(lit) << "the scan never lit the way back";
    f.platform.keyPressed(vk::kKeyEnter);
    f.platform.wait(0.5);
    EXPECT_EQ(f.platform.screenName(), "LevelScreen");
    EXPECT_EQ(f.overlay(), nullptr);
}
