// libFuzzer target for the particle description reader: any bytes must give either a
// description or an error, never a crash, a hang or a read out of bounds.
#include "engine/fx/ParticleDescription.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto d = vk::ParticleDescription::parse(
        std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (d && (d->maxParticles < 0 || d->texture.empty())) __builtin_trap();
    if (!d && error.empty()) __builtin_trap();
    return 0;
}
