#include "engine/render/gl/ImageData.hpp"

#include "engine/assets/Assets.hpp"

#include <stb_image.h>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <algorithm>
#include <cstring>

namespace vk {
namespace {
// The chunks of a PNG, walked before stb_image reads them: each lies inside the bytes, the
// header comes first, there is data and the end. An empty data chunk before any data is
// refused too: stb_image would copy it into a buffer it has not made yet.
bool wholePng(const std::uint8_t* bytes, std::size_t size) {
    const auto is = [](const std::uint8_t* type, const char* name) {
        return std::memcmp(type, name, 4) == 0;
    };
    bool data = false;
    for (std::size_t at = 8; at + 12 <= size;) {
        const std::size_t length = (std::size_t(bytes[at]) << 24) |
                                   (std::size_t(bytes[at + 1]) << 16) |
                                   (std::size_t(bytes[at + 2]) << 8) | std::size_t(bytes[at + 3]);
        const std::uint8_t* type = bytes + at + 4;
        if (length > size - at - 12 || (at == 8) != is(type, "IHDR")) return false;
        if (is(type, "IDAT")) {
            if (length == 0 && !data) return false;
            data = true;
        }
        if (is(type, "IEND")) return data;
        at += 12 + length;
    }
    return false;
}

// The pixels of a PNG as stb_image gives them (straight RGBA), after the checks every decode
// makes: stb_image allocates for the size in the header before it finds the pixels missing,
// so a header too large or damaged is refused first, and so is a chunk list that does not
// hold together. Free with stbi_image_free.
stbi_uc* decodeChecked(const std::uint8_t* bytes, std::size_t size, int& w, int& h) {
    if (!bytes || size == 0 || size > std::size_t(INT32_MAX)) return nullptr;
    const auto header = pngSize(bytes, size);
    if (!header || !decodableSize(*header) || !wholePng(bytes, size)) return nullptr;
    int channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes, int(size), &w, &h, &channels, 4);
    if (pixels && (float(w) != header->width || float(h) != header->height)) {
        stbi_image_free(pixels);
        return nullptr;
    }
    return pixels;
}
} // namespace

bool decodableSize(Size header) {
    return header.width > 0 && header.height > 0 &&
           header.width * header.height <= kMaxPicturePixels;
}

std::optional<ImageData> decodePicture(const std::uint8_t* bytes, std::size_t size) {
    int w = 0, h = 0;
    stbi_uc* pixels = decodeChecked(bytes, size, w, h);
    if (!pixels) return std::nullopt;
    ImageData image;
    image.width = w;
    image.height = h;
    image.rgba.assign(pixels, pixels + std::size_t(w) * std::size_t(h) * 4);
    stbi_image_free(pixels);
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        const unsigned a = image.rgba[i + 3];
        if (a == 255) continue;
        for (int c = 0; c < 3; ++c)
            image.rgba[i + c] = std::uint8_t((unsigned(image.rgba[i + c]) * a + 127) / 255);
    }
    return image;
}

namespace {
// Crops rgba (w by h, rows from the top) to what is not fully transparent, keeping a band of
// kKeptMargin pixels around it, and adds the repeated-edge border. Straight alpha is
// premultiplied on the way.
AtlasImage cropAndBorder(const std::uint8_t* rgba, int w, int h, int pad, bool premultiplied) {
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = rgba + std::size_t(y) * std::size_t(w) * 4;
        int first = -1, last = -1;
        for (int x = 0; x < w; ++x)
            if (row[std::size_t(x) * 4 + 3]) {
                first = x;
                break;
            }
        if (first < 0) continue;
        for (int x = w - 1; x >= first; --x)
            if (row[std::size_t(x) * 4 + 3]) {
                last = x;
                break;
            }
        x0 = std::min(x0, first), x1 = std::max(x1, last);
        y0 = std::min(y0, y), y1 = y;
    }
    if (x1 < 0) x0 = y0 = x1 = y1 = 0; // nothing shows: keep one (clear) pixel
    x0 = std::max(0, x0 - kKeptMargin), y0 = std::max(0, y0 - kKeptMargin);
    x1 = std::min(w - 1, x1 + kKeptMargin), y1 = std::min(h - 1, y1 + kKeptMargin);

