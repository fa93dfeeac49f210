#include "platform/desktop/DesktopPlatform.hpp"

#include "engine/assets/Assets.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/PlatformBridge.hpp"
#include "engine/core/Random.hpp"
#include "engine/render/gl/GlRenderer.hpp"
#include "engine/render/gl/ImageData.hpp"
#include "engine/scene/Stage.hpp"
#include "engine/store/FileStore.hpp"
#include "game/app/Globals.hpp"
#include "platform/desktop/GlSurface.hpp"
#include "platform/desktop/InputTranslator.hpp"
#include "platform/desktop/MixerAudio.hpp"
#include "platform/desktop/SettingsPath.hpp"
#include "platform/headless/HeadlessPlatform.hpp"
#include "platform/headless/ScriptRunner.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>

namespace vk {
namespace {
constexpr const char* kTag = "desktop";

// The shell's answer to the game's exit request: a native Yes/No box.
bool confirmLeaving(SDL_Window* window) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
    };
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = window;
    box.title = "Vantorik";
    box.message = "Do you want to leave the game?";
    box.numbuttons = 2;
    box.buttons = buttons;
    int chosen = 0;
    if (SDL_ShowMessageBox(&box, &chosen) != 0) {
        Log::warn(kTag, std::string("no message box: ") + SDL_GetError());
        return false;
    }
    return chosen == 1;
}

void seedRandomness() {
    const auto seed = std::uint32_t(std::chrono::steady_clock::now().time_since_epoch().count());
    Random::seed(seed);
    Arc4Source::seed(seed);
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
    const std::string built = defaultAssetsDir();
    if (std::filesystem::is_directory(built)) return built;
    if (char* base = SDL_GetBasePath()) {
        const std::string beside = std::string(base) + "assets";
        SDL_free(base);
        if (std::filesystem::is_directory(beside)) return beside;
    }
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

int DesktopPlatform::run() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        std::cerr << "vantorik: " << SDL_GetError() << "\n";
        return 1;
    }
    seedRandomness();
    Assets::setRoot(m_options.assetsDir.empty() ? findAssetsDir() : m_options.assetsDir);
    const std::string settingsFile =
        m_options.settingsFile.empty() ? defaultSettingsPath() : m_options.settingsFile;
    Log::debug(kTag, "assets: " + Assets::root() + ", settings: " + settingsFile);
    FileStore settings(settingsFile);

    std::string why;
    std::unique_ptr<AudioEngine> audio = MixerAudio::open(why);
    if (!audio) {
        Log::warn(kTag, "playing without sound (" + why + ")");
        audio = std::make_unique<AudioState>();
    }

    bool leaving = false;
    SDL_Window* window = nullptr;
    PlatformBridge::registerStaticMethod(AppActivityClassName, "exitpopup", "()V", [&] {
        // Only a flag: the frame that asked finishes, then the loop ends.
        if (confirmLeaving(window)) leaving = true;
    });

    int code = 0;
    {
        Stage stage;
        stage.setFrameSize(m_options.frame);
        stage.setAudio(audio.get());
        stage.setSettings(&settings);

        vantorik_app_init();
        Application* app = Application::instance();
        app->requestDrawingContext();

        GlSurface::Options surfaceOptions;
        surfaceOptions.title = "Vantorik";
        surfaceOptions.attributes = Application::contextAttributes();
        surfaceOptions.fullscreen = m_options.fullscreen;
        {
            // Video must be up to ask for the screen size: the surface keeps its own count.
            SDL_InitSubSystem(SDL_INIT_VIDEO);
            SDL_Rect usable{0, 0, 0, 0};
            SDL_GetDisplayUsableBounds(0, &usable);
            const Size size = fitWindow(m_options.frame, {float(usable.w), float(usable.h)});
            surfaceOptions.width = int(size.width);
            surfaceOptions.height = int(size.height);
            auto surface = GlSurface::create(surfaceOptions, why);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            if (!surface) {
                std::cerr << "vantorik: cannot open a window with OpenGL ES 2: " << why << "\n";
                PlatformBridge::clear();
                SDL_Quit();
                return 1;
            }
            window = surface->window();
            Log::debug(kTag,
                       "GL: " + GlRenderer::describeContext() + " on " + surface->videoDriver());
            GlRenderer renderer;
            if (!renderer.valid()) {
                std::cerr << "vantorik: " << renderer.error() << "\n";
                code = 1;
            } else {
                app->onLaunch();
                stage.applyFrameBoundary();

                InputTranslator input(m_options.frame);
                bool fullscreen = m_options.fullscreen;
                auto last = std::chrono::steady_clock::now();
                while (!leaving) {
                    SDL_Event e;
                    bool quit = false;
                    while (SDL_PollEvent(&e)) {
                        const InputEffects fx = input.translate(e, surface->windowSize());
                        for (const TouchInput& t : fx.touches)
                            stage.queueTouch(t);
                        if (fx.backKey) stage.queueKeyReleased(kKeyBack);
                        if (fx.life == InputEffects::Life::Background) app->onEnterBackground();
                        if (fx.life == InputEffects::Life::Foreground) app->onEnterForeground();
                        if (fx.toggleFullscreen) {
                            fullscreen = !fullscreen;
                            SDL_SetWindowFullscreen(window,
                                                    fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                        }
                        quit = quit || fx.quit;
                    }
                    if (quit) break;

                    const auto now = std::chrono::steady_clock::now();
                    // A long stall (a dragged window, a message box) is not a jump in the game.
                    const double dt =
                        std::min(0.1, std::chrono::duration<double>(now - last).count());
                    last = now;
                    stage.frame(float(dt));
                    if (leaving) break;

                    const Uint32 flags = SDL_GetWindowFlags(window);
                    if ((flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0) {
                        SDL_WaitEventTimeout(nullptr, 100);
                        continue;
                    }
                    const Size drawable = surface->drawableSize();
                    renderer.drawStage(stage, int(drawable.width), int(drawable.height));
                    surface->swap();
                    // The game runs at its animation interval (60 fps). With vsync on a faster
                    // screen, rest until just before the blank that keeps to it; without vsync,
                    // rest the whole interval.
                    const double spent =
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - now)
                            .count();
                    const double slack = surface->hasVsync() ? 0.003 : 0.0;
                    const double rest = stage.animationInterval() - slack - spent;
                    if (rest > 0.001) SDL_Delay(Uint32(rest * 1000.0));
                }
            }
            window = nullptr;
        }
        settings.flush();
    } // the stage and every node go while sound and settings still exist
    PlatformBridge::clear();
    audio.reset();
    SDL_Quit();
    return code;
}

int runScript(const ScriptOptions& options, std::istream& script) {
    HeadlessPlatform::Options headless;
    headless.frame = options.frame;
    headless.settingsFile = options.settingsFile;
    headless.assetsDir = options.assetsDir;
    headless.seed = options.seed;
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
    ScriptRunner runner(platform, std::cout, std::cerr,
                        [&](const std::string& word, const std::string& rest, std::string& error) {
                            if (word != "shot") return false;
                            if (rest.empty() || rest.find_first_of(" \t") != std::string::npos) {
                                error = "shot takes one file name, e.g. shot title.png";
                            } else if (!renderer) {
                                error = "shot needs OpenGL ES 2: " + why;
                            } else {
                                writeShot(*renderer, platform.stage(), w, h, rest, error);
                            }
                            return true;
                        });
    const int code = runner.run(script);
    renderer.reset();
    surface.reset();
    return code;
}

} // namespace vk
