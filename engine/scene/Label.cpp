/*
 * Keeps a text and its style, and derives from them a content size, a string key for the picture
 * and an image id. The constructor and the setters end in relayout(), which recomputes these
 * results together, so emit() only has to copy them into a quad. Setting an unchanged text skips
 * that work.
 */
#include "engine/scene/Label.hpp"

#include "engine/assets/Assets.hpp"
#include "engine/assets/FontFace.hpp"
#include "engine/scene/DrawList.hpp"

#include <cmath>

namespace vk {

std::unique_ptr<Label> Label::create(const std::string& text, const std::string& font, float size) {
    Style style;
    style.font = font;
    style.size = size;
    return std::make_unique<Label>(text, style);
}

Label::Label(std::string text, Style style) : m_text(std::move(text)), m_style(std::move(style)) {
    relayout();
}

void Label::setText(const std::string& text) {
    if (text == m_text) return;
    m_text = text;
    relayout();
}

void Label::setStyle(const Style& style) {
    m_style = style;
    relayout();
}

void Label::setTextColor(Color3 c) {
    m_style.color = c;
    relayout();
}

void Label::setHatched(bool hatched) {
    m_style.hatched = hatched;
    relayout();
}

void Label::enableOutline(Color3 c, float width) {
    m_style.outlineColor = c;
    m_style.outlineWidth = width;
    relayout();
}

void Label::setDimensions(Size d) {
    m_style.dimensions = d;
    relayout();
}

void Label::setAlignment(HAlign h, VAlign v) {
    m_style.hAlign = h;
    m_style.vAlign = v;
    relayout();
}

// A text measured at 100 by 30 with an outline of 2 becomes 104 by 34; fixed dimensions of 80 by 0
// then replace only the width, giving 80 by 34. A negative outline width counts as 0.
void Label::relayout() {
    const FontFace* face = Assets::font(m_style.font);
    const float outline = std::max(0.0f, m_style.outlineWidth);
    const Size dims = m_style.dimensions;
    Size text = face ? face->measure(m_text, m_style.size, dims.width) : Size{};
    Size size{text.width + 2 * outline, text.height + 2 * outline};
    if (dims.width > 0) size.width = dims.width;
    if (dims.height > 0) size.height = dims.height;
    setContentSize(size);

    auto rgb = [](Color3 c) {
        return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
    };
    // Whatever changes the picture must be part of the key, or labels that look different would
    // end up with equal keys.
    m_key = "label|" + m_style.font + "|" + std::to_string(m_style.size) + "|" +
            rgb(m_style.color) + "|" + std::to_string(outline) + "|" + rgb(m_style.outlineColor) +
            "|" + std::to_string(dims.width) + "x" + std::to_string(dims.height) + "|" +
            std::to_string(int(m_style.hAlign)) + std::to_string(int(m_style.vAlign)) + "|" +
            m_text;
    if (m_style.hatched) m_key += "|hatched";
    m_image = imageIdFor(m_key);
}

void Label::emit(DrawList& list, const Affine& world, float opacity) const {
    const Size s = contentSize();
    if (m_text.empty() || s.width <= 0 || s.height <= 0 || opacity <= 0.0f) return;
    Quad& q = list.add();
    q.kind = Quad::Kind::Label;
    // The quad borrows the key and the label itself, so the label must outlive the list's use of
    // them.
    q.texture = &m_key;
    q.image = m_image;
    q.source = this;
    setQuadRect(q, world, s.width, s.height);
    const Color3 c = color(); // the node tint multiplies the text's own colours
    q.r = c.r, q.g = c.g, q.b = c.b;
    // Adding a half rounds to nearest: 0.5 gives 128, and 1 gives 255.5, cut to 255.
    q.a = std::uint8_t(opacity * 255.0f + 0.5f);
}

} // namespace vk
