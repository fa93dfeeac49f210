#include "game/tables/AlphabetLevels.hpp"
#include "GameFixture.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/assets/FontFace.hpp"
#include "game/alphabet/PlayArea8_ABCD.hpp"

#include "VoiceTexts.hpp"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <vector>

using Alphabet::kLevels;

// Every level has its picture and its spoken word packaged, the voice says the word, and the
// shared word table is the level table's words.
TEST(AlphabetLevels, EveryWordHasItsPictureAndItsSpokenWord) {
    GameFixture game; // points the assets at the packaged folder
    std::map<std::string, std::string> said = voiceTexts();
    ASSERT_FALSE(said.empty()) << "the voice texts live in tools/assets/audio/voices.tsv";
    // "Digestive system" says "Digestivesystem": compare letters only, in lower case.
    auto letters = [](std::string_view text) {
        std::string out;
        for (char c : text)
            if (std::isalpha(static_cast<unsigned char>(c)))
                out += char(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    for (int n = 1; n <= kLevels; ++n) {
        const Alphabet::Level& row = *Alphabet::level(n);
        SCOPED_TRACE(std::string(row.word));
        EXPECT_EQ(_partsName[n - 1], row.word);
        EXPECT_TRUE(vk::Assets::exists(Alphabet::picture(n)));
        EXPECT_TRUE(vk::Assets::exists(Alphabet::wordSound(n)));
        EXPECT_EQ(letters(said[Alphabet::wordSound(n)]), letters(row.word));
        const std::string pair = Alphabet::letterPair(n);
        EXPECT_EQ(pair, std::string({char('A' + n - 1), char('a' + n - 1)}));
        EXPECT_EQ(Alphabet::letterOf(n, row.givenPosition), pair.substr(0, 1));
    }
    EXPECT_EQ(Alphabet::picture(26), "PA_8_Obj_26.png");
    EXPECT_EQ(Alphabet::wordSound(7), "PA15_Sound_7.mp3");
    for (int n : {0, 27, -3, 999})
        EXPECT_EQ(Alphabet::level(n), nullptr) << n;
    EXPECT_EQ(Alphabet::letterOf(1, 5), "");
    EXPECT_EQ(Alphabet::letterOf(21, 3), "U");
}

// How each board is drawn, measured on the real glyphs and pictures: the letters are drawn in
// a stand-in for the font the rows were laid out for, so nothing here trusts the positions.
namespace {
constexpr float kOutline = 3;
constexpr float kGap = 2; // clear space between two black outlines, or an outline and a picture
constexpr float kResolution = 2; // raster pixels per design point

struct Ink {
    std::vector<vk::Vec2> edge; // edge pixels of the filled shape, in design points
    vk::Rect bounds;
};

Ink bounded(std::vector<vk::Vec2> edge) {
    Ink ink{std::move(edge), {}};
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (vk::Vec2 p : ink.edge) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    ink.bounds = {x0, y0, x1 - x0, y1 - y0};
    return ink;
}

// The pixels of a coverage mask that are set and touch an unset one.
template <class Set> std::vector<std::pair<int, int>> edgePixels(int width, int height, Set isSet) {
    std::vector<std::pair<int, int>> out;
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            if (!isSet(i, j)) continue;
            const bool edge = i == 0 || j == 0 || i == width - 1 || j == height - 1 ||
                              !isSet(i - 1, j) || !isSet(i + 1, j) || !isSet(i, j - 1) ||
                              !isSet(i, j + 1);
            if (edge) out.emplace_back(i, j);
        }
    return out;
}

// Letter `c` of a label of `size` centred at `at` and scaled `scale`, as the label draws it:
// the pen starts at the outline, the baseline lies the outline and the ascent below the top.
Ink letterInk(const vk::FontFace& face, char c, float size, vk::Vec2 at, float scale) {
    const auto* info = static_cast<const stbtt_fontinfo*>(face.info());
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* bitmap = stbtt_GetCodepointBitmap(info, 0, face.scaleFor(size) * kResolution, c,
                                                     &w, &h, &xoff, &yoff);
    const vk::Size label = {face.advance(c, 0, size) + 2 * kOutline,
                            face.lineHeight(size) + 2 * kOutline};
    std::vector<vk::Vec2> edge;
    for (auto [i, j] : edgePixels(w, h, [&](int i, int j) { return bitmap[j * w + i] >= 128; })) {
        const float x = kOutline + (xoff + i + 0.5f) / kResolution - label.width / 2;
        const float y =
            label.height / 2 - kOutline - face.ascent(size) - (yoff + j + 0.5f) / kResolution;
        edge.push_back({at.x + x * scale, at.y + y * scale});
    }
    stbtt_FreeBitmap(bitmap, nullptr);
    return bounded(std::move(edge));
}

// The opaque part of a picture drawn at its own size, centred at `at`.
Ink pictureInk(const std::string& name, vk::Vec2 at) {
    const auto bytes = vk::Assets::readFile(name);
    if (!bytes) return {};
    int w = 0, h = 0, channels = 0;
    unsigned char* rgba =
        stbi_load_from_memory(bytes->data(), int(bytes->size()), &w, &h, &channels, 4);
    if (!rgba) return {};
    std::vector<vk::Vec2> edge;
    for (auto [i, j] :
         edgePixels(w, h, [&](int i, int j) { return rgba[(j * w + i) * 4 + 3] >= 128; }))
        edge.push_back({at.x + i + 0.5f - w / 2.0f, at.y + h / 2.0f - j - 0.5f});
    stbi_image_free(rgba);
    return bounded(std::move(edge));
}

// The shortest distance between two shapes; a large value when they are far apart anyway.
float distance(const Ink& a, const Ink& b, float far) {
    const vk::Rect& p = a.bounds;
    const vk::Rect& q = b.bounds;
    if (p.maxX() + far < q.minX() || q.maxX() + far < p.minX() || p.maxY() + far < q.minY() ||
        q.maxY() + far < p.minY())
        return far;
    float best = far * far;
    for (vk::Vec2 u : a.edge)
        for (vk::Vec2 v : b.edge)
            best = std::min(best, (u.x - v.x) * (u.x - v.x) + (u.y - v.y) * (u.y - v.y));
    return std::sqrt(best);
}

// The boxes of the two longest words lie in two rows: letters 1 to 9 over 10 to 15, 1 to 10
// over 11 to 19. Two letters are neighbours when they follow each other in one row.
bool neighbours(int level, int k) {
    if (level == 4) return k != 9;
    if (level == 26) return k != 10;
    return true;
}

// The closest two neighbouring guide letters come, outline to outline, at a letter scale.
float closestNeighbours(const vk::FontFace& face, int n, float scale) {
    const Alphabet::Level& row = *Alphabet::level(n);
    float closest = 1e9f;
    for (int k = 1; k < int(row.word.size()); ++k) {
        if (!neighbours(n, k)) continue;
        const Ink a =
            letterInk(face, row.word[k - 1], float(row.fontSize), row.boxes[k - 1], scale);
        const Ink b = letterInk(face, row.word[k], float(row.fontSize), row.boxes[k], scale);
        closest = std::min(closest, distance(a, b, 50) - 2 * kOutline * scale);
    }
    return closest;
}

// Where a content point is drawn: the content layer is 1.1 times larger about the middle of
// the screen, and Scale_XY times flatter.
vk::Vec2 drawnAt(vk::Vec2 p, float scaleXY) {
    return {384 + (p.x - 384) * 1.1f, 512 + (p.y - 512) * 1.1f * scaleXY};
}
} // namespace

// Every board, on a phone (Scale_XY 0.65) and a tablet (0.8): neighbouring letters of the word
// never touch, and a word is only drawn smaller where it has to be; every letter is inside the
// screen and the guide letters inside the text box; no letter at home touches the picture or
// another letter.
TEST(AlphabetLevels, EveryBoardLooksRight) {
    GameFixture game;
    const vk::FontFace* face = vk::Assets::font(PlayArea8_ABCD::kLetterFont);
    ASSERT_NE(face, nullptr);
    // The text box's frame, inside its dark border (design points).
    const vk::Rect textBox{384 - 329, 225 - 75, 658, 150};

    for (int n = 1; n <= kLevels; ++n) {
        const Alphabet::Level& row = *Alphabet::level(n);
        SCOPED_TRACE(std::string(row.word));
        const float s = row.letterScale, size = float(row.fontSize);
        const int length = int(row.word.size());

        EXPECT_GE(closestNeighbours(*face, n, s), kGap);
        if (s < 1) {
            EXPECT_LT(closestNeighbours(*face, n, s + 0.02f), kGap)
                << "the word would fit drawn larger";
        }

        const Ink picture = pictureInk(Alphabet::picture(n), row.picture);
        ASSERT_FALSE(picture.edge.empty());
        std::vector<Ink> atHome(length + 1);
        for (int k = 1; k <= length; ++k) {
            SCOPED_TRACE("letter " + std::to_string(k));
            const char c = row.word[k - 1];
            const Ink guide = letterInk(*face, c, size, row.boxes[k - 1], s);
            const float reach = kOutline * s;
            EXPECT_GE(guide.bounds.minX() - reach, textBox.minX());
            EXPECT_LE(guide.bounds.maxX() + reach, textBox.maxX());
            EXPECT_GE(guide.bounds.minY() - reach, textBox.minY());
            EXPECT_LE(guide.bounds.maxY() + reach, textBox.maxY());
            if (k == row.givenPosition) continue;

            atHome[k] = letterInk(*face, c, size, row.homes[k - 1], s);
            const vk::Rect& b = atHome[k].bounds;
            for (float scaleXY : {0.65f, 0.8f}) {
                const vk::Vec2 low = drawnAt({b.minX() - reach, b.minY() - reach}, scaleXY);
                const vk::Vec2 high = drawnAt({b.maxX() + reach, b.maxY() + reach}, scaleXY);
                EXPECT_TRUE(low.x >= 0 && low.y >= 0 && high.x <= 768 && high.y <= 1024)
                    << "off the screen at Scale_XY " << scaleXY;
            }
            EXPECT_GE(distance(atHome[k], picture, 50) - reach, kGap) << "on the picture";
            for (int j = 1; j < k; ++j) {
                if (atHome[j].edge.empty()) continue;
                EXPECT_GE(distance(atHome[k], atHome[j], 50) - 2 * reach, kGap)
                    << "touches letter " << j << " at home";
            }
        }
    }
}
