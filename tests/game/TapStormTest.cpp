#include "GameFixture.hpp"

#include <gtest/gtest.h>

#include <random>
#include <set>

// A child hammering the screen: random taps, drags, multi-finger touches and back presses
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
        for (int step = 0; step < 3000; ++step) {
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
