#include "platform/web/WebPlatform.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/PlatformBridge.hpp"
#include "engine/host/Profiles.hpp"
#include "engine/input/Keys.hpp"
#include "engine/render/gl/GlRenderer.hpp"
#include "engine/render/gl/Shaders.hpp"
#include "engine/scene/Label.hpp"
#include "engine/scene/ScreenCatalog.hpp"
#include "engine/scene/Stage.hpp"
#include "engine/store/FileStore.hpp"
#include "engine/store/SettingsImport.hpp"
#include "engine/store/SettingsStore.hpp"
#include "platform/driver/FocusState.hpp"
#include "platform/driver/JsonWriter.hpp"
#include "platform/web/WebAudio.hpp"
#include "platform/web/WebBridge.hpp"
#include "platform/web/WebStore.hpp"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <functional>
#include <set>

namespace vk {
namespace {
constexpr const char* kTag = "web";
constexpr const char* kCanvas = "#canvas";
constexpr std::size_t kFramesTimed = 240; // four seconds at 60 frames a second

WebPlatform* self(void* data) {
    return static_cast<WebPlatform*>(data);
}

std::optional<std::vector<std::uint8_t>> readPackaged(const std::string& name) {
    const int size = vk_web_asset_size(name.c_str());
    if (size < 0) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (size > 0) vk_web_asset_copy(name.c_str(), bytes.data());
    return bytes;
}

std::vector<BrowserTouch> pointsOf(const EmscriptenTouchEvent& e) {
    std::vector<BrowserTouch> out;
    for (int i = 0; i < e.numTouches; ++i) {
        const EmscriptenTouchPoint& t = e.touches[i];
        out.push_back({t.identifier, double(t.clientX), double(t.clientY), t.isChanged != 0});
    }
    return out;
}

// The page's shader program, once: none after a lost context, or where the page made none.
std::optional<GlRenderer::StartedProgram> startedProgram() {
    unsigned names[3] = {0, 0, 0};
    if (!vk_web_started_program(kVertexShader, kFragmentShader, names)) return std::nullopt;
    return GlRenderer::StartedProgram{names[0], names[1], names[2]};
}

float percentile(std::vector<float> values, double p) {
    if (values.empty()) return 0.0f;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(p * double(values.size() - 1) + 0.5))];
}
} // namespace

WebPlatform::WebPlatform() = default;

WebPlatform::~WebPlatform() {
    if (!m_stopped) stopGame();
}

CanvasBox WebPlatform::canvasBox() const {
    double box[4] = {0, 0, 0, 0};
    vk_web_canvas_box(box);
    return {box[0], box[1], box[2], box[3]};
}

static_assert(Player<WebPlatform>);

bool WebPlatform::start(const Options& options) {
    Log::setEcho(false);
    Log::setSink([](LogLevel level, std::string_view tag, std::string_view message) {
        vk_web_log(int(level), std::string(tag).c_str(), std::string(message).c_str());
    });
    m_options = options;
    m_input.emplace(options.frame);
    if (!m_host.start(services())) {
        m_renderer.reset();
        return false;
    }
    m_settings = &m_host.settings();
    m_host.setPresenter(presenter());
    return true;
}

void WebPlatform::showFirstPicture() {
    if (m_running || m_stopped) return;
    m_running = true;
    // The title is drawn at once (the browser shows it with its next frame), so its pictures
    // are uploaded while the first animation frame is still to come. The page's events reach
    // the game only after this call has returned: their handlers are set after the picture.
    m_host.presentNow();
    offerSettingsTransfer();
    installCallbacks();
    // Whether the shaders built is asked in the animation frames, once the GPU says it has
    // built them: asking now would hold the first picture until it has.
    emscripten_request_animation_frame_loop(&WebPlatform::onAnimationFrame, this);
}

