#include "engine/render/gl/ImageData.hpp"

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

std::optional<ImageData> decodePicture(const std::uint8_t* bytes, std::size_t size) {
    if (!bytes || size == 0 || size > std::size_t(INT32_MAX)) return std::nullopt;
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes, int(size), &w, &h, &channels, 4);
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

std::optional<ImageData> decodePictureWithBorder(const std::uint8_t* bytes, std::size_t size,
                                                 int pad) {
    if (!bytes || size == 0 || size > std::size_t(INT32_MAX)) return std::nullopt;
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes, int(size), &w, &h, &channels, 4);
    if (!pixels) return std::nullopt;
    pad = std::max(0, pad);
    ImageData out;
    out.width = w + 2 * pad;
    out.height = h + 2 * pad;
    out.rgba.resize(std::size_t(out.width) * std::size_t(out.height) * 4);
    for (int y = 0; y < out.height; ++y) {
        const int sy = std::clamp(y - pad, 0, h - 1);
        const stbi_uc* src = pixels + std::size_t(sy) * std::size_t(w) * 4;
        std::uint8_t* row = &out.rgba[std::size_t(y) * std::size_t(out.width) * 4];
        for (int x = 0; x < out.width; ++x) {
            const stbi_uc* p = src + std::size_t(std::clamp(x - pad, 0, w - 1)) * 4;
            std::uint8_t* q = row + std::size_t(x) * 4;
            const unsigned a = p[3];
            if (a == 255) {
                std::memcpy(q, p, 4);
            } else {
                for (int c = 0; c < 3; ++c)
                    q[c] = std::uint8_t((unsigned(p[c]) * a + 127) / 255);
                q[3] = std::uint8_t(a);
            }
        }
    }
    stbi_image_free(pixels);
    return out;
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
