// The web player's entry points: the page (vantorik-page.js) calls these once it has the
// title's pictures and the stored settings, and once the other packaged files are in.
#include "engine/assets/Assets.hpp"
#include "engine/core/Log.hpp"
#include "engine/host/LaunchOptions.hpp"
#include "platform/web/WebBridge.hpp"
#include "platform/web/WebInput.hpp"
#include "platform/web/WebPlatform.hpp"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <string>
#include <vector>

namespace {
// The one game of the page: it lives as long as the page.
vk::WebPlatform* g_platform = nullptr;
std::string g_state;
} // namespace

extern "C" {

// Starts the game on the page's canvas, up to its first picture (vk_web_first_picture); 1 when
// it runs. The settings text is `settingsLength`
// bytes at `settingsText`, on the module's heap (the page frees it after the call). `options`
// is one object, written as an address query: the page's own facts (keep=0: no IndexedDB, the
// settings live in memory; packs=N: the packaged files come in N packs, of which in=K are in,
// and vk_web_packs_arrived says when more are; waits=Class:P,...: the last pack each screen
// needs), its seed, and the launch options its address asked for (?scan=SECONDS,
// ?switches=2), read with the host's table of options.
EMSCRIPTEN_KEEPALIVE int vk_web_start(const char* settingsText, int settingsLength,
                                      const char* options) {
    if (g_platform) return 0;
    const std::string query = options ? options : "";
    const auto number = [&query](const char* name) {
        const std::string text = vk::addressValue(query, name).value_or("");
        int n = 0;
        for (char c : text) {
            if (c < '0' || c > '9' || n > 1000) return 0;
            n = n * 10 + (c - '0');
        }
        return n;
    };
    vk::Assets::setPacks(number("packs"), number("in"),
                         vk::addressValue(query, "waits").value_or(""));
    vk::Assets::setWaitingSign([](std::optional<vk::Vec2> at) {
        vk_web_waiting(at ? at->x : 0.0, at ? at->y : 0.0, at ? 1 : 0);
    });
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    vk::WebPlatform::Options start;
    std::vector<std::string> warnings;
    vk::readAddressOptions(query, start, warnings);
    start.frame = vk::frameFor(cssWidth, cssHeight, emscripten_get_device_pixel_ratio());
    if (settingsText && settingsLength > 0)
        start.settingsText.assign(settingsText, std::size_t(settingsLength));
    start.keepSettings = vk::addressValue(query, "keep") != "0";
    g_platform = new vk::WebPlatform();
    const bool started = g_platform->start(start);
    // Said once the page's console hears the game's log.
    for (const std::string& warning : warnings)
        vk::Log::warn("page", warning + "; the game goes as its settings say");
    return started ? 1 : 0;
}

// The game's first picture, once the title's pictures the page had decoded are in; the game
// goes on in the animation frames from then on.
EMSCRIPTEN_KEEPALIVE void vk_web_first_picture() {
    if (g_platform) g_platform->showFirstPicture();
}

// Packs 0 to in - 1 are in.
EMSCRIPTEN_KEEPALIVE void vk_web_packs_arrived(int in) {
    vk::Assets::packsArrived(in);
}

EMSCRIPTEN_KEEPALIVE void vk_web_back() {
    if (g_platform) g_platform->back();
}

// The text of a settings file the user picked on the page's dialog, `length` bytes on the
// heap (a file can be larger than the stack that a string argument would be copied to).
EMSCRIPTEN_KEEPALIVE void vk_web_import_settings(const char* text, int length) {
    if (!g_platform) return;
    g_platform->importSettings(text && length > 0 ? std::string(text, std::size_t(length))
                                                  : std::string());
}

EMSCRIPTEN_KEEPALIVE const char* vk_web_state() {
    g_state = g_platform ? g_platform->state() : std::string("{}");
    return g_state.c_str();
}
}
