// libFuzzer target for picture decoding: any bytes must decode to a picture of the size its
// header gives, or to nothing; never a crash or a read outside the bytes. The atlas's decoder
// must agree with the plain one on which pictures decode.
#include "engine/assets/Assets.hpp"
#include "engine/render/gl/ImageData.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto image = vk::decodePicture(data, size);
    const auto atlas = vk::decodeForAtlas(data, size, 1);
    if (image.has_value() != atlas.has_value()) __builtin_trap();
    if (!image) return 0;
    const auto header = vk::pngSize(data, size);
    if (!header || !vk::decodableSize(*header) || float(image->width) != header->width ||
        float(image->height) != header->height ||
        image->rgba.size() != std::size_t(image->width) * std::size_t(image->height) * 4 ||
        atlas->fullWidth != image->width || atlas->fullHeight != image->height)
        __builtin_trap();
    return 0;
}
