#include "engine/render/gl/Batcher.hpp"

#include "engine/assets/Assets.hpp"
#include "engine/scene/Node.hpp"

#include <algorithm>
#include <cmath>

namespace vk {

void batchDrawList(const DrawList& list, const RegionLookup& lookup, BatchedFrame& out) {
    out.clear();
    out.vertices.reserve(list.quads().size() * 4);
    for (const Quad& q : list.quads()) {
        const AtlasRegion* region = q.texture ? lookup(q) : nullptr;
        if (!region) continue;
        const BlendMode blend = q.additive ? BlendMode::Additive : BlendMode::Normal;
        DrawBatch* last = out.batches.empty() ? nullptr : &out.batches.back();
        if (!last || last->page != region->page || last->blend != blend || last->clip != q.clip ||
            last->quadCount >= kMaxQuadsPerBatch) {
            out.batches.push_back({region->page, blend, q.clip, out.quadCount(), 0});
            last = &out.batches.back();
        }
        ++last->quadCount;

        // The quad's own texture range (a part of its picture) inside the region.
        const float du = region->u1 - region->u0, dv = region->v1 - region->v0;
        const float u0 = region->u0 + q.u0 * du, u1 = region->u0 + q.u1 * du;
        const float v0 = region->v0 + q.v0 * dv, v1 = region->v0 + q.v1 * dv;
        const unsigned a = q.a;
        const auto pm = [a](std::uint8_t c) { return std::uint8_t((unsigned(c) * a + 127) / 255); };
        const std::uint8_t r = pm(q.r), g = pm(q.g), b = pm(q.b), al = q.a;
        // Picture rows run downwards: the top corners take v0.
        const float us[4] = {u0, u1, u1, u0};
        const float vs[4] = {v1, v1, v0, v0};
        for (int k = 0; k < 4; ++k)
            out.vertices.push_back({q.corners[k].x, q.corners[k].y, us[k], vs[k], r, g, b, al});
    }
}

float labelPixelScale(float targetWidth, float targetHeight, float canvasWidth,
                      float canvasHeight) {
    if (canvasWidth <= 0 || canvasHeight <= 0) return 1.0f;
    const float s = std::max(targetWidth / canvasWidth, targetHeight / canvasHeight);
    return std::clamp(std::ceil(s * 4.0f - 0.01f) / 4.0f, 1.0f, 4.0f);
}

std::string atlasKey(const Quad& q, float labelScale) {
    std::string key;
    if (!q.texture) return key;
    key.reserve(q.texture->size() + 12);
    if (q.kind == Quad::Kind::Label) {
        // Labels by the quarter-step scale they were rasterised at.
        key += 'L';
        key += std::to_string(int(std::lround(labelScale * 4)));
        key += '|';
    } else {
        key += 'P';
    }
    key += *q.texture;
    return key;
}

AtlasPlanner::AtlasPlanner(AtlasBook::Config config, float labelScale)
    : m_book(config), m_labelScale(labelScale) {}

const AtlasRegion* AtlasPlanner::lookup(const Quad& q) {
    const std::string key = atlasKey(q, m_labelScale);
    if (key.empty()) return nullptr;
    if (const AtlasRegion* known = m_book.find(key)) return known;
    int w = 0, h = 0;
    AtlasGroup group = AtlasGroup::Pictures;
    if (q.kind == Quad::Kind::Label) {
        if (!q.source) return nullptr;
        const Size s = q.source->contentSize();
        w = textImageExtent(s.width, m_labelScale);
        h = textImageExtent(s.height, m_labelScale);
        group = AtlasGroup::Labels;
    } else {
        const auto size = Assets::pictureSize(*q.texture);
        if (!size) return nullptr;
        w = int(size->width), h = int(size->height);
    }
    if (!m_book.place(key, w, h, group)) {
        m_book.reset(group);
        if (!m_book.place(key, w, h, group)) return nullptr;
    }
    return m_book.find(key);
}

} // namespace vk
