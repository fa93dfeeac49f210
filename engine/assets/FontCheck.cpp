#include "engine/assets/FontCheck.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

// Every check below follows one read or loop of stb_truetype (v1.26) for the functions the
// engine calls: stbtt_GetFontOffsetForIndex, stbtt_InitFont, stbtt_GetFontVMetrics,
// stbtt_GetCodepointHMetrics, stbtt_GetCodepointKernAdvance, stbtt_GetCodepointBitmapBoxSubpixel
// and stbtt_MakeCodepointBitmapSubpixel. Offsets are absolute, in 64 bits, so no sum wraps.

namespace vk {
namespace {

using u64 = std::uint64_t;
using i64 = std::int64_t;

// stb keeps offsets in int.
constexpr u64 kMaxFileBytes = u64(1) << 28;
// Entries looked at in all (segments, groups, pairs, ranges): hostile counts end the check.
constexpr u64 kWorkBudget = u64(1) << 24;
// Real fonts nest composite glyphs a few levels deep (DejaVu: 4).
constexpr int kMaxComponentDepth = 16;
// Vertices of one glyph's outline, and vertices copied while stb assembles a composite one.
constexpr u64 kMaxGlyphVertices = u64(1) << 16;
constexpr u64 kMaxShapeCopies = u64(1) << 22;
// Pair-adjustment subtables stb walks for every pair of letters it kerns.
constexpr u64 kMaxPairSubtables = 4096;
// Glyph boxes and outlines, advances, kerning and the line gap stay within this many font
// heights of the origin (the packaged fonts stay within 2): a label's image, a glyph's bitmap
// and the curve pieces of its outline then stay in proportion with the text's size.
constexpr i64 kReachInHeights = 8;

struct Table {
    u64 offset = 0, length = 0;
    bool present() const { return offset != 0; } // stb reads offset 0 as "no such table"
    u64 end() const { return offset + length; }
};

// A box of vertex coordinates in font units; empty until a point is added.
struct Box {
    i64 x0 = INT64_MAX, y0 = INT64_MAX, x1 = INT64_MIN, y1 = INT64_MIN;
    bool empty() const { return x0 > x1; }
    void add(i64 x, i64 y) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    void add(const Box& b) {
        if (!b.empty()) add(b.x0, b.y0), add(b.x1, b.y1);
    }
    bool within(i64 r) const { return x0 >= -r && y0 >= -r && x1 <= r && y1 <= r; }
};

// One part of a composite glyph: the glyph it draws and stb's transform of it.
struct Part {
    std::uint16_t glyph = 0;
    float mtx[6] = {1, 0, 0, 1, 0, 0};
};

struct Glyph {
    u64 start = 0, end = 0; // absolute; equal for a glyph without outline
    bool composite = false;
    std::size_t firstPart = 0, parts = 0;
    Box header; // the box the glyph gives, in which stb rasterises it
    // The outline stb builds: its vertices, the work of building it, the box of the points it
    // draws, and the box of every coordinate it stores (with the 0 it keeps as the control
    // point of lines).
    u64 vertices = 0, copies = 0;
    Box drawn, stored;
    std::uint8_t state = 0; // composites: 0 not resolved, 1 being resolved, 2 done
};

std::string glyphName(std::size_t g) {
    return "glyph " + std::to_string(g);
}

class Checker {
public:
    Checker(const std::uint8_t* data, u64 size) : m_d(data), m_n(size) {}

