#include "engine/scene/FocusRing.hpp"

#include "engine/scene/DrawList.hpp"

#include <algorithm>

namespace vk {
namespace {
constexpr Color3 kLine{255, 210, 63};   // the game's yellow
constexpr Color3 kInk{59, 42, 74};      // the game's soft dark outline
constexpr Color3 kLight{255, 246, 200}; // the broad band on dark: a pale yellow, 3.3:1 on purple
} // namespace

FocusRing::FocusRing(std::string picture)
    : m_picture(std::move(picture)), m_image(imageIdFor(m_picture)) {
    setAnchorIsPivotOnly(true);
    setName("focusRing");
}

void FocusRing::surround(Rect box, Vec2 band, Rect bounds) {
    m_box = box;
    m_band = band;
    m_bounds = bounds;
    // The node covers the item, so that dumps and tools see where the ring is.
    setPosition(box.x, box.y);
    setContentSize({box.w, box.h});
}

Rect FocusRing::unboundedOuter() const {
    const Vec2 reach{m_band.x * (1 + 2 * kLinePart), m_band.y * (1 + 2 * kLinePart)};
    return {m_box.x - reach.x, m_box.y - reach.y, m_box.w + 2 * reach.x, m_box.h + 2 * reach.y};
}

Rect FocusRing::outerBox() const {
    Rect o = unboundedOuter();
    if (m_bounds.w > 0 && m_bounds.h > 0) {
        // Drawn inside where the item touches the window's edge.
        const float x0 = std::max(o.x, m_bounds.x), y0 = std::max(o.y, m_bounds.y);
        const float x1 = std::min(o.maxX(), m_bounds.maxX()),
                    y1 = std::min(o.maxY(), m_bounds.maxY());
        o = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    return o;
}

void FocusRing::emitBar(DrawList& list, const Affine& world, Rect r, Color3 c,
                        float opacity) const {
    if (r.w <= 0 || r.h <= 0) return;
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

void FocusRing::emitFrame(DrawList& list, const Affine& world, Rect o, Vec2 w, Color3 c,
                          float opacity) const {
    // Top and bottom across the whole width, the sides between them.
    emitBar(list, world, {o.x, o.maxY() - w.y, o.w, w.y}, c, opacity);
    emitBar(list, world, {o.x, o.y, o.w, w.y}, c, opacity);
    emitBar(list, world, {o.x, o.y + w.y, w.x, o.h - 2 * w.y}, c, opacity);
    emitBar(list, world, {o.maxX() - w.x, o.y + w.y, w.x, o.h - 2 * w.y}, c, opacity);
}

void FocusRing::emit(DrawList& list, const Affine& world, float opacity) const {
    if (m_picture.empty() || m_box.w <= 0 || m_box.h <= 0 || opacity <= 0.0f) return;
    // In the node's own space: its origin is the item's corner.
    Rect outer = outerBox();
    outer.x -= m_box.x;
    outer.y -= m_box.y;
    const Vec2 line{m_band.x * kLinePart, m_band.y * kLinePart};
    const Rect ink{outer.x + line.x, outer.y + line.y, outer.w - 2 * line.x, outer.h - 2 * line.y};
    const Rect inner{ink.x + m_band.x, ink.y + m_band.y, ink.w - 2 * m_band.x,
                     ink.h - 2 * m_band.y};
    const Color3 broad = m_onDark ? kLight : kInk, thin = m_onDark ? kInk : kLine;
    emitFrame(list, world, outer, line, thin, opacity);
    emitFrame(list, world, ink, m_band, broad, opacity);
    emitFrame(list, world, inner, line, thin, opacity);
    // A side drawn inside the item at the window's edge lies over the item's own edge, often
    // its dark outline: there the band's outer half is light and its inner half dark, so one
    // of them stands out over the outline and one over what is inside it.
    if (m_onDark || m_bounds.w <= 0) return;
    const Rect whole = unboundedOuter();
    const Vec2 half{m_band.x / 2, m_band.y / 2};
    const float x0 = ink.x, y0 = ink.y, x1 = ink.maxX(), y1 = ink.maxY();
    if (m_box.x + outer.x > whole.x + 0.01f)
        emitBar(list, world, {x0, y0 + m_band.y, half.x, ink.h - 2 * m_band.y}, kLight, opacity);
    if (m_box.x + outer.maxX() < whole.maxX() - 0.01f)
        emitBar(list, world, {x1 - half.x, y0 + m_band.y, half.x, ink.h - 2 * m_band.y}, kLight,
                opacity);
    if (m_box.y + outer.y > whole.y + 0.01f)
        emitBar(list, world, {x0, y0, ink.w, half.y}, kLight, opacity);
    if (m_box.y + outer.maxY() < whole.maxY() - 0.01f)
        emitBar(list, world, {x0, y1 - half.y, ink.w, half.y}, kLight, opacity);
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
