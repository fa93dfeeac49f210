#pragma once

#include "engine/core/Geometry.hpp"

#include <cstdint>
#include <istream>
#include <optional>
#include <string>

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
    struct Options {
        Size frame{1080, 2340};   // the device frame; the window shows it scaled to fit
        std::string settingsFile; // empty: the user's data folder
        std::string assetsDir;    // empty: installed beside the program, else the repository's
        bool fullscreen = false;
        std::string startScreen; // a class of the screen table to start on instead of the title
    };

    explicit DesktopPlatform(Options options);
    // Opens the window and plays until the window closes or the child confirms leaving.
    // Returns the process exit code.
    int run();

private:
    Options m_options;
};

// The window size in points for a frame on a screen of `usable` points: the frame scaled
// down (never up) to fit with a margin, keeping its shape.
Size fitWindow(Size frame, Size usable);

// The assets folder to use when none is given.
std::string findAssetsDir();

// `vantorik --script`: the script driver's protocol on the virtual clock of the headless
// platform, plus `shot FILE.png`, which draws the current frame offscreen at the frame size
// and writes it as a PNG. Needs no display: SDL's offscreen driver and software GL will do.
struct ScriptOptions {
    Size frame{1080, 2340};
    std::string settingsFile;
    std::string assetsDir;
    std::optional<std::uint32_t> seed;
};
int runScript(const ScriptOptions& options, std::istream& script);

// Draws what the stage shows at width by height pixels and writes it to a PNG file
// (creating its folder). False with the reason in `error` on failure.
bool writeShot(GlRenderer& renderer, const Stage& stage, int width, int height,
               const std::string& file, std::string& error);

} // namespace vk