    std::optional<FontTables> run(std::string& why) {
        const bool ok = directory() && metrics() && characterMap() && glyphs() && kerning();
        if (!ok) {
            why = m_why.empty() ? "damaged" : m_why;
            return std::nullopt;
        }
        return m_t;
    }

private:
    bool fail(std::string why) {
        if (m_why.empty()) m_why = std::move(why);
        return false;
    }
    bool spend(u64 units) {
        m_work += units;
        return m_work <= kWorkBudget || fail("too many entries to look through");
    }
    static bool within(const Table& t, u64 at, u64 length) {
        return at >= t.offset && at <= t.end() && length <= t.end() - at;
    }
    std::uint16_t u16(u64 at) const { return std::uint16_t((m_d[at] << 8) | m_d[at + 1]); }
    std::int16_t s16(u64 at) const { return std::int16_t(u16(at)); }
    std::uint32_t u32(u64 at) const {
        return (std::uint32_t(m_d[at]) << 24) | (std::uint32_t(m_d[at + 1]) << 16) |
               (std::uint32_t(m_d[at + 2]) << 8) | std::uint32_t(m_d[at + 3]);
    }
    bool tagIs(u64 at, const char* tag) const {
        return m_d[at] == std::uint8_t(tag[0]) && m_d[at + 1] == std::uint8_t(tag[1]) &&
               m_d[at + 2] == std::uint8_t(tag[2]) && m_d[at + 3] == std::uint8_t(tag[3]);
    }
    std::string tagAt(u64 at) const {
        std::string s;
        for (int i = 0; i < 4; ++i) {
            const char c = char(m_d[at + u64(i)]);
            s += c >= 0x20 && c < 0x7F ? c : '?';
        }
        return s;
    }

    // stbtt_GetFontOffsetForIndex(data, 0), then the table directory at that offset.
    bool directory() {
        if (m_n < 12) return fail("shorter than a font header");
        if (m_n > kMaxFileBytes) return fail("larger than a font can be");
        u64 start = 0;
        const bool font = tagIs(0, "\x00\x01\x00\x00") || tagIs(0, "1\0\0\0") || tagIs(0, "typ1") ||
                          tagIs(0, "OTTO") || tagIs(0, "true");
        if (!font) {
            if (!tagIs(0, "ttcf")) return fail("not a TrueType font");
            if (m_n < 16) return fail("the font collection header is cut short");
            const std::uint32_t version = u32(4);
            if (version != 0x00010000 && version != 0x00020000)
                return fail("an unknown font collection version");
            if (std::int32_t(u32(8)) <= 0) return fail("an empty font collection");
            start = u32(12);
        }
        if (start + 12 > m_n) return fail("the font lies outside the file");
        m_t.fontStart = int(start);
        m_dirCount = u16(start + 4);
        m_dir = start + 12;
        if (m_dir + 16 * m_dirCount > m_n) return fail("the table directory is cut short");
        for (u64 i = 0; i < m_dirCount; ++i) {
            const u64 record = m_dir + 16 * i;
            if (u64(u32(record + 8)) + u32(record + 12) > m_n)
                return fail("the table '" + tagAt(record) + "' lies outside the file");
        }
        return true;
    }

    // stbtt__find_table: the first record with the tag.
    Table find(const char* tag) const {
        for (u64 i = 0; i < m_dirCount; ++i) {
            const u64 record = m_dir + 16 * i;
            if (tagIs(record, tag)) return {u32(record + 8), u32(record + 12)};
        }
        return {};
    }

