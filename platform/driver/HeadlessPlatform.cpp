/*
 * Runs the game through the host with no window, on a clock that moves only when a frame is
 * stepped. Input goes to the host at once, between frames, and its effects over time show as
 * further frames are stepped. The constructor builds audio and settings and points the global log
 * and wall clock at this object; launch hands both stores to the host, and the destructor undoes
 * the global settings. The stage may be used only after launch.
 */
#include "platform/driver/HeadlessPlatform.hpp"

#include "engine/core/WallClock.hpp"
#include "engine/host/Profiles.hpp"
#include "engine/input/Keys.hpp"
#include "engine/scene/ScreenCatalog.hpp"
#include "engine/store/FileStore.hpp"

#include <chrono>
#include <cmath>

#ifndef VANTORIK_ASSET_DIR
// Used when the build names no folder; being relative, it depends on the directory the program
// runs in.
#define VANTORIK_ASSET_DIR "assets"
#endif

namespace vk {

std::string defaultAssetsDir() {
    return VANTORIK_ASSET_DIR;
}

// The lambdas read m_time when called, so log lines, effects and the calendar all follow the
// virtual clock.
HeadlessPlatform::HeadlessPlatform(Options options) : m_options(std::move(options)) {
    Log::setEcho(m_options.echoLog);
    // The fraction is dropped: at 59.9 virtual seconds the calendar has moved on by 59. The second
    // function returns 0, which keeps the time in UTC.
    WallClock::setSource({[this] { return m_options.wallClockStart + std::int64_t(m_time); },
                          [](std::int64_t) { return 0; }});
    Log::setSink([this](LogLevel level, std::string_view tag, std::string_view message) {
        m_log.push_back({m_time, level, std::string(tag), std::string(message)});
    });

    if (m_options.settingsFile.empty())
        m_ownSettings = std::make_unique<MemoryStore>();
    else
        m_ownSettings = std::make_unique<FileStore>(m_options.settingsFile);
    m_ownAudio = std::make_unique<RecordingAudio>([this] { return m_time; });
    // Plain pointers are kept because services moves the owners to the host; audio() and
    // settings() work before and after that.
    m_settings = m_ownSettings.get();
    m_audio = m_ownAudio.get();
}

// The sink and the clock source hold this object, so both are replaced before it goes. The host
// stops first, while lines logged on the way out can still be stored.
HeadlessPlatform::~HeadlessPlatform() {
    m_host.stop(); // every node goes while audio and settings still exist
    Log::setSink({});
    Log::setEcho(true);
    WallClock::useSystem();
}

// Fails the build if the class no longer offers what the host asks of a player.
static_assert(Player<HeadlessPlatform>);

// A second call while running does nothing; services could no longer hand over audio and settings,
// as they have been moved out.
void HeadlessPlatform::launch() {
    if (m_host.running()) return;
    Profiles::setFileWriter(&HeadlessPlatform::writeSettingsFile);
    m_host.start(services());
    m_host.setPresenter(presenter());
}

std::string
HeadlessPlatform::writeSettingsFile(const std::string& path,
                                    const std::map<std::string, SettingsStore::Value>& values) {
    // Opens a store of its own on the path, apart from the one the game plays with.
    FileStore file(path);
    if (!file.usable()) return "not a file the game can write";
    file.replaceWith(values);
    // The flush comes before the question of failure, so that the answer covers this write.
    file.flush();
    return file.writeFailure();
}

// Can be called to good effect once, as it gives away the owned audio and settings.
HostServices HeadlessPlatform::services() {
    HostServices services;
    // Copies only the LaunchOptions part; the echo and the calendar start stay with the driver.
    static_cast<LaunchOptions&>(services) = m_options;
    services.audio = std::move(m_ownAudio);
    services.settings = std::move(m_ownSettings);
    // A given seed makes runs repeatable; without one the steady clock's count, cut to 32 bits,
    // varies it.
    services.seed = m_options.seed.value_or(
        std::uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    services.assetsRoot = m_options.assetsDir.empty() ? defaultAssetsDir() : m_options.assetsDir;
    // The exit question shows as on the desktop (its nodes are in the dumps); the requests
    // are counted, and so is leave, after which the question goes and the game plays on.
    services.confirmExit = [this] { ++m_exitRequests; };
    services.exitQuestion = true;
    services.leave = [this] {
        ++m_leaveChoices;
        m_host.closeExitQuestion();
    };
    return services;
}

// The time moves on before the frame runs, so what the frame records carries the new time: the
// first frame is at 1/60 s, not 0.
void HeadlessPlatform::stepFrame() {
    // Counted in frames, so that a minute of waits still reads as exact seconds.
    m_time = double(++m_frames) / 60.0;
    pollEvents(m_events);
    rest(m_host.frame(kFrame, m_events));
}

void HeadlessPlatform::wait(double seconds) {
    // Rounded to the nearest frame: 2.5 s is 150 frames, 0.01 s is one, and 0.005 s is none.
    const long frames = std::lround(seconds / kFrame);
    for (long i = 0; i < frames; ++i)
        stepFrame();
}

Vec2 HeadlessPlatform::designToView(Vec2 design) const {
    return m_host.stage().canvasToView(design);
}

void HeadlessPlatform::deliver(const HostEvent& event) {
    // Input between frames is handed over at once, as the first step of a frame would.
    m_host.deliver(std::span(&event, 1));
}

void HeadlessPlatform::touch(TouchPhase phase, Vec2 design, int id) {
    deliver(HostEvent::touchEvent({phase, id, designToView(design)}));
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

// No frame follows the release; what the tap sets going over time needs a later wait.
void HeadlessPlatform::tap(Vec2 p) {
    touchDown(p);
    stepFrame();
    touchUp(p);
}

void HeadlessPlatform::drag(Vec2 from, Vec2 to, double seconds) {
    touchDown(from);
    // At least one frame, so a very short drag still moves and the division below is never by
    // zero. The default 0.3 s gives 18 frames.
    const long frames = std::max(1L, std::lround(seconds / kFrame));
    for (long i = 1; i <= frames; ++i) {
        stepFrame();
        // Runs from 1/18 to 1 over 18 frames, so the last move lands exactly on the end point
        // before the finger lifts.
        const float t = float(i) / float(frames);
        touchMove(from + (to - from) * t);
    }
    touchUp(to);
}

void HeadlessPlatform::wheel(Vec2 p, float notches) {
    deliver(HostEvent::wheelEvent({designToView(p), notches}));
}

void HeadlessPlatform::keyBack() {
    keyReleased(kKeyBack);
}

void HeadlessPlatform::keyReleased(int code) {
    deliver(HostEvent::keyReleased(code));
}

void HeadlessPlatform::keyPressed(int code) {
    deliver(HostEvent::keyPressed(code));
    // A key pressed is let go again at once: only holdKey holds one.
    if (code == kKeyEnter || code == kKeySpace) deliver(HostEvent::keyLifted(code));
}

// The frames pass between press and lift, so the game sees the key down for that long: 2 s is 120
// frames.
void HeadlessPlatform::holdKey(int code, double seconds) {
    deliver(HostEvent::keyPressed(code));
    wait(seconds);
    deliver(HostEvent::keyLifted(code));
}

void HeadlessPlatform::enterBackground() {
    deliver(HostEvent::background());
}

void HeadlessPlatform::enterForeground() {
    deliver(HostEvent::foreground());
}

// The swap leaves the log empty without copying a line.
std::vector<HeadlessPlatform::LogLine> HeadlessPlatform::takeNewLogLines() {
    std::vector<LogLine> out;
    out.swap(m_log);
    return out;
}

std::string HeadlessPlatform::screenName() const {
    // Before launch there is no stage to ask, so the name is empty.
    if (!m_host.running()) return {};
    return ScreenCatalog::screenOf(m_host.stage().runningScene());
}

} // namespace vk
