#include "engine/scene/Stage.hpp"
#include "TestSupport.hpp"
#include "engine/action/Action.hpp"
#include "engine/fx/ParticleSystem.hpp"
#include "engine/ui/ScrollView.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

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

// What a player that draws only changed frames learns from the stage: whether the last frame
// changed anything, and how long nothing will change by itself.
TEST(Stage, SaysWhichFramesChangedSomethingAndWhenTheNextChangeIsDue) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> setUp;
        bool firstFrameChanges;
        std::optional<double> nextAfterIt; // seconds, after the first frame
    };
    const Case cases[] = {
        {"a screen standing still", [](Scene&) {}, false, std::nullopt},
        {"a move running",
         [](Scene& s) {
             s.runAction(act::moveBy(1, {10, 0}));
         },
         true, 0.0},
        {"a delay before a call",
         [](Scene& s) { s.runAction(act::sequence(act::delay(0.5f), act::call([] {}))); }, false,
         0.5 - 1.0 / 60},
        {"an endless blink in its pause",
         [](Scene& s) {
             s.runAction(act::repeat(act::sequence(act::delay(2), act::fadeOut(0.2f)), 100));
         },
         false, 2.0 - 1.0 / 60},
        {"a call scheduled later", [](Scene& s) { s.scheduleOnce([] {}, 1.5f); }, false,
         1.5 - 1.0 / 60},
        {"a call due at once", [](Scene& s) { s.scheduleOnce([] {}, 0); }, true, std::nullopt},
        {"a gliding list, still", [](Scene& s) { s.addChild(ScrollView::create()); }, false,
         std::nullopt},
        {"a node with its own update",
         [](Scene& s) { s.addChild(std::make_unique<Node>())->scheduleUpdate(); }, true, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::StageFixture f;
        auto scene = std::make_unique<Scene>();
        c.setUp(*scene);
        f.stage.runWithScene(std::move(scene));
        f.frames(1);
        EXPECT_EQ(f.stage.lastFrameChanged(), c.firstFrameChanges);
        const auto next = f.stage.nextChange();
        ASSERT_EQ(next.has_value(), c.nextAfterIt.has_value());
        if (next) {
            EXPECT_NEAR(*next, *c.nextAfterIt, 1e-4);
        }
    }

    // The frame in which a delay runs out, a call is made or input comes is one that changed.
    test::StageFixture f;
    auto scene = std::make_unique<Scene>();
    Scene* s = scene.get();
    int calls = 0;
    s->scheduleOnce([&] { ++calls; }, 0.25f);
    f.stage.runWithScene(std::move(scene));
    f.frames(14);
    EXPECT_FALSE(f.stage.lastFrameChanged());
    f.frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(f.stage.lastFrameChanged());
    EXPECT_FALSE(f.stage.nextChange());
    f.stage.queueTouch({TouchPhase::Began, 0, {10, 10}});
    EXPECT_EQ(f.stage.nextChange(), 0.0) << "input waits";
    f.frames(1);
    EXPECT_TRUE(f.stage.lastFrameChanged());
    // A new scene, the frames of its transition, and a stopped loop.
    f.stage.replaceScene(std::make_unique<Scene>(), TransitionKind::Fade, 0.5f);
    EXPECT_EQ(f.stage.nextChange(), 0.0);
    f.frames(1);
    EXPECT_TRUE(f.stage.lastFrameChanged());
    f.frames(30);
    EXPECT_FALSE(f.stage.inTransition());
    f.frames(1);
    EXPECT_FALSE(f.stage.lastFrameChanged());
    f.stage.stopAnimation();
    f.stage.runningScene()->runAction(act::moveBy(1, {1, 0}));
    f.frames(1);
    EXPECT_FALSE(f.stage.lastFrameChanged());
    EXPECT_FALSE(f.stage.nextChange()) << "nothing moves while the loop is stopped";
}

// Particles need frames while they emit or live, and none once the last has died.
TEST(Stage, ABurstNeedsFramesUntilItsLastParticleIsGone) {
    test::StageFixture f;
    ParticleDescription d;
    d.maxParticles = 10;
    d.duration = 0.1f;
    d.life = 0.2f;
    d.texture = "box40x40.png";
    auto scene = std::make_unique<Scene>();
    ParticleSystem* burst = scene->addChild(std::make_unique<ParticleSystem>(d));
    f.stage.runWithScene(std::move(scene));
    f.frames(1);
    EXPECT_TRUE(f.stage.lastFrameChanged());
    EXPECT_EQ(f.stage.nextChange(), 0.0);
    f.frames(30);
    EXPECT_EQ(burst->particleCount(), 0);
    EXPECT_FALSE(f.stage.nextChange());
    f.frames(1);
    EXPECT_FALSE(f.stage.lastFrameChanged());
}
