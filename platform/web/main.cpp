// The web player's entry points: the page (vantorik-page.js) calls these once it has the
// title's pictures and the stored settings, and once the other packaged files are in.
#include "engine/assets/Assets.hpp"
#include "platform/web/WebInput.hpp"
#include "platform/web/WebPlatform.hpp"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <string>

namespace {
// The one game of the page: it lives as long as the page.
vk::WebPlatform* g_platform = nullptr;
std::string g_state;
} // namespace

extern "C" {

// Starts the game on the page's canvas; 1 when it runs. The settings text is `settingsLength`
// bytes at `settingsText`, on the module's heap (the page frees it after the call).
// `arriving`: the page is still fetching some packaged files (vk_web_files_arrived says when
// they are in). `scanMillis` and `twoSwitches` come from the page's address (?scan=SECONDS,
// ?switches=2); a scanMillis below 0 leaves scanning as the settings say.
EMSCRIPTEN_KEEPALIVE int vk_web_start(const char* settingsText, int settingsLength,
                                      int keepSettings, unsigned seed, int arriving, int scanMillis,
                                      int twoSwitches) {
    if (g_platform) return 0;
    vk::Assets::setStillArriving(arriving != 0);
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    vk::WebPlatform::Options options;
    options.frame = vk::frameFor(cssWidth, cssHeight, emscripten_get_device_pixel_ratio());
    if (settingsText && settingsLength > 0)
        options.settingsText.assign(settingsText, std::size_t(settingsLength));
    options.keepSettings = keepSettings != 0;
    options.seed = seed;
    options.scanMillis = scanMillis;
    options.twoSwitches = twoSwitches != 0;
    g_platform = new vk::WebPlatform();
    return g_platform->start(options) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void vk_web_files_arrived() {
    vk::Assets::setStillArriving(false);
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
