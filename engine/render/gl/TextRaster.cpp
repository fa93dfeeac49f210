/*
 * Turns laid-out label text into a premultiplied RGBA image, with an optional outline and optional
 * diagonal hatching. Layout works in unscaled units, and s converts to pixels as each line is
 * placed. Glyphs first accumulate in a coverage map of one float per pixel. The outline is derived
 * from that map through a squared distance transform, and a last pass blends fill and outline
 * colours by the two weights.
 */
#include "engine/render/gl/TextRaster.hpp"

#include "engine/assets/FontFace.hpp"
#include "engine/render/gl/Batcher.hpp"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vk {
namespace {

constexpr float kFar = 1e20f;

// One row or column of the distance transform: the lower envelope of parabolas rooted at
// every sample (Felzenszwalb and Huttenlocher).
void distance1d(const float* f, int n, float* d, int* v, float* z) {
    // k indexes the last parabola kept; v holds the roots, and z[k] to z[k + 1] is the span where
    // parabola k is lowest. So v needs n entries and z needs n + 1.
    int k = 0;
    v[0] = 0;
    z[0] = -kFar;
    z[1] = kFar;
    for (int q = 1; q < n; ++q) {
        float s = 0;
        for (;;) {
            const int p = v[k];
            // Where the parabolas of q and p cross: with f zero at 0 and 3, s = 9 / 6 = 1.5, so
            // samples 0 and 1 take root 0, samples 2 and 3 take root 3. A crossing at or before
            // z[k] means p is lowest nowhere, so it is dropped.
            s = ((f[q] + float(q) * float(q)) - (f[p] + float(p) * float(p))) /
                float(2 * q - 2 * p);
            if (s > z[k] || k == 0) break;
            --k;
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = kFar;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < float(q))
            ++k;
        const float dq = float(q - v[k]);
        d[q] = dq * dq + f[v[k]];
    }
}

} // namespace

// Works in two passes because squared distance splits by axis: a pixel 3 across and 4 down from
// the only inside pixel gets 16 from the columns, then 9 more from the rows, giving 25. With
// nothing inside, the values stay around kFar.
std::vector<float> squaredDistanceToInside(const std::vector<bool>& inside, int w, int h) {
    std::vector<float> grid(std::size_t(w) * std::size_t(h));
    for (std::size_t i = 0; i < grid.size(); ++i)
        grid[i] = inside[i] ? 0.0f : kFar;
    const auto n = std::size_t(std::max(w, h));
    std::vector<float> f(n), d(n), z(n + 1);
    std::vector<int> v(n);
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y)
            f[std::size_t(y)] = grid[std::size_t(y) * w + x];
        distance1d(f.data(), h, d.data(), v.data(), z.data());
        for (int y = 0; y < h; ++y)
            grid[std::size_t(y) * w + x] = d[std::size_t(y)];
    }
    for (int y = 0; y < h; ++y) {
        float* row = &grid[std::size_t(y) * w];
        // The row is copied out first because distance1d still reads f while it writes d.
        std::copy(row, row + w, f.begin());
        distance1d(f.data(), w, d.data(), v.data(), z.data());
        std::copy(d.begin(), d.begin() + w, row);
    }
    return grid;
}