HostServices WebPlatform::services() {
    const Options& options = m_options;
    HostServices services;
    static_cast<LaunchOptions&>(services) = options;
    services.readAsset = readPackaged;
    services.audio = std::make_unique<WebAudio>();
    if (options.keepSettings)
        services.settings = std::make_unique<WebStore>(
            options.settingsText,
            [](const std::string& text) { vk_web_settings_write(text.c_str()); },
            [](const std::string& text) { vk_web_settings_keep_aside(text.c_str()); });
    else
        Log::warn(kTag, "no IndexedDB on this page: settings last only until it closes");
    // The exit question is drawn in the game (the keys, the gamepad and the scan reach it);
    // leave stops the game once the frame that chose it has ended.
    services.exitQuestion = true;
    services.leave = [this] { m_leaving = true; };
    services.prepareDrawing = [this](const ContextAttributes& attributes) {
        return openContext(attributes);
    };
    return services;
}

bool WebPlatform::pollEvents(std::vector<HostEvent>& events) {
    events.insert(events.end(), m_events.begin(), m_events.end());
    m_events.clear();
    return !m_stopped;
}

bool WebPlatform::openContext(const ContextAttributes& /*attributes*/) {
    EmscriptenWebGLContextAttributes a;
    emscripten_webgl_init_context_attributes(&a);
    a.alpha = EM_FALSE; // the game covers the whole canvas: nothing of the page shows through
    // The renderer draws in painter's order and clips with the scissor test: the depth and
    // stencil buffers the game's defaults ask for would never be used, and a preserved canvas
    // would carry them from frame to frame.
    a.depth = EM_FALSE;
    a.stencil = EM_FALSE;
    a.antialias = EM_FALSE;
    a.premultipliedAlpha = EM_TRUE;
    // The canvas keeps its picture between frames: a frame draws again only what changed.
    a.preserveDrawingBuffer = EM_TRUE;
    a.majorVersion = 1;
    a.minorVersion = 0;
    a.enableExtensionsByDefault = EM_FALSE;
    m_context = emscripten_webgl_create_context(kCanvas, &a);
    if (m_context <= 0) {
        Log::error(kTag, "this browser gives no WebGL 1 context");
        return false;
    }
    emscripten_webgl_make_context_current(m_context);
    // Where the browser builds shaders on its own threads, the renderer can ask whether they
    // are built without waiting for them.
    emscripten_webgl_enable_extension(m_context, "KHR_parallel_shader_compile");
    // The page gave the canvas its size already: it is set again only when that changes.
    emscripten_get_canvas_element_size(kCanvas, &m_width, &m_height);
    // The page built the shaders with the context, unless it could not: then the renderer
    // starts its own, asked about in the animation frames.
    const auto started = startedProgram();
    m_renderer = std::make_unique<GlRenderer>(AtlasBook::Config{}, started);
    m_renderer->keepFrames(GlRenderer::FrameKeeping::Preserved);
    // The title's pictures, decoded by the browser on its own threads while the module came.
    // Each is uploaded when a frame first shows it: the title's first frame shows two of four.
    m_renderer->takeReadyPictures(
        [](const std::string& name) {
            int out[3] = {0, 0, 0};
            if (!vk_web_ready_picture(name.c_str(), out))
                return std::optional<GlRenderer::ReadyPicture>();
            return std::optional(GlRenderer::ReadyPicture{unsigned(out[0]), out[1], out[2]});
        },
        [](const std::string& name) { return vk_web_has_picture(name.c_str()) != 0; });
    // The browser checks a program's link before its first use, waiting for the GPU process,
    // which by then has the first picture's uploads to work through as well. The page's
    // program, long started and asked about by the page already, is asked now, ahead of any
    // upload: the browser kept the answer (where the GL can tell without waiting, one still
    // building is asked again in the animation frames).
    if (started) {
        if (m_renderer->asksWithoutWaiting())
            m_renderer->programReady();
        else
            m_renderer->valid();
    }
    return true;
}

