/*
 * Turns property-list text into a ParticleDescription with bounded values. The text becomes a
 * dictionary, and one small reader fetches each number from it with a default and a range, so a
 * bad number never fails the parse. Unreadable text or an unacceptable texture name does fail it,
 * with the reason left in the caller's error string.
 */
#include "engine/fx/ParticleDescription.hpp"

#include "engine/fx/PropertyList.hpp"

#include <algorithm>
#include <cmath>

namespace vk {
namespace {
// ParticleSystem reserves room for maxParticles up front, so this also bounds the memory a
// description can claim.
constexpr int kMaxParticles = 2000;

struct Fields {
    const PropertyList::Dict& dict;
    // A missing key, a value that is not a number, and NaN or infinity all give the fallback,
    // which is not clamped itself. Clamping happens in double, before narrowing, so 1e300 becomes
    // the upper limit instead of overflowing a float.
    float get(const char* key, float fallback, float low, float high) const {
        const auto it = dict.find(key);
        if (it == dict.end()) return fallback;
        const double* v = std::get_if<double>(&it->second);
        if (!v || !std::isfinite(*v)) return fallback;
        return float(std::clamp(*v, double(low), double(high)));
    }
};

bool plainFileName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name == "." || name == "..") return false;
    return std::all_of(name.begin(), name.end(),
                       [](unsigned char c) {
                           // The lambda takes unsigned char so that bytes from 0x80 up compare as
                           // large values and are refused, whether or not plain char is signed.
                           return c >= 0x20 && c < 0x7F && c != '/' && c != '\\' && c != ':';
                       }) &&
           name.find("..") == std::string::npos;
}
} // namespace

std::optional<ParticleDescription> ParticleDescription::parse(std::string_view xml,
                                                              std::string& error) {
    const auto dict = PropertyList::parse(xml, error);
    if (!dict) return std::nullopt;
    const Fields f{*dict};
    ParticleDescription d;
    constexpr float kBig = 1e5f;
    constexpr float kColour = 1.0f;

    const float duration = f.get("duration", -1, -1, 600);
    // Any negative duration means endless: -0.5 becomes -1, while 0 stays 0 and ends the emission
    // at the first update.
    d.duration = duration < 0 ? -1 : duration;
    // The cast drops the fraction, so 12.9 gives 12; 5000 is clamped to 2000.
    d.maxParticles = int(f.get("maxParticles", 0, 0, kMaxParticles));
    d.life = f.get("particleLifespan", 1, 0, 60);
    d.lifeVar = f.get("particleLifespanVariance", 0, 0, 60);
    d.angle = f.get("angle", 90, -kBig, kBig);
    d.angleVar = f.get("angleVariance", 0, -kBig, kBig);
    d.speed = f.get("speed", 0, -kBig, kBig);
    d.speedVar = f.get("speedVariance", 0, -kBig, kBig);
    d.gravityX = f.get("gravityx", 0, -kBig, kBig);
    d.gravityY = f.get("gravityy", 0, -kBig, kBig);
    d.radialAccel = f.get("radialAcceleration", 0, -kBig, kBig);
    d.radialAccelVar = f.get("radialAccelVariance", 0, -kBig, kBig);
    d.tangentialAccel = f.get("tangentialAcceleration", 0, -kBig, kBig);
    d.tangentialAccelVar = f.get("tangentialAccelVariance", 0, -kBig, kBig);
    d.sourceVarX = f.get("sourcePositionVariancex", 0, 0, kBig);
    d.sourceVarY = f.get("sourcePositionVariancey", 0, 0, kBig);
    d.startSize = f.get("startParticleSize", 0, 0, 2048);
    d.startSizeVar = f.get("startParticleSizeVariance", 0, 0, 2048);
    // Negative is the mark for keeping the start size, so the range has to reach below zero.
    d.endSize = f.get("finishParticleSize", -1, -1, 2048);
    d.endSizeVar = f.get("finishParticleSizeVariance", 0, 0, 2048);
    d.startSpin = f.get("rotationStart", 0, -kBig, kBig);
    d.startSpinVar = f.get("rotationStartVariance", 0, -kBig, kBig);
    d.endSpin = f.get("rotationEnd", 0, -kBig, kBig);
    d.endSpinVar = f.get("rotationEndVariance", 0, -kBig, kBig);
    const char* channels[4] = {"Red", "Green", "Blue", "Alpha"};
    for (int i = 0; i < 4; ++i) {
        const std::string c = channels[i];
        d.startColor[i] = f.get(("startColor" + c).c_str(), 1, 0, kColour);
        d.startColorVar[i] = f.get(("startColorVariance" + c).c_str(), 0, 0, kColour);
        // Alpha, the last channel, ends at 0 by default while the colours end at 1, so a particle
        // fades out without changing its tint.
        d.endColor[i] = f.get(("finishColor" + c).c_str(), i == 3 ? 0 : 1, 0, kColour);
        d.endColorVar[i] = f.get(("finishColorVariance" + c).c_str(), 0, 0, kColour);
    }
    // GL_ONE as the destination factor: the particles add light.
    d.additive = f.get("blendFuncDestination", 771, 0, 1e6f) == 1.0f;

    const auto tex = dict->find("textureFileName");
    // The texture has no default: a missing key or a value that is not text rejects the whole
    // description.
    if (tex == dict->end() || !std::holds_alternative<std::string>(tex->second)) {
        error = "the description names no texture";
        return std::nullopt;
    }
    d.texture = std::get<std::string>(tex->second);
    if (!plainFileName(d.texture)) {
        error = "the texture must be a plain file name beside the description";
        return std::nullopt;
    }
    return d;
}

} // namespace vk
