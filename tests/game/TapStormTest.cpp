#include "GameFixture.hpp"
#include "ScreenRows.hpp"

#include <gtest/gtest.h>

#include "engine/input/Keys.hpp"

#include <random>
#include <set>

namespace {
// The keys a child (or a cat on the keyboard) mixes in: every focus key, now and then, from a
// random stream of its own so that the touches come as they always did.
void maybePressAKey(vk::HeadlessPlatform& platform, std::mt19937& random) {
    std::uniform_int_distribution<int> chance(0, 99), code(vk::kKeyUp, vk::kKeyBackspace);
    if (chance(random) < 40) platform.keyPressed(code(random));
}
} // namespace

// A child hammering the screen: random taps, drags, multi-finger touches, back presses and keys
// for minutes of game time. Nothing may crash (the sanitizer build proves no memory fault),
// a screen is always showing, and the game keeps moving between screens.
TEST(TapStorm, TheGameSurvivesMinutesOfRandomInput) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        GameFixture game;
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> x(-20, 788), y(-20, 1044);
        std::uniform_int_distribution<int> what(0, 99), frames(0, 20);
        std::set<std::string> seen;
        std::mt19937 keys(seed + 1000);
        for (int step = 0; step < 3000; ++step) {
            maybePressAKey(game.platform, keys);
            const int w = what(random);
            const vk::Vec2 p{x(random), y(random)};
            if (w < 60) {
                game.platform.tap(p);
            } else if (w < 75) {
                game.platform.drag(p, {x(random), y(random)}, 0.1 + 0.01 * frames(random));
            } else if (w < 85) {
                // Two fingers at once, lifted in the other order.
                game.platform.touchDown(p, 1);
                game.platform.touchDown({x(random), y(random)}, 2);
                game.platform.stepFrame();
                game.platform.touchUp(p, 2);
                game.platform.touchUp(p, 1);
            } else if (w < 92) {
                game.platform.keyBack();
            } else if (w < 94) {
                game.platform.enterBackground();
                game.platform.wait(0.1);
                game.platform.enterForeground();
            } else {
                game.platform.touchDown(p); // a finger left down over a screen change
            }
            game.platform.wait(frames(random) / 60.0);
            ASSERT_FALSE(game.platform.screenName().empty()) << "no screen at step " << step;
            seen.insert(game.platform.screenName());
        }
        EXPECT_GE(seen.size(), 3u) << "the storm never got past the first screens";
    }
}

namespace {
class StormOnEveryScreen : public testing::TestWithParam<ScreenEntry> {};
} // namespace

// The same storm aimed at one screen at a time, opened straight from the screen table, so that
// every screen (a new one too, once it has its row) gets its share of a child's hammering.
TEST_P(StormOnEveryScreen, NothingBreaks) {
    GameFixture game;
    game.platform.stage().replaceScene(GetParam().createScene());
    game.platform.stage().applyFrameBoundary();
    game.platform.wait(1.0);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(-20, 788), y(-20, 1044);
    std::uniform_int_distribution<int> what(0, 99), frames(0, 12);
    std::mt19937 keys(1007);
    for (int step = 0; step < 800; ++step) {
        maybePressAKey(game.platform, keys);
        const int w = what(random);
        const vk::Vec2 p{x(random), y(random)};
        if (w < 55) {
            game.platform.tap(p);
        } else if (w < 75) {
            game.platform.touchDown(p, 1);
            game.platform.stepFrame();
            game.platform.touchDown({x(random), y(random)}, 2); // a second finger mid-drag
            game.platform.touchMove({x(random), y(random)}, 1);
            game.platform.touchMove({x(random), y(random)}, 2);
            game.platform.stepFrame();
            game.platform.touchUp(p, w < 65 ? 1 : 2);
            game.platform.touchUp(p, w < 65 ? 2 : 1);
        } else if (w < 85) {
            game.platform.drag(p, {x(random), y(random)}, 0.05 + 0.01 * frames(random));
        } else if (w < 90) {
            game.platform.keyBack();
        } else if (w < 93) {
            game.platform.touchDown(p);
            game.platform.enterBackground();
            game.platform.wait(0.1);
            game.platform.enterForeground();
        } else {
            game.platform.touchDown(p); // never lifted
        }
        game.platform.wait(frames(random) / 60.0);
        ASSERT_FALSE(game.platform.screenName().empty()) << "no screen at step " << step;
        // Back on the menu: open this screen again, so the storm stays on it.
        if (step % 100 == 99) {
            game.platform.stage().replaceScene(GetParam().createScene());
            game.platform.stage().applyFrameBoundary();
            game.platform.wait(1.0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ScreenTable, StormOnEveryScreen, everyScreenRow(), screenRowName);
