// The GL-free half of the renderer: atlas packing, batching, text rasterising.
#include "engine/scene/Label.hpp"

#include "engine/assets/FontFace.hpp"
#include "engine/render/gl/AtlasBook.hpp"
#include "engine/render/gl/Batcher.hpp"
#include "engine/render/gl/TextRaster.hpp"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <set>

namespace vk::test {
namespace {

bool overlap(const AtlasRegion& a, const AtlasRegion& b, int gap) {
    return a.page == b.page && a.x < b.x + b.w + gap && b.x < a.x + a.w + gap &&
           a.y < b.y + b.h + gap && b.y < a.y + a.h + gap;
}

TEST(AtlasBookTest, PacksMixedSizesApartAndInsideTheirPages) {
    AtlasBook book({512, 2, 8, 0, 512});
    std::mt19937 random(7);
    std::uniform_int_distribution<int> side(4, 180);
    std::vector<AtlasRegion> placed;
    for (int i = 0; i < 150; ++i) {
        const auto r = book.place(ImageId(1000 + i), side(random), side(random));
        if (!r) break;
        placed.push_back(*r);
    }
    ASSERT_EQ(placed.size(), 150u);
    long area = 0;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const AtlasRegion& a = placed[i];
        const AtlasPage* page = book.page(a.page);
        ASSERT_NE(page, nullptr);
        // The padding stays inside the page and between neighbours.
        EXPECT_GE(a.x, 2);
        EXPECT_GE(a.y, 2);
        EXPECT_LE(a.x + a.w + 2, page->width);
        EXPECT_LE(a.y + a.h + 2, page->height);
        EXPECT_FLOAT_EQ(a.u1 - a.u0, float(a.w) / float(page->width));
        area += long(a.w + 4) * (a.h + 4);
        for (std::size_t j = i + 1; j < placed.size(); ++j)
            EXPECT_FALSE(overlap(a, placed[j], 4)) << i << " and " << j;
    }
    // Pages are mostly filled before a new one is opened.
    EXPECT_LE(book.pageCount(), int(area / (0.7 * 512 * 512)) + 1);
}

TEST(AtlasBookTest, APlannedScreenTakesPagesCutToItsImages) {
    AtlasBook book({1024, 2, 3, 64, 256});
    // Three pictures fill one page and spill onto a second; the first comes again (a picture
    // drawn twice) and a bad size is passed over.
    const std::vector<AtlasBook::Request> screen = {{1, 1000, 500}, {2, 1000, 300}, {1, 1000, 500},
                                                    {3, 200, 100},  {4, 0, 10},     {5, 500, 500}};
    EXPECT_TRUE(book.placeAll(screen));
    ASSERT_EQ(book.pageCount(), 2);
    EXPECT_EQ(book.find(4), nullptr);
    const AtlasPage& first = book.pages()[0];
    const AtlasPage& second = book.pages()[1];
    EXPECT_EQ(book.find(1)->page, first.id);
    EXPECT_EQ(book.find(3)->page, first.id) << "a small picture fills a gap of the first page";
    EXPECT_EQ(book.find(5)->page, second.id);
    // The first page is cut to what it holds, the last keeps rows to grow into.
    EXPECT_EQ(first.width, 1024);
    EXPECT_EQ(first.height, 960); // 504 + 304 + 104 rounded up to 64
    EXPECT_EQ(second.width, 512);
    EXPECT_EQ(second.height, 576); // 504 and 64 more, rounded up
    for (ImageId id : {1, 2, 3, 5}) {
        const AtlasRegion& r = *book.find(id);
        const AtlasPage& page = *book.page(r.page);
        EXPECT_LE(r.y + r.h + 2, page.height) << id;
        EXPECT_FLOAT_EQ(r.v1, float(r.y + r.h) / float(page.height)) << id;
    }

    // Later images take the room left, then a smaller page of their own, then fail.
    const auto later = book.place(6, 400, 40);
    ASSERT_TRUE(later);
    EXPECT_EQ(later->page, first.id);
    const auto another = book.place(7, 200, 200);
    ASSERT_TRUE(another);
    EXPECT_EQ(book.page(another->page)->width, 256);
    EXPECT_FALSE(book.place(8, 600, 600)) << "three pages are the most";
    EXPECT_EQ(book.place(6, 400, 40)->page, later->page) << "a placed image stays put";

    // A fresh start gives every page back.
    std::vector<int> held;
    for (const AtlasPage& p : book.pages())
        held.push_back(p.id);
    book.clear();
    EXPECT_EQ(book.find(1), nullptr);
    EXPECT_EQ(book.pageCount(), 0);
    EXPECT_EQ(book.takeRetiredPages(), held);
    EXPECT_TRUE(book.takeRetiredPages().empty());
    const auto huge = book.place(9, 2000, 100);
    ASSERT_TRUE(huge);
    EXPECT_TRUE(book.page(huge->page)->single);
    EXPECT_EQ(std::count(held.begin(), held.end(), huge->page), 0) << "page ids are never reused";
}

TEST(BatcherTest, AQuadJoinsTheBatchOfItsPageUnlessItWouldSlipUnderAnother) {
    const std::string a = "a.png", b = "b.png", c = "c.png";
    // a and b share page 1; c is on page 2.
    const AtlasRegion ra{1, 0, 0, 10, 10, 0, 0, 0.5f, 0.5f}, rb{1, 10, 0, 10, 10, 0.5f, 0, 1, 0.5f},
        rc{2, 0, 0, 10, 10, 0, 0, 1, 1};
    auto lookup = [&](const Quad& q) -> const AtlasRegion* {
        if (*q.texture == a) return &ra;
        if (*q.texture == b) return &rb;
        if (*q.texture == c) return &rc;
        return nullptr;
    };
    // A 10 by 10 quad at x, y.
    auto quad = [](const std::string& t, float x, float y, bool additive = false, int clip = -1) {
        Quad q;
        q.texture = &t;
        setQuadRect(q, Affine{1, 0, 0, 1, x, y}, 10, 10);
        q.additive = additive;
        q.clip = clip;
        return q;
    };
    const std::string missing = "missing.png";
    struct Case {
        const char* name;
        std::vector<Quad> quads;
        std::vector<int> runs;        // quads per batch
        std::vector<int> drawnFirsts; // the x of each batch's first quad
    };
    const Case cases[] = {
        {"one page", {quad(a, 0, 0), quad(b, 20, 0), quad(a, 40, 0), quad(b, 60, 0)}, {4}, {0}},
        {"apart on another page", {quad(a, 0, 0), quad(c, 20, 0), quad(a, 40, 0)}, {2, 1}, {0, 20}},
        {"under another page",
         {quad(a, 0, 0), quad(c, 20, 0), quad(a, 25, 5)},
         {1, 1, 1},
         {0, 20, 25}},
        {"additive and normal", {quad(a, 0, 0), quad(a, 0, 0, true), quad(a, 0, 0)}, {3}, {0}},
        {"clip change",
         {quad(a, 0, 0), quad(a, 20, 0, false, 0), quad(a, 40, 0, false, 0)},
         {1, 2},
         {0, 20}},
        {"skipped image", {quad(a, 0, 0), quad(missing, 5, 5), quad(b, 20, 0)}, {2}, {0}},
        {"nothing", {}, {}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        DrawList list;
        list.pushClip({0, 0, 10, 10}); // clip 0 exists
        list.popClip();
        for (const Quad& q : k.quads)
            list.add() = q;
        BatchedFrame frame;
        batchDrawList(list, lookup, frame);
        std::vector<int> runs, firsts;
        for (const DrawBatch& batch : frame.batches) {
            runs.push_back(batch.quadCount);
            firsts.push_back(int(frame.vertices[std::size_t(batch.firstQuad) * 4].x));
        }
        EXPECT_EQ(runs, k.runs);
        EXPECT_EQ(firsts, k.drawnFirsts);
        int expected = 0;
        for (int r : k.runs)
            expected += r;
        EXPECT_EQ(frame.quadCount(), expected);
    }
}

TEST(BatcherTest, VerticesCarryAtlasCoordinatesAndPremultipliedColour) {
    const std::string name = "a.png";
    const AtlasRegion region{1, 0, 0, 10, 10, 0.25f, 0.5f, 0.75f, 1.0f};
    DrawList list;
    Quad& q = list.add();
    q.texture = &name;
    setQuadRect(q, Affine{}, 10, 20);
    q.u0 = 0.5f; // the right half of the picture
    q.r = 255, q.g = 100, q.b = 0, q.a = 128;
    Quad glow = q; // the same quad again, additive
    glow.additive = true;
    list.add() = glow;
    BatchedFrame frame;
    batchDrawList(
        list, [&](const Quad&) { return &region; }, frame);
    ASSERT_EQ(frame.vertices.size(), 8u);
    const BatchVertex& bl = frame.vertices[0];
    const BatchVertex& tr = frame.vertices[2];
    EXPECT_EQ(bl.x, 0);
    EXPECT_EQ(tr.y, 20);
    EXPECT_FLOAT_EQ(bl.u, 0.5f); // quad u 0.5 inside 0.25..0.75
    EXPECT_FLOAT_EQ(tr.u, 0.75f);
    EXPECT_FLOAT_EQ(bl.v, 1.0f); // the bottom of the picture is its last row
    EXPECT_FLOAT_EQ(tr.v, 0.5f);
    EXPECT_EQ(bl.r, 128);
    EXPECT_EQ(bl.g, 50);
    EXPECT_EQ(bl.a, 128);
    // An additive quad: the same colour, no coverage, so blending adds it.
    EXPECT_EQ(frame.vertices[4].r, 128);
    EXPECT_EQ(frame.vertices[4].a, 0);
}

TEST(BatcherTest, QuadsOfAPictureKeptWithoutItsMarginsShrinkToWhatShows) {
    // The page holds the top right quarter of the picture; the rest was clear.
    const std::string name = "a.png";
    AtlasRegion region{1, 0, 0, 10, 10, 0.0f, 0.0f, 0.5f, 0.5f};
    region.cropU0 = 0.5f, region.cropV0 = 0.0f, region.cropU1 = 1.0f, region.cropV1 = 0.5f;
    struct Case {
        const char* name;
        float u0, u1;          // the part of the picture the quad shows
        std::vector<float> xs; // its corners' x after the cut, none when nothing shows
        std::vector<float> us;
    };
    const Case cases[] = {
        {"whole", 0, 1, {10, 20, 20, 10}, {0, 0.5f, 0.5f, 0}},
        {"three quarters", 0, 0.75f, {13.333333f, 20, 20, 13.333333f}, {0, 0.25f, 0.25f, 0}},
        {"the clear half", 0, 0.5f, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list;
        Quad& q = list.add();
        q.texture = &name;
        q.u0 = c.u0, q.u1 = c.u1;
        setQuadRect(q, Affine{}, 20, 40); // drawn 20 by 40 at the origin
        BatchedFrame frame;
        batchDrawList(
            list, [&](const Quad&) { return &region; }, frame);
        ASSERT_EQ(frame.vertices.size(), c.xs.size());
        for (std::size_t k = 0; k < c.xs.size(); ++k) {
            EXPECT_NEAR(frame.vertices[k].x, c.xs[k], 1e-4) << k;
            EXPECT_NEAR(frame.vertices[k].u, c.us[k], 1e-6) << k;
        }
        if (!c.xs.empty()) {
            // The top half of the picture is the top half of the quad: y 20 to 40.
            EXPECT_NEAR(frame.vertices[0].y, 20, 1e-4);
            EXPECT_NEAR(frame.vertices[2].y, 40, 1e-4);
            EXPECT_NEAR(frame.vertices[0].v, 0.5f, 1e-6);
            EXPECT_NEAR(frame.vertices[2].v, 0.0f, 1e-6);
        }
    }
}

TEST(BatcherTest, LabelScaleFollowsTheLargerStretchInQuarterSteps) {
    struct Case {
        float w, h, scale;
    };
    for (const Case& c :
         {Case{768, 1024, 1}, Case{384, 512, 1}, Case{1080, 2340, 2.5f}, Case{1536, 2048, 2},
          Case{1600, 2048, 2.25f}, Case{1537, 2048, 2}, Case{9000, 9000, 4}})
        EXPECT_FLOAT_EQ(labelPixelScale(c.w, c.h), c.scale) << c.w << "x" << c.h;
}

TEST(TextRasterTest, DistanceTransformIsEuclidean) {
    const int w = 7, h = 5;
    std::vector<bool> inside(w * h, false);
    inside[2 * w + 1] = true; // (1, 2)
    inside[0 * w + 6] = true; // (6, 0)
    const auto d = squaredDistanceToInside(inside, w, h);
    EXPECT_FLOAT_EQ(d[2 * w + 1], 0);
    EXPECT_FLOAT_EQ(d[2 * w + 4], 8);  // (4,2): 3 from (1,2) but (2,2) from (6,0)
    EXPECT_FLOAT_EQ(d[4 * w + 3], 8);  // (3,4): (2,2) from (1,2)
    EXPECT_FLOAT_EQ(d[1 * w + 6], 1);  // (6,1): below (6,0)
    EXPECT_FLOAT_EQ(d[4 * w + 6], 16); // (6,4): 4 from (6,0), 5.4 from (1,2)
}

struct Ink {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1; // rows from the top
};
Ink inkOf(const ImageData& image) {
    Ink ink;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.pixel(x, y)[3] > 64) {
                ink.x0 = std::min(ink.x0, x), ink.x1 = std::max(ink.x1, x);
                ink.y0 = std::min(ink.y0, y), ink.y1 = std::max(ink.y1, y);
            }
    return ink;
}

// The bold face the render tests draw with; null when it cannot be read.
std::unique_ptr<FontFace> testFont() {
    std::ifstream in(std::string(VANTORIK_TEST_DATA) + "/render/DejaVuSans-Bold.ttf",
                     std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    return FontFace::fromBytes(std::move(bytes));
}

// A hatched label's letters hold two fills, its colour and a pale stripe; a plain one only one.
TEST(TextRasterTest, HatchedLettersAreStriped) {
    const auto face = testFont();
    ASSERT_TRUE(face);
    Label::Style style;
    style.size = 80;
    style.color = {113, 139, 172};
    style.dimensions = {120, 120};
    for (const bool hatched : {false, true}) {
        style.hatched = hatched;
        const ImageData image = rasteriseText(*face, "m", style, style.dimensions, 1.0f);
        std::set<std::array<std::uint8_t, 3>> fills;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (const auto p = image.pixel(x, y); p[3] == 255) fills.insert({p[0], p[1], p[2]});
        EXPECT_EQ(fills.size(), hatched ? 2u : 1u);
    }
}

TEST(TextRasterTest, TextSitsWhereItsAlignmentPutsIt) {
    const auto face = testFont();
    ASSERT_TRUE(face);

    Label::Style style;
    style.size = 30;
    style.dimensions = {300, 200};
    const Size box = style.dimensions;
    // Whether the ink from `from` to `to` across a side of `size` sits where the side's
    // alignment puts it (0 the start, 1 the middle, 2 the end), within the slack for each.
    const auto placed = [](int alignment, int from, int to, int size, std::array<float, 3> slack) {
        if (alignment == 0) return from < slack[0];
        if (alignment == 1) return std::abs((from + to) / 2.0f - size / 2.0f) <= slack[1];
        return to > size - slack[2];
    };
    const HAlign across[] = {HAlign::Left, HAlign::Center, HAlign::Right};
    const VAlign down[] = {VAlign::Top, VAlign::Center, VAlign::Bottom};
    for (int h = 0; h < 3; ++h) {
        for (int v = 0; v < 3; ++v) {
            SCOPED_TRACE(testing::Message() << "h " << h << " v " << v);
            style.hAlign = across[h];
            style.vAlign = down[v];
            const ImageData image = rasteriseText(*face, "Hello", style, box, 1.0f);
            ASSERT_EQ(image.width, 300);
            ASSERT_EQ(image.height, 200);
            const Ink ink = inkOf(image);
            ASSERT_GE(ink.x1, 0) << "no text drawn";
            EXPECT_TRUE(placed(h, ink.x0, ink.x1, 300, {5, 4, 6})) << ink.x0 << " to " << ink.x1;
            EXPECT_TRUE(placed(v, ink.y0, ink.y1, 200, {12, 8, 20})) << ink.y0 << " to " << ink.y1;
        }
    }

    // Wrapping to the width gives the lines FontFace counted, and the text grows with the
    // pixel scale while keeping its place.
    style = {};
    style.size = 30;
    style.outlineWidth = 3;
    style.dimensions = {150, 0};
    const std::string text = "one two three four";
    const auto lines = face->layoutLines(text, style.size, style.dimensions.width);
    ASSERT_GE(lines.size(), 2u);
    Size measured = face->measure(text, style.size, style.dimensions.width);
    const Size wrapped{150, measured.height + 6};
    const ImageData once = rasteriseText(*face, text, style, wrapped, 1.0f);
    const ImageData twice = rasteriseText(*face, text, style, wrapped, 2.0f);
    ASSERT_EQ(twice.width, 300);
    const Ink a = inkOf(once), b = inkOf(twice);
    EXPECT_GT(a.y1 - a.y0, (lines.size() - 1) * face->lineHeight(30)) << "every line is drawn";
    EXPECT_NEAR(b.x0, 2 * a.x0, 3);
    EXPECT_NEAR(b.y1, 2 * a.y1, 3);
}

} // namespace
} // namespace vk::test
