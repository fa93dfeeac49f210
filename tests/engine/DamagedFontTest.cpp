/*
 * Damages real fonts in known ways and checks that loading either refuses them cleanly or still
 * yields a whole font. The helpers at the top read and patch the font's bytes in place, and the
 * list of damages is built on them. The main test applies each damage to a fresh copy of each
 * font, writes it to a temporary folder under the font's own name, and loads it through Assets and
 * Label as the game would. A companion test shows that the undamaged fonts pass the same checks.
 */
#include "TestSupport.hpp"
#include "engine/assets/FontFace.hpp"
#include "engine/scene/Label.hpp"
#include "tests/fuzz/FontWorkout.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>

using namespace vk;

namespace {
using Bytes = std::vector<std::uint8_t>;

const std::string kAssets = std::string(VANTORIK_TEST_DATA) + "/../../assets";

Bytes readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
void writeBytes(const std::string& path, const Bytes& b) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// Font files are big-endian: the bytes 0x12 0x34 read as 0x1234. The caller keeps at + 1 inside
// the bytes.
std::uint32_t get16(const Bytes& b, std::size_t at) {
    return std::uint32_t(b[at] << 8 | b[at + 1]);
}
std::uint32_t get32(const Bytes& b, std::size_t at) {
    return get16(b, at) << 16 | get16(b, at + 2);
}
void put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = std::uint8_t(v >> 8);
    b[at + 1] = std::uint8_t(v);
}
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    put16(b, at, v >> 16);
    put16(b, at + 2, v & 0xFFFF);
}

// Where a table starts in a plain (not collection) font file.
std::optional<std::size_t> table(const Bytes& b, const char* tag) {
    // The directory follows a 12-byte header that has the table count at byte 4. A record takes 16
    // bytes, with the tag first and the offset at byte 8, so the third table's offset is at 12 +
    // 32 + 8 = 52.
    for (std::size_t i = 0; i < get16(b, 4); ++i)
        if (std::memcmp(&b[12 + 16 * i], tag, 4) == 0) return get32(b, 12 + 16 * i + 8);
    return std::nullopt;
}

// Finds a glyph's data: loca holds count + 1 offsets into glyf, so glyph g ends where g + 1
// starts, and two equal offsets mean a glyph without an outline.
struct Glyphs {
    std::size_t loca = 0, glyf = 0, count = 0;
    bool longOffsets = false;
    std::size_t start(const Bytes& b, std::size_t g) const {
        // Short offsets are stored halved: a stored 50 means byte 100 of glyf.
        return glyf + (longOffsets ? get32(b, loca + 4 * g) : 2 * get16(b, loca + 2 * g));
    }
};
Glyphs glyphs(const Bytes& b) {
    // The word at byte 50 of head is 1 when loca has 4-byte offsets. The font must have all four
    // tables, since each lookup is dereferenced at once.
    return {*table(b, "loca"), *table(b, "glyf"), get16(b, *table(b, "maxp") + 4),
            get16(b, *table(b, "head") + 50) == 1};
}

// One kind of damage to a font file; false when it does not apply to that font.
struct Damage {
    const char* name;
    std::function<bool(Bytes&)> apply;
    const char* reason = nullptr; // part of the log line, when it is always the same
    bool mayStayWhole = false;    // when only the padding after the last table goes
};

const std::vector<Damage>& damages() {
    // resize and the put functions return nothing, so the comma supplies the true that apply has
    // to return.
    static const std::vector<Damage> all = {
        {"cut to 12 bytes", [](Bytes& b) { return b.resize(12), true; }},
        {"cut to 1000 bytes", [](Bytes& b) { return b.resize(1000), true; }, "outside the file"},
        {"cut in half", [](Bytes& b) { return b.resize(b.size() / 2), true; }, "outside the file"},
        {"100 bytes short", [](Bytes& b) { return b.resize(b.size() - 100), true; }},
        {"1 byte short", [](Bytes& b) { return b.resize(b.size() - 1), true; }, nullptr, true},
        {"random bytes",
         [](Bytes& b) {
             // The fixed seed gives the same bytes on every run, so a failure can be repeated.
             std::mt19937 random(7);
             for (auto& c : b)
                 c = std::uint8_t(random());
             return true;
         },
         "not a TrueType font"},
        {"random bytes after the table directory",
         [](Bytes& b) {
             std::mt19937 random(11);
             // Starts behind the directory, so the table records stay readable and the damage lies
             // in what they point to.
             for (std::size_t i = 12 + 16 * get16(b, 4); i < b.size(); ++i)
                 b[i] = std::uint8_t(random());
             return true;
         }},
        {"table offsets zeroed",
         [](Bytes& b) {
             for (std::size_t i = 0; i < get16(b, 4); ++i)
                 put32(b, 12 + 16 * i + 8, 0);
             return true;
         },
         "missing"},
        {"a directory of 65535 tables", [](Bytes& b) { return put16(b, 4, 0xFFFF), true; },
         "directory is cut short"},
        {"glyph locations past the glyph table",
         [](Bytes& b) {
             const Glyphs g = glyphs(b);
             // Runs up to and including count, the entry that ends the last glyph. Far offsets
             // alternate with 0, so even glyphs start far out and odd ones end there; a short
             // 0xFFFF stands for byte 131070.
             for (std::size_t i = 0; i <= g.count; ++i) {
                 if (g.longOffsets)
                     put32(b, g.loca + 4 * i, i % 2 ? 0 : 0x7FFFFFF0);
                 else
                     put16(b, g.loca + 2 * i, i % 2 ? 0 : 0xFFFF);
             }
             return true;
         },
         "lies outside the glyph table"},
        {"glyph boxes that end at the baseline under letters",
         [](Bytes& b) {
             const Glyphs g = glyphs(b);
             for (std::size_t i = 0; i < g.count; ++i) {
                 const std::size_t at = g.start(b, i);
                 // A glyph without data has no header of its own, and writing there would change
                 // the next glyph's.
                 if (at != g.start(b, i + 1)) put16(b, at + 8, 0); // yMax
             }
             return true;
         },
         "draws above its box"},
        {"a composite glyph that is a part of itself",
         [](Bytes& b) {
             const Glyphs g = glyphs(b);
             for (std::size_t i = 0; i < g.count; ++i) {
                 const std::size_t at = g.start(b, i);
                 // The first word is the contour count, negative for a composite, hence the top
                 // bit. After the 10-byte header come 2 bytes of flags, then the part's glyph
                 // number at byte 12.
                 if (at != g.start(b, i + 1) && (get16(b, at) & 0x8000)) {
                     put16(b, at + 12, std::uint32_t(i)); // its first part's glyph
                     return true;
                 }
             }
             // No composite glyph to change: the caller skips this damage for the font.
             return false;
         },
         "is a part of itself"},
    };
    return all;
}

