#pragma once

#include "engine/scene/DrawList.hpp"

#include <vector>

namespace vk {

// A box of target pixels, GL's way up (rows from the bottom), x0 and y0 inside, x1 and y1 past.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long area() const { return empty() ? 0 : long(x1 - x0) * long(y1 - y0); }
    bool operator==(const PixelBox&) const = default;
};

// What a quad puts on screen, as far as its pixels go: two quads that print the same draw the
// same pixels wherever they cover.
struct QuadPrint {
    ImageId image = 0;
    Vec2 corners[4];
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool additive = false;
    bool clipped = false;
    Rect clip;
    bool operator==(const QuadPrint&) const = default;
};

// The prints of a draw list, in drawing order.
void printQuads(const DrawList& list, std::vector<QuadPrint>& out);

// Where two frames of one screen differ, as up to kMaxChangedBoxes boxes of a target of
// width by height pixels (canvas points times sx and sy), each grown by a pixel for the
// filtering at a quad's edge. A pixel outside every box is covered by the same quads in the
// same order in both frames, so it keeps its colour. Nothing changed: no boxes. The whole
// target (one box of it) when the frames cannot be told apart quad by quad.
inline constexpr int kMaxChangedBoxes = 4;
std::vector<PixelBox> changedArea(const std::vector<QuadPrint>& before,
                                  const std::vector<QuadPrint>& after, float sx, float sy,
                                  int width, int height);

} // namespace vk
