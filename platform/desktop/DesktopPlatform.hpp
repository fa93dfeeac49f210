#pragma once

#include "engine/core/Geometry.hpp"
#include "engine/host/Host.hpp"
#include "engine/host/LaunchOptions.hpp"
#include "engine/host/Player.hpp"
#include "platform/desktop/GlSurface.hpp"
#include "platform/desktop/InputTranslator.hpp"
#include "platform/desktop/WindowPresenter.hpp"

#include <chrono>
#include <memory>

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace vk {

class GlRenderer;
class Stage;

// The game in a window: SDL2 for window, input and sound, the GL ES 2 renderer for
// pictures. The host starts the game (the window opens when it asks for its drawing
// surface); this loop turns SDL's events into the host's and runs a host frame on the real
// clock once per vertical blank. The host's frame policy decides what is drawn: when a frame
// leaves the stage as it was, the loop sleeps until the next event or until the stage's next
// delay or scheduled call falls due, so a screen that stands still costs nothing.
class DesktopPlatform {
public:
    // The frame (the window shows it scaled to fit), the settings file (empty: the user's data
    // folder), the assets (empty: installed beside the program, else the repository's),
    // fullscreen, a screen to start on instead of the title, the scanning asked for.
    using Options = LaunchOptions;

    explicit DesktopPlatform(Options options);
    ~DesktopPlatform();
    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;
    // Opens the window and plays until the window closes or the child confirms leaving.
    // Returns the process exit code.
    int run();

    // The player's side of the host (Player.hpp): the window's services, the window as the
    // presenter (once open), SDL's events as the host's (false: the window closes), and the
    // rest after a frame: until the next event, a held frame's interval, or the rest of the
    // animation interval after a drawn one.
    HostServices services();
    Presenter* presenter();
    bool pollEvents(std::vector<HostEvent>& events);
    void rest(const FrameResult& result);

private:
    bool openWindow();

    Options m_options;
    std::string m_assetsRoot; // where the window's icon is looked for
    Host m_host;
    GlSurface::Options m_surfaceOptions;
    std::unique_ptr<GlSurface> m_surface;
    std::unique_ptr<GlRenderer> m_renderer;
    std::unique_ptr<WindowPresenter> m_presenter;
    std::optional<InputTranslator> m_input;
    std::chrono::steady_clock::time_point m_frameBegan;
    bool m_videoUp = false;
    bool m_fullscreen = false;
    bool m_leaving = false;
};

// The window size in points for a frame on a screen of `usable` points: the frame scaled
// down (never up) to fit with a margin, keeping its shape.
Size fitWindow(Size frame, Size usable);

// The assets folder to use when none is given.
std::string findAssetsDir();

// `vantorik --script`: the script driver's protocol on the virtual clock of the headless
// platform, plus `shot FILE.png`, which draws the current frame offscreen at the frame size
// and writes it as a PNG. Needs no display: SDL's offscreen driver and software GL will do.
using ScriptOptions = LaunchOptions;
int runScript(const ScriptOptions& options, std::istream& script);

// Draws what the stage shows at width by height pixels and writes it to a PNG file
// (creating its folder). False with the reason in `error` on failure.
bool writeShot(GlRenderer& renderer, const Stage& stage, int width, int height,
               const std::string& file, std::string& error);

} // namespace vk
