#include "engine/host/FramePolicy.hpp"
#include "TestSupport.hpp"
#include "engine/action/Action.hpp"

#include <gtest/gtest.h>

#include <optional>

using namespace vk;

TEST(FramePolicyTest, OnlyFramesThatChangedSomethingAreDrawn) {
    struct Case {
        const char* name;
        bool visible, redraw, changed;
        std::optional<double> next;
        bool draw;
        std::optional<double> sleep;
    };
    const double frame = 1.0 / 60;
    const Case cases[] = {
        {"something moved", true, false, true, 0.0, true, {}},
        {"the window was uncovered", true, true, false, {}, true, {}},
        {"nothing due: until an event", true, false, false, {}, false, {}},
        {"a call due in 2 s", true, false, false, 2.0, false, 2.0},
        {"a call due at once: a frame's rest", true, false, false, 0.0, false, frame},
        {"minimised, animating", false, true, true, 0.0, false, 0.1},
        {"minimised, paused", false, false, false, {}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FramePolicy::Decision a =
            FramePolicy::afterFrame(c.visible, c.redraw, c.changed, c.next, frame);
        EXPECT_EQ(a.draw, c.draw);
        EXPECT_EQ(a.sleepAtMost.has_value(), c.sleep.has_value());
        if (a.sleepAtMost && c.sleep) {
            EXPECT_NEAR(*a.sleepAtMost, *c.sleep, 1e-9);
        }
    }
}

// What the policy does with a presenter over a few frames of a stage: the first picture,
// then nothing for frames that change nothing, a picture on request, none while hidden, the
// last picture held while a new screen's pictures decode.
TEST(FramePolicyTest, AFrameIsDrawnHeldOrSkipped) {
    test::StageFixture f;
    test::CountingPresenter screen;
    FramePolicy policy;
    f.stage.runWithScene(std::make_unique<Scene>());
    const auto step = [&] {
        f.frames(1);
        return policy.run(f.stage, screen);
    };

    screen.ready = false; // the first picture waits for its pictures: nothing to hold yet
    FrameResult r = step();
    EXPECT_TRUE(r.drawn);
    EXPECT_TRUE(policy.takeFirstShown());
    EXPECT_FALSE(policy.takeFirstShown());
    screen.ready = true;

    r = step();
    EXPECT_FALSE(r.drawn);
    EXPECT_TRUE(r.idle);
    EXPECT_FALSE(r.waitAtMost) << "nothing due: until an event";

    policy.requestRedraw();
    EXPECT_TRUE(step().drawn);

    // A call due in 2 s: the player sleeps at most the longest step, then steps again.
    f.stage.runningScene()->runAction(act::sequence(act::delay(2.0f), act::call([] {})));
    step();
    r = step();
    EXPECT_TRUE(r.idle);
    ASSERT_TRUE(r.waitAtMost);
    EXPECT_NEAR(*r.waitAtMost, 0.1, 1e-9);

    screen.shown = false;
    policy.requestRedraw();
    r = step();
    EXPECT_FALSE(r.drawn);
    EXPECT_TRUE(r.idle);
    screen.shown = true;

    // A screen changed to at once, its pictures decoding: the last picture stays up, at most
    // kMaxHeld frames.
    const int presented = screen.presented;
    f.stage.replaceScene(std::make_unique<Scene>());
    screen.ready = false;
    for (int i = 0; i < FramePolicy::kMaxHeld; ++i) {
        r = step();
        ASSERT_TRUE(r.held) << "frame " << i;
    }
    r = step();
    EXPECT_TRUE(r.drawn);
    EXPECT_EQ(screen.presented, presented + 1);
    EXPECT_FALSE(policy.takeFirstShown());
}
