#include "engine/scene/Stage.hpp"
#include "TestSupport.hpp"

#include <gtest/gtest.h>

using namespace vk;

namespace {
// A scene that reports its own destruction.
struct Watched : Scene {
    bool* gone;
    explicit Watched(bool* flag) : gone(flag) {}
    ~Watched() override { *gone = true; }
};
} // namespace

TEST(Stage, TransitionsLockInputForHalfASecondAndKeepBothScenesAlive) {
    const TransitionKind kinds[] = {TransitionKind::Fade, TransitionKind::TilesUpRight,
                                    TransitionKind::TilesDownLeft};
    for (TransitionKind kind : kinds) {
        SCOPED_TRACE(transitionName(kind));
        test::StageFixture f;
        bool oldGone = false;
        f.stage.runWithScene(std::make_unique<Watched>(&oldGone));
        auto incoming = std::make_unique<Scene>();
        Scene* in = incoming.get();
        int ticks = 0;
        in->runAction(
            act::repeat(act::sequence(act::delay(1.0f / 60), act::call([&] { ++ticks; })), 1000));
        f.stage.replaceScene(std::move(incoming), kind, 0.5f);
        EXPECT_FALSE(f.stage.inTransition()); // takes effect at the frame boundary
        f.frames(1);                          // the transition starts at the end of this frame
        EXPECT_TRUE(f.stage.inTransition());
        EXPECT_FALSE(f.stage.events().isEnabled());
        EXPECT_EQ(f.stage.runningScene(), in);
        f.frames(29);
        EXPECT_TRUE(f.stage.inTransition());
        EXPECT_FALSE(oldGone);
        EXPECT_GT(f.stage.transition()->progress, 0.9f);
        f.frames(1); // 0.5 s after the transition began
        EXPECT_FALSE(f.stage.inTransition());
        EXPECT_TRUE(f.stage.events().isEnabled());
        EXPECT_TRUE(oldGone);
        EXPECT_GE(ticks, 29); // the incoming scene ran its actions during the transition
    }
}

TEST(Stage, ReplacingAtOnceLeavesTheDispatchSwitchAlone) {
    test::StageFixture f;
    bool gone = false;
    f.stage.runWithScene(std::make_unique<Watched>(&gone));
    f.stage.events().setEnabled(false);
    f.stage.replaceScene(std::make_unique<Scene>());
    f.frames(1);
    EXPECT_TRUE(gone);
    EXPECT_FALSE(f.stage.events().isEnabled());
}

TEST(Stage, StoppedAnimationFreezesTime) {
    test::StageFixture f;
    auto scene = std::make_unique<Scene>();
    int calls = 0;
    scene->scheduleOnce([&] { ++calls; }, 0.1f);
    f.stage.runWithScene(std::move(scene));
    f.stage.stopAnimation();
    f.frames(30);
    EXPECT_EQ(calls, 0);
    f.stage.startAnimation();
    f.frames(6);
    EXPECT_EQ(calls, 1);
}

TEST(Scheduler, CallsRunOnceAtTheirFrameAndDieWithTheirNode) {
    test::StageFixture f;
    auto scene = std::make_unique<Scene>();
    Node* holder = scene->addChild(std::make_unique<Node>());
    std::vector<int> fired;
    scene->scheduleOnce([&] { fired.push_back(60); }, 1.0f);
    holder->scheduleOnce([&] { fired.push_back(-1); }, 0.5f);
    scene->scheduleOnce([&] { holder->removeFromParent(); }, 0.25f);
    f.stage.runWithScene(std::move(scene));
    f.frames(59);
    EXPECT_TRUE(fired.empty());
    f.frames(1); // exactly one second of frames
    EXPECT_EQ(fired, std::vector<int>{60});
    f.frames(60);
    EXPECT_EQ(fired, std::vector<int>{60});
}

// Work started by a callback during a frame begins with the next frame, wherever its node
// sits in the tree, so every delay is counted in whole frames from its start.
TEST(Scheduler, WorkStartedInsideAFrameCountsFromTheNextFrame) {
    test::StageFixture f;
    auto scene = std::make_unique<Scene>();
    Node* early = scene->addChild(std::make_unique<Node>());
    Node* late = scene->addChild(std::make_unique<Node>());
    int firedAt = 0;
    early->runAction(act::sequence(act::delay(1.0f / 60), act::call([&] {
                                       late->runAction(act::moveBy(1.0f / 60, {1, 0}));
                                       early->scheduleOnce(
                                           [&] { firedAt = int(f.stage.frameNumber()); }, 0.5f);
                                   })));
    late->runAction(act::sequence(act::delay(1.0f / 60), act::call([&] {
                                      early->runAction(act::moveBy(1.0f / 60, {1, 0}));
                                  })));
    f.stage.runWithScene(std::move(scene));
    f.frames(1);
    EXPECT_FLOAT_EQ(early->position().x, 0); // neither move has stepped yet
    EXPECT_FLOAT_EQ(late->position().x, 0);
    f.frames(1);
    EXPECT_FLOAT_EQ(early->position().x, 1);
    EXPECT_FLOAT_EQ(late->position().x, 1);
    f.frames(40);
    EXPECT_EQ(firedAt, 1 + 30); // scheduled in frame 1, 30 frames of 1/60 s later
}
