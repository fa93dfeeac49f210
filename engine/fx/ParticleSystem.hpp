#pragma once

#include "engine/fx/ParticleDescription.hpp"
#include "engine/scene/Node.hpp"

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace vk {

// A burst of particles from a description file. It starts emitting when created, emits for
// the description's duration and then lets its last particles die out. stopSystem() ends the
// emission at once (live particles fade out as usual); resetSystem() starts the burst over
// from the beginning. A description that cannot be read is logged once and gives a system
// that never shows anything.
class ParticleSystem : public Node {
public:
    static std::unique_ptr<ParticleSystem> create(const std::string& descriptionFile);
    explicit ParticleSystem(std::optional<ParticleDescription> description);

    bool isLoaded() const { return m_description.has_value(); }
    bool isActive() const { return m_active; }
    int particleCount() const { return int(m_particles.size()); }
    const ParticleDescription* description() const {
        return m_description ? &*m_description : nullptr;
    }

    void stopSystem();
    void resetSystem();

    // One live particle as it shows: its place and size in the system's own space, its
    // rotation in clockwise degrees and its colour, each channel 0 to 1 before clamping.
    struct Look {
        Vec2 pos;
        float size, spin;
        float color[4];
    };
    std::vector<Look> looks() const;

    const char* typeName() const override { return "particles"; }
    bool isKind(KindTag tag) const override {
        return tag == kindTag<ParticleSystem>() || Node::isKind(tag);
    }
    void update(float dt) override;
    // Still while nothing is emitted and no particle is alive.
    bool needsFrames() const override {
        return isUpdateScheduled() && m_description && (m_active || !m_particles.empty());
    }
    void emit(DrawList& list, const Affine& world, float opacity) const override;
    // The particle picture, once, for a renderer that loads it ahead.
    void emitAll(DrawList& list, const Affine& world) const override;

private:
    struct Particle {
        Vec2 pos, start, velocity;
        float radialAccel, tangentialAccel;
        float color[4], colorDelta[4];
        float size, sizeDelta;
        float spin, spinDelta;
        float left;
    };
    void spawn();
    float spread(float value, float variance);

    std::optional<ParticleDescription> m_description;
    std::uint32_t m_image = 0; // the id of the description's picture
    std::vector<Particle> m_particles;
    bool m_active = false;
    float m_elapsed = 0;
    float m_emitDebt = 0;
    std::minstd_rand m_random;
};

} // namespace vk
