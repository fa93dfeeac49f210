#pragma once

// What the game does with a font once it is accepted: measure labels (FontFace, as Label
// does) and rasterise them (the renderer's TextRaster).
// Shared by the font fuzz target and the damaged-font tests.
#include "engine/assets/FontFace.hpp"
#include "engine/render/gl/TextRaster.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vk::workout {

// Lines of text as labels hold them: words, kerning pairs, composite letters, digits,
// characters no font maps, controls, the replacement character, the largest codepoints.
inline const std::vector<std::string>& texts() {
    static const std::vector<std::string> t = {
        "Heel AVAWAY To Ty LT",
        "\xC3\x84rmel \xC3\x87\xC3\xA0 \xC3\xB1 \xC3\x9F \xC5\x93 \xC3\xA9\xC3\xAA",
        "0123456789 / 10 %",
        "Let's find the missing part!\nWell done",
        "\xEF\xBF\xBD\xF0\x9F\x98\x80\xEF\xBF\xBF\xF4\x8F\xBF\xBF\xF7\xBF\xBF\xBF\x01\x7F\t",
    };
    return t;
}

// Rasterises one text with the renderer's own text rasteriser, into a box measured as a label
// measures its own; returns the ink drawn so that nothing is optimised away.
inline std::size_t drawText(const FontFace& face, const std::string& text, float size,
                            float maxWidth, float pixelScale) {
    Label::Style style;
    style.size = size;
    style.dimensions = {maxWidth, 0};
    const ImageData image =
        rasteriseText(face, text, style, face.measure(text, size, maxWidth), pixelScale);
    std::size_t ink = 0;
    for (std::uint8_t c : image.rgba)
        ink += c;
    return ink;
}

// Measures every text (also wrapped) and rasterises each at a small size.
inline std::size_t exercise(const FontFace& face, float drawSize = 14, float pixelScale = 1.5f) {
    std::size_t total = 0;
    for (const std::string& text : texts()) {
        const Size s = face.measure(text, 40);
        const Size wrapped = face.measure(text, 30, 120);
        total += std::size_t(s.width > 0) + std::size_t(wrapped.height > 0);
        total += drawText(face, text, drawSize, 0, pixelScale);
    }
    return total;
}

} // namespace vk::workout
