#pragma once

#include "engine/assets/Assets.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Geometry.hpp"
#include "engine/host/ExitQuestion.hpp"
#include "engine/host/FramePolicy.hpp"
#include "engine/host/LaunchOptions.hpp"
#include "engine/input/Touch.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vk {

class AudioEngine;
class DeferredAudio;
class Presenter;
class SettingsStore;
class Stage;

// What a platform hands the host when the game starts: the options it was started with,
// whole (the frame, the seed, the scanning asked for ...), its sound, its settings file and
// how it reads packaged files and asks the child before leaving. Without a seed both random
// sources start from 0.
struct HostServices : LaunchOptions {
    std::unique_ptr<AudioEngine> audio; // null: silent (or openSound)
    // A sound device that opens once the first picture is on screen (opening one can take a
    // while): the game's music and volumes are kept until then. Null from it: silent.
    std::function<std::unique_ptr<AudioEngine>()> openSound;
    std::unique_ptr<SettingsStore> settings; // null: kept in memory
    std::string assetsRoot = "assets";       // the folder the default reader reads from
    Assets::Reader readAsset;                // empty: the files under assetsRoot
    // Asks the user whether to leave the game; registered as the game's exit confirmation.
    // With exitQuestion, only told of each asking (the host shows the question).
    std::function<void()> confirmExit;
    // The player has no dialog of its own: the host draws the exit question in the game
    // (ExitQuestion) and calls `leave` once the user has chosen to leave.
    bool exitQuestion = false;
    std::function<void()> leave;
    // Called once the game has said what drawing surface it needs, before it launches: a
    // windowed platform opens its surface here. False stops the start.
    std::function<bool(const ContextAttributes&)> prepareDrawing;
};

// One thing that happened on the platform since the last frame.
struct HostEvent {
    enum class Kind {
        Touch,
        KeyReleased,
        EnterBackground,
        EnterForeground,
        KeyPressed,
        Wheel,
        KeyLifted, // a focus key let go (Enter, Space): ends a hold on the exit question
    };
    Kind kind = Kind::Touch;
    TouchInput touch; // Kind::Touch: began, moved, ended or cancelled, in view pixels
    int key = 0;      // Kind::KeyReleased: the key code (kKeyBack); Kind::KeyPressed: a
                      // focus key of engine/input/Keys.hpp (our codes, not a platform's)

    static HostEvent touchEvent(TouchInput touch) { return {Kind::Touch, touch, 0}; }
    static HostEvent keyReleased(int key) { return {Kind::KeyReleased, {}, key}; }
    static HostEvent background() { return {Kind::EnterBackground, {}, 0}; }
    static HostEvent foreground() { return {Kind::EnterForeground, {}, 0}; }
    static HostEvent keyPressed(int key) { return {Kind::KeyPressed, {}, key}; }
    static HostEvent keyLifted(int key) { return {Kind::KeyLifted, {}, key}; }

    WheelInput wheel{}; // Kind::Wheel: where the pointer is and how many notches
    static HostEvent wheelEvent(WheelInput wheel) {
        HostEvent e;
        e.kind = Kind::Wheel;
        e.wheel = wheel;
        return e;
    }
};

// Starts, steps and ends the game the same way on every platform. The platform owns its
// window, sound device and files and its clock: it calls start once, frame once per frame
// it shows (from a loop, a browser's animation callback or an Android render thread), and
// stop at the end. Nothing here blocks or waits.
class Host {
public:
    // The longest step a frame takes: a stall (a dragged window, a message box, a tab in
    // the background) is not a jump in the game.
    static constexpr double kMaxStep = 0.1;

    Host();
    ~Host(); // stops the game if it is running
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Seeds both random sources, sets up the assets, creates the stage with the audio,
    // settings and frame size, creates the application (vantorik_app_init, where the game
    // registers its state fields, their reset and its screens: StateFields, ScreenCatalog),
    // puts the game's state back as at process start, registers the exit confirmation under
    // the application's exit activity class ("exitpopup", "()V"), asks for the drawing
    // context, calls prepareDrawing, launches the game and applies the first frame boundary.
    // False (and everything undone) when prepareDrawing refuses.
    bool start(HostServices services);

    // One frame: the events in order, then dt seconds of the game (capped at kMaxStep),
    // then the picture as the frame policy decides (with a presenter). Touches, keys and wheels
    // are handed over as the frame's first step; entering the background first hands over what
    // came before it, then cancels every touch still held, then tells the application;
    // entering the foreground tells the application. After the first picture is on screen
    // the sound device opens (openSound).
    FrameResult frame(double dt, std::span<const HostEvent> events = {});

    // Where pictures go; null (the default, a player without pictures): frames draw nothing.
    // The presenter outlives the game or is set to null before it goes.
    void setPresenter(Presenter* presenter);
    // The picture is needed again at the next frame, changed or not (a window uncovered or
    // resized, a drawing context restored).
    void requestRedraw() { m_policy.requestRedraw(); }
    // Draws the picture now, before any frame (a player's first picture).
    void presentNow();

    // Hands the events over now, between frames (a platform on a virtual clock).
    void deliver(std::span<const HostEvent> events);

    // Ends the game: the stage and every node first, then the settings are flushed, the
    // platform bridge cleared, and the audio and settings released.
    void stop();

    bool running() const { return m_stage != nullptr; }
    // While running.
    Stage& stage() { return *m_stage; }
    const Stage& stage() const { return *m_stage; }
    AudioEngine& audio() { return *m_audio; }
    SettingsStore& settings() { return *m_settings; }
    Application* application() const { return m_app; }
    // The exit question, when this player shows it (exitQuestion in the services).
    bool exitQuestionOpen() const { return m_stage && m_question.shows(*m_stage); }
    void closeExitQuestion() {
        if (m_stage) m_question.close(*m_stage);
    }

private:
    void apply(const HostEvent& event, bool now);
    // What the exit question takes while it shows: true when `event` went to it.
    bool toQuestion(const HostEvent& event);
    void askToLeave();
    void afterPicture();

    std::unique_ptr<AudioEngine> m_audio;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<Stage> m_stage;
    Application* m_app = nullptr;
    Presenter* m_presenter = nullptr;
    FramePolicy m_policy;
    DeferredAudio* m_deferredAudio = nullptr; // m_audio, while openSound waits
    std::function<std::unique_ptr<AudioEngine>()> m_openSound;
    ExitQuestion m_question;
    std::function<void()> m_confirmExit;
    std::function<void()> m_leave;
    bool m_drawsQuestion = false;
    int m_asks = 0;                   // times the game asked whether to leave
    std::vector<int> m_switchFingers; // taps taken as switch presses by the question
};

} // namespace vk
