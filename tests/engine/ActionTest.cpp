/*
 * Checks the easing curves and the node actions by stepping nodes by hand with chosen times, so no
 * clock or frame loop is involved. Each action test starts actions on a node, calls stepActions
 * and reads the node at moments where the right value can be worked out. Sums of 1/60 s are not
 * exact in floating point, so positions are compared within a tolerance.
 */
#include "engine/action/Action.hpp"
#include "TestSupport.hpp"
#include "engine/scene/Node.hpp"

#include <gtest/gtest.h>

using namespace vk;

TEST(Easing, CurvesStartAtZeroEndAtOneAndShapeTheMiddle) {
    struct Case {
        const char* name;
        ease::Curve curve;
        float atQuarter;
    };
    // At 0.25 the usual back formula t*t*((s+1)*t-s) with s = 1.70158 gives 0.0625 * -1.0262 =
    // -0.0641.
    const Case cases[] = {
        {"linear", ease::linear, 0.25f},
        {"backIn", ease::backIn, -0.0641f},  // pulls back before it moves
        {"backOut", ease::backOut, 0.8174f}, // far ahead early, overshoots later
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.curve(0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(c.curve(1.0f), 1.0f, 1e-6f);
        EXPECT_NEAR(c.curve(0.25f), c.atQuarter, 1e-3f);
    }
    EXPECT_GT(ease::backOut(0.7f), 1.0f); // the overshoot
}

TEST(Actions, SequenceHandsLeftOverTimeToTheNextStep) {
    test::StageFixture f;
    Node node;
    int calls = 0;
    node.runAction(act::sequence(act::moveTo(0.1f, {100, 0}), act::moveTo(0.1f, {100, 100}),
                                 act::call([&] { ++calls; })));
    for (int i = 0; i < 6; ++i)
        node.stepActions(1.0f / 60);
    // Six steps of 1/60 s use up the first move's 0.1 s, so y has not moved yet.
    EXPECT_NEAR(node.position().x, 100, 1e-3);
    EXPECT_NEAR(node.position().y, 0, 1e-3);
    // An uneven step that crosses the boundary carries its rest into the second move.
    node.stepActions(0.15f);
    // The second move takes 0.1 s of the 0.15 s; the call needs no time and runs in the same step.
    EXPECT_NEAR(node.position().y, 100, 1e-3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node.runningActionCount(), 0);
}

TEST(Actions, TweensReachTheirTargets) {
    test::StageFixture f;
    Node n;
    n.setOpacity(255);
    n.runAction(act::scaleTo(0.2f, 0.5f, 2.0f));
    n.runAction(act::fadeTo(0.2f, 55));
    n.runAction(act::rotateTo(0.2f, 350)); // from 0, the short way round is -10
    n.stepActions(0.1f);
    // Halfway through all three: 1 to 0.5 gives 0.75, 255 to 55 gives 155, 0 to -10 gives -5.
    EXPECT_NEAR(n.scaleX(), 0.75f, 1e-4);
    EXPECT_EQ(n.opacity(), 155);
    EXPECT_NEAR(n.rotation(), -5.0f, 1e-3);
    n.stepActions(0.1f);
    EXPECT_FLOAT_EQ(n.scaleY(), 2.0f);
    EXPECT_EQ(n.opacity(), 55);
    EXPECT_NEAR(n.rotation(), -10.0f, 1e-3);

    Node hop;
    // Two hops in 1 s last 0.5 s each, so the first peaks at 0.25 s, a quarter of the way across.
    hop.runAction(act::jumpBy(1.0f, {100, 0}, 50, 2));
    hop.stepActions(0.25f); // the top of the first hop
    EXPECT_NEAR(hop.position().x, 25, 1e-3);
    EXPECT_NEAR(hop.position().y, 50, 1e-3);
    hop.stepActions(0.75f);
    EXPECT_NEAR(hop.position().y, 0, 1e-3);
    EXPECT_NEAR(hop.position().x, 100, 1e-3);
}

TEST(Actions, EndlessRepeatKeepsCyclingAndInstantBodiesDoNotHang) {
    test::StageFixture f;
    Node blink;
    blink.runAction(act::repeat(
        act::sequence(act::delay(0.5f), act::fadeOut(0.2f), act::fadeIn(0.2f)), 4294967295u));
    for (int i = 0; i < 60 * 90; ++i)
        blink.stepActions(1.0f / 60); // 90 s: 100 cycles
    EXPECT_EQ(blink.runningActionCount(), 1);
    EXPECT_EQ(blink.opacity(), 255);
    blink.stepActions(0.6f); // 0.1 s into the fade-out of the next cycle
    EXPECT_LT(blink.opacity(), 255);

    Node spin;
    int rounds = 0;
    // The body takes no time, so a repeat that ran until the step's time was used up would not
    // come back.
    spin.runAction(act::repeat(act::call([&] { ++rounds; }), 4294967295u));
    spin.stepActions(1.0f / 60);
    spin.stepActions(1.0f / 60);
    EXPECT_EQ(rounds, 2); // one round per frame, not four billion
}

TEST(Actions, ACallThatStopsItsNodeEndsTheSequence) {
    test::StageFixture f;
    Node n;
    bool after = false;
    // The call empties the node's actions while one of them is being stepped; neither the rest of
    // its sequence nor the move started beside it may go on.
    n.runAction(
        act::sequence(act::call([&] { n.stopAllActions(); }), act::call([&] { after = true; })));
    n.runAction(act::moveTo(1.0f, {10, 10}));
    n.stepActions(0.1f);
    EXPECT_FALSE(after);
    EXPECT_EQ(n.runningActionCount(), 0);
}

TEST(Actions, ShowHideAndDelayedCalls) {
    test::StageFixture f;
    Node n;
    n.setVisible(false);
    n.runAction(act::sequence(act::delay(0.1f), act::show(), act::delay(0.1f), act::hide()));
    // Five steps are 0.083 s, still inside the first delay.
    for (int i = 0; i < 5; ++i)
        n.stepActions(1.0f / 60);
    EXPECT_FALSE(n.isVisible());
    n.stepActions(1.0f / 60); // 0.1 s
    EXPECT_TRUE(n.isVisible());
    for (int i = 0; i < 6; ++i)
        n.stepActions(1.0f / 60);
    EXPECT_FALSE(n.isVisible());
}
