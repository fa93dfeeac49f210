#pragma once

#include "engine/host/Host.hpp"
#include "engine/host/LaunchOptions.hpp"
#include "engine/host/Player.hpp"
#include "engine/host/Presenter.hpp"
#include "platform/web/WebInput.hpp"
#include "platform/web/WebKeys.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vk {

class GlRenderer;
class Node;
class SettingsStore;

// The game in a browser page, on the host like every platform: the page's canvas with a
// WebGL 1 context for the GL ES 2 renderer, emscripten's html5 events for input and
// lifecycle, Web Audio and IndexedDB through the page (WebAudio, WebStore).
//
// The browser drives it: one host frame per animation frame (the host caps the step), input
// queued between frames and handed over as the next frame's first step. The host's frame
// policy decides what is drawn: an animation frame that changes nothing makes no GL call,
// and after it the loop asks for no animation frame until an event comes (or a timer, when
// something falls due), so a still page costs the browser what a page that drew once costs. A
// hidden page is the background and is handed over at once, since no frame comes while it is
// hidden; the settings are flushed then as well. A lost WebGL context stops drawing until the
// browser restores it; a new renderer then uploads every picture again.
class WebPlatform final : public Presenter {
public:
    // The launch options the page's address gave, and what only the page has.
    struct Options : LaunchOptions {
        std::string settingsText; // what the page read from IndexedDB; empty on a first visit
        bool keepSettings = true; // false: the page has no IndexedDB, settings live in memory
    };

    WebPlatform();
    ~WebPlatform() override;
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    // Starts the game on the page's canvas, up to its first picture. False when there is no
    // WebGL or the game did not start.
    bool start(const Options& options);
    // Draws the first picture at once and goes on in the animation frames, hearing the page's
    // events from then on. The page calls it once the pictures it had the browser decode are
    // in: the game's start and their last steps overlap.
    void showFirstPicture();

    // The browser's back gesture: the back key, or No while the exit question is open.
    void back();
    // A settings file the user brought from another device: taken whole or refused, and the
    // game told either way.
    void importSettings(const std::string& text);
    // One line of JSON about the running game, for the page's tests and benchmark: the
    // screen, the frames run, the settings, the frame times.
    std::string state() const;

    // The player's side of the host (Player.hpp): the page's services; the canvas as the
    // presenter; the input queued since the last animation frame; the rest after a frame:
    // the next animation frame, or, after a frame that changed nothing, none until an event
    // (or a timer, when something falls due) wakes the loop.
    HostServices services();
    Presenter* presenter() { return this; }
    bool pollEvents(std::vector<HostEvent>& events);
    void rest(const FrameResult& result);

    // The canvas as the host's frame policy sees it.
    bool visible() const override;
    bool prepare(const Stage& stage) override;
    void present(const Stage& stage) override;

private:
    static int onAnimationFrame(double now, void* self);
    bool frame(double nowMs);
    // Starts the animation frames again after a rest.
    void wake();
    // The drawing buffer for the canvas's size now; true when it changed.
    bool fitCanvas();
    void enterBackground();
    void enterForeground();
    void offerSettingsTransfer();
    // Ends the game; `failed` says why the page shows its failure instead of its ending.
    void stopGame(const char* failed = nullptr);
    bool openContext(const ContextAttributes& attributes);
    void installCallbacks();
    void installPointerCallbacks(); // mouse, wheel, touch
    void installKeyCallbacks();     // keys and gamepads
    void installPageCallbacks();    // visibility, size, focus, the WebGL context
    void queue(const std::vector<TouchInput>& touches);
    // The keys' focused node, found in the running scene (null when it has gone).
    // The gamepads' buttons and sticks since the last frame, as focus keys.
    void readGamepads();
    CanvasBox canvasBox() const;

    Host m_host;
    SettingsStore* m_settings = nullptr; // the host's
    std::optional<WebInput> m_input;
    GamepadReader m_pads;
    int m_gamepads = 0; // plugged in, as the browser said
    static constexpr double kGamepadPoll = 0.05;
    std::unique_ptr<GlRenderer> m_renderer;
    std::intptr_t m_context = 0;
    Options m_options;
    std::vector<HostEvent> m_events;      // queued by the callbacks
    std::vector<HostEvent> m_frameEvents; // handed to the frame
    double m_lastFrameMs = -1;
    int m_width = 0, m_height = 0; // the drawing buffer
    bool m_hidden = false;
    bool m_contextLost = false;
    bool m_importChild = false; // the file chosen next brings one child
    // Leave was chosen on the exit question: the game stops for good after that frame (a
    // page cannot close itself) and the page shows its "play again" screen.
    bool m_leaving = false;
    bool m_stopped = false;
    bool m_shownFirstFrame = false;
    bool m_running = false;        // the first picture is shown, the animation frames go on
    bool m_programChecked = false; // whether the shaders built has been asked
    bool m_sleeping = false; // no animation frame asked for: waiting for an event or the timer
    long m_wakeTimer = 0;
    std::uint64_t m_frames = 0;
    std::uint64_t m_drawn = 0; // frames that drew a picture
    // The draw calls of the last frame that made any (an unchanged frame makes none).
    int m_lastDrawnCalls = 0;
    int m_lastDrawnBoxes = 0;
    double m_lastDrawnPixels = 0;
    int m_restores = 0;
    std::vector<float> m_frameMs; // the CPU time of the latest drawn frames, oldest first
};

} // namespace vk
