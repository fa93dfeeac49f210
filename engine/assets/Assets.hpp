#pragma once

#include "engine/core/Geometry.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vk {

class FontFace;

// Packaged files, found by their file name. Every packaged file is read through one reader:
// by default the file of that name under the root folder; a platform whose files live
// elsewhere (inside an app package, in a browser's preloaded files) puts in its own.
// Picture sizes are read from the PNG header (no decoding), fonts are parsed once; both are
// cached. A file that is missing or damaged is logged once, naming the file, and then reads
// as absent.
class Assets {
public:
    // The bytes of a packaged file by name, or nothing when there is no such file.
    using Reader = std::function<std::optional<std::vector<std::uint8_t>>(const std::string&)>;

    static void setRoot(std::string root);
    static const std::string& root();
    static std::string pathOf(const std::string& name);
    // Replaces the reader ({} puts back the files under the root) and forgets the caches.
    static void setReader(Reader reader);
    // Whether the file is packaged; remembered per name until clearCaches().
    static bool exists(const std::string& name);
    static std::optional<std::vector<std::uint8_t>> readFile(const std::string& name);
    // Its size in bytes without reading it (through a platform's own reader, it is read).
    // Only regular files are packaged files: a folder, a device or a pipe reads as missing.
    static std::optional<std::uintmax_t> fileSize(const std::string& name);

    // Width and height of a PNG picture in pixels.
    static std::optional<Size> pictureSize(const std::string& name);
    static const FontFace* font(const std::string& name);

    // Logs "what: name" once per name and kind, for every backend that fails to load a file.
    static void reportMissing(const std::string& what, const std::string& name);
    static void clearCaches();
    // Counts clearCaches(): a cache kept elsewhere starts again when this changes.
    static std::uint64_t generation();

    // Whether some packaged files are still on their way: a browser fetches what the first
    // screen needs first and the rest behind it. A screen about to open another waits while
    // this holds. False unless the platform says so.
    static void setStillArriving(bool arriving);
    static bool stillArriving();
    // The same for the files of the screen after the first (the menu), which come first of
    // the rest: the first screen waits only for those. Implies stillArriving.
    static void setNextScreenArriving(bool arriving);
    static bool nextScreenArriving();
    // While a screen waits for files still arriving, the platform's spinner turns at a point
    // of the canvas (as a share of its width and height, from the bottom-left), or nowhere.
    // Platforms that fetch nothing show none.
    using WaitingSign = std::function<void(std::optional<Vec2>)>;
    static void setWaitingSign(WaitingSign sign);
    static void showWaiting(std::optional<Vec2> where);
};

// Reads width and height from PNG bytes; nothing when they are not a PNG.
std::optional<Size> pngSize(const std::uint8_t* data, std::size_t size);

} // namespace vk
