/*
 * Turns a particle description into moving particles and those into quads. create() takes the
 * description from a per-file cache; the constructor keeps its own copy, schedules updates and
 * starts the emission. Each update() first spawns what the emission rate owes, then moves the
 * particles one step and drops those whose time is up, and emit() draws what is left. Without a
 * description the node still exists, but updating and drawing return at once.
 */
#include "engine/fx/ParticleSystem.hpp"

#include "engine/assets/Assets.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/scene/DrawList.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace vk {
namespace {
// Descriptions are read once per file; a bad file is reported once.
const std::optional<ParticleDescription>& cachedDescription(const std::string& file) {
    // Read again once the assets change (another folder or reader), as the other caches are.
    static std::map<std::string, std::optional<ParticleDescription>> cache;
    static std::uint64_t generation = 0;
    if (generation != Assets::generation()) {
        cache.clear();
        generation = Assets::generation();
    }
    if (auto it = cache.find(file); it != cache.end()) return it->second;
    std::optional<ParticleDescription> description;
    if (const auto bytes = Assets::readFile(file)) {
        std::string error;
        description = ParticleDescription::parse(
            std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), error);
        if (!description)
            Assets::reportMissing("unusable particle description (" + error + ")", file);
        else
            Assets::pictureSize(description->texture); // a missing texture is reported too
    } else {
        Assets::reportAbsent("missing particle description", file);
    }
    // An empty result is stored too, which is what stops a bad file from being read and reported
    // again. The reference holds only until a generation change clears the map, so a caller that
    // keeps the description must copy it.
    return cache[file] = std::move(description);
}

std::uint32_t nextSeed() {
    // Seeds follow the order of creation, the first being 12345 + 7919 = 20264, so systems created
    // in the same order get the same random streams in every process.
    static std::uint32_t seed = 12345;
    return seed += 7919;
}
} // namespace

std::unique_ptr<ParticleSystem> ParticleSystem::create(const std::string& file) {
    return std::make_unique<ParticleSystem>(cachedDescription(file));
}

ParticleSystem::ParticleSystem(std::optional<ParticleDescription> description)
    : m_description(std::move(description)), m_random(nextSeed()) {
    setAnchor({0.5f, 0.5f});
    scheduleUpdate();
    if (m_description) {
        m_image = imageIdFor(m_description->texture);
        m_particles.reserve(std::size_t(m_description->maxParticles));
        m_active = true;
    }
}

void ParticleSystem::stopSystem() {
    m_active = false;
    m_emitDebt = 0;
}

void ParticleSystem::resetSystem() {
    // The generator is not seeded again, so a restarted burst goes on drawing new values.
    if (!m_description) return;
    m_active = true;
    m_elapsed = 0;
    m_emitDebt = 0;
    m_particles.clear();
}

float ParticleSystem::spread(float value, float variance) {
    // A zero variance draws nothing from the generator; 90 with variance 10 gives 80 to 100.
    if (variance == 0) return value;
    return value + variance * uniformFloat(m_random, -1.0f, 1.0f);
}

