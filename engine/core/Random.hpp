#pragma once

#include <cstdint>
#include <random>

namespace vk {

// The shared generator the games draw their orders from: a 32-bit Mersenne Twister with a
// uniform integer distribution. Seed it for repeatable tests and driver runs.
class Random {
public:
    static void seed(std::uint32_t seed);
    // A uniform integer in [low, high], both ends included; low > high swaps them.
    static int between(int low, int high);
    static std::mt19937& engine();
};

// A 32-bit source in the manner of arc4random(): a full-range unsigned draw and an unbiased
// draw below a bound. Independent of Random, seedable the same way.
class Arc4Source {
public:
    static void seed(std::uint32_t seed);
    static std::uint32_t next();
    // A uniform value in [0, bound); bound 0 gives 0.
    static std::uint32_t uniform(std::uint32_t bound);
};

} // namespace vk
