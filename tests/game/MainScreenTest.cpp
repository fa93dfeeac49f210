#include "game/menus/MainScreen.hpp"
#include "GameFixture.hpp"
#include "engine/assets/Assets.hpp"

#include <gtest/gtest.h>

TEST(MainScreen, TitlesAnimateInAndTheMenuFollowsAtFourSeconds) {
    GameFixture game;
    auto* s = game.screen<MainScreen>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->title1->position(), (vk::Vec2{379, 1100}));
    EXPECT_EQ(s->title3->position(), (vk::Vec2{383, -10}));
    game.platform.wait(0.5);
    EXPECT_NEAR(s->title1->position().y, 698, 1e-3);
    EXPECT_NEAR(s->title3->position().y, 296, 1e-3);
    // Title 2 blinks: fully shown for the first 0.5 s of every 0.9 s.
    EXPECT_EQ(s->title2->opacity(), 255);
    game.platform.wait(0.1);
    EXPECT_LT(s->title2->opacity(), 255);
    game.platform.wait(0.3); // 0.9 s: back to full
    EXPECT_EQ(s->title2->opacity(), 255);
    game.platform.wait(3.0);
    EXPECT_EQ(game.platform.screenName(), "MainScreen");
    game.platform.wait(0.1); // 4.0 s
    EXPECT_EQ(game.platform.screenName(), "LevelScreen");
    EXPECT_EQ(game.platform.audio().music(), "Ostrelin_BGMusic.mp3"); // the music carries on
}

TEST(MainScreen, TapsAndTheBackKeyDoNotSkipTheWait) {
    GameFixture game;
    game.platform.wait(1.5);
    game.platform.tap({384, 512});
    game.platform.keyBack();
    EXPECT_FALSE(game.screen<MainScreen>()->isKeyboardEnabled()); // keys off, nothing else
    game.platform.wait(0.5);
    EXPECT_TRUE(game.screen<MainScreen>()->isKeyboardEnabled()); // KeyBackOn at 2.0 s
    game.platform.keyBack();
    game.platform.wait(1.0);
    EXPECT_EQ(game.platform.screenName(), "MainScreen");
    game.platform.wait(1.0);
    EXPECT_EQ(game.platform.screenName(), "LevelScreen");
    EXPECT_EQ(game.platform.exitRequests(), 0);
}

// A browser fetches the other screens' files behind the title, pack after pack: the menu waits
// for its own, the title blinking on and taking taps as before, and follows within a tenth of
// a second.
TEST(MainScreen, TheMenuWaitsForItsOwnFilesOnly) {
    struct Arriving {
        Arriving() { vk::Assets::setPacks(4, 1, "LevelScreen:1,PlayArea_1:2"); }
        ~Arriving() { vk::Assets::setPacks(0, 0, ""); }
    } arriving;
    GameFixture game;
    game.platform.wait(4.5);
    game.platform.tap({384, 512});
    game.platform.wait(3.0);
    auto* s = game.screen<MainScreen>();
    ASSERT_NE(s, nullptr);
    EXPECT_GT(s->title2->runningActionCount(), 0); // still blinking
    EXPECT_EQ(game.platform.exitRequests(), 0);
    // The menu's files are in, the activities' still on their way: the menu comes.
    vk::Assets::packsArrived(2);
    EXPECT_TRUE(vk::Assets::stillArriving());
    EXPECT_TRUE(vk::Assets::screenArriving("PlayArea_1"));
    EXPECT_TRUE(vk::Assets::screenArriving("AScreenNoPackNames")) << "waits for them all";
    game.platform.wait(0.1);
    EXPECT_EQ(game.platform.screenName(), "LevelScreen");
}

TEST(MainScreen, TheTitleGroupGrowsOnTallPhonesOnly) {
    struct Case {
        vk::Size frame;
        float group;
        float titleY;
    };
    for (const Case& c : {Case{{1080, 2340}, 1.15f, 0.65f}, Case{{1536, 2048}, 1.0f, 0.8f}}) {
        GameFixture game(c.frame);
        auto* s = game.screen<MainScreen>();
        EXPECT_FLOAT_EQ(s->contentLayer->scaleX(), c.group);
        EXPECT_FLOAT_EQ(s->contentLayer->scaleY(), c.group);
        EXPECT_FLOAT_EQ(s->title2->scaleY(), c.titleY);
        EXPECT_FLOAT_EQ(s->title2->scaleX(), 1.0f);
        EXPECT_EQ(s->background->position(), (vk::Vec2{384, 512}));
        // The group grows about the middle of the screen.
        const vk::Vec2 mid = s->contentLayer->convertToWorldSpace({384, 512});
        EXPECT_NEAR(mid.x, 384, 1e-3);
        EXPECT_NEAR(mid.y, 512, 1e-3);
    }
}
