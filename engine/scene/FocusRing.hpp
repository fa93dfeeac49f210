#pragma once

#include "engine/scene/ImageId.hpp"
#include "engine/scene/Node.hpp"

#include <string>

namespace vk {

// The ring round the keys' focused item: a broad band of the game's dark ink between two
// lines of its yellow, so that one tone stands out at least 3:1 on every picture, pale (the
// ink) or dark (the yellow, and the outline of a neighbouring box), and it looks like no
// selection mark of the game (those are gold and light). On a dimmed screen or a deep-coloured
// popup the broad band is a pale yellow between lines of ink. Drawn from one plain white picture,
// tinted, as four bars of each colour; it lives in the scene's tree and is drawn like any node.
// Where the item touches the edge of the window the ring is drawn inside it there, so none of it is
// cut off.
class FocusRing : public Node {
public:
    explicit FocusRing(std::string picture);

    // Surrounds `box` (canvas coordinates, as the ring's parent is the scene) just outside it,
    // the dark band `band.x` points wide at the sides and `band.y` at the top and bottom (the
    // canvas may be stretched more one way than the other), kept inside `bounds`.
    void surround(Rect box, Vec2 band, Rect bounds);
    // On a dark backdrop the broad band is the yellow and the thin lines the ink.
    void setOnDark(bool dark) { m_onDark = dark; }
    bool onDark() const { return m_onDark; }
    Rect around() const { return m_box; }
    Vec2 band() const { return m_band; }
    Rect bounds() const { return m_bounds; }
    // The ring's outer edge, on the canvas (inside the bounds).
    Rect outerBox() const;
    // Each yellow line is this part of the dark band.
    static constexpr float kLinePart = 0.3f;

    const char* typeName() const override { return "focusRing"; }
    bool isKind(KindTag tag) const override {
        return tag == kindTag<FocusRing>() || Node::isKind(tag);
    }
    const std::string* picture() const override { return &m_picture; }
    void emit(DrawList& list, const Affine& world, float opacity) const override;
    void emitAll(DrawList& list, const Affine& world) const override;

private:
    void emitBar(DrawList& list, const Affine& world, Rect bar, Color3 colour, float opacity) const;
    void emitFrame(DrawList& list, const Affine& world, Rect outer, Vec2 width, Color3 colour,
                   float opacity) const;
    Rect unboundedOuter() const;

    std::string m_picture;
    ImageId m_image = 0;
    Rect m_box;
    Vec2 m_band{8, 8};
    Rect m_bounds;
    bool m_onDark = false;
};

} // namespace vk