    // stbtt_InitFont's tables, then head, maxp, hhea and hmtx as the metrics read them.
    bool metrics() {
        m_cmap = find("cmap");
        m_loca = find("loca");
        m_head = find("head");
        m_glyf = find("glyf");
        m_hhea = find("hhea");
        m_hmtx = find("hmtx");
        m_kern = find("kern");
        m_gpos = find("GPOS");
        const Table maxp = find("maxp");
        if (!m_cmap.present() || !m_head.present() || !m_hhea.present() || !m_hmtx.present())
            return fail("a required table (cmap, head, hhea, hmtx) is missing");
        if (!m_glyf.present()) return fail("no TrueType outlines (CFF fonts are not supported)");
        if (!m_loca.present()) return fail("no glyph locations (loca)");
        m_t.cmap = std::uint32_t(m_cmap.offset);
        m_t.loca = std::uint32_t(m_loca.offset);
        m_t.head = std::uint32_t(m_head.offset);
        m_t.glyf = std::uint32_t(m_glyf.offset);
        m_t.hhea = std::uint32_t(m_hhea.offset);
        m_t.hmtx = std::uint32_t(m_hmtx.offset);
        m_t.kern = std::uint32_t(m_kern.offset);
        m_t.gpos = std::uint32_t(m_gpos.offset);

        if (!within(m_head, m_head.offset + 50, 2)) return fail("the head table is cut short");
        m_t.indexToLocFormat = u16(m_head.offset + 50);
        if (m_t.indexToLocFormat > 1) return fail("an unknown glyph location format");

        if (maxp.present()) {
            if (!within(maxp, maxp.offset + 4, 2)) return fail("the maxp table is cut short");
            m_t.numGlyphs = u16(maxp.offset + 4);
        } else {
            m_t.numGlyphs = 0xffff;
        }
        if (m_t.numGlyphs == 0) return fail("the font has no glyphs");

        if (!within(m_hhea, m_hhea.offset, 36)) return fail("the hhea table is cut short");
        const i64 ascent = s16(m_hhea.offset + 4), descent = s16(m_hhea.offset + 6);
        const i64 lineGap = s16(m_hhea.offset + 8);
        const u64 longMetrics = u16(m_hhea.offset + 34);
        if (ascent - descent <= 0) return fail("the font has no height");
        m_reach = kReachInHeights * (ascent - descent);
        if (ascent - descent + lineGap <= 0 || lineGap > m_reach)
            return fail("the line gap is out of proportion");
        if (longMetrics == 0) return fail("the font has no advance widths");

        // stbtt_GetGlyphHMetrics: glyphs past the long metrics repeat the last advance and
        // read their side bearing from the array after them.
        const u64 glyphs = u64(m_t.numGlyphs);
        const u64 needed =
            longMetrics >= glyphs ? 4 * glyphs : 4 * longMetrics + 2 * (glyphs - longMetrics);
        if (!within(m_hmtx, m_hmtx.offset, needed)) return fail("the hmtx table is cut short");
        for (u64 g = 0; g < std::min(longMetrics, glyphs); ++g)
            if (std::abs(i64(s16(m_hmtx.offset + 4 * g))) > m_reach)
                return fail("an advance width is out of proportion");
        return true;
    }

    bool glyphInRange(u64 glyph) {
        return glyph < u64(m_t.numGlyphs) || fail("the character map points past the last glyph");
    }

    // stb takes the last Unicode encoding record, then reads that subtable in
    // stbtt_FindGlyphIndex: every codepoint must find a glyph that exists.
    bool characterMap() {
        const u64 cmap = m_cmap.offset;
        if (!within(m_cmap, cmap, 4)) return fail("the cmap table is cut short");
        const u64 records = u16(cmap + 2);
        if (!within(m_cmap, cmap + 4, 8 * records)) return fail("the cmap table is cut short");
        std::uint32_t indexMap = 0;
        for (u64 i = 0; i < records; ++i) {
            const u64 record = cmap + 4 + 8 * i;
            const std::uint16_t platform = u16(record), encoding = u16(record + 2);
            if ((platform == 3 && (encoding == 1 || encoding == 10)) || platform == 0)
                indexMap = std::uint32_t(cmap) + u32(record + 4); // wraps as stb's does
        }
        if (indexMap == 0) return fail("no Unicode character map");
        m_t.indexMap = indexMap;
        const u64 at = indexMap;
        if (!within(m_cmap, at, 2)) return fail("the character map lies outside its table");
        const std::uint16_t format = u16(at);
        switch (format) {
        case 0:
            return byteMap(at);
        case 4:
            return segmentMap(at);
        case 6:
            return trimmedMap(at);
        case 12:
        case 13:
            return groupMap(at, format == 12);
        default:
            return fail("an unsupported character map format " + std::to_string(format));
        }
    }

    bool byteMap(u64 at) {
        if (!within(m_cmap, at, 4)) return fail("the character map is cut short");
        const u64 length = u16(at + 2);
        if (length <= 6) return true; // no codepoint reads it
        if (!within(m_cmap, at, length)) return fail("the character map is cut short");
        for (u64 i = 6; i < length; ++i)
            if (!glyphInRange(m_d[at + i])) return false;
        return true;
    }

    bool trimmedMap(u64 at) {
        if (!within(m_cmap, at, 10)) return fail("the character map is cut short");
        const u64 count = u16(at + 8);
        if (!within(m_cmap, at + 10, 2 * count)) return fail("the character map is cut short");
        for (u64 i = 0; i < count; ++i)
            if (!glyphInRange(u16(at + 10 + 2 * i))) return false;
        return spend(count);
    }

