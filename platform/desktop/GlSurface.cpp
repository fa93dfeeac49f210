#include "platform/desktop/GlSurface.hpp"

#include <EGL/egl.h>
#include <SDL.h>
#include <dlfcn.h>

#include <cstdlib>
#include <vector>

namespace vk {
namespace {

// A variable that is set but empty counts as no display.
bool haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wl && *wl);
}

// One attempt with the video driver SDL picks from its hint and environment.
bool tryCreate(const GlSurface::Options& o, SDL_Window*& window, SDL_GLContext& context,
               std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = std::string("video: ") + SDL_GetError();
        return false;
    }
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, o.attributes.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, o.attributes.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, o.attributes.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, o.attributes.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, o.attributes.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, o.attributes.stencil);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    // On X11, the context through EGL rather than GLX: EGL can keep the back buffer's pixels
    // through a swap (preserveBackBuffer). SDL_VIDEO_X11_FORCE_EGL=0 in the environment wins.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Fullscreen, the window is made the screen's size: a window manager would make it so,
    // and without one the window would keep its first size while SDL takes it for the
    // screen's. Its windowed size is set afterwards, for when it leaves fullscreen.
    SDL_Rect screen{0, 0, o.width, o.height};
    if (o.fullscreen && SDL_GetDisplayBounds(0, &screen) != 0) screen = {0, 0, o.width, o.height};
    window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              screen.w, screen.h, flags);
    if (!window) {
        why = std::string("window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
        why = std::string("GL ES 2 context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_GL_MakeCurrent(window, context);
    if (o.fullscreen) SDL_SetWindowSize(window, o.width, o.height);
    return true;
}

// Asks the current EGL window surface to keep its pixels through a swap. SDL makes the context
// with EGL or GLX as the system has it: EGL's functions are looked up only in an EGL that SDL
// has loaded already, so a GLX context costs nothing and keeps its swaps as they are.
bool preserveBackBuffer() {
    void* egl = dlopen("libEGL.so.1", RTLD_NOW | RTLD_NOLOAD);
    if (!egl) return false;
    using CurrentDisplay = EGLDisplay (*)();
    using CurrentSurface = EGLSurface (*)(EGLint);
    using SurfaceAttrib = EGLBoolean (*)(EGLDisplay, EGLSurface, EGLint, EGLint);
    using QuerySurface = EGLBoolean (*)(EGLDisplay, EGLSurface, EGLint, EGLint*);
    const auto display = reinterpret_cast<CurrentDisplay>(dlsym(egl, "eglGetCurrentDisplay"));
    const auto surface = reinterpret_cast<CurrentSurface>(dlsym(egl, "eglGetCurrentSurface"));
    const auto set = reinterpret_cast<SurfaceAttrib>(dlsym(egl, "eglSurfaceAttrib"));
    const auto query = reinterpret_cast<QuerySurface>(dlsym(egl, "eglQuerySurface"));
    bool preserved = false;
    if (display && surface && set && query) {
        const EGLDisplay d = display();
        const EGLSurface s = surface(EGL_DRAW);
        EGLint behaviour = 0;
        preserved = d != EGL_NO_DISPLAY && s != EGL_NO_SURFACE &&
                    set(d, s, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED) &&
                    query(d, s, EGL_SWAP_BEHAVIOR, &behaviour) && behaviour == EGL_BUFFER_PRESERVED;
    }
    dlclose(egl);
    return preserved;
}

} // namespace

std::unique_ptr<GlSurface> GlSurface::create(const Options& options, std::string& why) {
    const char* forced = std::getenv("SDL_VIDEODRIVER");
    std::vector<const char*> drivers;
    if (forced && *forced) {
        drivers.push_back(nullptr);
    } else {
        if (options.preferOffscreen) drivers.push_back("offscreen");
        if (!options.preferOffscreen || haveDisplay()) drivers.push_back(nullptr);
    }
    std::string reasons;
    for (const char* driver : drivers) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
        SDL_Window* window = nullptr;
        SDL_GLContext context = nullptr;
        std::string failure;
        if (tryCreate(options, window, context, failure)) {
            auto surface = std::unique_ptr<GlSurface>(new GlSurface);
            surface->m_window = window;
            surface->m_context = context;
            surface->m_driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
            surface->m_vsync = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
            if (!options.vsync) SDL_GL_SetSwapInterval(0);
            surface->m_preserved = !options.hidden && preserveBackBuffer();
            return surface;
        }
        if (!reasons.empty()) reasons += "; ";
        reasons += std::string(driver ? driver : "default driver") + ": " + failure;
    }
    why = reasons.empty() ? "no video driver to try" : reasons;
    return nullptr;
}

GlSurface::~GlSurface() {
    // The context goes before its window, and both before the video subsystem they depend on.
    if (m_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Size GlSurface::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    return {float(w), float(h)};
}

// In pixels, where windowSize() may count larger units: on a high-density screen at scale 2, a 400
// by 800 window can have an 800 by 1600 drawable.
Size GlSurface::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    return {float(w), float(h)};
}

void GlSurface::setFullscreen(bool on) {
    if (!on) {
        SDL_SetWindowFullscreen(m_window, 0);
        if (m_windowed) {
            SDL_SetWindowSize(m_window, m_windowed->width, m_windowed->height);
            // SDL places the window inside its frame by the frame it knows; coming out of
            // fullscreen it knows none yet (a window manager frames the window again later),
            // so the frame seen before going in is allowed for here.
            int top = 0, left = 0;
            SDL_GetWindowBordersSize(m_window, &top, &left, nullptr, nullptr);
            const bool known = top > 0 || left > 0;
            SDL_SetWindowPosition(m_window, m_windowed->x - (known ? 0 : m_windowed->frameLeft),
                                  m_windowed->y - (known ? 0 : m_windowed->frameTop));
        }
        m_windowed.reset();
        return;
    }
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    SDL_GetWindowPosition(m_window, &x, &y);
    int top = 0, left = 0;
    SDL_GetWindowBordersSize(m_window, &top, &left, nullptr, nullptr);
    if (!(SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN))
        m_windowed = Place{x, y, w, h, top, left};
    SDL_Rect screen{};
    const int display = SDL_GetWindowDisplayIndex(m_window);
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &screen) == 0) {
        SDL_SetWindowPosition(m_window, screen.x, screen.y);
        SDL_SetWindowSize(m_window, screen.w, screen.h);
    }
    SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_SetWindowSize(m_window, w, h); // kept for coming out
}

void GlSurface::swap() {
    SDL_GL_SwapWindow(m_window);
}

} // namespace vk