void WebPlatform::installCallbacks() {
    installPointerCallbacks();
    installKeyCallbacks();
    installPageCallbacks();
}

void WebPlatform::installPointerCallbacks() {
    emscripten_set_mousedown_callback(
        kCanvas, this, EM_TRUE, [](int, const EmscriptenMouseEvent* e, void* data) -> EM_BOOL {
            WebPlatform& p = *self(data);
            p.queue(p.m_input->mouseDown(e->button, double(e->clientX), double(e->clientY),
                                         p.canvasBox()));
            return EM_TRUE;
        });
    // Moves and the release count wherever the mouse is, as a finger that slides off the
    // canvas still holds what it picked up.
    emscripten_set_mousemove_callback(
        EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE,
        [](int, const EmscriptenMouseEvent* e, void* data) -> EM_BOOL {
            WebPlatform& p = *self(data);
            if (p.m_input->held() == 0) return EM_FALSE;
            p.queue(p.m_input->mouseMove(double(e->clientX), double(e->clientY), p.canvasBox()));
            return EM_FALSE;
        });
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE,
                                    [](int, const EmscriptenMouseEvent* e, void* data) -> EM_BOOL {
                                        WebPlatform& p = *self(data);
                                        p.queue(p.m_input->mouseUp(e->button, double(e->clientX),
                                                                   double(e->clientY),
                                                                   p.canvasBox()));
                                        return EM_FALSE;
                                    });
    // The wheel and a touchpad scroll the list under the pointer; the page itself never scrolls.
    emscripten_set_wheel_callback(
        kCanvas, this, EM_TRUE, [](int, const EmscriptenWheelEvent* e, void* data) -> EM_BOOL {
            WebPlatform& p = *self(data);
            if (const auto w =
                    p.m_input->wheel(e->deltaY, int(e->deltaMode), double(e->mouse.clientX),
                                     double(e->mouse.clientY), p.canvasBox())) {
                p.m_events.push_back(HostEvent::wheelEvent(*w));
                p.wake();
            }
            return EM_TRUE;
        });
    // Touch events keep their default off: no scrolling, no zoom, no mouse events made up
    // from the fingers.
    const auto onTouch = [](int type, const EmscriptenTouchEvent* e, void* data) -> EM_BOOL {
        WebPlatform& p = *self(data);
        const WebInput::TouchKind kind =
            type == EMSCRIPTEN_EVENT_TOUCHSTART  ? WebInput::TouchKind::Start
            : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? WebInput::TouchKind::Move
            : type == EMSCRIPTEN_EVENT_TOUCHEND  ? WebInput::TouchKind::End
                                                 : WebInput::TouchKind::Cancel;
        const std::vector<BrowserTouch> points = pointsOf(*e);
        p.queue(p.m_input->touches(kind, points, p.canvasBox()));
        return EM_TRUE;
    };
    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, onTouch);
}

void WebPlatform::installKeyCallbacks() {
    // The focus keys; their default (Tab leaving the canvas, Space scrolling) is kept off.
    emscripten_set_keydown_callback(
        EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE,
        [](int, const EmscriptenKeyboardEvent* e, void* data) -> EM_BOOL {
            WebPlatform& p = *self(data);
            if (p.m_stopped) return EM_FALSE;
            const std::optional<int> code =
                focusKeyNamed(KeyNames::Browser, e->key, e->shiftKey, e->repeat);
            if (!code) return EM_FALSE;
            p.m_events.push_back(HostEvent::keyPressed(*code));
            p.wake();
            return EM_TRUE;
        });
    // A gamepad has no events of its own: while one is plugged in, a still page looks at it
    // every kGamepadPoll seconds.
    const auto onPad = [](int type, const EmscriptenGamepadEvent*, void* data) -> EM_BOOL {
        WebPlatform& p = *self(data);
        p.m_gamepads =
            std::max(0, p.m_gamepads + (type == EMSCRIPTEN_EVENT_GAMEPADCONNECTED ? 1 : -1));
        p.wake();
        return EM_FALSE;
    };
    emscripten_set_gamepadconnected_callback(this, EM_TRUE, onPad);
    emscripten_set_gamepaddisconnected_callback(this, EM_TRUE, onPad);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE,
                                  [](int, const EmscriptenKeyboardEvent* e, void* data) -> EM_BOOL {
                                      WebPlatform& p = *self(data);
                                      // Enter and Space let go end a held choice; the page's own
                                      // buttons still hear them.
                                      const std::optional<int> code =
                                          focusKeyNamed(KeyNames::Browser, e->key, false, false);
                                      if (code && (*code == kKeyEnter || *code == kKeySpace)) {
                                          if (p.m_stopped) return EM_FALSE;
                                          p.m_events.push_back(HostEvent::keyLifted(*code));
                                          p.wake();
                                          return EM_FALSE;
                                      }
                                      if (!isBackKeyNamed(KeyNames::Browser, e->key))
                                          return EM_FALSE;
                                      p.back();
                                      return EM_TRUE;
                                  });
}

