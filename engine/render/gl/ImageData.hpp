#pragma once

#include "engine/core/Geometry.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vk {

// An RGBA picture in memory, rows from the top, colours premultiplied by alpha.
struct ImageData {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    bool empty() const { return width <= 0 || height <= 0; }
    const std::uint8_t* pixel(int x, int y) const {
        return &rgba[(std::size_t(y) * width + x) * 4];
    }
};

// The largest picture that is decoded: 4096 by 4096 pixels (64 MB of RGBA; the game's biggest
// is 768 by 1024). Every decode asks this of the PNG header first, and the renderer asks it
// before it reads the file, so a picture refused costs no more than reading its header.
inline constexpr float kMaxPicturePixels = 4096.0f * 4096.0f;
bool decodableSize(Size header);

// Decodes PNG bytes (stb_image) into premultiplied RGBA; nothing when they do not decode or
// the header's size is not decodableSize().
std::optional<ImageData> decodePicture(const std::uint8_t* bytes, std::size_t size);

// An image as an atlas page takes it: without the transparent margins of the whole picture
// (a band of kept transparent pixels still surrounds what shows, so edges filter as before),
// premultiplied, and with a border of `pad` pixels that repeat its edge pixels.
struct AtlasImage {
    ImageData pixels; // (width + 2 pad) by (height + 2 pad)
    int pad = 0;
    int left = 0, top = 0, width = 0, height = 0; // the part kept, in pixels of the whole
    int fullWidth = 0, fullHeight = 0;
    // The part kept as fractions of the whole: left, top, right, bottom.
    void crop(float out[4]) const;
};
inline constexpr int kKeptMargin = 2;

// Decodes PNG bytes straight into an atlas image; nothing when they do not decode or the
// header's size is not decodableSize().
std::optional<AtlasImage> decodeForAtlas(const std::uint8_t* bytes, std::size_t size, int pad);
// The same from an image in memory, already premultiplied (a label's text).
AtlasImage prepareForAtlas(const ImageData& image, int pad);

// The image with a border of `pad` pixels that repeat its edge pixels, so that linear
// filtering at the edge of an atlas region never reads a neighbour's pixels.
ImageData withEdgeBorder(const ImageData& image, int pad);

// Writes straight (not premultiplied) RGBA rows from the top as a PNG; false on failure.
bool writePng(const std::string& file, int width, int height,
              const std::vector<std::uint8_t>& rgba);

// Turns premultiplied RGBA back into straight alpha, in place.
void unpremultiply(std::vector<std::uint8_t>& rgba);

} // namespace vk
