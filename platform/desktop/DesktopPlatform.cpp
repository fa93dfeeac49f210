#include "platform/desktop/DesktopPlatform.hpp"

#include "engine/audio/AudioEngine.hpp"
#include "engine/core/Log.hpp"
#include "engine/host/Host.hpp"
#include "engine/host/Profiles.hpp"
#include "engine/input/Keys.hpp"
#include "engine/render/gl/GlRenderer.hpp"
#include "engine/render/gl/ImageData.hpp"
#include "engine/scene/ScreenCatalog.hpp"
#include "engine/scene/Stage.hpp"
#include "platform/desktop/GlSurface.hpp"
#include "platform/desktop/InputTranslator.hpp"
#include "platform/desktop/MixerAudio.hpp"
#include "platform/desktop/SettingsPath.hpp"
#include "platform/desktop/WindowIcon.hpp"
#include "platform/desktop/WindowPresenter.hpp"
#include "platform/driver/HeadlessPlatform.hpp"
#include "platform/driver/ScriptRunner.hpp"

#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <vector>

namespace vk {
namespace {
constexpr const char* kTag = "desktop";

// From here on, large blocks (decoded pictures, the software GL's textures) go back to the
// system when they are freed. By default glibc raises this threshold after the first such
// block is freed and then keeps every later one in its heap: a tour of the screens would
// hold on to the pictures of screens long gone. Not before the first frame: the window
// system and the GL driver make and free many such blocks while they start.
void returnLargeBlocks() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
}

} // namespace

Size fitWindow(Size frame, Size usable) {
    if (frame.width <= 0 || frame.height <= 0) return {768, 1024};
    constexpr float kMargin = 0.92f; // room for the title bar and the panel
    float s = 1.0f;
    if (usable.width > 0 && usable.height > 0)
        s = std::min(
            {1.0f, usable.width * kMargin / frame.width, usable.height * kMargin / frame.height});
    return {std::max(1.0f, std::floor(frame.width * s)),
            std::max(1.0f, std::floor(frame.height * s))};
}

std::string findAssetsDir() {
    std::string base;
    if (char* path = SDL_GetBasePath()) {
        base = path;
        SDL_free(path);
    }
#ifdef VANTORIK_INSTALLED_ASSETS
    // Installed: the assets beside the program in the standard layout (bin/ and
    // share/vantorik/assets), wherever the tree was installed and whatever the working folder.
    if (!base.empty()) {
        const std::filesystem::path installed =
            std::filesystem::path(base) / VANTORIK_INSTALLED_ASSETS;
        if (std::filesystem::is_directory(installed)) return installed.lexically_normal().string();
    }
#endif
    const std::string built = defaultAssetsDir();
    if (std::filesystem::is_directory(built)) return built;
    if (!base.empty() && std::filesystem::is_directory(base + "assets")) return base + "assets";
    return "assets";
}

bool writeShot(GlRenderer& renderer, const Stage& stage, int width, int height,
               const std::string& file, std::string& error) {
    const auto pixels = renderer.capture(stage, width, height);
    if (!pixels) {
        error = "could not draw a " + std::to_string(width) + "x" + std::to_string(height) +
                " frame offscreen";
        return false;
    }
    const std::filesystem::path path(file);
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (!writePng(file, width, height, *pixels)) {
        error = "could not write " + file;
        return false;
    }
    return true;
}

DesktopPlatform::DesktopPlatform(Options options) : m_options(std::move(options)) {}

DesktopPlatform::~DesktopPlatform() = default;

namespace {
// Window events after which the picture has to be drawn again even if nothing changed.
bool needsRedraw(const SDL_Event& e) {
    if (e.type != SDL_WINDOWEVENT) return false;
    switch (e.window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        return true;
    default:
        return false;
    }
}

// Waits for the next event, or at most `seconds` when something is due by then.
void waitForEvent(std::optional<double> seconds) {
    if (!seconds) {
        SDL_WaitEvent(nullptr);
        return;
    }
    // Whole milliseconds, rounded up: waking a hair early would only find nothing due yet.
    const int ms = int(std::ceil(*seconds * 1000.0));
    if (ms > 0) SDL_WaitEventTimeout(nullptr, ms);
}

// Gamepads are opened as SDL announces them (those plugged in at the start as well).
void openController(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
            const char* name = SDL_GameControllerName(pad);
            Log::debug(kTag, std::string("gamepad: ") + (name ? name : "?"));
        }
    } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
        if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which))
            SDL_GameControllerClose(pad);
    }
}
} // namespace

static_assert(Player<DesktopPlatform>);

