// Pictures, sounds, fonts and music far bigger than any the game packages: each is refused, with
// one log line, before it is decoded, and costs no more memory than an intact one of its kind. Each
// row runs in a child process of its own, whose peak memory the kernel reports.
#include "RenderSupport.hpp"

#include "engine/assets/Assets.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/gl/ImageData.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Sprite.hpp"
#include "platform/desktop/MixerAudio.hpp"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace vk::test {
namespace {

std::uint32_t crc32(const std::uint8_t* p, std::size_t n, std::uint32_t crc = 0xFFFFFFFFu) {
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc;
}

// Bits of a deflate stream, least significant first.
struct BitWriter {
    std::vector<std::uint8_t> bytes;
    int used = 8;
    void put(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            if (used == 8) bytes.push_back(0), used = 0;
            bytes.back() |= std::uint8_t(((value >> i) & 1u) << used++);
        }
    }
    // A Huffman code goes in from its first bit.
    void code(std::uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i)
            put((value >> i) & 1u, 1);
    }
};

// A valid black PNG of w by h pixels at one bit per pixel: its pixels are all zero bytes, which
// deflate packs as repeats of 258, so even 16384 by 16384 pixels take a few hundred KB.
std::vector<std::uint8_t> blackPng(std::uint32_t w, std::uint32_t h) {
    const std::uint64_t raw = std::uint64_t(h) * (1 + (w + 7) / 8); // a filter byte per row
    BitWriter z;
    z.put(1, 1), z.put(1, 2); // the last block, fixed codes
    z.code(0x30, 8);          // a literal zero
    std::uint64_t left = raw - 1;
    for (; left >= 258; left -= 258)
        z.code(0xC5, 8), z.code(0, 5); // length 258, distance 1
    for (; left > 0; --left)
        z.code(0x30, 8);
    z.code(0, 7); // end of block
    std::vector<std::uint8_t> idat = {0x78, 0x01};
    idat.insert(idat.end(), z.bytes.begin(), z.bytes.end());
    // Adler-32 of zeros: its low half stays 1, its high half counts the bytes.
    const std::uint32_t adler = (std::uint32_t(raw % 65521) << 16) | 1u;
    for (int s = 24; s >= 0; s -= 8)
        idat.push_back(std::uint8_t(adler >> s));

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto chunk = [&](const char* type, const std::vector<std::uint8_t>& data) {
        for (int s = 24; s >= 0; s -= 8)
            png.push_back(std::uint8_t(data.size() >> s));
        const std::size_t start = png.size();
        png.insert(png.end(), type, type + 4);
        png.insert(png.end(), data.begin(), data.end());
        const std::uint32_t crc = ~crc32(png.data() + start, png.size() - start);
        for (int s = 24; s >= 0; s -= 8)
            png.push_back(std::uint8_t(crc >> s));
    };
    std::vector<std::uint8_t> ihdr;
    for (std::uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8)
            ihdr.push_back(std::uint8_t(v >> s));
    ihdr.insert(ihdr.end(), {1, 0, 0, 0, 0}); // one bit of grey, no interlace
    chunk("IHDR", ihdr);
    chunk("IDAT", idat);
    chunk("IEND", {});
    return png;
}

// A silent WAV of 8-bit mono or 16-bit stereo samples.
void writeSilence(const std::string& file, int rate, double seconds, bool stereo16) {
    const int bytesPerFrame = stereo16 ? 4 : 1;
    const std::uint32_t n = std::uint32_t(rate * seconds) * std::uint32_t(bytesPerFrame);
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + n);
    out.write("WAVEfmt ", 8);
    u32(16), u16(1), u16(stereo16 ? 2 : 1), u32(std::uint32_t(rate)),
        u32(std::uint32_t(rate * bytesPerFrame)), u16(std::uint16_t(bytesPerFrame)),
        u16(stereo16 ? 16 : 8);
    out.write("data", 4);
    u32(n);
    const std::vector<char> block(1 << 20, stereo16 ? 0 : char(0x80));
    for (std::uint32_t done = 0; done < n; done += std::uint32_t(block.size()))
        out.write(block.data(), std::streamsize(std::min<std::uint32_t>(n - done, block.size())));
}

