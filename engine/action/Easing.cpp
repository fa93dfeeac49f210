/*
 * Stateless formulas that reshape linear progress, without clamping input or result.
 */
#include "engine/action/Easing.hpp"

#include <cmath>
#include <numbers>

namespace vk::ease {
namespace {
constexpr float kOvershoot = 1.70158f;
}

float linear(float t) {
    return t;
}

float backIn(float t) {
    return t * t * ((kOvershoot + 1.0f) * t - kOvershoot);
}

float backOut(float t) {
    // With t shifted to [-1, 0], this equals 1 - backIn(1 - t).
    t -= 1.0f;
    return t * t * ((kOvershoot + 1.0f) * t + kOvershoot) + 1.0f;
}

float sineOut(float t) {
    return std::sin(t * std::numbers::pi_v<float> * 0.5f);
}

float quadOut(float t) {
    return -t * (t - 2.0f);
}

} // namespace vk::ease