    bool segmentMap(u64 at) {
        if (!within(m_cmap, at, 14)) return fail("the character map is cut short");
        const u64 segments = u16(at + 6) >> 1;
        const u64 searchRange = u16(at + 8) >> 1;
        const u64 entrySelector = u16(at + 10);
        const u64 rangeShift = u16(at + 12) >> 1;
        if (segments == 0) return fail("a character map without segments");
        // endCount, a pad, startCount, idDelta, idRangeOffset.
        if (!within(m_cmap, at + 14, 8 * segments + 2))
            return fail("the character map is cut short");
        // The binary search steps by the header's own fields: it must stay among the segments.
        u64 reach = rangeShift, step = searchRange;
        for (u64 e = 0; e < entrySelector && step > 0; ++e) {
            step >>= 1;
            reach += step;
        }
        if (reach >= segments) return fail("the character map's search leaves its segments");
        const u64 ends = at + 14, starts = ends + 2 * segments + 2;
        const u64 deltas = starts + 2 * segments, rangeOffsets = deltas + 2 * segments;
        for (u64 item = 0; item < segments; ++item) {
            const u64 first = u16(starts + 2 * item), last = u16(ends + 2 * item);
            if (first > last) continue; // no codepoint gets past the range test
            const u64 rangeOffset = u16(rangeOffsets + 2 * item);
            if (rangeOffset == 0) {
                const u64 low = (first + u64(std::uint16_t(s16(deltas + 2 * item)))) & 0xFFFF;
                if (!glyphInRange(low + (last - first))) return false;
                continue;
            }
            // stb returns the glyphIdArray entry as it stands (no delta added).
            const u64 array = rangeOffsets + 2 * item + rangeOffset;
            if (!within(m_cmap, array, 2 * (last - first + 1)))
                return fail("the character map's glyph array is cut short");
            if (!spend(last - first + 1)) return false;
            for (u64 i = 0; i <= last - first; ++i)
                if (!glyphInRange(u16(array + 2 * i))) return false;
        }
        return spend(segments);
    }

    bool groupMap(u64 at, bool sequential) {
        if (!within(m_cmap, at, 16)) return fail("the character map is cut short");
        const u64 groups = u32(at + 12);
        if (!within(m_cmap, at + 16, 12 * groups)) return fail("the character map is cut short");
        if (!spend(groups)) return false;
        for (u64 i = 0; i < groups; ++i) {
            const u64 group = at + 16 + 12 * i;
            const u64 first = u32(group), last = u32(group + 4), glyph = u32(group + 8);
            if (first > last) continue;
            if (!glyphInRange(sequential ? glyph + (last - first) : glyph)) return false;
        }
        return true;
    }

    // loca and every glyph in glyf, as stbtt__GetGlyfOffset, stbtt_GetGlyphBox and
    // stbtt__GetGlyphShapeTT read them; then the composite glyphs part by part.
    bool glyphs() {
        const u64 count = u64(m_t.numGlyphs);
        const u64 entry = m_t.indexToLocFormat == 0 ? 2 : 4;
        if (!within(m_loca, m_loca.offset, (count + 1) * entry))
            return fail("the glyph locations are cut short");
        const auto location = [&](u64 g) -> u64 {
            return entry == 2 ? 2 * u64(u16(m_loca.offset + 2 * g)) : u32(m_loca.offset + 4 * g);
        };
        if (!spend(count)) return false;
        m_glyphs.assign(count, Glyph{});
        for (u64 g = 0; g < count; ++g) {
            const u64 start = location(g), end = location(g + 1);
            if (start == end) continue; // no outline: stb reads nothing
            if (start > end || end > m_glyf.length)
                return fail(glyphName(g) + " lies outside the glyph table");
            Glyph& glyph = m_glyphs[g];
            glyph.start = m_glyf.offset + start;
            glyph.end = m_glyf.offset + end;
            if (!outline(g, glyph)) return false;
        }
        for (u64 g = 0; g < count; ++g)
            if (m_glyphs[g].composite && !resolve(g, 0)) return false;
        return true;
    }