// Runs `work` in a child process: its exit code (0: as expected, kNoDevice: no sound device)
// and its peak memory in KB.
constexpr int kNoDevice = 77;
struct Outcome {
    int code = -1;
    long peakKb = 0;
};
Outcome inChild(const std::function<int()>& work) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(work());
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), usage.ru_maxrss};
}

std::vector<std::string> logOf(const std::function<void()>& fn) {
    std::vector<std::string> lines;
    Log::setEcho(false);
    Log::setSink([&](LogLevel, std::string_view, std::string_view m) { lines.emplace_back(m); });
    fn();
    Log::setSink({});
    return lines;
}

bool saidOnce(const std::vector<std::string>& lines, const std::string& what) {
    return lines.size() == 1 && lines[0].find(what) != std::string::npos;
}

const std::string kPackaged = std::string(VANTORIK_TEST_DATA) + "/../../assets/";

} // namespace

TEST(HugeAssetsTest, TheBlackPictureIsAValidPng) {
    const auto png = blackPng(300, 200);
    const auto image = decodePicture(png.data(), png.size());
    ASSERT_TRUE(image) << "the test's own pictures must decode when small";
    EXPECT_EQ(image->width, 300);
    EXPECT_EQ(image->height, 200);
    EXPECT_EQ(image->pixel(299, 199)[3], 255);
}