void WebPlatform::installPageCallbacks() {
    emscripten_set_visibilitychange_callback(
        this, EM_TRUE, [](int, const EmscriptenVisibilityChangeEvent* e, void* data) -> EM_BOOL {
            if (e->hidden)
                self(data)->enterBackground();
            else
                self(data)->enterForeground();
            return EM_FALSE;
        });
    // A new size of the page shows nothing until the next picture.
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE,
                                   [](int, const EmscriptenUiEvent*, void* data) -> EM_BOOL {
                                       WebPlatform& p = *self(data);
                                       p.m_host.requestRedraw();
                                       p.wake();
                                       return EM_FALSE;
                                   });
    // Another window taking the focus may swallow a button's release: nothing stays held.
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE,
                                 [](int, const EmscriptenFocusEvent*, void* data) -> EM_BOOL {
                                     WebPlatform& p = *self(data);
                                     p.queue(p.m_input->cancelAll());
                                     return EM_FALSE;
                                 });
    // Taking the loss lets the browser restore the context; a new renderer then starts over.
    emscripten_set_webglcontextlost_callback(
        kCanvas, this, EM_TRUE, [](int, const void*, void* data) -> EM_BOOL {
            WebPlatform& p = *self(data);
            p.m_contextLost = true;
            if (p.m_renderer) p.m_renderer->abandonContext();
            Log::warn(kTag, "the WebGL context was lost; waiting for the browser to restore it");
            return EM_TRUE;
        });
    emscripten_set_webglcontextrestored_callback(
        kCanvas, this, EM_TRUE, [](int, const void*, void* data) -> EM_BOOL {
            WebPlatform& p = *self(data);
            emscripten_webgl_make_context_current(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE(p.m_context));
            p.m_renderer = std::make_unique<GlRenderer>();
            p.m_renderer->keepFrames(GlRenderer::FrameKeeping::Preserved);
            p.m_contextLost = !p.m_renderer->valid();
            p.m_width = p.m_height = 0; // set the drawing buffer again
            p.m_host.requestRedraw();
            p.wake();
            ++p.m_restores;
            Log::debug(kTag, "the WebGL context is back: pictures are uploaded again");
            return EM_FALSE;
        });
}

void WebPlatform::queue(const std::vector<TouchInput>& touches) {
    for (const TouchInput& t : touches)
        m_events.push_back(HostEvent::touchEvent(t));
    if (!touches.empty()) wake();
}

int WebPlatform::onAnimationFrame(double now, void* data) {
    WebPlatform& p = *self(data);
    // False ends the loop: the game stopped, or it rests until an event or a timer wakes it.
    return p.frame(now) && !p.m_sleeping ? EM_TRUE : EM_FALSE;
}