    bool outline(u64 g, Glyph& glyph) {
        const u64 at = glyph.start, end = glyph.end;
        if (end - at < 10) return fail(glyphName(g) + " is cut short");
        for (u64 k = 2; k <= 8; k += 2)
            if (std::abs(i64(s16(at + k))) > m_reach)
                return fail(glyphName(g) + "'s box is out of proportion");
        glyph.header.add(s16(at + 2), s16(at + 4));
        glyph.header.add(s16(at + 6), s16(at + 8));
        const i64 contours = s16(at);
        if (contours > 0) return simpleOutline(g, glyph, u64(contours));
        if (contours < 0) return compositeParts(g, glyph);
        return true;
    }

    // Outlines may stray out of their glyph's box (real fonts round them differently), but
    // stb's rasteriser starts the bitmap at the box's top, and when that is the baseline (a box
    // at or below it, rasterised without vertical shift) an edge wholly above the baseline
    // fails its assertion instead of being cut off.
    static bool drawnWithin(const Box& header, const Box& drawn) {
        return drawn.empty() || header.y1 > 0 || drawn.y1 <= 0;
    }

    bool simpleOutline(u64 g, Glyph& glyph, u64 contours) {
        const u64 end = glyph.end;
        const u64 endPoints = glyph.start + 10;
        const auto cutShort = [&] { return fail(glyphName(g) + " is cut short"); };
        if (endPoints + 2 * contours + 2 > end) return cutShort();
        const u64 instructions = u16(endPoints + 2 * contours);
        u64 p = endPoints + 2 * contours + 2 + instructions;
        if (p > end) return cutShort();
        const u64 points = 1 + u64(u16(endPoints + 2 * contours - 2));
        if (!spend(points)) return false;

        m_flags.resize(points);
        std::uint8_t flags = 0, repeat = 0;
        for (u64 i = 0; i < points; ++i) {
            if (repeat == 0) {
                if (p >= end) return cutShort();
                flags = m_d[p++];
                if (flags & 8) {
                    if (p >= end) return cutShort();
                    repeat = m_d[p++];
                }
            } else {
                --repeat;
            }
            m_flags[i] = flags;
        }
        i64 low[2] = {INT64_MAX, INT64_MAX}, high[2] = {INT64_MIN, INT64_MIN};
        for (int axis = 0; axis < 2; ++axis) {
            const std::uint8_t shortBit = axis == 0 ? 2 : 4, sameBit = axis == 0 ? 16 : 32;
            std::int32_t v = 0;
            for (u64 i = 0; i < points; ++i) {
                const std::uint8_t f = m_flags[i];
                if (f & shortBit) {
                    if (p >= end) return cutShort();
                    const std::int32_t d = m_d[p++];
                    v += (f & sameBit) ? d : -d;
                } else if (!(f & sameBit)) {
                    if (p + 2 > end) return cutShort();
                    v += s16(p);
                    p += 2;
                }
                const i64 stored = std::int16_t(v);
                low[axis] = std::min(low[axis], stored);
                high[axis] = std::max(high[axis], stored);
            }
        }
        Box drawn;
        drawn.add(low[0], low[1]);
        drawn.add(high[0], high[1]);
        if (!drawn.empty() && !drawn.within(m_reach))
            return fail(glyphName(g) + "'s outline is out of proportion");
        if (!drawnWithin(glyph.header, drawn)) return fail(glyphName(g) + " draws above its box");

        // The conversion to vertices: a contour that starts at the last point off the curve
        // makes stb read one point past its array.
        const u64 allotted = points + 2 * contours;
        u64 vertices = 0, nextMove = 0, contour = 0;
        bool wasOff = false, startOff = false;
        const auto closing = [&] { return u64(startOff && wasOff ? 2 : 1); };
        for (u64 i = 0; i < points; ++i) {
            const std::uint8_t f = m_flags[i];
            if (nextMove == i) {
                if (i != 0) vertices += closing();
                startOff = !(f & 1);
                if (startOff) {
                    if (i + 1 >= points) return fail(glyphName(g) + " ends off its curve");
                    if (m_flags[i + 1] & 1) ++i;
                }
                ++vertices;
                wasOff = false;
                if (endPoints + 2 * contour + 2 > end) return cutShort();
                nextMove = 1 + u64(u16(endPoints + 2 * contour));
                ++contour;
            } else if (!(f & 1)) {
                if (wasOff) ++vertices;
                wasOff = true;
            } else {
                ++vertices;
                wasOff = false;
            }
        }
        vertices += closing();
        if (vertices > allotted) return fail(glyphName(g) + " has more vertices than points");
        if (vertices > kMaxGlyphVertices) return fail(glyphName(g) + " is too complex to draw");
        glyph.vertices = vertices;
        glyph.copies = vertices;
        glyph.drawn = drawn;
        glyph.stored = drawn;
        glyph.stored.add(0, 0);
        return true;
    }

