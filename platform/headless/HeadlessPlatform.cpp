/*
 * Runs the game without a window, on a clock that moves only when a frame is stepped. The
 * constructor sets up log, random numbers, assets, settings, audio and stage; launch() then starts
 * the application, and the input calls and wait() drive it. Touches go to the stage at once, and
 * time passes in stepFrame(), which wait(), tap() and drag() call. Log lines and effects are
 * stamped with the same m_time, so their times can be compared.
 */
#include "platform/headless/HeadlessPlatform.hpp"

#include "engine/assets/Assets.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/PlatformBridge.hpp"
#include "engine/core/Random.hpp"
#include "engine/store/FileStore.hpp"
#include "game/app/Globals.hpp"

#include <chrono>
#include <cmath>

#ifndef VANTORIK_ASSET_DIR
#define VANTORIK_ASSET_DIR "assets"
#endif

namespace vk {

std::string defaultAssetsDir() {
    return VANTORIK_ASSET_DIR;
}

HeadlessPlatform::HeadlessPlatform(Options options) : m_options(std::move(options)) {
    // A new platform is a new process as far as the game can tell.
    resetGameGlobals();
    Log::setEcho(m_options.echoLog);
    Log::setSink([this](LogLevel level, std::string_view tag, std::string_view message) {
        // The tag and message are views that may not outlive the call, so the log keeps copies.
        m_log.push_back({m_time, level, std::string(tag), std::string(message)});
    });

    // Without a given seed the low 32 bits of the clock are used, so runs differ. Both generators
    // get the same seed, which makes one number enough to repeat a run.
    const std::uint32_t seed = m_options.seed.value_or(
        std::uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    Random::seed(seed);
    Arc4Source::seed(seed);

    Assets::setRoot(m_options.assetsDir.empty() ? defaultAssetsDir() : m_options.assetsDir);
    if (m_options.settingsFile.empty())
        m_settings = std::make_unique<MemoryStore>();
    else
        m_settings = std::make_unique<FileStore>(m_options.settingsFile);
    m_audio = std::make_unique<RecordingAudio>([this] { return m_time; });

    m_stage = std::make_unique<Stage>();
    m_stage->setFrameSize(m_options.frame);
    // The stage gets plain pointers; this object owns the audio and settings and has to keep them
    // alive longer than the stage.
    m_stage->setAudio(m_audio.get());
    m_stage->setSettings(m_settings.get());

    // The shell's exit confirmation: headless only counts the requests.
    PlatformBridge::clear();
    PlatformBridge::registerStaticMethod(AppActivityClassName, "exitpopup", "()V",
                                         [this] { ++m_exitRequests; });
}

HeadlessPlatform::~HeadlessPlatform() {
    m_stage.reset(); // every node goes while audio and settings still exist
    // The exit handler and the log sink capture `this`, so they are removed before the object is
    // gone. The sink goes after the stage, so lines logged while the nodes are destroyed still
    // have a place to go.
    PlatformBridge::clear();
    Log::setSink({});
    Log::setEcho(true);
}

void HeadlessPlatform::launch() {
    // Must come before instance(), whose result is used below without a null check.
    vantorik_app_init();
    Application* app = Application::instance();
    app->requestDrawingContext();
    app->onLaunch();
    m_stage->applyFrameBoundary();
}

void HeadlessPlatform::stepFrame() {
    // Counted in frames, so that a minute of waits still reads as exact seconds.
    m_time = double(++m_frames) / 60.0;
    m_stage->frame(float(kFrame));
}

void HeadlessPlatform::wait(double seconds) {
    // Rounded to the nearest whole frame; a wait shorter than half a frame steps none.
    const long frames = std::lround(seconds / kFrame);
    for (long i = 0; i < frames; ++i)
        stepFrame();
}

Vec2 HeadlessPlatform::designToView(Vec2 design) const {
    return m_stage->canvasToView(design);
}

void HeadlessPlatform::touch(TouchPhase phase, Vec2 design, int id) {
    // Callers give design coordinates, while the stage's queue takes view coordinates.
    m_stage->queueTouch({phase, id, designToView(design)});
    // Input between frames is handed over at once, as the first step of a frame would.
    m_stage->dispatchInput();
}

void HeadlessPlatform::touchDown(Vec2 p, int id) {
    touch(TouchPhase::Began, p, id);
}
void HeadlessPlatform::touchMove(Vec2 p, int id) {
    touch(TouchPhase::Moved, p, id);
}
void HeadlessPlatform::touchUp(Vec2 p, int id) {
    touch(TouchPhase::Ended, p, id);
}

void HeadlessPlatform::tap(Vec2 p) {
    touchDown(p);
    // The step puts press and release in different frames, so the game runs once with the finger
    // down.
    stepFrame();
    touchUp(p);
}

void HeadlessPlatform::drag(Vec2 from, Vec2 to, double seconds) {
    touchDown(from);
    // At least one frame, so that even a very short drag sends a move before the release. t runs
    // from 1/frames to exactly 1, which puts the last move on `to`; with 4 frames the moves lie at
    // 0.25, 0.5, 0.75 and 1.
    const long frames = std::max(1L, std::lround(seconds / kFrame));
    for (long i = 1; i <= frames; ++i) {
        stepFrame();
        const float t = float(i) / float(frames);
        touchMove(from + (to - from) * t);
    }
    touchUp(to);
}

void HeadlessPlatform::keyBack() {
    m_stage->queueKeyReleased(kKeyBack);
    m_stage->dispatchInput();
}

void HeadlessPlatform::enterBackground() {
    // A window without focus hears no more of its fingers: nothing stays held.
    m_stage->events().cancelAll();
    if (Application* app = Application::instance()) app->onEnterBackground();
}

void HeadlessPlatform::enterForeground() {
    if (Application* app = Application::instance()) app->onEnterForeground();
}

std::vector<HeadlessPlatform::LogLine> HeadlessPlatform::takeNewLogLines() {
    // The whole log is kept and only the mark moves: with 5 lines of which 3 were reported, this
    // copies the last 2 and sets the mark to 5.
    std::vector<LogLine> out(m_log.begin() + long(m_logReported), m_log.end());
    m_logReported = m_log.size();
    return out;
}

std::string HeadlessPlatform::screenName() const {
    const Scene* scene = m_stage->runningScene();
    if (!scene) return {};
    // The first child that has a class name gives the screen's name; the result is empty without a
    // running scene or such a child.
    for (const auto& child : scene->children())
        if (!child->className().empty()) return child->className();
    return {};
}

} // namespace vk