HostServices DesktopPlatform::services() {
    HostServices services;
    static_cast<LaunchOptions&>(services) = m_options;
    // The window plays a new game every time (--seed is for scripts).
    services.seed = std::uint32_t(std::chrono::steady_clock::now().time_since_epoch().count());
    services.assetsRoot = m_options.assetsDir.empty() ? findAssetsDir() : m_options.assetsDir;
    m_assetsRoot = services.assetsRoot;
    const std::string settingsFile =
        m_options.settingsFile.empty() ? defaultSettingsPath() : m_options.settingsFile;
    Log::debug(kTag, "assets: " + services.assetsRoot + ", settings: " + settingsFile);
    services.settings = openSettings(settingsFile);
    // The sound device opens once the first frame is on screen: the game keeps its music
    // and volumes until then.
    services.openSound = []() -> std::unique_ptr<AudioEngine> {
        std::string why;
        std::unique_ptr<MixerAudio> device = MixerAudio::open(why);
        if (!device) Log::warn(kTag, "playing without sound (" + why + ")");
        return device;
    };
    // The exit question is drawn in the game, where the keys, the gamepad and the scan reach
    // it and the window still hears SIGTERM and its close button. Leaving is only a flag: the
    // frame that chose it finishes, then the loop ends.
    services.exitQuestion = true;
    services.leave = [this] { m_leaving = true; };
    // The game says what drawing surface it needs before it launches; the window opens right
    // after the launch, while the first screen's pictures decode on the loader's threads.
    services.prepareDrawing = [this](const ContextAttributes& attributes) {
        GlSurface::Options& surface = m_surfaceOptions;
        surface.title = "Vantorik";
        surface.attributes = attributes;
        // The renderer draws in painter's order and clips with the scissor test: the depth
        // and stencil buffers that the game's defaults ask for would never be used, and
        // choosing a visual with them costs a sixth of the time to the first frame.
        surface.attributes.depth = 0;
        surface.attributes.stencil = 0;
        surface.fullscreen = m_options.fullscreen;
        // Video must be up to ask for the screen size; the surface keeps its own count.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            std::cerr << "vantorik: no video: " << SDL_GetError() << "\n";
            return false;
        }
        m_videoUp = true;
        Log::debug(kTag, "start: video");
        SDL_Rect usable{0, 0, 0, 0};
        SDL_GetDisplayUsableBounds(0, &usable);
        const Size size = fitWindow(m_options.frame, {float(usable.w), float(usable.h)});
        surface.width = int(size.width);
        surface.height = int(size.height);
        return true;
    };
    return services;
}

bool DesktopPlatform::openWindow() {
    std::string why;
    m_surface = GlSurface::create(m_surfaceOptions, why);
    if (!m_surface) {
        std::cerr << "vantorik: cannot open a window with OpenGL ES 2: " << why << "\n";
        return false;
    }
    Log::debug(kTag, "start: window and GL context");
    if (const std::string icon = findWindowIcon(m_assetsRoot); !icon.empty())
        setWindowIcon(m_surface->window(), icon);
    else
        Log::debug(kTag, "no window icon beside " + m_assetsRoot);
    Log::debug(kTag, "GL: " + GlRenderer::describeContext() + " on " + m_surface->videoDriver());
    Log::debug(kTag, "start: icon");
    m_renderer = std::make_unique<GlRenderer>();
    if (!m_renderer->valid()) {
        std::cerr << "vantorik: " << m_renderer->error() << "\n";
        return false;
    }
    // A frame draws again only what changed: straight into a back buffer that keeps its
    // pixels through a swap, else into a target of the renderer's, copied out each frame.
    m_renderer->keepFrames(m_surface->preservesPicture() ? GlRenderer::FrameKeeping::Preserved
                                                         : GlRenderer::FrameKeeping::Offscreen);
    Log::debug(kTag, std::string("the picture is kept ") + (m_surface->preservesPicture()
                                                                ? "in the window's back buffer"
                                                                : "in a target of its own"));
    Log::debug(kTag, "start: renderer");
    m_presenter = std::make_unique<WindowPresenter>(*m_surface, *m_renderer, m_options.frame, [] {
        Log::debug(kTag, "first frame");
        returnLargeBlocks();
    });
    return true;
}

Presenter* DesktopPlatform::presenter() {
    return m_presenter.get();
}

bool DesktopPlatform::pollEvents(std::vector<HostEvent>& events) {
    SDL_Event e;
    bool quit = false;
    while (SDL_PollEvent(&e)) {
        const InputEffects fx = m_input->translate(e, m_surface->windowSize());
        for (const TouchInput& t : fx.touches)
            events.push_back(HostEvent::touchEvent(t));
        for (int code : fx.keys)
            events.push_back(HostEvent::keyPressed(code));
        for (int code : fx.lifted)
            events.push_back(HostEvent::keyLifted(code));
        // Escape (and B, and Android's back) is the back key, unless the keys carry a piece:
        // then it puts the piece home.
        if (fx.backKey) events.push_back(HostEvent::keyPressed(kKeyEscape));
        openController(e);
        if (fx.wheel) events.push_back(HostEvent::wheelEvent(*fx.wheel));
        if (fx.life == InputEffects::Life::Background) events.push_back(HostEvent::background());
        if (fx.life == InputEffects::Life::Foreground) events.push_back(HostEvent::foreground());
        if (fx.toggleFullscreen) {
            m_fullscreen = !m_fullscreen;
            m_surface->setFullscreen(m_fullscreen);
            m_host.requestRedraw();
        }
        if (needsRedraw(e)) m_host.requestRedraw();
        quit = quit || fx.quit;
    }
    return !quit;
}

