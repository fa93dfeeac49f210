#pragma once

#include "engine/render/DrawList.hpp"
#include "engine/render/gl/AtlasBook.hpp"

#include <cstdint>
#include <functional>
#include <vector>

namespace vk {

// One corner of a quad as the GPU gets it: canvas position, texture coordinate and a
// premultiplied colour (the node's tint times its opacity).
struct BatchVertex {
    float x, y;
    float u, v;
    std::uint8_t r, g, b, a;
};

enum class BlendMode : std::uint8_t { Normal, Additive };

// A run of quads that one draw call covers: same texture page, blend and clip rectangle.
struct DrawBatch {
    int page = -1;
    BlendMode blend = BlendMode::Normal;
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
};

// 16-bit indices reach 65536 vertices: a batch holds at most this many quads.
inline constexpr int kMaxQuadsPerBatch = 16384;

// Where a quad's image sits, or null to leave the quad out (its image failed to load).
using RegionLookup = std::function<const AtlasRegion*(const Quad&)>;

// Turns a draw list into vertices and draw calls, in drawing order. Consecutive quads merge
// into one batch when they share page, blend and clip; nothing is reordered, so overlapping
// pictures keep their stacking. Pure: no GL, runs headless.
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

// The same packing the renderer does, without pixels: pictures by their PNG size, labels
// by their content size at the pixel scale. The benchmark and tests batch with it headless.
class AtlasPlanner {
public:
    explicit AtlasPlanner(AtlasBook::Config config = {}, float labelScale = 1.0f);
    const AtlasRegion* lookup(const Quad& quad);
    AtlasBook& book() { return m_book; }

private:
    AtlasBook m_book;
    float m_labelScale;
};

// The atlas key of a quad's image: pictures by file name, labels by image key and scale.
std::string atlasKey(const Quad& quad, float labelScale);

} // namespace vk