    bool compositeParts(u64 g, Glyph& glyph) {
        const u64 end = glyph.end;
        u64 p = glyph.start + 10;
        glyph.composite = true;
        glyph.firstPart = m_parts.size();
        const auto cutShort = [&] { return fail(glyphName(g) + " is cut short"); };
        for (bool more = true; more;) {
            if (!spend(1)) return false;
            if (p + 4 > end) return cutShort();
            const std::uint16_t flags = u16(p);
            Part part;
            part.glyph = u16(p + 2);
            p += 4;
            if (!(flags & 2))
                return fail(glyphName(g) + " places a part by matching points"); // stb asserts
            if (flags & 1) {
                if (p + 4 > end) return cutShort();
                part.mtx[4] = s16(p);
                part.mtx[5] = s16(p + 2);
                p += 4;
            } else {
                if (p + 2 > end) return cutShort();
                part.mtx[4] = std::int8_t(m_d[p]);
                part.mtx[5] = std::int8_t(m_d[p + 1]);
                p += 2;
            }
            if (flags & (1 << 3)) {
                if (p + 2 > end) return cutShort();
                part.mtx[0] = part.mtx[3] = s16(p) / 16384.0f;
                part.mtx[1] = part.mtx[2] = 0;
                p += 2;
            } else if (flags & (1 << 6)) {
                if (p + 4 > end) return cutShort();
                part.mtx[0] = s16(p) / 16384.0f;
                part.mtx[1] = part.mtx[2] = 0;
                part.mtx[3] = s16(p + 2) / 16384.0f;
                p += 4;
            } else if (flags & (1 << 7)) {
                if (p + 8 > end) return cutShort();
                for (int k = 0; k < 4; ++k)
                    part.mtx[k] = s16(p + 2 * u64(k)) / 16384.0f;
                p += 8;
            }
            m_parts.push_back(part);
            ++glyph.parts;
            more = flags & (1 << 5);
        }
        return true;
    }

    // A part's box as stb transforms each vertex: m * (a x + c y + e), n * (b x + d y + f),
    // stored back in a short. Each coordinate moves one way with x and one way with y, so the
    // corners of the box bound every vertex inside it.
    bool transform(const Part& part, const Box& in, Box& out) {
        const float* mtx = part.mtx;
        const float m = float(std::sqrt(mtx[0] * mtx[0] + mtx[1] * mtx[1]));
        const float n = float(std::sqrt(mtx[2] * mtx[2] + mtx[3] * mtx[3]));
        out = Box{};
        for (const i64 xi : {in.x0, in.x1})
            for (const i64 yi : {in.y0, in.y1}) {
                const float x = float(std::int16_t(xi)), y = float(std::int16_t(yi));
                const float tx = m * (mtx[0] * x + mtx[2] * y + mtx[4]);
                const float ty = n * (mtx[1] * x + mtx[3] * y + mtx[5]);
                if (!(std::fabs(tx) < 32700.0f && std::fabs(ty) < 32700.0f)) return false;
                out.add(std::int16_t(tx), std::int16_t(ty));
            }
        return true;
    }

