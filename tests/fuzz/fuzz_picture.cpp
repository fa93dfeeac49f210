// libFuzzer target for picture decoding: any bytes must decode to a picture of the size its
// header gives, or to nothing; never a crash or a read outside the bytes.
#include "engine/assets/Assets.hpp"
#include "engine/render/gl/ImageData.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto image = vk::decodePicture(data, size);
    if (!image) return 0;
    const auto header = vk::pngSize(data, size);
    if (!header || float(image->width) != header->width || float(image->height) != header->height ||
        image->rgba.size() != std::size_t(image->width) * std::size_t(image->height) * 4)
        __builtin_trap();
    return 0;
}
