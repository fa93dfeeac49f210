/*
 * Looks for an icon file relative to the assets folder, then decodes such a file and hands it to
 * SDL. The two steps share only a path: the search answers an empty string when no candidate
 * exists, and the setter answers a file it cannot decode with a log line and false. The pixels
 * stay in the decoded image throughout: they are converted to straight alpha in place, then
 * wrapped by a surface that borrows them.
 */
#include "platform/desktop/WindowIcon.hpp"

#include "engine/core/Log.hpp"
#include "engine/render/gl/ImageData.hpp"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace vk {
namespace {
constexpr const char* kTag = "desktop";
// The install rules' names: the theme icon's and the checkout's file of that size.
constexpr const char* kThemeIcon = VANTORIK_THEME_ICON;
constexpr const char* kCheckoutIcon = VANTORIK_CHECKOUT_ICON;
} // namespace

std::string findWindowIcon(const std::string& assetsDir) {
    namespace fs = std::filesystem;
    const fs::path assets(assetsDir);
    const fs::path candidates[] = {
        // Installed: <prefix>/share/vantorik/assets and <prefix>/share/icons/hicolor.
        assets / ".." / ".." / "icons" / "hicolor" / kThemeIcon,
        // A checkout: assets/ and platform/desktop/packaging/icons/.
        assets / ".." / "platform" / "desktop" / "packaging" / "icons" / kCheckoutIcon,
    };
    for (const fs::path& p : candidates) {
        std::error_code ec;
        // The error_code overload does not throw, so a path that cannot be examined counts as no
        // match and the next one is tried.
        if (fs::is_regular_file(p, ec)) return p.lexically_normal().string();
    }
    return {};
}

bool setWindowIcon(SDL_Window* window, const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    std::optional<ImageData> image = decodePicture(bytes.data(), bytes.size());
    if (!image || image->empty()) {
        Log::warn(kTag, "no window icon: " + file + " does not read as a picture");
        return false;
    }
    // SDL wants straight alpha; the decoder gives premultiplied colours.
    std::vector<std::uint8_t>& px = image->rgba;
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
        const unsigned a = px[i + 3];
        // Alpha 0 would divide by zero, and at 255 both forms are equal.
        if (a == 0 || a == 255) continue;
        for (std::size_t c = 0; c < 3; ++c)
            px[i + c] = std::uint8_t(std::min(255u, (px[i + c] * 255u + a / 2) / a));
    }
    // The surface points into px without owning it, so image has to outlive it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        px.data(), image->width, image->height, 32, image->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::warn(kTag, std::string("no window icon: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowIcon(window, surface); // SDL copies the pixels
    SDL_FreeSurface(surface);
    return true;
}

} // namespace vk
