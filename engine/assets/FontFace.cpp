/*
 * Turns the bytes of a TrueType font into a measuring object and lays out text with it. fromBytes
 * goes through parse, which lets stb_truetype open the bytes only after checkTrueType has accepted
 * them, so a face is handed out only with a positive height. The measuring then builds on
 * scaleFor: advance scales one glyph, lineWidth sums advances, layoutLines wraps by lineWidth, and
 * measure turns the lines into a box.
 */
#include "engine/assets/FontFace.hpp"

#include "engine/assets/FontCheck.hpp"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>

namespace vk {

struct FontFace::Impl {
    // The info below points into these bytes, so they must live as long as it does and must not be
    // changed or resized.
    std::vector<std::uint8_t> bytes;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
};

// Defined here because unique_ptr can destroy Impl only where that type is complete.
FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::fromBytes(std::vector<std::uint8_t> bytes, std::string* why) {
    std::string reason;
    auto face = parse(std::move(bytes), reason);
    if (!face && why) *why = reason;
    return face;
}

std::unique_ptr<FontFace> FontFace::parse(std::vector<std::uint8_t> bytes, std::string& why) {
    // stb_truetype reads wherever the file's offsets point: every one of them is checked first.
    const auto tables = checkTrueType(bytes.data(), bytes.size(), why);
    if (!tables) return nullptr;
    auto face = std::unique_ptr<FontFace>(new FontFace);
    face->m_impl = std::make_unique<Impl>();
    face->m_impl->bytes = std::move(bytes);
    stbtt_fontinfo& info = face->m_impl->info;
    // Taken after the move, from the vector that the face owns from now on.
    const unsigned char* data = face->m_impl->bytes.data();
    if (stbtt_GetFontOffsetForIndex(data, 0) != tables->fontStart ||
        !stbtt_InitFont(&info, data, tables->fontStart)) {
        why = "not a font stb_truetype reads";
        return nullptr;
    }
    // stb must use exactly the tables that were checked.
    const FontTables& t = *tables;
    if (info.numGlyphs != t.numGlyphs || info.indexToLocFormat != t.indexToLocFormat ||
        std::uint32_t(info.index_map) != t.indexMap || std::uint32_t(info.loca) != t.loca ||
        std::uint32_t(info.glyf) != t.glyf || std::uint32_t(info.head) != t.head ||
        std::uint32_t(info.hhea) != t.hhea || std::uint32_t(info.hmtx) != t.hmtx ||
        std::uint32_t(info.kern) != t.kern || std::uint32_t(info.gpos) != t.gpos ||
        info.cff.size != 0) {
        why = "stb_truetype reads other tables than were checked";
        return nullptr;
    }
    stbtt_GetFontVMetrics(&info, &face->m_impl->ascent, &face->m_impl->descent,
                          &face->m_impl->lineGap);
    // scaleFor divides by this height, so zero must not get past here.
    if (face->m_impl->ascent - face->m_impl->descent <= 0) {
        why = "the font has no height";
        return nullptr;
    }
    return face;
}

const void* FontFace::info() const {
    return &m_impl->info;
}

float FontFace::scaleFor(float size) const {
    // With ascent 800 and descent -200, size 20 gives 20 / 1000 = 0.02 pixels per unit.
    return size / float(m_impl->ascent - m_impl->descent);
}
float FontFace::ascent(float size) const {
    return float(m_impl->ascent) * scaleFor(size);
}
float FontFace::descent(float size) const {
    return float(m_impl->descent) * scaleFor(size);
}
float FontFace::lineHeight(float size) const {
    return float(m_impl->ascent - m_impl->descent + m_impl->lineGap) * scaleFor(size);
}

float FontFace::advance(std::uint32_t cp, std::uint32_t next, float size) const {
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&m_impl->info, int(cp), &adv, &lsb);
    // A next of 0 means that nothing follows, so the last glyph of a line gets no kerning.
    const int kern = next ? stbtt_GetCodepointKernAdvance(&m_impl->info, int(cp), int(next)) : 0;
    return float(adv + kern) * scaleFor(size);
}

float FontFace::lineWidth(const std::u32string& line, float size) const {
    float w = 0;
    for (std::size_t i = 0; i < line.size(); ++i)
        w += advance(line[i], i + 1 < line.size() ? line[i + 1] : 0, size);
    return w;
}

std::u32string FontFace::decodeUtf8(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = s[i];
        // The lead byte's high bits give the number of continuation bytes; -1 marks a byte that
        // cannot start a sequence. 0xE2 >> 4 is 14, so two more follow.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || (extra > 0 && i + extra >= s.size())) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: E2 82 AC starts with 0xE2 & 0x0F = 2 and grows
        // to 0x82, then 0x20AC.
        std::uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = s[i + k];
            if ((cc >> 6) != 2) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a broken sequence only the lead byte is skipped, so a valid character among the
        // bytes behind it still gets decoded.
        i += ok ? extra + 1 : 1;
    }
    return out;
}

std::vector<std::u32string> FontFace::layoutLines(const std::string& utf8, float size,
                                                  float maxWidth) const {
    std::vector<std::u32string> lines;
    std::u32string text = decodeUtf8(utf8);
    std::size_t start = 0;
    for (;;) {
        const std::size_t nl = text.find(U'\n', start);
        std::u32string para = text.substr(start, nl == std::u32string::npos ? nl : nl - start);
        if (maxWidth <= 0 || lineWidth(para, size) <= maxWidth) {
            lines.push_back(para);
        } else {
            // Greedy wrap at spaces; a single word wider than the box stays on its own line.
            std::u32string line;
            std::size_t i = 0;
            // Equality lets a trailing space yield one last empty word, which adds that space back
            // if it fits; the step to sp + 1 then ends the loop.
            while (i <= para.size()) {
                const std::size_t sp = std::min(para.find(U' ', i), para.size());
                const std::u32string word = para.substr(i, sp - i);
                const std::u32string candidate = line.empty() ? word : line + U' ' + word;
                // The whole candidate is measured again, so kerning around the joining space
                // counts.
                if (!line.empty() && lineWidth(candidate, size) > maxWidth) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
                i = sp + 1;
            }
            lines.push_back(line);
        }
        if (nl == std::u32string::npos) break;
        start = nl + 1;
    }
    return lines;
}

Size FontFace::measure(const std::string& utf8, float size, float maxWidth) const {
    const auto lines = layoutLines(utf8, size, maxWidth);
    float w = 0;
    for (const auto& l : lines)
        w = std::max(w, lineWidth(l, size));
    // Rounded up so that whole pixels cover the text: three lines of 12.4 give 37.2, hence 38.
    return {std::ceil(w), std::ceil(lineHeight(size) * float(lines.size()))};
}

} // namespace vk
