#pragma once

#include "engine/scene/ImageId.hpp"
#include "engine/scene/Node.hpp"

#include <string>

namespace vk {

// The ring round the keys' focused item: a warm yellow band inside a dark edge, so that it
// shows on light and dark pictures alike. Drawn from one plain white picture, tinted, as four
// bars of each colour; it lives in the scene's tree and is drawn like any node.
class FocusRing : public Node {
public:
    explicit FocusRing(std::string picture);

    // Surrounds `box` (canvas coordinates, as the ring's parent is the scene) with a band of
    // `width` points, just outside it.
    void surround(Rect box, float width);
    Rect around() const { return m_box; }
    float width() const { return m_width; }

    const char* typeName() const override { return "focusRing"; }
    const std::string* picture() const override { return &m_picture; }
    void emit(DrawList& list, const Affine& world, float opacity) const override;
    void emitAll(DrawList& list, const Affine& world) const override;

private:
    void emitFrame(DrawList& list, const Affine& world, Rect outer, float width, Color3 colour,
                   float opacity) const;

    std::string m_picture;
    ImageId m_image = 0;
    Rect m_box;
    float m_width = 6;
};

} // namespace vk
