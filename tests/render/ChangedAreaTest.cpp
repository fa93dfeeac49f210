// Where two frames of a screen differ: every pixel outside the boxes must be covered by the
// same quads in the same order in both frames.
#include "engine/render/gl/ChangedArea.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vk {
namespace {

// Corners run from the top left through the top right and bottom right to the bottom left. The
// quad is opaque white, so two squares of one size differ only in place and image id.
QuadPrint square(float x, float y, float size, ImageId image = 1) {
    QuadPrint q;
    q.image = image;
    q.corners[0] = {x, y};
    q.corners[1] = {x + size, y};
    q.corners[2] = {x + size, y + size};
    q.corners[3] = {x, y + size};
    q.u1 = q.v1 = 1;
    q.r = q.g = q.b = q.a = 255;
    return q;
}

// Boxes are half open: x0 and y0 belong to the box, x1 and y1 do not. A box from 10 to 15 covers
// pixel 14 but not 15.
bool covers(const std::vector<PixelBox>& boxes, int x, int y) {
    for (const PixelBox& b : boxes)
        if (x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1) return true;
    return false;
}

TEST(ChangedArea, MarksWhatMovedAppearedOrChangedPlaceAndNothingElse) {
    // It spans the whole 100 by 100 frame and is the same in both lists, so it must never cause a
    // box itself.
    const QuadPrint background = square(0, 0, 100, 9);
    struct Case {
        const char* what;
        std::vector<QuadPrint> before, after;
        // Each pixel of `inside` must lie in some box, each pixel of `outside` in none.
        std::vector<std::pair<int, int>> inside, outside; // pixels
    };
    const Case cases[] = {
        {"nothing changed",
         {background, square(10, 10, 5)},
         {background, square(10, 10, 5)},
         {},
         {{12, 12}, {50, 50}}},
        {"a quad moved: where it was and where it is",
         {background, square(10, 10, 5), square(70, 70, 5, 3)},
         {background, square(40, 10, 5), square(70, 70, 5, 3)},
         {{12, 12}, {42, 12}},
         {{72, 72}, {25, 50}}},
        {"a quad came, at the end",
         {background},
         {background, square(60, 60, 4)},
         {{61, 61}},
         {{20, 20}}},
        {"a quad went, in the middle",
         {background, square(20, 20, 4), square(80, 80, 4, 3)},
         {background, square(80, 80, 4, 3)},
         {{21, 21}},
         {{50, 50}}},
        {"two overlapping quads swapped their order",
         {background, square(30, 30, 10, 1), square(35, 35, 10, 2)},
         {background, square(35, 35, 10, 2), square(30, 30, 10, 1)},
         {{37, 37}},
         {{5, 5}, {90, 90}}},
    };
    for (const Case& c : cases) {
        const auto boxes = changedArea(c.before, c.after, 1, 1, 100, 100);
        // An empty `inside` means the frames are equal, and then there may be no box at all, not
        // even an empty one.
        if (c.inside.empty()) {
            EXPECT_TRUE(boxes.empty()) << c.what;
        }
        EXPECT_LE(int(boxes.size()), kMaxChangedBoxes) << c.what;
        for (auto [x, y] : c.inside)
            EXPECT_TRUE(covers(boxes, x, y)) << c.what << ": " << x << "," << y;
        for (auto [x, y] : c.outside)
            EXPECT_FALSE(covers(boxes, x, y)) << c.what << ": " << x << "," << y;
    }
}

TEST(ChangedArea, ManySmallChangesStayWithinTheLimitAndCoverEveryOne) {
    std::vector<QuadPrint> before, after;
    for (int i = 0; i < 20; ++i) {
        // The factor 37 scatters the rows: squares 0 to 3 start at y 0, 37, 74 and 21. With an
        // image id of its own, no square can pass for another one that moved.
        before.push_back(square(float(i * 5), float((i * 37) % 90), 2, ImageId(i + 1)));
        after.push_back(square(float(i * 5), float((i * 37) % 90) + 3, 2, ImageId(i + 1)));
    }
    // Two pixels per unit here, so the square at x 5 begins at pixel 10.
    const auto boxes = changedArea(before, after, 2, 2, 200, 200);
    EXPECT_LE(int(boxes.size()), kMaxChangedBoxes);
    for (int i = 0; i < 20; ++i) {
        // A square at y 37 covers pixel rows 74 to 77 before and, 3 units lower, 80 to 83 after.
        // The offsets 1 and 7 hit rows 75 and 81, one in each place.
        EXPECT_TRUE(covers(boxes, i * 10 + 1, ((i * 37) % 90) * 2 + 1)) << i;
        EXPECT_TRUE(covers(boxes, i * 10 + 1, ((i * 37) % 90) * 2 + 7)) << i;
    }
}

TEST(ChangedArea, ACornerThatIsNoNumberRedrawsTheWhole) {
    QuadPrint lost = square(10, 10, 5);
    // One bad corner is enough. NaN compares false with everything, so no bounds can be worked out
    // from it, and the answer must be the full 64 by 48 frame.
    lost.corners[2].x = std::numeric_limits<float>::quiet_NaN();
    const auto boxes = changedArea({square(10, 10, 5)}, {lost}, 1, 1, 64, 48);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], (PixelBox{0, 0, 64, 48}));
}

} // namespace
} // namespace vk
