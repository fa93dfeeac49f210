/*
 * Turns a draw list into vertices and batches without calling GL. batchDrawList works in two
 * passes: the first asks lookup for a quad's region, cuts the quad to what shows and picks its
 * batch, and the second copies the vertices so that a batch's quads lie together. The scratch
 * vectors, indexed by quad or by batch, carry the results from one pass to the other. AtlasPlanner
 * offers a lookup backed by an AtlasBook alone, with plan called first for a whole tree and later
 * images placed on demand.
 */
#include "engine/render/gl/Batcher.hpp"

#include "engine/assets/Assets.hpp"
#include "engine/scene/Node.hpp"

#include <algorithm>
#include <cmath>

namespace vk {
namespace {
// How far back a quad looks for the batch of its page: enough for any screen, and bounded.
constexpr int kLookBack = 16;

bool overlap(const Rect& a, const Rect& b) {
    // Strict comparisons: rectangles that merely share an edge do not overlap, so neighbouring
    // tiles do not hold one another back.
    return a.x < b.maxX() && b.x < a.maxX() && a.y < b.maxY() && b.y < a.maxY();
}

Rect unite(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.maxX(), b.maxX()) - x0, std::max(a.maxY(), b.maxY()) - y0};
}
} // namespace

int BatchedFrame::pageCount() const {
    int count = 0;
    for (std::size_t i = 0; i < batches.size(); ++i) {
        bool seen = false;
        for (std::size_t j = 0; j < i && !seen; ++j)
            seen = batches[j].page == batches[i].page;
        count += seen ? 0 : 1;
    }
    return count;
}