    // stbtt_GetGlyphShape of a composite: the parts' outlines, transformed and appended.
    bool resolve(u64 g, int depth) {
        Glyph& glyph = m_glyphs[g];
        if (glyph.state == 2) return true;
        if (glyph.state == 1) return fail(glyphName(g) + " is a part of itself");
        if (depth > kMaxComponentDepth) return fail("composite glyphs nest too deeply");
        glyph.state = 1;
        u64 vertices = 0, copies = 0;
        Box drawn, stored;
        for (std::size_t k = 0; k < glyph.parts; ++k) {
            const Part& part = m_parts[glyph.firstPart + k];
            if (part.glyph >= m_glyphs.size()) continue; // stb draws nothing for it
            Glyph& child = m_glyphs[part.glyph];
            if (child.start == child.end) continue;
            if (child.composite && !resolve(part.glyph, depth + 1)) return false;
            copies += child.copies;
            if (child.vertices == 0) continue;
            Box movedStored, movedDrawn;
            if (!transform(part, child.stored, movedStored) ||
                !transform(part, child.drawn, movedDrawn))
                return fail(glyphName(g) + " moves a part out of range");
            stored.add(movedStored);
            drawn.add(movedDrawn);
            vertices += child.vertices;
            copies += vertices;
            if (vertices > kMaxGlyphVertices || copies > kMaxShapeCopies)
                return fail(glyphName(g) + " is too complex to draw");
        }
        if (!drawn.empty() && !drawn.within(m_reach))
            return fail(glyphName(g) + "'s outline is out of proportion");
        if (!drawnWithin(glyph.header, drawn)) return fail(glyphName(g) + " draws above its box");
        glyph.vertices = vertices;
        glyph.copies = copies;
        glyph.drawn = drawn;
        glyph.stored = stored;
        glyph.state = 2;
        return true;
    }

    bool kerning() {
        // stbtt_GetGlyphKernAdvance reads GPOS when there is one, else kern.
        if (m_gpos.present()) return positioning();
        if (m_kern.present()) return kernTable();
        return true;
    }

    bool adjustment(std::int16_t v) {
        return std::abs(i64(v)) <= m_reach || fail("a kerning value is out of proportion");
    }

    // The first kern subtable, when it is horizontal format 0.
    bool kernTable() {
        const u64 at = m_kern.offset;
        const auto cutShort = [&] { return fail("the kern table is cut short"); };
        if (!within(m_kern, at, 4)) return cutShort();
        if (u16(at + 2) < 1) return true;
        if (!within(m_kern, at, 10)) return cutShort();
        if (u16(at + 8) != 1) return true;
        if (!within(m_kern, at, 12)) return cutShort();
        const u64 pairs = u16(at + 10);
        if (!within(m_kern, at + 18, 6 * pairs)) return cutShort();
        for (u64 i = 0; i < pairs; ++i)
            if (!adjustment(s16(at + 22 + 6 * i))) return false;
        return spend(pairs);
    }

    // GPOS 1.0: every lookup's header, and every pair-adjustment subtable with the coverage,
    // pair sets and class definitions stbtt__GetGlyphGPOSInfoAdvance walks.
    bool positioning() {
        const u64 at = m_gpos.offset;
        const auto cutShort = [&] { return fail("the GPOS table is cut short"); };
        if (!within(m_gpos, at, 4)) return cutShort();
        if (u16(at) != 1 || u16(at + 2) != 0) return true; // stb reads no further
        if (!within(m_gpos, at, 10)) return cutShort();
        const u64 list = at + u16(at + 8);
        if (!within(m_gpos, list, 2)) return cutShort();
        const u64 lookups = u16(list);
        if (!within(m_gpos, list + 2, 2 * lookups)) return cutShort();
        if (!spend(lookups)) return false;
        u64 pairSubtables = 0;
        for (u64 i = 0; i < lookups; ++i) {
            const u64 lookup = list + u16(list + 2 + 2 * i);
            if (!within(m_gpos, lookup, 6)) return cutShort();
            if (u16(lookup) != 2) continue;
            const u64 subtables = u16(lookup + 4);
            pairSubtables += subtables;
            if (pairSubtables > kMaxPairSubtables)
                return fail("too many kerning subtables to look through");
            if (!within(m_gpos, lookup + 6, 2 * subtables)) return cutShort();
            if (!m_seenLookups.insert(lookup).second) continue;
            for (u64 k = 0; k < subtables; ++k)
                if (!pairSubtable(lookup + u16(lookup + 6 + 2 * k))) return false;
        }
        return true;
    }

