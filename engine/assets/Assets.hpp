#pragma once

#include "engine/core/Geometry.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vk {

class FontFace;

// Packaged files, found by their file name. Every packaged file is read through one reader:
// by default the file of that name under the root folder; a platform whose files live
// elsewhere (inside an app package, in a browser's preloaded files) puts in its own.
// Picture sizes are read from the PNG header (no decoding), fonts are parsed once; both are
// cached. A file that is missing or damaged is logged once, naming the file, and then reads
// as absent; one missing while packs are still arriving is said once as early and read again
// when the next pack comes.
class Assets {
public:
    // A font file over this is refused unread, named once in the log: the game's three are
    // 100 to 400 KB, and a parsed font is kept whole for the run.
    static constexpr std::uintmax_t kMaxFontBytes = 8 << 20;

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
    // A packaged file not found: while packs are still arriving it may be on its way, said
    // once as asked for early and read again when the next pack comes; else as reportMissing.
    static void reportAbsent(const std::string& what, const std::string& name);
    static void clearCaches();
    // Counts clearCaches(): a cache kept elsewhere starts again when this changes.
    static std::uint64_t generation();

    // Packs: a browser fetches the packaged files in packs, one after another, the first (the
    // title's) before the game starts. The platform says how many there are, how many are
    // in, and for each screen (by its class name) the number of the last pack it needs, as
    // "Class:P,Class:P"; a screen about to open another waits while that one is still to come.
    // A screen it names no pack for waits for them all. Without packs nothing is ever arriving.
    static void setPacks(int count, int in, std::string screenPacks);
    // Packs 0 to in - 1 are in. A file asked for before its pack came is asked for again.
    static void packsArrived(int in);
    // Counts the arrivals after which files asked for early are read again: a node sized by a
    // picture it did not find looks again when this changes (Node::picturesArrived).
    static std::uint64_t arrivals();
    // Whether some pack is still to come.
    static bool stillArriving();
    // Whether a pack the screen needs is still to come.
    static bool screenArriving(std::string_view screen);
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