namespace {
// The four vertices of a quad drawn from its region; false when nothing of it shows (it
// covers only the margins its picture was kept without).
bool quadVertices(const Quad& q, const AtlasRegion& region, BatchVertex* out) {
    // Where the picture's kept part lies along the quad: s across (from corner 0 to 1, u from
    // q.u0 to q.u1), t up (from corner 0 to 3, v from q.v1 to q.v0).
    float s0 = 0, s1 = 1, t0 = 0, t1 = 1;
    const bool cropped =
        region.cropU0 > 0 || region.cropV0 > 0 || region.cropU1 < 1 || region.cropV1 < 1;
    if (cropped) {
        const auto range = [](float from, float to, float lo, float hi, float& a, float& b) {
            // A coordinate that does not change along the quad would divide by zero below; here
            // the quad shows whole on this axis or not at all.
            if (from == to) return from >= lo && from <= hi;
            // Solves for the part of the quad that shows lo to hi. A mirrored quad has from > to,
            // hence the min and max: u from 1 to 0 with a kept part of 0.1 to 0.5 gives 0.5 to
            // 0.9.
            const float x = (lo - from) / (to - from), y = (hi - from) / (to - from);
            a = std::clamp(std::min(x, y), 0.0f, 1.0f);
            b = std::clamp(std::max(x, y), 0.0f, 1.0f);
            return a < b;
        };
        if (!range(q.u0, q.u1, region.cropU0, region.cropU1, s0, s1) ||
            !range(q.v1, q.v0, region.cropV0, region.cropV1, t0, t1))
            return false;
    }
    Vec2 corners[4] = {q.corners[0], q.corners[1], q.corners[2], q.corners[3]};
    if (s0 > 0 || s1 < 1 || t0 > 0 || t1 < 1) {
        // Built from one corner and two edges, so a rotated or skewed quad is cut along its own
        // sides.
        const Vec2 o = q.corners[0], across = q.corners[1] - o, up = q.corners[3] - o;
        corners[0] = o + across * s0 + up * t0;
        corners[1] = o + across * s1 + up * t0;
        corners[2] = o + across * s1 + up * t1;
        corners[3] = o + across * s0 + up * t1;
    }
    // Picture coordinates at the corners, then where they sit in the region.
    const float pu0 = q.u0 + (q.u1 - q.u0) * s0, pu1 = q.u0 + (q.u1 - q.u0) * s1;
    const float pvBottom = q.v1 + (q.v0 - q.v1) * t0, pvTop = q.v1 + (q.v0 - q.v1) * t1;
    const float cw = region.cropU1 - region.cropU0, ch = region.cropV1 - region.cropV0;
    const float du = region.u1 - region.u0, dv = region.v1 - region.v0;
    // With a kept part of 0.25 to 0.75 sitting at 0.1 to 0.3 in the page, picture coordinate 0.5
    // comes out at 0.2.
    const auto au = [&](float u) { return region.u0 + (u - region.cropU0) / cw * du; };
    const auto av = [&](float v) { return region.v0 + (v - region.cropV0) / ch * dv; };
    const float us[4] = {au(pu0), au(pu1), au(pu1), au(pu0)};
    const float vs[4] = {av(pvBottom), av(pvBottom), av(pvTop), av(pvTop)};
    const unsigned a = q.a;
    // Adding 127 rounds to the nearest value: 100 at alpha 130 gives 51, where plain division
    // would give 50.
    const auto pm = [a](std::uint8_t c) { return std::uint8_t((unsigned(c) * a + 127) / 255); };
    const std::uint8_t r = pm(q.r), g = pm(q.g), b = pm(q.b);
    const std::uint8_t al = q.additive ? 0 : q.a;
    for (int k = 0; k < 4; ++k)
        out[k] = {corners[k].x, corners[k].y, us[k], vs[k], r, g, b, al};
    return true;
}

Rect boundsOf(const BatchVertex* v) {
    float x0 = v[0].x, x1 = x0, y0 = v[0].y, y1 = y0;
    for (int k = 1; k < 4; ++k) {
        x0 = std::min(x0, v[k].x), x1 = std::max(x1, v[k].x);
        y0 = std::min(y0, v[k].y), y1 = std::max(y1, v[k].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}
} // namespace

void batchDrawList(const DrawList& list, const RegionLookup& lookup, BatchedFrame& out) {
    out.clear();
    auto& s = out.scratch;
    const auto& quads = list.quads();
    s.batchOf.assign(quads.size(), -1);
    s.vertices.resize(quads.size() * 4);
    s.bounds.clear();

    // Which batch each quad joins.
    for (std::size_t i = 0; i < quads.size(); ++i) {
        const Quad& q = quads[i];
        const AtlasRegion* region = q.texture || q.image ? lookup(q) : nullptr;
        BatchVertex* staged = &s.vertices[i * 4];
        if (!region || !quadVertices(q, *region, staged)) continue;
        Rect box = boundsOf(staged);
        if (q.clip >= 0 && std::size_t(q.clip) < list.clips().size()) {
            // What a clipped quad covers ends at its clip rectangle.
            const Rect& c = list.clips()[std::size_t(q.clip)];
            const float x0 = std::max(box.x, c.x), y0 = std::max(box.y, c.y);
            box = {x0, y0, std::max(0.0f, std::min(box.maxX(), c.maxX()) - x0),
                   std::max(0.0f, std::min(box.maxY(), c.maxY()) - y0)};
        }
        int target = -1;
        const int last = int(out.batches.size()) - 1;
        // Searched from the newest batch back. The match is tested before the overlap because a
        // quad joins at the end of its batch and so still covers the quads already there. With a
        // batch on page 1 and then one on page 2, a new page 1 quad joins the first if it lies
        // clear of the second, and otherwise opens a third.
        for (int b = last; b >= 0 && b > last - kLookBack; --b) {
            const DrawBatch& batch = out.batches[std::size_t(b)];
            if (batch.page == region->page && batch.clip == q.clip &&
                batch.quadCount < kMaxQuadsPerBatch) {
                target = b;
                break;
            }
            // Drawn after that batch, it would go under this one: it may not move past it.
            if (overlap(s.bounds[std::size_t(b)], box)) break;
        }
        if (target < 0) {
            out.batches.push_back({region->page, q.clip, 0, 0});
            // Pushed together with the batch, so that both vectors keep the same index.
            s.bounds.push_back(box);
            target = last + 1;
        } else {
            s.bounds[std::size_t(target)] = unite(s.bounds[std::size_t(target)], box);
        }
        ++out.batches[std::size_t(target)].quadCount;
        s.batchOf[i] = target;
    }

    // Each batch's quads lie together, in drawing order.
    int first = 0;
    for (DrawBatch& b : out.batches) {
        // Batches of 3, 2 and 4 quads start at quads 0, 3 and 5. Quads that were left out take no
        // room.
        b.firstQuad = first;
        first += b.quadCount;
    }
    out.vertices.resize(std::size_t(first) * 4);
    s.fill.assign(out.batches.size(), 0);
    for (std::size_t i = 0; i < quads.size(); ++i) {
        const int b = s.batchOf[i];
        if (b < 0) continue;
        const int slot = out.batches[std::size_t(b)].firstQuad + s.fill[std::size_t(b)]++;
        std::copy_n(&s.vertices[i * 4], 4, &out.vertices[std::size_t(slot) * 4]);
    }
}

float labelPixelScale(float targetWidth, float targetHeight, float canvasWidth,
                      float canvasHeight) {
    if (canvasWidth <= 0 || canvasHeight <= 0) return 1.0f;
    const float s = std::max(targetWidth / canvasWidth, targetHeight / canvasHeight);
    // A scale of 1.6 becomes 1.75. The 0.01 keeps an exact quarter such as 1.5 from going up a
    // step through float error. The result stays within 1 and 4.
    return std::clamp(std::ceil(s * 4.0f - 0.01f) / 4.0f, 1.0f, 4.0f);
}

std::optional<std::pair<int, int>> imageExtent(const Quad& q, float labelScale) {
    if (q.kind == Quad::Kind::Label) {
        if (!q.source) return std::nullopt;
        const Size s = q.source->contentSize();
        const int w = textImageExtent(s.width, labelScale),
                  h = textImageExtent(s.height, labelScale);
        if (w <= 0 || h <= 0) return std::nullopt;
        return std::pair{w, h};
    }
    if (!q.texture) return std::nullopt;
    const auto size = Assets::pictureSize(*q.texture);
    if (!size) return std::nullopt;
    return std::pair{int(size->width), int(size->height)};
}

AtlasPlanner::AtlasPlanner(AtlasBook::Config config, float labelScale)
    : m_book(config), m_labelScale(labelScale) {}

void AtlasPlanner::plan(const Node& root) {
    m_all.collect(root);
    std::vector<AtlasBook::Request> requests;
    for (const Quad& q : m_all.quads())
        if (const auto size = imageExtent(q, m_labelScale))
            requests.push_back({q.image, size->first, size->second});
    m_book.placeAll(requests);
}

// The pointer leads into the book's regions and may go stale at the next lookup; batchDrawList is
// done with one region before it asks for another.
const AtlasRegion* AtlasPlanner::lookup(const Quad& q) {
    if (const AtlasRegion* known = m_book.find(q.image)) return known;
    const auto size = imageExtent(q, m_labelScale);
    if (!size) return nullptr;
    if (!m_book.place(q.image, size->first, size->second)) {
        // A full book is emptied and the image tried once more. The retired page ids are thrown
        // away, as no textures belong to them here. Batches made earlier in the frame keep their
        // old page ids, which do not clash with new ones because ids are not reused.
        m_book.clear();
        m_book.takeRetiredPages();
        if (!m_book.place(q.image, size->first, size->second)) return nullptr;
    }
    return m_book.find(q.image);
}

} // namespace vk
