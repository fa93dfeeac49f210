#include "engine/render/gl/ChangedArea.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace vk {
namespace {

PixelBox unite(const PixelBox& a, const PixelBox& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

bool touches(const PixelBox& a, const PixelBox& b) {
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

// Collects boxes, merging those that meet; past the limit a new box joins the one it grows
// least.
class BoxSet {
public:
    BoxSet(int width, int height) : m_whole{0, 0, width, height} {}

    void add(PixelBox box) {
        box.x0 = std::max(box.x0, 0), box.y0 = std::max(box.y0, 0);
        box.x1 = std::min(box.x1, m_whole.x1), box.y1 = std::min(box.y1, m_whole.y1);
        if (box.empty()) return;
        // Merging can make a box meet others it did not before: repeat until none meets.
        for (bool merged = true; merged;) {
            merged = false;
            for (std::size_t i = 0; i < m_boxes.size(); ++i) {
                if (!touches(m_boxes[i], box)) continue;
                box = unite(m_boxes[i], box);
                m_boxes.erase(m_boxes.begin() + std::ptrdiff_t(i));
                merged = true;
                break;
            }
        }
        if (int(m_boxes.size()) < kMaxChangedBoxes) {
            m_boxes.push_back(box);
            return;
        }
        std::size_t best = 0;
        long bestGrowth = -1;
        for (std::size_t i = 0; i < m_boxes.size(); ++i) {
            const long growth = unite(m_boxes[i], box).area() - m_boxes[i].area();
            if (bestGrowth < 0 || growth < bestGrowth) best = i, bestGrowth = growth;
        }
        const PixelBox grown = unite(m_boxes[best], box);
        m_boxes.erase(m_boxes.begin() + std::ptrdiff_t(best));
        add(grown);
    }
    void addWhole() { m_boxes.assign(1, m_whole); }
    std::vector<PixelBox> take() { return std::move(m_boxes); }

private:
    PixelBox m_whole;
    std::vector<PixelBox> m_boxes;
};

// Every pixel the quad may touch; false when its corners are not numbers.
bool boxOf(const QuadPrint& q, float sx, float sy, PixelBox& out) {
    // (min and max would pass over a corner that is no number: each is checked first.)
    for (const Vec2& c : q.corners)
        if (!std::isfinite(c.x * sx) || !std::isfinite(c.y * sy)) return false;
    float x0 = q.corners[0].x * sx, x1 = x0, y0 = q.corners[0].y * sy, y1 = y0;
    for (const Vec2& c : q.corners) {
        x0 = std::min(x0, c.x * sx), x1 = std::max(x1, c.x * sx);
        y0 = std::min(y0, c.y * sy), y1 = std::max(y1, c.y * sy);
    }
    // A pixel beyond the limits of int is off any target anyway.
    auto clampInt = [](float v) { return int(std::clamp(v, -1.0e9f, 1.0e9f)); };
    out = {clampInt(std::floor(x0)) - 1, clampInt(std::floor(y0)) - 1, clampInt(std::ceil(x1)) + 1,
           clampInt(std::ceil(y1)) + 1};
    return true;
}

} // namespace

void printQuads(const DrawList& list, std::vector<QuadPrint>& out) {
    out.clear();
    for (const Quad& q : list.quads()) {
        QuadPrint& p = out.emplace_back();
        p.image = q.image ? q.image : (q.texture ? imageIdFor(*q.texture) : 0);
        std::copy(std::begin(q.corners), std::end(q.corners), std::begin(p.corners));
        p.u0 = q.u0, p.v0 = q.v0, p.u1 = q.u1, p.v1 = q.v1;
        p.r = q.r, p.g = q.g, p.b = q.b, p.a = q.a;
        p.additive = q.additive;
        if (q.clip >= 0 && std::size_t(q.clip) < list.clips().size()) {
            p.clipped = true;
            p.clip = list.clips()[std::size_t(q.clip)];
        }
    }
}

std::vector<PixelBox> changedArea(const std::vector<QuadPrint>& before,
                                  const std::vector<QuadPrint>& after, float sx, float sy,
                                  int width, int height) {
    BoxSet boxes(width, height);
    // The quads the two lists share at their starts and ends keep their places; of those in
    // between, pairs at the same place that print alike do too when both runs are as long.
    const std::size_t shorter = std::min(before.size(), after.size());
    std::size_t head = 0;
    while (head < shorter && before[head] == after[head])
        ++head;
    std::size_t tail = 0;
    while (tail < shorter - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    const std::size_t oldEnd = before.size() - tail, newEnd = after.size() - tail;
    const bool paired = oldEnd - head == newEnd - head;
    auto mark = [&](const QuadPrint& q) {
        PixelBox box;
        if (!boxOf(q, sx, sy, box)) {
            boxes.addWhole();
            return false;
        }
        boxes.add(box);
        return true;
    };
    for (std::size_t i = head; i < oldEnd; ++i) {
        if (paired && before[i] == after[i]) continue;
        if (!mark(before[i])) return boxes.take();
    }
    for (std::size_t i = head; i < newEnd; ++i) {
        if (paired && before[i] == after[i]) continue;
        if (!mark(after[i])) return boxes.take();
    }
    return boxes.take();
}

} // namespace vk