void DesktopPlatform::rest(const FrameResult& result) {
    const double interval = m_host.stage().animationInterval();
    if (result.idle) {
        waitForEvent(result.waitAtMost);
        return;
    }
    if (result.held) {
        SDL_Delay(Uint32(interval * 1000.0));
        return;
    }
    // The game runs at its animation interval (60 fps). With vsync on a faster screen, rest
    // until just before the blank that keeps to it; without vsync, rest the whole interval.
    const double spent =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - m_frameBegan).count();
    const double slack = m_surface->hasVsync() ? 0.003 : 0.0;
    const double rest = interval - slack - spent;
    if (rest > 0.001) SDL_Delay(Uint32(rest * 1000.0));
}

int DesktopPlatform::run() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // The window's class (X11) and app id (Wayland) are the desktop entry's name, so that a
    // dock puts the window with its launcher and icon. SDL reads them from the environment;
    // one set there already wins.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", VANTORIK_APP_ID, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", VANTORIK_APP_ID, 0);
    SDL_SetHint(SDL_HINT_APP_NAME, "Vantorik");
    // The start's steps are logged (with --verbose) for the benchmark's timeline.
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        std::cerr << "vantorik: " << SDL_GetError() << "\n";
        return 1;
    }
    Log::debug(kTag, "start: events");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::warn(kTag, std::string("no gamepads: ") + SDL_GetError());
    Log::debug(kTag, "start: gamepads");
    m_fullscreen = m_options.fullscreen;
    Profiles::setFileWriter(&HeadlessPlatform::writeSettingsFile);
    bool started = m_host.start(services());
    Log::debug(kTag, "start: game launched");
    if (started) {
        Stage& stage = m_host.stage();
        if (!m_options.startScreen.empty()) {
            if (const ScreenCatalog::Entry* entry = ScreenCatalog::find(m_options.startScreen)) {
                stage.replaceScene(entry->createScene());
                stage.applyFrameBoundary();
            } else {
                Log::warn(kTag, "no screen " + m_options.startScreen + ": starting as usual");
            }
        }
        std::unique_ptr<GlRenderer::Prefetch> ahead;
        if (const Scene* first = stage.runningScene())
            ahead = GlRenderer::prefetch(*first, m_surfaceOptions.width, m_surfaceOptions.height);
        started = openWindow();
        if (started) m_renderer->adopt(std::move(ahead));
    }
    if (m_videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (started) {
        m_host.setPresenter(presenter());
        m_input.emplace(m_options.frame);
        std::vector<HostEvent> events;
        auto last = std::chrono::steady_clock::now();
        while (!m_leaving) {
            events.clear();
            if (!pollEvents(events)) break;
            m_frameBegan = std::chrono::steady_clock::now();
            const FrameResult result =
                m_host.frame(std::chrono::duration<double>(m_frameBegan - last).count(), events);
            last = m_frameBegan;
            if (m_leaving) break;
            rest(result);
        }
    }
    // GL goes while its context is current, then the game (stage, settings, sound).
    m_host.setPresenter(nullptr);
    m_presenter.reset();
    m_renderer.reset();
    m_surface.reset();
    m_host.stop();
    SDL_Quit();
    return started ? 0 : 1;
}

int runScript(const ScriptOptions& options, std::istream& script) {
    returnLargeBlocks();
    HeadlessPlatform::Options headless{options};
    if (headless.assetsDir.empty()) headless.assetsDir = findAssetsDir();
    Log::debug(kTag, "assets: " + headless.assetsDir);
    HeadlessPlatform platform(headless);

    std::string why;
    GlSurface::Options surfaceOptions;
    surfaceOptions.hidden = true;
    surfaceOptions.resizable = false;
    surfaceOptions.preferOffscreen = true;
    surfaceOptions.vsync = false;
    std::unique_ptr<GlSurface> surface = GlSurface::create(surfaceOptions, why);
    std::unique_ptr<GlRenderer> renderer;
    if (surface) {
        renderer = std::make_unique<GlRenderer>();
        if (!renderer->valid()) {
            why = renderer->error();
            renderer.reset();
        }
    }
    if (!renderer) Log::warn(kTag, "no GL for shots: " + why);

    platform.launch();
    const int w = int(options.frame.width), h = int(options.frame.height);
    ScriptRunner runner(platform, std::cout, std::cerr);
    runner.add("shot", [&](ScriptRunner::Call& call) {
        if (call.rest.empty() || call.rest.find_first_of(" \t") != std::string::npos) {
            call.error = "shot takes one file name, e.g. shot title.png";
            return false;
        }
        if (!renderer) {
            call.error = "shot needs OpenGL ES 2: " + why;
            return false;
        }
        return writeShot(*renderer, platform.stage(), w, h, call.rest, call.error);
    });
    const int code = runner.run(script);
    renderer.reset();
    surface.reset();
    return code;
}

} // namespace vk