ImageData rasteriseText(const FontFace& face, const std::string& text, const Label::Style& style,
                        Size box, float s) {
    ImageData image;
    image.width = textImageExtent(box.width, s);
    image.height = textImageExtent(box.height, s);
    // With nothing to draw, the result is still a fully transparent image of the expected size,
    // negative extents becoming 0.
    if (image.empty() || text.empty() || style.size <= 0) {
        image.width = std::max(image.width, 0);
        image.height = std::max(image.height, 0);
        image.rgba.assign(std::size_t(image.width) * std::size_t(image.height) * 4, 0);
        return image;
    }
    const int W = image.width, H = image.height;
    const float size = style.size;
    const float outline = std::max(0.0f, style.outlineWidth);
    // Lines are laid out to style.dimensions.width, while the alignment below uses box.
    const auto lines = face.layoutLines(text, size, style.dimensions.width);
    const float lineHeight = face.lineHeight(size);
    const float block = lineHeight * float(lines.size());

    float top = outline;
    if (style.vAlign == VAlign::Center)
        top = (box.height - block) / 2;
    else if (style.vAlign == VAlign::Bottom)
        top = box.height - outline - block;

    const auto* info = static_cast<const stbtt_fontinfo*>(face.info());
    const float glyphScale = face.scaleFor(size) * s;
    std::vector<float> coverage(std::size_t(W) * std::size_t(H), 0.0f);
    std::vector<unsigned char> glyph;

    for (std::size_t li = 0; li < lines.size(); ++li) {
        const std::u32string& line = lines[li];
        const float width = face.lineWidth(line, size);
        float x = outline;
        if (style.hAlign == HAlign::Center)
            x = (box.width - width) / 2;
        else if (style.hAlign == HAlign::Right)
            x = box.width - outline - width;
        // The baseline is rounded to a whole pixel, so glyphs need only a horizontal subpixel
        // shift: a pen at 10.3 draws from column 10 with shift 0.3.
        const int baseline =
            int(std::lround((top + face.ascent(size) + float(li) * lineHeight) * s));
        float pen = x * s;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const int cp = int(line[i]);
            const float shift = pen - std::floor(pen);
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetCodepointBitmapBoxSubpixel(info, cp, glyphScale, glyphScale, shift, 0, &x0,
                                                &y0, &x1, &y1);
            const int gw = x1 - x0, gh = y1 - y0;
            // A glyph without a bitmap, such as a space, draws nothing but still advances the pen.
            if (gw > 0 && gh > 0) {
                glyph.assign(std::size_t(gw) * std::size_t(gh), 0);
                stbtt_MakeCodepointBitmapSubpixel(info, glyph.data(), gw, gh, gw, glyphScale,
                                                  glyphScale, shift, 0, cp);
                const int ox = int(std::floor(pen)) + x0, oy = baseline + y0;
                for (int gy = 0; gy < gh; ++gy) {
                    const int py = oy + gy;
                    if (py < 0 || py >= H) continue;
                    for (int gx = 0; gx < gw; ++gx) {
                        const int px = ox + gx;
                        if (px < 0 || px >= W) continue;
                        float& c = coverage[std::size_t(py) * W + px];
                        // Neighbouring glyphs may overlap, so coverage adds up and is capped at 1.
                        c = std::min(1.0f, c + float(glyph[std::size_t(gy) * gw + gx]) / 255.0f);
                    }
                }
            }
            pen += face.advance(line[i], i + 1 < line.size() ? line[i + 1] : 0, size) * s;
        }
    }

    // The outline: everything within its width of the glyphs, with a soft outer edge.
    std::vector<float> ring;
    const float radius = outline * s;
    if (radius > 0) {
        std::vector<bool> inside(coverage.size());
        for (std::size_t i = 0; i < coverage.size(); ++i)
            inside[i] = coverage[i] >= 0.5f;
        ring = squaredDistanceToInside(inside, W, H);
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const float d = std::sqrt(ring[i]);
            // The edge fades over one pixel: with radius 3, distance 2.5 gives 1, 3 gives 0.5 and
            // 3.5 gives 0. Taking the maximum keeps faint glyph pixels that missed the 0.5
            // threshold.
            ring[i] = std::max(coverage[i], std::clamp(radius + 0.5f - d, 0.0f, 1.0f));
        }
    }

    image.rgba.resize(coverage.size() * 4);
    const Color3 edge = style.outlineColor;
    // Hatched letters: diagonal stripes of the colour and of white, about 3 points each.
    const int stripe = std::max(2, int(std::lround(3.0f * s)));
    // Moves a channel three quarters of the way to white: 100 becomes 100 + 116 = 216.
    const auto paleOf = [](std::uint8_t v) { return std::uint8_t(v + (255 - v) * 3 / 4); };
    const Color3 pale{paleOf(style.color.r), paleOf(style.color.g), paleOf(style.color.b)};
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        const int x = int(i % std::size_t(W)), y = int(i / std::size_t(W));
        const bool light = style.hatched && ((x + y) / stripe) % 2 == 1;
        const Color3 fill = light ? pale : style.color;
        const float c = coverage[i];
        // The outline fills only what the glyph leaves uncovered, so c + o stays within 1. With c
        // = 0.25 and ring 1, o is 0.75: a fill of 200 over an edge of 0 gives 50 at alpha 255.
        // Weighting by c and o also makes the colours premultiplied.
        const float o = ring.empty() ? 0.0f : ring[i] * (1.0f - c);
        const auto mix = [&](std::uint8_t f, std::uint8_t e) {
            return std::uint8_t(std::lround(std::min(255.0f, float(f) * c + float(e) * o)));
        };
        std::uint8_t* p = &image.rgba[i * 4];
        p[0] = mix(fill.r, edge.r);
        p[1] = mix(fill.g, edge.g);
        p[2] = mix(fill.b, edge.b);
        p[3] = std::uint8_t(std::lround(std::min(1.0f, c + o) * 255.0f));
    }
    return image;
}

} // namespace vk
