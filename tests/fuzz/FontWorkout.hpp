#pragma once

// What the game does with a font once it is accepted: measure labels (FontFace, as Label
// does) and rasterise their glyphs with the stb_truetype calls the renderer's TextRaster makes.
// Shared by the font fuzz target and the damaged-font tests.
#include "engine/assets/FontFace.hpp"

#include <stb_truetype.h>

#include <cmath>
#include <cstddef>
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

// Rasterises one text the way TextRaster does (same layout, scale, subpixel shift and calls);
// returns the ink drawn so that nothing is optimised away.
inline std::size_t drawText(const FontFace& face, const std::string& text, float size,
                            float maxWidth, float pixelScale) {
    const auto* info = static_cast<const stbtt_fontinfo*>(face.info());
    const float glyphScale = face.scaleFor(size) * pixelScale;
    std::vector<unsigned char> glyph;
    std::size_t ink = 0;
    for (const std::u32string& line : face.layoutLines(text, size, maxWidth)) {
        float pen = 0; // left aligned, as without an outline
        for (std::size_t i = 0; i < line.size(); ++i) {
            const int cp = int(line[i]);
            const float shift = pen - std::floor(pen);
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetCodepointBitmapBoxSubpixel(info, cp, glyphScale, glyphScale, shift, 0, &x0,
                                                &y0, &x1, &y1);
            const int gw = x1 - x0, gh = y1 - y0;
            if (gw > 0 && gh > 0) {
                glyph.assign(std::size_t(gw) * std::size_t(gh), 0);
                stbtt_MakeCodepointBitmapSubpixel(info, glyph.data(), gw, gh, gw, glyphScale,
                                                  glyphScale, shift, 0, cp);
                for (unsigned char c : glyph)
                    ink += c;
            }
            pen += face.advance(line[i], i + 1 < line.size() ? line[i + 1] : 0, size) * pixelScale;
        }
    }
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
