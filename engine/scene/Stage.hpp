#pragma once

#include "engine/core/Geometry.hpp"
#include "engine/input/Touch.hpp"
#include "engine/scene/EventDispatcher.hpp"
#include "engine/scene/KeyFocus.hpp"
#include "engine/scene/Node.hpp"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vk {

class AudioEngine;
class SettingsStore;

enum class TransitionKind {
    None,
    Fade,          // the old scene fades to black, then the new one fades in
    TilesUpRight,  // tiles fade from the bottom-left corner to the top-right one
    TilesDownLeft, // tiles fade from the top-right corner to the bottom-left one
};

const char* transitionName(TransitionKind kind);

// The scene manager: owns the running scene, steps time, routes input, runs transitions.
// There is one stage per process (Stage::current()); the platform creates it.
//
// A frame, in order: queued input, then actions and scheduled calls, then the transition,
// then the frame boundary (scene replacements and removals take effect). Drawing is the
// platform's, from the tree as it stands after the frame.
class Stage {
public:
    Stage();
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;
    static Stage* current();

    // --- services the platform plugs in ---------------------------------------------------
    void setAudio(AudioEngine* audio) { m_audio = audio; }
    AudioEngine& audio();
    void setSettings(SettingsStore* store) { m_settings = store; }
    SettingsStore& settings();
    EventDispatcher& events() { return m_events; }
    const EventDispatcher& events() const { return m_events; }
    KeyFocus& focus() { return m_focus; }
    const KeyFocus& focus() const { return m_focus; }

    // --- the drawing view -----------------------------------------------------------------
    // The device frame in pixels, set by the platform before launch.
    void setFrameSize(Size pixels) { m_frameSize = pixels; }
    Size frameSize() const { return m_frameSize; }
    bool hasView() const { return m_viewTitle.has_value(); }
    void createView(const std::string& title) { m_viewTitle = title; }
    const std::string& viewTitle() const;
    // Exact fit: the design area is stretched over the whole frame, in x and y apart.
    void setDesignResolution(Size design);
    // The window size screens lay out in: the design size once set, else the frame size.
    Size winSize() const { return m_designSize.width > 0 ? m_designSize : m_frameSize; }
    // View pixels (origin top-left) to drawing coordinates (origin bottom-left) and back.
    Vec2 viewToCanvas(Vec2 view) const;
    Vec2 canvasToView(Vec2 canvas) const;

    // --- frame loop -----------------------------------------------------------------------
    void setAnimationInterval(double seconds) { m_interval = seconds; }
    double animationInterval() const { return m_interval; }
    void setDisplayStats(bool on) { m_displayStats = on; }
    bool displayStats() const { return m_displayStats; }
    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    bool isAnimating() const { return m_animating; }
    // Runs one frame of dt seconds; does nothing while the animation is stopped.
    void frame(float dt);
    // Seconds of frames run so far.
    double time() const { return m_time; }
    // False when the last frame left everything as it was drawn before: no input was handed
    // over, no action moved anything, no scheduled call ran, no update animated, no scene
    // changed and no transition ran. A player draws only frames that changed something.
    bool lastFrameChanged() const { return m_lastFrameChanged; }
    // Seconds until something changes by itself (a delay ends, a scheduled call falls due);
    // 0 when something changes every frame; none when nothing will until input arrives (or
    // while the animation is stopped). A player may sleep that long between quiet frames.
    std::optional<double> nextChange() const;

    // --- scenes ---------------------------------------------------------------------------
    void runWithScene(std::unique_ptr<Scene> scene);
    // Takes effect at the next frame boundary. Transitions switch event dispatch off while
    // they run and on again when they end.
    void replaceScene(std::unique_ptr<Scene> scene, TransitionKind kind = TransitionKind::None,
                      float seconds = 0.5f);
    // The scene on screen; during a transition, the incoming one.
    Scene* runningScene() const;
    bool inTransition() const { return m_transition.has_value(); }
    struct TransitionView {
        TransitionKind kind;
        float progress; // 0 to 1
        const Scene* outgoing;
        const Scene* incoming;
    };
    std::optional<TransitionView> transition() const;
    // Applies pending scene changes and destroys removed nodes now (the driver calls it
    // between its commands; the frame loop at the end of every frame).
    void applyFrameBoundary();

    // --- input ----------------------------------------------------------------------------
    void queueTouch(const TouchInput& input) { m_touchQueue.push_back(input); }
    void queueKeyReleased(int keyCode) { m_keyQueue.push_back(keyCode); }
    void queueWheel(const WheelInput& input) { m_wheelQueue.push_back(input); }
    // A key of the focus (engine/input/Keys.hpp) or the back key, in order with the others.
    void queueKey(int keyCode) { m_keyQueue.push_back(keyCode); }
    // Hands queued input to the running scene now (also the first step of every frame).
    void dispatchInput();
    // Every touch phase, key and wheel turn handed to the stage so far, whether or not input
    // was on to take it: a screen that waits for hands off compares it.
    std::uint64_t inputsArrived() const { return m_inputsArrived; }
    // Every touch still held is cancelled for whoever holds it (the game going into the
    // background); nodes its handlers remove go at the next frame boundary.
    void cancelHeldTouches();

    // --- internals used by nodes ----------------------------------------------------------
    // True while callbacks may be running (a frame, input dispatch): removals wait.
    bool isBusy() const { return m_busy > 0; }
    // True while a frame steps actions, scheduled calls and updates (not during its input).
    bool isStepping() const { return m_stepping; }
    // Frames run so far; the frame being run while one runs.
    std::uint64_t frameNumber() const { return m_frameNumber; }
    void deferDestruction(std::unique_ptr<Node> node);

private:
    struct Transition {
        TransitionKind kind;
        float seconds;
        float elapsed = 0.0f;
        std::unique_ptr<Scene> outgoing;
        std::unique_ptr<Scene> incoming;
    };
    struct PendingScene {
        std::unique_ptr<Scene> scene;
        TransitionKind kind;
        float seconds;
    };
    bool stepTree(Node& root, float dt);
    // A tap while scanning is a switch press: true when `in` was taken that way.
    bool takenAsSwitch(const TouchInput& in);
    void finishTransition();
    void startScene(PendingScene pending);

    AudioEngine* m_audio = nullptr;
    SettingsStore* m_settings = nullptr;
    EventDispatcher m_events;
    KeyFocus m_focus;

    Size m_frameSize{768, 1024};
    Size m_designSize;
    std::optional<std::string> m_viewTitle;
    double m_interval = 1.0 / 60.0;
    bool m_displayStats = false;
    bool m_animating = true;
    double m_time = 0.0;

    std::unique_ptr<Scene> m_running;
    std::optional<Transition> m_transition;
    std::optional<PendingScene> m_pending;
    std::vector<std::unique_ptr<Node>> m_graveyard;

    std::vector<TouchInput> m_touchQueue;
    std::vector<int> m_keyQueue;
    std::uint64_t m_inputsArrived = 0;
    std::vector<WheelInput> m_wheelQueue;
    std::map<int, Touch> m_touches;
    std::vector<int> m_switchTouches; // taps taken as a switch press while scanning
    int m_busy = 0;
    bool m_stepping = false;
    std::uint64_t m_frameNumber = 0;
    bool m_lastFrameChanged = true;
    std::uint64_t m_arrivals = 0;   // Assets::arrivals() as last seen
    std::vector<Node*> m_stepOrder; // reused by every frame's walk of the tree
};

} // namespace vk
