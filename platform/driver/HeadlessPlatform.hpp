#pragma once

#include "engine/core/Geometry.hpp"
#include "engine/core/Log.hpp"
#include "engine/host/Host.hpp"
#include "engine/host/LaunchOptions.hpp"
#include "engine/host/Player.hpp"
#include "engine/input/Touch.hpp"
#include "engine/scene/Stage.hpp"
#include "engine/store/SettingsStore.hpp"
#include "platform/driver/RecordingAudio.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vk {

// The game without window or GL, on a virtual clock that steps in exact 1/60 s frames.
// Starts the game through the host as every platform does, records sounds, logs and exit
// requests, and hands input over at once instead of at the next frame.
// Tests drive it directly; the script driver drives it from a script.
class HeadlessPlatform {
public:
    static constexpr std::int64_t kWallClockStart = 1798102800; // 2026-12-24 09:00 UTC
    // The launch options, and what only the driver has.
    struct Options : LaunchOptions {
        bool echoLog = true; // log lines to stderr as well
        // The calendar time at launch (seconds since 1970 UTC, in UTC), which then runs
        // with the virtual clock: what the game shows of it is the same on every run.
        std::int64_t wallClockStart = kWallClockStart;
    };
    struct LogLine {
        double time;
        LogLevel level;
        std::string tag;
        std::string message;
    };

    static constexpr double kFrame = 1.0 / 60.0;

    explicit HeadlessPlatform(Options options);
    // A settings file at `path` holding `values`, replaced whole as the store replaces its own;
    // empty when written, else why not. The players with files offer it to the game
    // (Profiles::setFileWriter).
    static std::string writeSettingsFile(const std::string& path,
                                         const std::map<std::string, SettingsStore::Value>& values);
    ~HeadlessPlatform();

    // Starts the game through the host: app init, drawing context, launch. The stage exists
    // from here on; audio and settings from construction.
    void launch();

    // Steps whole frames until `seconds` of virtual time have passed (rounded to frames).
    void wait(double seconds);
    void stepFrame();
    double time() const { return m_time; }

    // Touches at design points of the 768 by 1024 canvas (origin bottom-left); they go
    // through the same path as a device's touches, in view pixels of the frame.
    void touchDown(Vec2 design, int id = 0);
    void touchMove(Vec2 design, int id = 0);
    void touchUp(Vec2 design, int id = 0);
    // Down, one frame, up.
    void tap(Vec2 design);
    // Down, moves along the line every frame for `seconds`, up.
    void drag(Vec2 from, Vec2 to, double seconds = 0.3);
    // The mouse wheel or a touchpad over a design point: positive notches go on down a list.
    void wheel(Vec2 design, float notches);
    void keyBack();
    // A key released (kKeyBack, ...), as a device hands it over.
    void keyReleased(int code);
    // A key of the focus pressed (engine/input/Keys.hpp), as a device hands it over.
    void keyPressed(int code);
    // A focus key held down for `seconds` of frames, then let go (Enter on the exit question's
    // leave).
    void holdKey(int code, double seconds);
    void enterBackground();
    void enterForeground();

    Stage& stage() { return m_host.stage(); }
    RecordingAudio& audio() { return *m_audio; }
    SettingsStore& settings() { return *m_settings; }
    int exitRequests() const { return m_exitRequests; }
    // Times the exit question was answered with leave (the driver's game goes on).
    int leaveChoices() const { return m_leaveChoices; }
    bool exitQuestionOpen() const { return m_host.exitQuestionOpen(); }
    // The log lines not reported yet, oldest first (all of them when nothing reports).
    const std::vector<LogLine>& logLines() const { return m_log; }
    // Hands over the lines not reported yet and forgets them.
    std::vector<LogLine> takeNewLogLines();

    // The player's side of the host (Player.hpp). Input is handed over as it comes, between
    // frames, so a frame has no events of its own; the virtual clock never sleeps.
    HostServices services();
    Presenter* presenter() { return nullptr; }
    bool pollEvents(std::vector<HostEvent>&) { return true; }
    void rest(const FrameResult&) {}

    // The class name of the running screen (the first child of the running scene).
    std::string screenName() const;
    Vec2 designToView(Vec2 design) const;

private:
    void touch(TouchPhase phase, Vec2 design, int id);
    void deliver(const HostEvent& event);

    Options m_options;
    double m_time = 0.0;
    long m_frames = 0;
    // Built here, handed to the host at launch.
    std::unique_ptr<RecordingAudio> m_ownAudio;
    std::unique_ptr<SettingsStore> m_ownSettings;
    RecordingAudio* m_audio = nullptr;
    SettingsStore* m_settings = nullptr;
    Host m_host;
    std::vector<HostEvent> m_events; // always empty: see pollEvents
    int m_exitRequests = 0;
    int m_leaveChoices = 0;
    std::vector<LogLine> m_log;
};

// The repository's assets folder, as the build knows it.
std::string defaultAssetsDir();

} // namespace vk