std::vector<std::string> packagedFonts() {
    std::vector<std::string> fonts;
    for (const std::string& dir : {kAssets, std::string(VANTORIK_TEST_DATA)})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
            if (entry.path().extension() == ".ttf") fonts.push_back(entry.path().string());
    // Directory iteration has no fixed order; sorting gives one.
    std::sort(fonts.begin(), fonts.end());
    return fonts;
}

// Collects log lines while it lives. The sink points at this object, so the destructor takes it
// out before the lines are destroyed.
struct LogLines {
    std::vector<std::string> lines;
    LogLines() {
        Log::setEcho(false);
        Log::setSink(
            [this](LogLevel, std::string_view, std::string_view m) { lines.emplace_back(m); });
    }
    ~LogLines() {
        Log::setSink({});
        Log::setEcho(true);
    }
};
} // namespace

// Every font the game ships or tests with passes the checks and draws.
TEST(DamagedFont, PackagedFontsAreAcceptedAndDraw) {
    const auto fonts = packagedFonts();
    // Keeps the loop from passing just because few or no fonts were found.
    ASSERT_GE(fonts.size(), 4u);
    for (const auto& file : fonts) {
        SCOPED_TRACE(file);
        std::string why;
        const auto face = FontFace::fromBytes(readBytes(file), &why);
        ASSERT_TRUE(face) << why;
        EXPECT_GT(workout::exercise(*face), 0u);
        EXPECT_GT(face->measure("Heel", 40).width, 0);
    }
}

// A damaged font is refused with one log line naming the file, its labels measure empty, and
// nothing reads outside the file (the asan build runs this).
TEST(DamagedFont, IsRefusedWithOneLogLineAndItsLabelsMeasureEmpty) {
    std::vector<std::string> fonts;
    for (const char* name : {"Font.ttf", "arial.ttf", "Cocogoose Pro-trial.ttf"})
        fonts.push_back(kAssets + "/" + name);
    fonts.push_back(std::string(VANTORIK_TEST_DATA) + "/TestFont.ttf");
    Label::Style style;
    style.font = "";
    style.size = 40;
    int applied = 0;
    for (const auto& file : fonts) {
        const Bytes original = readBytes(file);
        // Cutting to 1000 bytes must shorten the file, as resize would pad a smaller one with
        // zeros.
        ASSERT_GT(original.size(), 2000u) << file;
        const auto whole = FontFace::fromBytes(original);
        ASSERT_TRUE(whole) << file;
        const std::string name = std::filesystem::path(file).filename().string();
        style.font = name;
        for (const Damage& damage : damages()) {
            Bytes bytes = original;
            if (!damage.apply(bytes)) continue;
            ++applied;
            SCOPED_TRACE(name + ", " + damage.name);
            test::TempDir dir;
            writeBytes(dir.file(name), bytes);
            // In place before the font is first asked for, so it catches what loading logs.
            LogLines log;
            // The damaged copy bears the font's own name, so the lookups by name below find it in
            // this folder.
            Assets::setRoot(dir.path.string());

            const FontFace* face = Assets::font(name);
            Label label("Heel", style);
            Label wrapped("Let's find the missing part", style);
            wrapped.setDimensions({200, 0});
            // The font has been asked for before and two labels have used it; the answer must stay
            // the same, and the single log line checked below shows that a refusal is not reported
            // again.
            EXPECT_EQ(Assets::font(name), face);
            if (face) {
                // Still a whole font: it draws safely and measures as before, unlogged.
                EXPECT_TRUE(damage.mayStayWhole);
                workout::exercise(*face);
                EXPECT_EQ(label.contentSize().width, whole->measure("Heel", 40).width);
                EXPECT_EQ(label.contentSize().height, whole->measure("Heel", 40).height);
                EXPECT_TRUE(log.lines.empty());
                continue;
            }
            EXPECT_EQ(label.contentSize().width, 0);
            EXPECT_EQ(label.contentSize().height, 0);
            EXPECT_EQ(wrapped.contentSize().height, 0);
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_NE(log.lines[0].find("damaged font"), std::string::npos) << log.lines[0];
            EXPECT_NE(log.lines[0].find(name), std::string::npos) << log.lines[0];
            if (damage.reason) {
                EXPECT_NE(log.lines[0].find(damage.reason), std::string::npos) << log.lines[0];
            }
        }
    }
    // Four fonts and twelve kinds of damage make 48 rounds; one may be skipped, which leaves 47.
    EXPECT_GE(applied, 4 * int(damages().size()) - 1); // one font has no composite glyphs
    // The root is shared by the whole process and still names the last temporary folder.
    Assets::setRoot("assets");
}
