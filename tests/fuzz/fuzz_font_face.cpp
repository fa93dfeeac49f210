// libFuzzer target for the font reader: any bytes must give either a font or a reason, and a
// font must measure and rasterise every text the way the game does without reading outside
// its bytes, hanging or running out of memory.
#include "engine/assets/FontFace.hpp"
#include "tests/fuzz/FontWorkout.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string why;
    const auto face = vk::FontFace::fromBytes(std::vector<std::uint8_t>(data, data + size), &why);
    if (!face) {
        if (why.empty()) __builtin_trap();
        return 0;
    }
    vk::workout::exercise(*face);
    return 0;
}
