#include "engine/host/Host.hpp"
#include "TestSupport.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/core/PlatformBridge.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/StateFields.hpp"
#include "engine/scene/Stage.hpp"
#include "engine/store/SettingsStore.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace vk;

namespace {
// What happened, in order, across the application, the services and the platform.
std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

// The touch listener the test application's scene puts over the whole canvas.
struct Finger {
    int began = 0, moved = 0, ended = 0, cancelled = 0;
};
Finger& finger() {
    static Finger f;
    return f;
}

// The engine's tests are their own game: a tiny application that logs what the host asks.
class TestApp : public Application {
public:
    bool onLaunch() override {
        journal().push_back("launch");
        auto scene = std::make_unique<Scene>();
        scene->setName("launched");
        auto listener = std::make_shared<TouchListener>();
        listener->onBegan = [](const Touch&) {
            ++finger().began;
            return true;
        };
        listener->onMoved = [](const Touch&) { ++finger().moved; };
        listener->onEnded = [](const Touch&) { ++finger().ended; };
        listener->onCancelled = [](const Touch&) { ++finger().cancelled; };
        scene->setTouchListener(listener);
        // Takes effect at the first frame boundary, which the host applies at once.
        Stage::current()->replaceScene(std::move(scene));
        return true;
    }
    void onEnterBackground() override {
        journal().push_back("background");
        Stage::current()->stopAnimation();
    }
    void onEnterForeground() override {
        journal().push_back("foreground");
        Stage::current()->startAnimation();
    }
    void requestDrawingContext() override {
        journal().push_back("request");
        setContextAttributes({5, 6, 5, 0, 16, 0});
    }
    const char* exitActivityClass() const override { return "test/Activity"; }
};

// Services that note when they go, and whether the stage was still there.
struct NotingAudio : AudioState {
    ~NotingAudio() override {
        journal().push_back(Stage::current() ? "audio gone, stage alive" : "audio gone");
    }
};
struct NotingStore : SettingsStore {
    void flush() override {
        journal().push_back(Stage::current() ? "flush, stage alive" : "flush");
        markClean();
    }
    ~NotingStore() override { journal().push_back("settings gone"); }
};

struct HostFixture : ::testing::Test {
    test::TempDir dir;
    Host host;
    int exitAsks = 0;

    void SetUp() override {
        Log::setEcho(false);
        journal().clear();
        finger() = {};
    }
    void TearDown() override {
        host.stop();
        Log::setEcho(true);
    }
    HostServices services() {
        HostServices s;
        s.audio = std::make_unique<NotingAudio>();
        s.settings = std::make_unique<NotingStore>();
        s.frame = {300, 400};
        s.seed = 7;
        s.assetsRoot = dir.path.string();
        s.confirmExit = [this] { ++exitAsks; };
        s.prepareDrawing = [](const ContextAttributes& a) {
            journal().push_back("prepare " + std::to_string(a.red) + std::to_string(a.green) +
                                std::to_string(a.blue) + " " + std::to_string(a.depth));
            return true;
        };
        return s;
    }
    static std::vector<HostEvent> touch(TouchPhase phase, Vec2 view = {150, 200}) {
        return {HostEvent::touchEvent({phase, 0, view})};
    }
};
} // namespace

extern "C" void vantorik_app_init() {
    static std::unique_ptr<TestApp> app;
    journal().push_back("init");
    app.reset();
    app = std::make_unique<TestApp>();
    StateFields::setReset([] { journal().push_back("reset"); });
}

TEST_F(HostFixture, StartRunsTheLaunchSequenceInOrder) {
    ASSERT_TRUE(host.start(services()));
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"init", "reset", "request", "prepare 565 16", "launch"}));
    ASSERT_TRUE(host.running());
    Stage& stage = host.stage();
    EXPECT_EQ(Stage::current(), &stage);
    EXPECT_EQ(stage.frameSize(), (Size{300, 400}));
    EXPECT_EQ(&stage.audio(), &host.audio());
    EXPECT_EQ(&stage.settings(), &host.settings());
    EXPECT_EQ(Assets::root(), dir.path.string());
    ASSERT_NE(stage.runningScene(), nullptr);
    EXPECT_EQ(stage.runningScene()->name(), "launched"); // the first boundary was applied

    // Both random sources start from the seed.
    const int drawn = Random::between(0, 1 << 30);
    const std::uint32_t arc = Arc4Source::next();
    Random::seed(7);
    Arc4Source::seed(7);
    EXPECT_EQ(drawn, Random::between(0, 1 << 30));
    EXPECT_EQ(arc, Arc4Source::next());

    // The exit confirmation sits under the class the application names.
    EXPECT_FALSE(PlatformBridge::findStaticMethod("other/Activity", "exitpopup", "()V"));
    const auto exit = PlatformBridge::findStaticMethod("test/Activity", "exitpopup", "()V");
    ASSERT_TRUE(exit);
    exit->call();
    EXPECT_EQ(exitAsks, 1);
}