void WebPlatform::rest(const FrameResult& result) {
    if (!result.idle) return; // the browser calls again at its next animation frame
    // Nothing changed: no more animation frames (each costs the browser some work even when
    // nothing is drawn) until an event comes, or until what is due falls due.
    m_sleeping = true;
    std::optional<double> wait = result.waitAtMost;
    if (m_gamepads > 0) wait = std::min(wait.value_or(kGamepadPoll), kGamepadPoll);
    if (wait)
        m_wakeTimer = emscripten_set_timeout(
            [](void* data) {
                WebPlatform& p = *self(data);
                p.m_wakeTimer = 0;
                p.wake();
            },
            *wait * 1000.0, this);
}

void WebPlatform::wake() {
    if (!m_sleeping || m_stopped) return;
    m_sleeping = false;
    if (m_wakeTimer) emscripten_clear_timeout(m_wakeTimer);
    m_wakeTimer = 0;
    emscripten_request_animation_frame_loop(&WebPlatform::onAnimationFrame, this);
}

bool WebPlatform::frame(double now) {
    if (m_stopped || !m_host.running()) return false;
    if (m_hidden) return true; // a browser that still calls while hidden: nothing to show
    if (!m_programChecked && m_renderer && !m_contextLost && m_renderer->programReady()) {
        m_programChecked = true;
        if (!m_renderer->valid()) { // logged by the renderer
            stopGame("no WebGL");
            return false;
        }
    }
    const double dt = m_lastFrameMs < 0 ? 0.0 : (now - m_lastFrameMs) / 1000.0;
    m_lastFrameMs = now;
    const double began = emscripten_get_now();
    if (fitCanvas()) m_host.requestRedraw(); // a new size shows nothing until drawn again
    m_frameEvents.clear();
    readGamepads();
    if (!pollEvents(m_frameEvents)) return false;
    const FrameResult result = m_host.frame(dt, m_frameEvents);
    if (m_leaving && !m_stopped) stopGame();
    if (m_stopped) return false;
    rest(result);
    ++m_frames;
    if (result.drawn) {
        m_frameMs.push_back(float(emscripten_get_now() - began));
        if (m_frameMs.size() > kFramesTimed) m_frameMs.erase(m_frameMs.begin());
    }
    return true;
}

bool WebPlatform::fitCanvas() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const Size pixels = frameFor(cssWidth, cssHeight, emscripten_get_device_pixel_ratio());
    if (int(pixels.width) == m_width && int(pixels.height) == m_height) return false;
    m_width = int(pixels.width);
    m_height = int(pixels.height);
    emscripten_set_canvas_element_size(kCanvas, m_width, m_height);
    return true;
}

bool WebPlatform::visible() const {
    return m_renderer && !m_contextLost && !m_hidden && !m_stopped;
}

bool WebPlatform::prepare(const Stage& stage) {
    fitCanvas();
    return m_renderer->prepareStage(stage, m_width, m_height);
}

void WebPlatform::present(const Stage& stage) {
    if (!m_renderer || m_contextLost) return;
    fitCanvas();
    m_renderer->drawStage(stage, m_width, m_height);
    ++m_drawn;
    if (m_renderer->stats().drawCalls > 0) {
        m_lastDrawnCalls = m_renderer->stats().drawCalls;
        m_lastDrawnBoxes = m_renderer->stats().whole ? 0 : m_renderer->stats().boxes;
        m_lastDrawnPixels = double(m_renderer->stats().pixelsDrawn);
    }
    if (!m_shownFirstFrame && stage.runningScene()) {
        m_shownFirstFrame = true;
        vk_web_first_frame();
    }
}

void WebPlatform::enterBackground() {
    if (m_hidden || m_stopped) return;
    m_hidden = true;
    queue(m_input->cancelAll());
    m_events.push_back(HostEvent::background());
    // No frame comes while the page is hidden: everything is handed over now.
    m_host.deliver(m_events);
    m_events.clear();
    // A hidden page may be closed without another word: what changed is written now.
    m_host.settings().flush();
}

