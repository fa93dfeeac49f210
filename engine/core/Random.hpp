#pragma once

#include <cmath>
#include <cstdint>
#include <utility>

namespace vk {

// Uniform draws by our own arithmetic, so that a seed gives the same numbers whichever
// standard library the build has: libc++ (the browser) and libstdc++ (the desktop, the phones)
// share the generators' streams but not their distributions. Each one makes exactly the draws
// libstdc++'s distribution made from the same generator, so the orders and bursts a seed gave
// the desktop before stay what they were.

// A uniform integer in [low, high], both ends included (low > high swaps them), from a
// generator of full 32-bit words such as std::mt19937. A span narrower than the word is scaled
// by a 64-bit product, and the few products whose low half would bias it are drawn again
// (Lemire's multiply-and-reject); the whole int range takes one word as it comes.
template <class Engine> int uniformInt(Engine& engine, int low, int high) {
    static_assert(Engine::min() == 0 && Engine::max() == 0xFFFFFFFFu,
                  "uniformInt needs a generator of full 32-bit words");
    if (low > high) std::swap(low, high);
    const std::uint32_t base = std::uint32_t(low);
    const std::uint32_t span = std::uint32_t(high) - base;
    if (span == 0xFFFFFFFFu) return int(std::uint32_t(engine()) + base);
    const std::uint32_t count = span + 1;
    std::uint64_t product = std::uint64_t(std::uint32_t(engine())) * count;
    if (std::uint32_t(product) < count) {
        const std::uint32_t biased = (0u - count) % count; // 2^32 mod count
        while (std::uint32_t(product) < biased)
            product = std::uint64_t(std::uint32_t(engine())) * count;
    }
    return int(std::uint32_t(product >> 32) + base);
}

// A uniform real in [low, high) from std::minstd_rand: one draw, less its least value, over
// 2^31 (the generator's 2^31 - 2 values rounded to a float), and a draw that rounds up to 1
// taken as the float just below 1, so a span such as -1 to 1 never gives `high`. (A wide span
// can still round its top draw up to `high` when scaled, as the standard's draws always did.)
template <class Engine> float uniformFloat(Engine& engine, float low, float high) {
    static_assert(Engine::min() == 1 && Engine::max() == 2147483646u,
                  "uniformFloat is written for std::minstd_rand's range");
    float unit = float(std::uint32_t(engine() - Engine::min())) / 2147483648.0f;
    if (unit >= 1.0f) unit = std::nextafter(1.0f, 0.0f);
    return unit * (high - low) + low;
}

// The shared generator the games draw their orders from: a 32-bit Mersenne Twister with
// uniformInt above. Seed it for repeatable tests and driver runs. The generator itself stays
// inside, so that no standard distribution draws from it.
class Random {
public:
    static void seed(std::uint32_t seed);
    // A uniform integer in [low, high], both ends included; low > high swaps them.
    static int between(int low, int high);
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
