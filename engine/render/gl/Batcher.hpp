#pragma once

#include "engine/render/gl/AtlasBook.hpp"
#include "engine/scene/DrawList.hpp"

#include <cstdint>
#include <functional>
#include <vector>

namespace vk {

// One corner of a quad as the GPU gets it: canvas position, texture coordinate and a
// premultiplied colour (the node's tint times its opacity). Additive quads (particles) carry
// alpha 0: with premultiplied blending (one, one minus source alpha) that adds their colour,
// so they share draw calls with everything else.
struct BatchVertex {
    float x, y;
    float u, v;
    std::uint8_t r, g, b, a;
};

// Quads that one draw call covers: same texture page and clip rectangle.
struct DrawBatch {
    int page = -1;
    int clip = -1; // index into the draw list's clips, -1 for none
    int firstQuad = 0;
    int quadCount = 0;
};

struct BatchedFrame {
    std::vector<BatchVertex>
        vertices; // four per quad: bottom-left, bottom-right, top-right, top-left
    std::vector<DrawBatch> batches;
    void clear() {
        vertices.clear();
        batches.clear();
    }
    int quadCount() const { return int(vertices.size() / 4); }
    // The distinct pages the batches draw from.
    int pageCount() const;

    // Kept between frames so that batching a frame allocates nothing.
    struct Scratch {
        std::vector<int> batchOf;          // by quad: its batch, -1 when left out
        std::vector<BatchVertex> vertices; // by quad, four each, before they are sorted
        std::vector<Rect> bounds;          // by batch: what its quads cover
        std::vector<int> fill;             // by batch: quads written so far
    } scratch;
};

// 16-bit indices reach 65536 vertices: a batch holds at most this many quads.
inline constexpr int kMaxQuadsPerBatch = 16384;

// Where a quad's image sits, or null to leave the quad out (its image failed to load).
using RegionLookup = std::function<const AtlasRegion*(const Quad&)>;

// Turns a draw list into vertices and draw calls. A picture kept without its transparent
// margins (see AtlasRegion) gets a quad cut down to the part that shows. A quad joins the
// batch of its page and clip
// even when other batches came in between, as long as it overlaps none of them: quads that
// might cover one another keep their order, the rest need no texture switch. So a screen
// costs about one draw call per atlas page (and per clip) whatever its drawing order. Pure:
// no GL, runs headless.
void batchDrawList(const DrawList& list, const RegionLookup& lookup, BatchedFrame& out);

// The size in pixels of a label's text image for a given pixel scale.
inline int textImageExtent(float points, float pixelScale) {
    const float px = points * pixelScale;
    return px <= 0 ? 0 : int(px + 0.999f);
}

// How finely text is rasterised for a target of width by height pixels: enough pixels per
// canvas point for the larger stretch, rounded up to a quarter so resizing a window does
// not re-rasterise every label at every step.
float labelPixelScale(float targetWidth, float targetHeight, float canvasWidth = 768,
                      float canvasHeight = 1024);

// The size in pixels of the image a quad needs: a picture's PNG size, a label's content size
// at the pixel scale. Nothing when it has none (a missing picture).
std::optional<std::pair<int, int>> imageExtent(const Quad& quad, float labelScale);

// The same packing the renderer does, without pixels: a tree's images planned at once, the
// rest placed as they come. The benchmark and tests batch with it headless.
class AtlasPlanner {
public:
    explicit AtlasPlanner(AtlasBook::Config config = {}, float labelScale = 1.0f);
    // Plans every image the tree may show, as the renderer does before a screen's first frame.
    void plan(const Node& root);
    const AtlasRegion* lookup(const Quad& quad);
    AtlasBook& book() { return m_book; }

private:
    AtlasBook m_book;
    float m_labelScale;
    DrawList m_all;
};

} // namespace vk