void WebPlatform::enterForeground() {
    if (!m_hidden || m_stopped) return;
    m_hidden = false;
    const HostEvent shown = HostEvent::foreground();
    m_host.deliver(std::span(&shown, 1));
    m_host.requestRedraw();
    m_lastFrameMs = -1; // the time away is no step of the game
    wake();
}

void WebPlatform::offerSettingsTransfer() {
    const char* shell = m_host.application() ? m_host.application()->exitActivityClass() : nullptr;
    if (!shell) return;
    // The shell methods the game's corner looks up to move its progress.
    PlatformBridge::registerStaticMethod(shell, "saveSettingsFile", "()V", [this] {
        vk_web_settings_download(FileStore::serialize(m_host.settings().entries()).c_str());
    });
    PlatformBridge::registerStaticMethod(shell, "loadSettingsFile", "()V", [this] {
        m_importChild = false;
        vk_web_settings_choose();
    });
    // One child alone: the one playing, and a file's first child joining the children here.
    PlatformBridge::registerStaticMethod(shell, "saveChildFile", "()V", [] {
        for (const Profiles::Entry& e : Profiles::list())
            if (e.playing)
                vk_web_settings_download(FileStore::serialize(Profiles::fileOf(e.place)).c_str());
    });
    PlatformBridge::registerStaticMethod(shell, "loadChildFile", "()V", [this] {
        m_importChild = true;
        vk_web_settings_choose();
    });
}

void WebPlatform::importSettings(const std::string& text) {
    if (m_stopped || !m_host.running()) return;
    SettingsImport::Result result;
    if (m_importChild) {
        // Checked as any import, in a store of its own; only its first child comes over.
        MemoryStore file;
        result = SettingsImport::apply(file, text);
        if (result.accepted) {
            const int place = Profiles::addFrom(file.entries());
            result.accepted = place != 0;
            result.message = place != 0 ? "The child from the file is added."
                                        : "There is no room for another child; nothing was "
                                          "changed.";
        }
    } else {
        result = SettingsImport::apply(m_host.settings(), text);
    }
    if (Application* app = m_host.application())
        app->onSettingsImported(result.accepted, result.message);
}

void WebPlatform::back() {
    if (m_stopped) return;
    // The back key, unless the keys carry a piece: then it puts the piece home.
    m_events.push_back(HostEvent::keyPressed(kKeyEscape));
    wake();
}

void WebPlatform::readGamepads() {
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    const int count = emscripten_get_num_gamepads();
    for (int i = 0; i < count; ++i) {
        EmscriptenGamepadEvent pad;
        // Chromium empties a pulled-out pad's slot rather than marking it disconnected.
        if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad.connected) {
            for (int code : m_pads.forget(i))
                m_events.push_back(HostEvent::keyLifted(code));
            continue;
        }
        bool pressed[64] = {};
        const int buttons = std::min(pad.numButtons, 64);
        for (int b = 0; b < buttons; ++b)
            pressed[b] = pad.digitalButton[b] != 0;
        const int axes = std::min(pad.numAxes, 64);
        const GamepadReader::Keys keys =
            m_pads.read(i, std::span<const bool>(pressed, std::size_t(buttons)),
                        std::span<const double>(pad.axis, std::size_t(axes)));
        for (int code : keys.keys)
            m_events.push_back(HostEvent::keyPressed(code));
        for (int code : keys.lifted)
            m_events.push_back(HostEvent::keyLifted(code));
        if (keys.back) back();
    }
}

void WebPlatform::stopGame(const char* failed) {
    m_stopped = true;
    if (m_wakeTimer) emscripten_clear_timeout(m_wakeTimer);
    m_wakeTimer = 0;
    emscripten_html5_remove_all_event_listeners();
    if (m_renderer && m_contextLost) m_renderer->abandonContext();
    m_renderer.reset();
    if (m_context > 0) emscripten_webgl_destroy_context(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE(m_context));
    m_context = 0;
    m_host.stop(); // the settings are flushed, the sound closed
    Log::setSink({});
    if (failed)
        vk_web_failed(failed);
    else
        vk_web_stopped();
}

