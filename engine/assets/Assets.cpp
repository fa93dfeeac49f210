#include "engine/assets/Assets.hpp"

#include "engine/assets/FontFace.hpp"
#include "engine/core/Log.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

namespace vk {
namespace {
constexpr const char* kTag = "assets";

struct Cache {
    std::string root = "assets";
    Assets::Reader reader; // empty: the files under the root
    std::map<std::string, std::optional<Size>> pictures;
    std::map<std::string, std::unique_ptr<FontFace>> fonts;
    std::set<std::string> reported;
    std::map<std::string, bool> existing;
    std::uint64_t generation = 1;
    int packs = 0;           // how many packs the platform fetches, none for files at hand
    int packsIn = 0;         // how many of them are in
    std::string screenPacks; // "Class:P,Class:P"
    bool askedEarly = false; // a file was asked for before its pack came
    std::uint64_t arrivals = 0;
    Assets::WaitingSign waitingSign;
};
Cache& cache() {
    static Cache c;
    return c;
}

// The file under the root, read whole. With `limit`, only its first bytes.
std::optional<std::vector<std::uint8_t>> readFromDisk(const std::string& path,
                                                      std::size_t limit = SIZE_MAX) {
    // Never opened otherwise: a device would read without end, a pipe wait for a writer.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    // C's files rather than streams: the web player links no stream or locale code.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    constexpr std::size_t kBlock = 1 << 16;
    bool more = true;
    while (bytes.size() < limit && more) {
        const std::size_t had = bytes.size();
        const std::size_t want = std::min(kBlock, limit - had);
        bytes.resize(had + want);
        const std::size_t got = std::fread(bytes.data() + had, 1, want, f);
        bytes.resize(had + got);
        more = got == want;
    }
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return bytes;
}

// The first `count` bytes of a packaged file (fewer when it is shorter).
std::optional<std::vector<std::uint8_t>> readHead(const std::string& name, std::size_t count) {
    if (!cache().reader) return readFromDisk(Assets::pathOf(name), count);
    // A reader has no way to ask for part of a file, so the whole file is fetched and then cut.
    auto bytes = cache().reader(name);
    if (bytes && bytes->size() > count) bytes->resize(count);
    return bytes;
}

std::uint32_t readBigEndian32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}
} // namespace

std::optional<Size> pngSize(const std::uint8_t* data, std::size_t size) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes reach just past the height: signature 0-7, chunk length 8-11, "IHDR" 12-15, width
    // 16-19, height 20-23.
    if (!data || size < 24) return std::nullopt;
    for (int i = 0; i < 8; ++i)
        if (data[i] != kSignature[i]) return std::nullopt;
    if (data[12] != 'I' || data[13] != 'H' || data[14] != 'D' || data[15] != 'R')
        return std::nullopt;
    const std::uint32_t w = readBigEndian32(data + 16), h = readBigEndian32(data + 20);
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return std::nullopt;
    return Size{float(w), float(h)};
}

void Assets::setRoot(std::string root) {
    clearCaches();
    cache().root = std::move(root);
}

const std::string& Assets::root() {
    return cache().root;
}

std::string Assets::pathOf(const std::string& name) {
    return cache().root + "/" + name;
}

void Assets::setReader(Reader reader) {
    clearCaches();
    cache().reader = std::move(reader);
}

bool Assets::exists(const std::string& name) {
    // Asked for every sound played: the package does not change while the game runs.
    auto& known = cache().existing;
    if (auto it = known.find(name); it != known.end()) return it->second;
    const bool there = readHead(name, 0).has_value();
    if (!there && stillArriving()) return false; // asked again once the packs are in
    return known[name] = there;
}

std::optional<std::vector<std::uint8_t>> Assets::readFile(const std::string& name) {
    if (cache().reader) return cache().reader(name);
    return readFromDisk(pathOf(name));
}

std::optional<std::uintmax_t> Assets::fileSize(const std::string& name) {
    if (cache().reader) {
        const auto bytes = cache().reader(name);
        return bytes ? std::optional<std::uintmax_t>(bytes->size()) : std::nullopt;
    }
    std::error_code ec;
    const std::string path = pathOf(name);
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    return ec ? std::nullopt : std::optional<std::uintmax_t>(size);
}

