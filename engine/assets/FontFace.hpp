#pragma once

#include "engine/core/Geometry.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vk {

// A TrueType font, parsed once, measured with its own metrics (stb_truetype), so that labels
// have the same size with and without a renderer.
class FontFace {
public:
    // Nothing when the bytes are not a usable font: not a TrueType font, or one that is cut
    // short or damaged anywhere the rasteriser would read (checkTrueType); `why` then says why.
    static std::unique_ptr<FontFace> fromBytes(std::vector<std::uint8_t> bytes,
                                               std::string* why = nullptr);
    ~FontFace();

    // Scale from font units to pixels for a font size in points (size = ascent - descent).
    float scaleFor(float size) const;
    float ascent(float size) const;
    float descent(float size) const; // negative, below the baseline
    float lineHeight(float size) const;
    float advance(std::uint32_t codepoint, std::uint32_t next, float size) const;
    float lineWidth(const std::u32string& line, float size) const;

    // Splits text at newlines and, when maxWidth > 0, wraps at spaces to fit.
    std::vector<std::u32string> layoutLines(const std::string& utf8, float size,
                                            float maxWidth) const;
    // The box a text needs: the widest line by the number of lines times the line height.
    Size measure(const std::string& utf8, float size, float maxWidth = 0) const;

    // The parsed font, for the renderer's rasteriser.
    const void* info() const;

    static std::u32string decodeUtf8(const std::string& utf8);

private:
    FontFace() = default;
    static std::unique_ptr<FontFace> parse(std::vector<std::uint8_t> bytes, std::string& why);
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace vk
