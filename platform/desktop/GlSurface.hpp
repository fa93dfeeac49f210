#pragma once

#include "engine/core/Application.hpp"
#include "engine/core/Geometry.hpp"

#include <memory>
#include <optional>
#include <string>

struct SDL_Window;

namespace vk {

// An SDL window with an OpenGL ES 2.0 context made current on it.
class GlSurface {
public:
    struct Options {
        std::string title = "Vantorik";
        int width = 64, height = 64; // window size in screen points
        bool hidden = false;         // offscreen work: screenshots and tests
        bool resizable = true;
        bool fullscreen = false;
        // Try SDL's offscreen video driver (EGL, no display needed) before the default one.
        // SDL_VIDEODRIVER in the environment still wins.
        bool preferOffscreen = false;
        ContextAttributes attributes;
        bool vsync = true;
    };

    // Nothing when no window or context could be made; `why` then says what failed.
    static std::unique_ptr<GlSurface> create(const Options& options, std::string& why);
    ~GlSurface();
    GlSurface(const GlSurface&) = delete;
    GlSurface& operator=(const GlSurface&) = delete;

    SDL_Window* window() const { return m_window; }
    // Window size in points (what mouse coordinates use) and drawable size in pixels
    // (what GL draws into; larger on HiDPI screens).
    Size windowSize() const;
    Size drawableSize() const;
    bool hasVsync() const { return m_vsync; }
    const std::string& videoDriver() const { return m_driver; }
    void swap();
    // The back buffer keeps its pixels through a swap (an EGL window surface set to preserve
    // them): a frame may draw only what changed straight into it.
    bool preservesPicture() const { return m_preserved; }
    // Into or out of fullscreen on the screen the window is on. Going in, the window is also
    // moved and sized to that screen (what a window manager does, and without one nothing
    // would); coming out, it returns to the size and place it had before (a window manager
    // would otherwise keep the screen's size it saw as the window's own).
    void setFullscreen(bool on);

private:
    GlSurface() = default;
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_vsync = false;
    bool m_preserved = false;
    std::string m_driver;
    struct Place {
        int x, y, width, height;
        int frameTop, frameLeft; // the window manager's frame around it
    };
    std::optional<Place> m_windowed; // where the window was before fullscreen
};

} // namespace vk