void ParticleSystem::spawn() {
    const ParticleDescription& d = *m_description;
    Particle p{};
    p.left = std::max(0.0f, spread(d.life, d.lifeVar));
    // Later lines divide by p.left, so a life clamped to zero adds no particle. update() still
    // takes it off the debt, so its loop ends.
    if (p.left <= 0) return;
    p.start = {0, 0};
    // Braces evaluate left to right, so x is drawn before y; reordering draws here changes what a
    // seed produces.
    p.pos = {spread(0, d.sourceVarX), spread(0, d.sourceVarY)};
    const float a = spread(d.angle, d.angleVar) * std::numbers::pi_v<float> / 180.0f;
    const float speed = spread(d.speed, d.speedVar);
    p.velocity = {std::cos(a) * speed, std::sin(a) * speed};
    p.radialAccel = spread(d.radialAccel, d.radialAccelVar);
    p.tangentialAccel = spread(d.tangentialAccel, d.tangentialAccelVar);
    for (int i = 0; i < 4; ++i) {
        const float from = std::clamp(spread(d.startColor[i], d.startColorVar[i]), 0.0f, 1.0f);
        const float to = std::clamp(spread(d.endColor[i], d.endColorVar[i]), 0.0f, 1.0f);
        p.color[i] = from;
        p.colorDelta[i] = (to - from) / p.left;
    }
    p.size = std::max(0.0f, spread(d.startSize, d.startSizeVar));
    const float endSize = d.endSize < 0 ? p.size : std::max(0.0f, spread(d.endSize, d.endSizeVar));
    p.sizeDelta = (endSize - p.size) / p.left;
    p.spin = spread(d.startSpin, d.startSpinVar);
    p.spinDelta = (spread(d.endSpin, d.endSpinVar) - p.spin) / p.left;
    m_particles.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (!m_description || dt <= 0) return;
    const ParticleDescription& d = *m_description;
    if (m_active) {
        m_elapsed += dt;
        // Fractions of a particle carry over between steps. With 100 particles of 2 seconds the
        // rate is 50: a step of 0.016 owes 0.8 and spawns none, the next reaches 1.6, spawns one
        // and keeps 0.6.
        m_emitDebt += d.emissionRate() * dt;
        while (m_emitDebt >= 1.0f && int(m_particles.size()) < d.maxParticles) {
            spawn();
            m_emitDebt -= 1.0f;
        }
        // When the system is full the debt would pile up; capped at one, it cannot burst out once
        // places come free.
        m_emitDebt = std::min(m_emitDebt, 1.0f);
        // Checked after spawning, so the step that crosses the duration still emits. A negative
        // duration does not stop by itself.
        if (d.duration >= 0 && m_elapsed >= d.duration) stopSystem();
    }
    for (Particle& p : m_particles) {
        p.left -= dt;
        const Vec2 offset = p.pos - p.start;
        const float len = offset.length();
        // A particle exactly at the origin has no outward direction; the zero vector avoids
        // dividing by zero and leaves gravity alone to act.
        const Vec2 radial = len > 0 ? offset * (1.0f / len) : Vec2{};
        const Vec2 tangential{-radial.y, radial.x};
        const Vec2 accel =
            Vec2{d.gravityX, d.gravityY} + radial * p.radialAccel + tangential * p.tangentialAccel;
        p.velocity = p.velocity + accel * dt;
        p.pos = p.pos + p.velocity * dt;
        for (int i = 0; i < 4; ++i)
            p.color[i] += p.colorDelta[i] * dt;
        p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
        p.spin += p.spinDelta * dt;
    }
    std::erase_if(m_particles, [](const Particle& p) { return p.left <= 0; });
}

std::vector<ParticleSystem::Look> ParticleSystem::looks() const {
    std::vector<Look> out;
    out.reserve(m_particles.size());
    for (const Particle& p : m_particles)
        out.push_back({p.pos, p.size, p.spin, {p.color[0], p.color[1], p.color[2], p.color[3]}});
    return out;
}

void ParticleSystem::emit(DrawList& list, const Affine& world, float opacity) const {
    if (!m_description || m_particles.empty() || opacity <= 0) return;
    for (const Particle& p : m_particles) {
        if (p.size <= 0) continue;
        Quad& q = list.add();
        q.kind = Quad::Kind::Particle;
        q.texture = &m_description->texture;
        q.image = m_image;
        q.source = this;
        q.additive = m_description->additive;
        const float h = p.size * 0.5f;
        const float rad = -p.spin * std::numbers::pi_v<float> / 180.0f; // clockwise degrees
        const float c = std::cos(rad) * h, s = std::sin(rad) * h;
        // The square's corners (-h, -h), (h, -h), (h, h) and (-h, h), each turned by rad; c and s
        // already include h.
        const Vec2 corners[4] = {
            {-c + s, -s - c}, {c + s, s - c}, {c - s, s + c}, {-c - s, -s + c}};
        for (int i = 0; i < 4; ++i)
            q.corners[i] = world.apply(p.pos + corners[i]);
        auto channel = [](float v) {
            return std::uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
        };
        q.r = channel(p.color[0]);
        q.g = channel(p.color[1]);
        q.b = channel(p.color[2]);
        q.a = channel(p.color[3] * opacity);
    }
}

void ParticleSystem::emitAll(DrawList& list, const Affine& world) const {
    if (!m_description || m_image == 0) return;
    Quad& q = list.add();
    q.kind = Quad::Kind::Particle;
    q.texture = &m_description->texture;
    q.image = m_image;
    q.source = this;
    setQuadRect(q, world, 1, 1);
    q.additive = m_description->additive;
}

} // namespace vk