void Assets::reportMissing(const std::string& what, const std::string& name) {
    // insert() reports true only for a new key, which limits the log to one line; the newline
    // keeps kind and name apart within the key.
    if (cache().reported.insert(what + "\n" + name).second)
        Log::warn(kTag, what + ": " + name + " (shown empty; check the assets folder)");
}

void Assets::reportAbsent(const std::string& what, const std::string& name) {
    if (!stillArriving()) return reportMissing(what, name);
    // Its pack may still be on its way: it is read again when the next one comes.
    cache().askedEarly = true;
    if (cache().reported.insert("early\n" + name).second)
        Log::warn(kTag, name + " was asked for before its pack arrived: it shows once it is in");
}

std::optional<Size> Assets::pictureSize(const std::string& name) {
    if (name.empty()) return std::nullopt;
    auto& pictures = cache().pictures;
    if (auto it = pictures.find(name); it != pictures.end()) return it->second;
    std::optional<Size> size;
    if (const auto head = readHead(name, 24); !head) {
        reportAbsent("missing picture", name);
    } else {
        size = pngSize(head->data(), head->size());
        if (!size) reportMissing("damaged picture", name);
    }
    pictures[name] = size;
    return size;
}

const FontFace* Assets::font(const std::string& name) {
    auto& fonts = cache().fonts;
    if (auto it = fonts.find(name); it != fonts.end()) return it->second.get();
    std::unique_ptr<FontFace> face;
    if (const auto size = fileSize(name); size && *size > kMaxFontBytes) {
        reportMissing("font too large (" + std::to_string(*size) + " bytes, at most " +
                          std::to_string(kMaxFontBytes) + ")",
                      name);
    } else if (auto bytes = size ? readFile(name) : std::nullopt) {
        std::string why;
        face = FontFace::fromBytes(std::move(*bytes), &why);
        if (!face) reportMissing("damaged font (" + why + ")", name);
    } else {
        reportAbsent("missing font", name);
    }
    return (fonts[name] = std::move(face)).get();
}

void Assets::clearCaches() {
    cache().pictures.clear();
    cache().fonts.clear();
    cache().reported.clear();
    cache().existing.clear();
    ++cache().generation;
}

std::uint64_t Assets::generation() {
    return cache().generation;
}

void Assets::setPacks(int count, int in, std::string screenPacks) {
    cache().packs = count;
    cache().screenPacks = std::move(screenPacks);
    packsArrived(in);
}

void Assets::packsArrived(int in) {
    cache().packsIn = in;
    if (!cache().askedEarly) return;
    // What was asked for early is asked for again: every cache starts afresh, and whatever
    // keeps pictures or fonts of its own does so too (it watches generation()).
    cache().askedEarly = false;
    ++cache().arrivals;
    clearCaches();
}

std::uint64_t Assets::arrivals() {
    return cache().arrivals;
}

bool Assets::stillArriving() {
    return cache().packsIn < cache().packs;
}

bool Assets::screenArriving(std::string_view screen) {
    if (!stillArriving()) return false;
    const std::string& packs = cache().screenPacks;
    for (std::size_t at = 0; at < packs.size();) {
        std::size_t end = packs.find(',', at);
        if (end == std::string::npos) end = packs.size();
        const std::string_view item = std::string_view(packs).substr(at, end - at);
        at = end + 1;
        if (item.size() <= screen.size() || item.substr(0, screen.size()) != screen ||
            item[screen.size()] != ':')
            continue;
        int pack = 0;
        for (char c : item.substr(screen.size() + 1)) {
            if (c < '0' || c > '9' || pack > 1000) return true; // unreadable: wait for them all
            pack = pack * 10 + (c - '0');
        }
        return pack >= cache().packsIn;
    }
    return true;
}

void Assets::setWaitingSign(WaitingSign sign) {
    cache().waitingSign = std::move(sign);
}

void Assets::showWaiting(std::optional<Vec2> where) {
    if (cache().waitingSign) cache().waitingSign(where);
}

} // namespace vk