    // The largest coverage index stbtt__GetCoverageIndex can return, -1 for none.
    bool coverage(u64 at, i64& largest) {
        largest = -1;
        if (!within(m_gpos, at, 2)) return fail("a GPOS coverage table is cut short");
        const std::uint16_t format = u16(at);
        if (format != 1 && format != 2) return true;
        if (!within(m_gpos, at, 4)) return fail("a GPOS coverage table is cut short");
        const u64 count = u16(at + 2);
        if (format == 1) {
            if (!within(m_gpos, at + 4, 2 * count))
                return fail("a GPOS coverage table is cut short");
            largest = i64(count) - 1;
            return true;
        }
        if (!within(m_gpos, at + 4, 6 * count)) return fail("a GPOS coverage table is cut short");
        for (u64 r = 0; r < count; ++r) {
            const u64 range = at + 4 + 6 * r;
            const i64 first = u16(range), last = u16(range + 2);
            if (first <= last) largest = std::max(largest, i64(u16(range + 4)) + (last - first));
        }
        return spend(count);
    }

    bool classDefinition(u64 at) {
        const auto cutShort = [&] { return fail("a GPOS class definition is cut short"); };
        if (!within(m_gpos, at, 2)) return cutShort();
        const std::uint16_t format = u16(at);
        if (format == 1) {
            if (!within(m_gpos, at, 6)) return cutShort();
            if (!within(m_gpos, at + 6, 2 * u64(u16(at + 4)))) return cutShort();
        } else if (format == 2) {
            if (!within(m_gpos, at, 4)) return cutShort();
            if (!within(m_gpos, at + 4, 6 * u64(u16(at + 2)))) return cutShort();
        }
        return true;
    }

    bool pairSubtable(u64 at) {
        if (!m_seenSubtables.insert(at).second) return true;
        const auto cutShort = [&] { return fail("a GPOS pair adjustment is cut short"); };
        if (!within(m_gpos, at, 4)) return cutShort();
        const std::uint16_t format = u16(at);
        i64 largest = -1;
        if (!coverage(at + u16(at + 2), largest)) return false;
        if (largest < 0 || (format != 1 && format != 2)) return true;
        if (!within(m_gpos, at, 8)) return cutShort();
        if (u16(at + 4) != 4 || u16(at + 6) != 0) return true; // stb reads no further
        if (format == 1) {
            if (!within(m_gpos, at, 10)) return cutShort();
            const i64 pairSets = u16(at + 8);
            // stb reads the pair set's offset and its count before it compares the index
            // with the number of pair sets.
            if (!within(m_gpos, at + 10, 2 * u64(largest + 1))) return cutShort();
            if (!spend(u64(largest + 1))) return false;
            for (i64 index = 0; index <= largest; ++index) {
                const u64 set = at + u16(at + 10 + 2 * u64(index));
                if (!within(m_gpos, set, 2)) return cutShort();
                if (index >= pairSets || !m_seenPairSets.insert(set).second) continue;
                const u64 values = u16(set);
                if (!within(m_gpos, set + 2, 4 * values)) return cutShort();
                if (!spend(values)) return false;
                for (u64 v = 0; v < values; ++v)
                    if (!adjustment(s16(set + 2 + 4 * v + 2))) return false;
            }
            return true;
        }
        if (!within(m_gpos, at, 16)) return cutShort();
        if (!classDefinition(at + u16(at + 8)) || !classDefinition(at + u16(at + 10))) return false;
        const u64 cells = u64(u16(at + 12)) * u16(at + 14);
        if (!within(m_gpos, at + 16, 2 * cells)) return cutShort();
        if (!spend(cells)) return false;
        for (u64 c = 0; c < cells; ++c)
            if (!adjustment(s16(at + 16 + 2 * c))) return false;
        return true;
    }

    const std::uint8_t* m_d;
    u64 m_n;
    std::string m_why;
    u64 m_work = 0;
    FontTables m_t;
    u64 m_dir = 0, m_dirCount = 0;
    Table m_cmap, m_loca, m_head, m_glyf, m_hhea, m_hmtx, m_kern, m_gpos;
    i64 m_reach = 0;
    std::vector<Glyph> m_glyphs;
    std::vector<Part> m_parts;
    std::vector<std::uint8_t> m_flags;
    // GPOS lookups, pair-adjustment subtables and pair sets already walked.
    std::unordered_set<u64> m_seenLookups, m_seenSubtables, m_seenPairSets;
};

} // namespace

std::optional<FontTables> checkTrueType(const std::uint8_t* data, std::size_t size,
                                        std::string& why) {
    why.clear();
    if (!data) {
        why = "no bytes";
        return std::nullopt;
    }
    return Checker(data, size).run(why);
}

} // namespace vk
