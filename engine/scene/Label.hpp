#pragma once

#include "engine/scene/Node.hpp"

#include <memory>
#include <string>

namespace vk {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

// A line (or lines) of text in a TTF font. The content size comes from the font's metrics:
// the text's box, grown by the outline on every side, or the fixed dimensions when set
// (the text then wraps to their width). A missing font is logged once and measures 0.
class Label : public Node {
public:
    struct Style {
        std::string font;
        float size = 24.0f;
        Color3 color{255, 255, 255};
        float outlineWidth = 0.0f; // 0: no outline
        Color3 outlineColor{0, 0, 0};
        Size dimensions; // 0 by 0: as large as the text
        HAlign hAlign = HAlign::Left;
        VAlign vAlign = VAlign::Top;
        // The inside of the letters striped with white, a cue that needs no colour vision.
        bool hatched = false;
    };

    static std::unique_ptr<Label> create(const std::string& text, const std::string& font,
                                         float size);
    Label(std::string text, Style style);

    const std::string& text() const { return m_text; }
    void setText(const std::string& text);
    const Style& style() const { return m_style; }
    void setStyle(const Style& style);
    void setTextColor(Color3 c);
    void setHatched(bool hatched);
    void enableOutline(Color3 c, float width);
    void setDimensions(Size dimensions);
    void setAlignment(HAlign h, VAlign v);

    // Identifies the text image this label needs; equal keys can share one image.
    const std::string& imageKey() const { return m_key; }

    const char* typeName() const override { return "label"; }
    bool isKind(KindTag tag) const override { return tag == kindTag<Label>() || Node::isKind(tag); }
    void emit(DrawList& list, const Affine& world, float opacity) const override;
    // A font asked for before its pack came: measured again.
    void picturesArrived() override { relayout(); }

private:
    void relayout();

    std::string m_text;
    Style m_style;
    std::string m_key;
    std::uint32_t m_image = 0; // imageIdFor(m_key)
};

} // namespace vk