std::string WebPlatform::state() const {
    JsonWriter j;
    j.beginObject();
    j.key("running").value(m_host.running());
    j.key("screen").value(m_host.running() ? ScreenCatalog::screenOf(m_host.stage().runningScene())
                                           : std::string());
    j.key("frames").value(double(m_frames));
    j.key("drawnFrames").value(double(m_drawn));
    // The game's clock, and whether the loop rests until an event with nothing due.
    j.key("time").value(m_host.running() ? m_host.stage().time() : 0.0);
    j.key("sleeping").value(m_sleeping && m_wakeTimer == 0);
    j.key("resting").value(m_sleeping);
    // The exit question shows (drawn in the game).
    j.key("asking").value(!m_stopped && m_host.exitQuestionOpen());
    j.key("hidden").value(m_hidden);
    j.key("contextLost").value(m_contextLost);
    j.key("restores").value(m_restores);
    if (m_host.running()) {
        // The keys' focus, for the page's tests: the focused node, the ring, a carried piece.
        const Stage& stage = m_host.stage();
        j.key("focus").beginObject();
        writeFocusState(j, stage, FocusReader::Page);
        j.endObject();
    }
    j.key("canvas").beginArray().value(m_width).value(m_height).endArray();
    if (m_host.running()) {
        const Stage& stage = m_host.stage();
        j.key("frame")
            .beginArray()
            .value(stage.frameSize().width)
            .value(stage.frameSize().height)
            .endArray();
        // Every node shown with a name (or else a picture), where its middle is on the canvas:
        // what a browser test needs to touch or read.
        j.key("nodes").beginObject();
        std::set<std::string> listed;
        const std::function<void(const Node&)> list = [&](const Node& node) {
            if (!node.isVisible()) return;
            const std::string* picture = node.picture();
            const std::string key = !node.name().empty() ? node.name() : picture ? *picture : "";
            if (!key.empty() && listed.insert(key).second) {
                const Size size = node.contentSize();
                const Vec2 mid = node.convertToWorldSpace({size.width / 2, size.height / 2});
                j.key(key).beginObject();
                j.key("x").value(mid.x);
                j.key("y").value(mid.y);
                if (const auto* label = kindCast<const Label>(&node))
                    j.key("text").value(label->text());
                j.endObject();
            }
            for (const auto& child : node.children())
                list(*child);
        };
        if (stage.runningScene()) list(*stage.runningScene());
        j.endObject();
        j.key("settings").beginObject();
        for (const auto& [key, value] : m_settings->entries()) {
            j.key(key);
            if (value.type == SettingsStore::Type::Bool)
                j.value(value.value != 0);
            else
                j.value(value.value);
        }
        j.endObject();
    }
    if (m_renderer) {
        j.key("drawCalls").value(m_renderer->stats().drawCalls);
        // What a frame of the picture on show costs, though the screen stands still now.
        j.key("lastDrawnCalls").value(m_lastDrawnCalls);
        // The boxes that frame drew again (0: the whole picture) and the pixels they hold.
        j.key("lastDrawnBoxes").value(m_lastDrawnBoxes);
        j.key("lastDrawnPixels").value(m_lastDrawnPixels);
        j.key("quads").value(m_renderer->stats().quads);
    }
    double sum = 0;
    for (float ms : m_frameMs)
        sum += ms;
    j.key("frameMs").beginObject();
    j.key("count").value(int(m_frameMs.size()));
    j.key("mean").value(m_frameMs.empty() ? 0.0 : sum / double(m_frameMs.size()));
    j.key("median").value(percentile(m_frameMs, 0.5));
    j.key("p95").value(percentile(m_frameMs, 0.95));
    j.endObject();
    j.endObject();
    return j.str();
}

} // namespace vk
