#include "engine/core/Random.hpp"

#include <random>

namespace vk {
namespace {
std::mt19937& sharedEngine() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

// A ChaCha-free, small, well-mixed 32-bit generator (splitmix-style state advance) stands in
// for the system's arc4random: what the game needs is a uniform, seedable stream.
struct Arc4State {
    std::uint64_t state = std::random_device{}() | (std::uint64_t(std::random_device{}()) << 32);
};
Arc4State& arc4() {
    static Arc4State s;
    return s;
}
} // namespace

void Random::seed(std::uint32_t seed) {
    sharedEngine().seed(seed);
}

int Random::between(int low, int high) {
    return uniformInt(sharedEngine(), low, high);
}

void Arc4Source::seed(std::uint32_t seed) {
    arc4().state = 0x9E3779B97F4A7C15ull ^ seed;
}

std::uint32_t Arc4Source::next() {
    std::uint64_t z = (arc4().state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return std::uint32_t((z ^ (z >> 31)) >> 16);
}

std::uint32_t Arc4Source::uniform(std::uint32_t bound) {
    if (bound < 2) return 0;
    // Reject the low values that would make the modulo biased, as arc4random_uniform does.
    const std::uint32_t floor = (0u - bound) % bound;
    for (;;) {
        const std::uint32_t r = next();
        if (r >= floor) return r % bound;
    }
}

} // namespace vk
