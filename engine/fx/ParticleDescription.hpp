#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vk {

// A particle burst as 2D particle editors describe it (gravity mode): how long it emits, how
// many particles live at once, and how each one starts and ends. Values that are absent take
// the editors' defaults; values out of any sensible range are clamped.
struct ParticleDescription {
    float duration = -1; // seconds of emission; -1 emits for ever
    int maxParticles = 0;
    float life = 1, lifeVar = 0;    // seconds
    float angle = 90, angleVar = 0; // degrees, counter-clockwise from +x
    float speed = 0, speedVar = 0;
    float gravityX = 0, gravityY = 0;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    float sourceVarX = 0, sourceVarY = 0;
    float startSize = 0, startSizeVar = 0, endSize = -1, endSizeVar = 0; // -1: keeps its start
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    float startColor[4] = {1, 1, 1, 1}, startColorVar[4] = {0, 0, 0, 0};
    float endColor[4] = {1, 1, 1, 0}, endColorVar[4] = {0, 0, 0, 0};
    bool additive = false;
    std::string texture; // a file name beside the description

    // Particles per second, so that a steady burst keeps maxParticles alive.
    float emissionRate() const { return life > 0 ? float(maxParticles) / life : 0.0f; }

    // Nothing (with the reason) for text that is not a usable description; a texture name
    // that is not a plain file name (a path, "..") makes the description unusable.
    static std::optional<ParticleDescription> parse(std::string_view xml, std::string& error);
};

} // namespace vk