    AtlasImage out;
    out.pad = pad = std::max(0, pad);
    out.left = x0, out.top = y0, out.width = x1 - x0 + 1, out.height = y1 - y0 + 1;
    out.fullWidth = w, out.fullHeight = h;
    ImageData& px = out.pixels;
    px.width = out.width + 2 * pad;
    px.height = out.height + 2 * pad;
    // Row by row, each appended whole (a copy of bytes, never a loop over them one by one):
    // the first frame's pictures pass through here.
    px.rgba.clear();
    px.rgba.reserve(std::size_t(px.width) * std::size_t(px.height) * 4);
    for (int y = 0; y < px.height; ++y) {
        const int sy = std::clamp(y - pad, 0, out.height - 1) + y0;
        const std::uint8_t* src = rgba + (std::size_t(sy) * std::size_t(w) + std::size_t(x0)) * 4;
        const std::uint8_t* last = src + std::size_t(out.width - 1) * 4;
        const std::size_t rowStart = px.rgba.size();
        for (int x = 0; x < pad; ++x)
            px.rgba.insert(px.rgba.end(), src, src + 4);
        px.rgba.insert(px.rgba.end(), src, last + 4);
        for (int x = 0; x < pad; ++x)
            px.rgba.insert(px.rgba.end(), last, last + 4);
        if (premultiplied) continue;
        std::uint8_t* row = px.rgba.data() + rowStart;
        for (int x = 0; x < px.width; ++x) {
            std::uint8_t* q = row + std::size_t(x) * 4;
            const unsigned a = q[3];
            if (a == 255) continue;
            for (int c = 0; c < 3; ++c)
                q[c] = std::uint8_t((unsigned(q[c]) * a + 127) / 255);
        }
    }
    return out;
}
} // namespace

void AtlasImage::crop(float out[4]) const {
    const float fw = float(std::max(1, fullWidth)), fh = float(std::max(1, fullHeight));
    out[0] = float(left) / fw;
    out[1] = float(top) / fh;
    out[2] = float(left + width) / fw;
    out[3] = float(top + height) / fh;
}

std::optional<AtlasImage> decodeForAtlas(const std::uint8_t* bytes, std::size_t size, int pad) {
    int w = 0, h = 0;
    stbi_uc* pixels = decodeChecked(bytes, size, w, h);
    if (!pixels) return std::nullopt;
    AtlasImage out = cropAndBorder(pixels, w, h, pad, false);
    stbi_image_free(pixels);
    return out;
}

AtlasImage prepareForAtlas(const ImageData& image, int pad) {
    if (image.empty()) return {};
    return cropAndBorder(image.rgba.data(), image.width, image.height, pad, true);
}

ImageData withEdgeBorder(const ImageData& image, int pad) {
    if (pad <= 0 || image.empty()) return image;
    ImageData out;
    out.width = image.width + 2 * pad;
    out.height = image.height + 2 * pad;
    out.rgba.resize(std::size_t(out.width) * std::size_t(out.height) * 4);
    for (int y = 0; y < out.height; ++y) {
        const int sy = std::clamp(y - pad, 0, image.height - 1);
        std::uint8_t* row = &out.rgba[std::size_t(y) * std::size_t(out.width) * 4];
        for (int x = 0; x < out.width; ++x) {
            const int sx = std::clamp(x - pad, 0, image.width - 1);
            std::memcpy(row + std::size_t(x) * 4, image.pixel(sx, sy), 4);
        }
    }
    return out;
}

bool writePng(const std::string& file, int width, int height,
              const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < std::size_t(width) * std::size_t(height) * 4)
        return false;
    return stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

void unpremultiply(std::vector<std::uint8_t>& rgba) {
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        if (a == 255 || a == 0) continue;
        for (int c = 0; c < 3; ++c)
            rgba[i + c] = std::uint8_t(std::min(255u, (unsigned(rgba[i + c]) * 255 + a / 2) / a));
    }
}

} // namespace vk
