#include "engine/scene/FocusRing.hpp"

#include "engine/scene/DrawList.hpp"

namespace vk {
namespace {
constexpr Color3 kBand{255, 210, 63}; // the game's yellow
constexpr Color3 kEdge{59, 42, 74};   // the game's soft dark outline
} // namespace

FocusRing::FocusRing(std::string picture)
    : m_picture(std::move(picture)), m_image(imageIdFor(m_picture)) {
    setAnchorIsPivotOnly(true);
    setName("focusRing");
}

void FocusRing::surround(Rect box, float width) {
    m_box = box;
    m_width = width;
    // The node covers the item, so that dumps and tools see where the ring is.
    setPosition(box.x, box.y);
    setContentSize({box.w, box.h});
}

void FocusRing::emitFrame(DrawList& list, const Affine& world, Rect o, float w, Color3 c,
                          float opacity) const {
    // Top and bottom across the whole width, the sides between them.
    const Rect bars[4] = {{o.x, o.maxY() - w, o.w, w},
                          {o.x, o.y, o.w, w},
                          {o.x, o.y + w, w, o.h - 2 * w},
                          {o.maxX() - w, o.y + w, w, o.h - 2 * w}};
    for (const Rect& r : bars) {
        if (r.w <= 0 || r.h <= 0) continue;
        Quad& q = list.add();
        q.kind = Quad::Kind::Picture;
        q.texture = &m_picture;
        q.image = m_image;
        q.source = this;
        q.corners[0] = world.apply({r.x, r.y});
        q.corners[1] = world.apply({r.maxX(), r.y});
        q.corners[2] = world.apply({r.maxX(), r.maxY()});
        q.corners[3] = world.apply({r.x, r.maxY()});
        // The middle of the picture only: its edges may blend with the atlas around it.
        q.u0 = q.v0 = 0.25f;
        q.u1 = q.v1 = 0.75f;
        q.r = c.r, q.g = c.g, q.b = c.b;
        q.a = std::uint8_t(opacity * 255.0f + 0.5f);
    }
}

void FocusRing::emit(DrawList& list, const Affine& world, float opacity) const {
    if (m_picture.empty() || m_box.w <= 0 || m_box.h <= 0 || opacity <= 0.0f) return;
    const float edge = m_width * 0.4f;
    const Rect outer{-m_width - edge, -m_width - edge, m_box.w + 2 * (m_width + edge),
                     m_box.h + 2 * (m_width + edge)};
    const Rect band{outer.x + edge, outer.y + edge, outer.w - 2 * edge, outer.h - 2 * edge};
    const Rect inner{band.x + m_width, band.y + m_width, band.w - 2 * m_width,
                     band.h - 2 * m_width};
    emitFrame(list, world, outer, edge, kEdge, opacity);
    emitFrame(list, world, band, m_width, kBand, opacity);
    emitFrame(list, world, inner, edge, kEdge, opacity);
}

void FocusRing::emitAll(DrawList& list, const Affine& world) const {
    if (m_picture.empty()) return;
    Quad& q = list.add();
    q.kind = Quad::Kind::Picture;
    q.texture = &m_picture;
    q.image = m_image;
    q.source = this;
    setQuadRect(q, world, 1, 1);
}

} // namespace vk
