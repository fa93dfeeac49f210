/*
 * Drives the category menu on a simulated platform, where tests move the clock with wait and then
 * read scene, sound and input state. A picture tap must set SelectedPlayarea, sound once, shut
 * input off and bring up a PlayArea_1 deck of that category's size; a tap beside the pictures
 * changes nothing, and the back button leads to LevelScreen. The time noted before a tap limits
 * the sound checks to what came after it.
 */
#include "game/learning/PlayArea_1_LevelScreen.hpp"
#include "CardScreenFixture.hpp"
#include "engine/scene/Label.hpp"
#include "game/learning/PlayArea_1.hpp"
#include "game/menus/LevelScreen.hpp"

#include <gtest/gtest.h>

namespace {
const vk::Vec2 kBack{53, 974};
// Entry 0 is a filler, so the index is the category number that SelectedPlayarea receives.
const vk::Vec2 kCategory[] = {{0, 0}, {127, 715}, {368, 714}, {628, 713}, {256, 398}, {550, 398}};

struct CategoryFixture : CardScreenFixture {
    PlayArea_1_LevelScreen& s = open<PlayArea_1_LevelScreen>();
};
} // namespace

TEST(PlayArea_1_LevelScreen, EachCategoryOpensItsCardsThroughRisingTiles) {
    const int counts[] = {0, 9, 8, 10, 14, 7};
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        CategoryFixture f;
        EXPECT_EQ(f.s.categories[k]->texture(), "PA1_LS_Item_" + std::to_string(k) + ".png");
        f.platform.wait(1.0);
        const double t = f.platform.time();
        f.platform.tap(kCategory[k]);
        EXPECT_EQ(SelectedPlayarea, k);
        EXPECT_EQ(f.effectsSince(t), std::vector<std::string>{"tap button (20).mp3"});
        // Input goes off with the press: a quick second tap opens nothing more.
        EXPECT_FALSE(f.inputOn());
        // The neighbour, wrapping at the end: 1 gives 2, 5 gives 1. It is a different picture each
        // time, so a tap let through would change SelectedPlayarea.
        f.platform.tap(kCategory[k % 5 + 1]);
        EXPECT_EQ(SelectedPlayarea, k);
        EXPECT_EQ(f.effectsSince(t).size(), 1u);
        f.platform.wait(0.1);
        EXPECT_NEAR(f.s.categories[k]->scaleY(), 0.9f * Scale_XY, 0.02f);
        f.platform.wait(0.1);
        const auto tiles = f.platform.stage().transition();
        ASSERT_TRUE(tiles.has_value());
        EXPECT_EQ(tiles->kind, vk::TransitionKind::TilesUpRight);
        // The deck is already the current screen while the tiles still run, 0.2 s after the tap.
        auto* deck = f.screen<PlayArea_1>();
        ASSERT_NE(deck, nullptr);
        EXPECT_EQ(deck->cardCount, counts[k]);
        EXPECT_EQ(deck->counterLabel->text(), "1/" + std::to_string(counts[k]));
        // The cards take input when the tiles have faded, 0.5 s on.
        f.platform.wait(0.5);
        EXPECT_FALSE(f.platform.stage().inTransition());
        EXPECT_TRUE(f.inputOn());
    }
}

TEST(PlayArea_1_LevelScreen, ATouchOnNoPictureDoesNothing) {
    CategoryFixture f;
    f.platform.wait(1.0);
    const double t = f.platform.time();
    for (vk::Vec2 p : {vk::Vec2{384, 560}, vk::Vec2{700, 150}, vk::Vec2{400, 980}})
        f.platform.tap(p);
    EXPECT_TRUE(f.effectsSince(t).empty());
    // Long enough for a delayed change of screen to show; a picture needs only 0.2 s.
    f.platform.wait(1.0);
    EXPECT_EQ(f.platform.screenName(), "PlayArea_1_LevelScreen");
    EXPECT_TRUE(f.inputOn());
}

TEST(PlayArea_1_LevelScreen, TheBackButtonReturnsToTheMenuAtOnceAndSilently) {
    CategoryFixture f;
    f.platform.wait(1.5);
    f.platform.keyBack(); // the back key only switches the keys off
    EXPECT_FALSE(f.s.isKeyboardEnabled());
    EXPECT_EQ(f.platform.screenName(), "PlayArea_1_LevelScreen");

    const double t = f.platform.time();
    f.platform.tap(kBack);
    EXPECT_FALSE(f.inputOn());
    f.platform.tap(kCategory[3]); // ignored until the menu is up
    // Still the value from before; 3 would mean the picture took the tap.
    EXPECT_EQ(SelectedPlayarea, 1);
    f.platform.wait(0.2);
    EXPECT_TRUE(f.effectsSince(t).empty());
    EXPECT_FALSE(f.platform.stage().inTransition());
    EXPECT_EQ(f.platform.screenName(), "LevelScreen");
}