TEST(HugeAssetsTest, RefusedBeforeDecodingAndNoDearerThanIntactOnes) {
    TempDir dir;
    for (const auto& [name, png] : {std::pair{"16384x16384.png", blackPng(16384, 16384)},
                                    std::pair{"8192x8192.png", blackPng(8192, 8192)},
                                    std::pair{"4097x4096.png", blackPng(4097, 4096)}})
        std::ofstream(dir.file(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    std::filesystem::copy_file(kPackaged + "MS_BG.png", dir.file("intact.png"));
    std::filesystem::copy_file(kPackaged + "tap button.mp3", dir.file("intact.mp3"));
    writeSilence(dir.file("100MB.wav"), 44100, 100e6 / (44100 * 4), true);
    writeSilence(dir.file("long.wav"), 8000, 240, false); // 1.9 MB that play for 4 minutes
    std::filesystem::copy_file(kPackaged + "Font.ttf", dir.file("intact.ttf"));
    std::filesystem::copy_file(kPackaged + "Font.ttf", dir.file("60MB.ttf"));
    std::filesystem::resize_file(dir.file("60MB.ttf"), 60u << 20); // padded, as a font may be

    // Through both decoders, the atlas's and the plain one.
    const auto picture = [&](const std::string& name, bool refused) {
        return [=, &dir] {
            Assets::setRoot(dir.path.string());
            const auto bytes = Assets::readFile(name);
            const auto header = Assets::pictureSize(name);
            if (!bytes || !header) return 1;
            const bool atlas = decodeForAtlas(bytes->data(), bytes->size(), 1).has_value();
            const bool plain = decodePicture(bytes->data(), bytes->size()).has_value();
            const bool sized = decodableSize(*header);
            return atlas == !refused && plain == !refused && sized == !refused ? 0 : 1;
        };
    };
    // As the game plays an effect: refused ones say so once and play nothing.
    const auto sound = [&](const std::string& name, const char* refusal) {
        return [=, &dir] {
            Assets::setRoot(dir.path.string());
            std::string why;
            bool ok = true, device = true;
            const auto lines = logOf([&] {
                auto audio = MixerAudio::open(why);
                if (!(device = audio != nullptr)) return;
                for (int tap = 0; tap < 3; ++tap)
                    ok = ok && (audio->playEffect(name, false, 1, 0, 1) != 0) == !refusal;
                ok = ok && audio->decodedEffects() == (refusal ? 0u : 1u);
            });
            SDL_Quit();
            if (!device) return kNoDevice;
            return ok && (refusal ? saidOnce(lines, refusal) : lines.empty()) ? 0 : 1;
        };
    };
    // As a label asks for its font: a refused one says so once and measures nothing.
    const auto font = [&](const std::string& name, bool refused) {
        return [=, &dir] {
            Assets::setRoot(dir.path.string());
            bool ok = true;
            const auto lines = logOf([&] {
                for (int label = 0; label < 3; ++label)
                    ok = ok && (Assets::font(name) == nullptr) == refused;
            });
            return ok && (refused ? saidOnce(lines, "font too large") : lines.empty()) ? 0 : 1;
        };
    };
    // As the game starts its music: one too large is named once and not read.
    const auto music = [&](const std::string& name, bool refused) {
        return [=, &dir] {
            Assets::setRoot(dir.path.string());
            std::string why;
            bool ok = true, device = true;
            const auto lines = logOf([&] {
                auto audio = MixerAudio::open(why);
                if (!(device = audio != nullptr)) return;
                for (int start = 0; start < 2; ++start) {
                    audio->playMusic(name, true);
                    ok = ok && audio->musicPlaying() == !refused;
                }
            });
            SDL_Quit();
            if (!device) return kNoDevice;
            return ok && (refused ? saidOnce(lines, "music too large") : true) ? 0 : 1;
        };
    };
    struct Case {
        const char* name;
        std::function<int()> work;
        const char* intact; // the row it is measured against
    };
    const std::vector<Case> cases = {
        {"intact picture", picture("intact.png", false), nullptr},
        {"16384 by 16384 picture", picture("16384x16384.png", true), "intact picture"},
        {"8192 by 8192 picture", picture("8192x8192.png", true), "intact picture"},
        {"4097 by 4096 picture", picture("4097x4096.png", true), "intact picture"},
        {"intact sound", sound("intact.mp3", nullptr), nullptr},
        {"100 MB sound", sound("100MB.wav", "sound too large for an effect"), "intact sound"},
        {"4 minutes of sound", sound("long.wav", "sound too long for an effect"), "intact sound"},
        {"intact font", font("intact.ttf", false), nullptr},
        {"60 MB font", font("60MB.ttf", true), "intact font"},
        {"intact music", music("intact.mp3", false), nullptr},
        {"100 MB music", music("100MB.wav", true), "intact music"},
    };
    std::map<std::string, long> peak;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome out = inChild(c.work);
        if (out.code == kNoDevice) continue; // no sound device: nothing to measure
        EXPECT_EQ(out.code, 0);
        peak[c.name] = out.peakKb;
        if (!c.intact) continue;
        // The intact file itself takes a few MB: a refused one may not cost more than that
        // again (a decode of any of them would take hundreds).
        EXPECT_LE(out.peakKb, peak[c.intact] + 16 * 1024)
            << c.name << " peaked at " << out.peakKb / 1024 << " MB, " << c.intact << " at "
            << peak[c.intact] / 1024 << " MB";
    }
}

class HugePictureOnScreen : public GlTest {};

// On a screen, the renderer reads the header only: the picture is named once and shows
// nothing, and everything else on the screen is drawn.
TEST_F(HugePictureOnScreen, IsNamedOnceAndTheRestIsDrawn) {
    const auto png = blackPng(16384, 16384);
    std::ofstream(dir.file("huge.png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    writePicture(dir.file("red.png"), 20, 20, [](int, int) { return std::array{255, 0, 0, 255}; });
    Scene scene;
    scene.addChild(Sprite::create("huge.png"))->setPosition(384, 512);
    Sprite* red = scene.addChild(Sprite::create("red.png"));
    red->setAnchor({0, 0});
    red->setPosition(100, 100);
    Picture shown;
    const auto lines = logOf([&] {
        draw(scene);
        shown = draw(scene);
    });
    EXPECT_PRED3(near, shown.at(110, 110), kRed, 4);
    EXPECT_PRED3(near, shown.at(384, 512), kBlack, 4);
    EXPECT_TRUE(saidOnce(lines, "picture too large (16384x16384 pixels): huge.png"))
        << testing::PrintToString(lines);
}

} // namespace vk::test
