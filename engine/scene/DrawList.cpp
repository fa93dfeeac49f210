/*
 * Flattens a scene tree into quads in drawing order. Both entry points clear the list and hand the
 * root to append, which recurses with the accumulated transform and opacity while nodes add their
 * own quads. Clips nest through a stack of indices, and each added quad takes the index on top.
 */
#include "engine/scene/DrawList.hpp"

#include "engine/scene/Node.hpp"

#include <algorithm>

namespace vk {

// Intersects the new rectangle with the enclosing clip, so the top entry alone carries the whole
// nesting. Where they don't meet, the size is held at 0: x from 150 to 200 inside 0 to 100 gives
// width 0, not -50.
void DrawList::pushClip(Rect r) {
    if (!m_clipStack.empty()) {
        const Rect& outer = m_clips[std::size_t(m_clipStack.back())];
        const float x0 = std::max(r.x, outer.x), y0 = std::max(r.y, outer.y);
        const float x1 = std::min(r.maxX(), outer.maxX()), y1 = std::min(r.maxY(), outer.maxY());
        r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    // The rectangle stays here after popClip, since quads refer to it by index.
    m_clips.push_back(r);
    m_clipStack.push_back(int(m_clips.size()) - 1);
}

int DrawList::batchCount() const {
    int batches = 0;
    const Quad* prev = nullptr;
    for (const Quad& q : m_quads) {
        // Runs of one image: the same picture, or labels of the same text image.
        const bool sameImage =
            prev && prev->texture && q.texture &&
            (prev->image && q.image ? prev->image == q.image : *prev->texture == *q.texture);
        // The first quad, or one without a texture, never matches and so starts a batch.
        const bool same = sameImage && prev->kind == q.kind && prev->additive == q.additive &&
                          prev->clip == q.clip;
        if (!same) ++batches;
        prev = &q;
    }
    return batches;
}

void emitPicture(DrawList& list, const Node& node, const std::string& texture, ImageId image,
                 const Affine& world, float opacity) {
    const Size s = node.contentSize();
    if (texture.empty() || s.width <= 0 || s.height <= 0 || opacity <= 0.0f) return;
    Quad& q = list.add();
    q.kind = Quad::Kind::Picture;
    q.texture = &texture;
    q.image = image;
    q.source = &node;
    setQuadRect(q, world, s.width, s.height);
    const Color3 c = node.color();
    q.r = c.r, q.g = c.g, q.b = c.b;
    // Rounds to nearest: 0.5 gives 128, and 1.0 gives 255.5, cut to 255.
    q.a = std::uint8_t(opacity * 255.0f + 0.5f);
}

void setQuadRect(Quad& q, const Affine& world, float w, float h) {
    q.corners[0] = world.apply({0, 0});
    q.corners[1] = world.apply({w, 0});
    q.corners[2] = world.apply({w, h});
    q.corners[3] = world.apply({0, h});
}

void DrawList::build(const Node& root) {
    clear();
    append(root, Affine{}, 1.0f);
}

void DrawList::collect(const Node& root) {
    clear();
    m_everything = true;
    append(root, Affine{}, 1.0f);
    m_everything = false;
}

void DrawList::append(const Node& node, const Affine& parentWorld, float parentOpacity) {
    if (!node.isVisible() && !m_everything) return;
    const Affine world = parentWorld * node.nodeToParent();
    const float opacity = m_everything ? 1.0f : parentOpacity * float(node.opacity()) / 255.0f;
    // A clipping node cuts all of its children, those below it (z < 0) too.
    const bool clip = node.clipsChildren();
    if (clip) {
        const Size s = node.contentSize();
        pushClip(world.applyToRect({0, 0, s.width, s.height}));
    }
    const auto& kids = node.children();
    std::size_t i = 0;
    // Stops at the first child with z of 0 or more, so children must be sorted by z; the second
    // loop carries on from the same index.
    for (; i < kids.size() && kids[i]->zOrder() < 0; ++i)
        append(*kids[i], world, opacity);
    if (m_everything)
        node.emitAll(*this, world);
    else
        node.emit(*this, world, opacity);
    for (; i < kids.size(); ++i)
        append(*kids[i], world, opacity);
    if (clip) popClip();
}

} // namespace vk