TEST_F(HostFixture, ARefusedDrawingSurfaceUndoesTheStart) {
    auto s = services();
    s.prepareDrawing = [](const ContextAttributes&) { return false; };
    EXPECT_FALSE(host.start(std::move(s)));
    EXPECT_FALSE(host.running());
    EXPECT_EQ(Stage::current(), nullptr);
    EXPECT_FALSE(PlatformBridge::findStaticMethod("test/Activity", "exitpopup", "()V"));
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"init", "reset", "request", "flush", "audio gone",
                                        "settings gone"})); // never launched
    host.frame(1.0 / 60, touch(TouchPhase::Began));         // and nothing to step
}

TEST_F(HostFixture, AFrameHandsItsEventsOverThenStepsAtMostATenthOfASecond) {
    ASSERT_TRUE(host.start(services()));
    const auto began = touch(TouchPhase::Began);
    host.frame(1.0 / 60, began);
    EXPECT_EQ(finger().began, 1);
    EXPECT_EQ(host.stage().frameNumber(), 1u);
    const double before = host.stage().time();
    host.frame(5.0, touch(TouchPhase::Moved)); // a stall: the window was dragged
    EXPECT_NEAR(host.stage().time() - before, 0.1, 1e-6);
    EXPECT_EQ(finger().moved, 1);
    host.frame(-1.0); // a clock that went back steps nothing
    EXPECT_NEAR(host.stage().time() - before, 0.1, 1e-6);

    // Between frames a platform on its own clock hands input over at once.
    host.deliver(touch(TouchPhase::Ended));
    EXPECT_EQ(finger().ended, 1);
    EXPECT_EQ(host.stage().frameNumber(), 3u);
}

TEST_F(HostFixture, GoingIntoTheBackgroundLetsGoOfEveryHeldTouch) {
    ASSERT_TRUE(host.start(services()));
    journal().clear();
    // The finger comes down in the same frame as the window loses focus: it is heard, then
    // let go, before the game pauses.
    std::vector<HostEvent> events = touch(TouchPhase::Began);
    events.push_back(HostEvent::background());
    host.frame(1.0 / 60, events);
    EXPECT_EQ(finger().began, 1);
    EXPECT_EQ(finger().cancelled, 1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"background"}));
    EXPECT_FALSE(host.stage().isAnimating());

    // Its end, once the game is back, belongs to nobody.
    events = {HostEvent::foreground(), HostEvent::touchEvent({TouchPhase::Ended, 0, {150, 200}})};
    host.frame(1.0 / 60, events);
    EXPECT_EQ(journal(), (std::vector<std::string>{"background", "foreground"}));
    EXPECT_EQ(finger().ended, 0);
    EXPECT_EQ(finger().cancelled, 1);

    // The same between frames.
    host.deliver(touch(TouchPhase::Began));
    host.deliver(std::vector{HostEvent::background()});
    EXPECT_EQ(finger().cancelled, 2);
}

TEST_F(HostFixture, StopReleasesTheStageBeforeSettingsAndSound) {
    ASSERT_TRUE(host.start(services()));
    host.frame(1.0 / 60);
    journal().clear();
    host.stop();
    EXPECT_FALSE(host.running());
    EXPECT_EQ(Stage::current(), nullptr);
    EXPECT_EQ(journal(), (std::vector<std::string>{"flush", "audio gone", "settings gone"}));
    EXPECT_FALSE(PlatformBridge::findStaticMethod("test/Activity", "exitpopup", "()V"));
    host.stop(); // twice is harmless
    EXPECT_EQ(journal().size(), 3u);

    // A second start is a new game; the host's end stops it.
    journal().clear();
    {
        Host another;
        ASSERT_TRUE(another.start(services()));
    }
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"init", "reset", "request", "prepare 565 16", "launch",
                                        "flush", "audio gone", "settings gone"}));
}

// The sound device opens once the first picture is on screen, not before (opening it may
// stall), and the game's music waits for it; a player without pictures never draws.
TEST_F(HostFixture, TheSoundOpensAfterTheFirstPicture) {
    auto s = services();
    s.audio = nullptr;
    AudioState* device = nullptr;
    s.openSound = [&]() -> std::unique_ptr<AudioEngine> {
        journal().push_back("sound opens");
        auto opened = std::make_unique<NotingAudio>();
        device = opened.get();
        return opened;
    };
    ASSERT_TRUE(host.start(std::move(s)));
    host.audio().playMusic("music.mp3", true);
    EXPECT_EQ(host.frame(1.0 / 60).drawn, false); // no presenter yet: nothing is drawn
    test::CountingPresenter screen;
    host.setPresenter(&screen);
    journal().clear();
    EXPECT_TRUE(host.frame(1.0 / 60).drawn);
    EXPECT_EQ(journal(), (std::vector<std::string>{"sound opens"}));
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->music(), "music.mp3");
    host.requestRedraw();
    EXPECT_TRUE(host.frame(1.0 / 60).drawn);
    EXPECT_EQ(journal().size(), 1u); // once
    EXPECT_EQ(screen.presented, 2);
}
