#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace vk {

// Where stb_truetype finds what it reads in a font file: the offsets it keeps in its
// stbtt_fontinfo after stbtt_InitFont, for the caller to compare with.
struct FontTables {
    int fontStart = 0;
    std::uint32_t cmap = 0, indexMap = 0, head = 0, hhea = 0, hmtx = 0, loca = 0, glyf = 0;
    std::uint32_t kern = 0, gpos = 0;
    int numGlyphs = 0;
    int indexToLocFormat = 0;
};

// stb_truetype trusts every offset and count in a font: a file cut short or damaged makes it
// read past the end of its buffer. This walks every table and structure that stb reads when it
// measures, kerns and rasterises any codepoint (the table directory, the character map it
// picks, head, hhea, hmtx, maxp, loca, every glyph in glyf with its composite parts, kern, the
// pair-adjustment lookups of GPOS) and answers where they are once every one of those reads is
// known to lie inside the file (each inside its own table). It also refuses what stb cannot
// take although it lies inside: CFF outlines, character map formats stb asserts on, composite
// glyphs that refer to themselves or nest too deeply, outlines large enough to exhaust memory
// when rasterised, and metrics far outside the font's own height (a label of such a font would
// need an image larger than any screen). Nothing, with the reason in `why`, when refused.
std::optional<FontTables> checkTrueType(const std::uint8_t* data, std::size_t size,
                                        std::string& why);

} // namespace vk
