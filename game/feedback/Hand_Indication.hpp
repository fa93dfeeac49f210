#pragma once

#include "engine/scene/Node.hpp"

namespace vk {
class Sprite;
class ParticleSystem;
} // namespace vk

// A transparent layer a game lays over its own elements: a tutorial hand that slides from
// one point to another, and celebration bursts with their sounds. It never handles touches
// or keys. Points are in the layer's coordinates, which are its parent's.
class Hand_Indication : public vk::Layer {
public:
    Hand_Indication() = default;
    // A hint layer going with its screen clears every global pointer that names it.
    ~Hand_Indication() override;
    virtual bool init();

    // The hand shows at `from`, glides to `to` in moveTime, fades out there in 0.5 s and
    // starts again, `repeat` times (as an unsigned count: -1 is endless), after `delay`.
    // It runs beside anything already running on the hand.
    void OneWayMove(vk::Vec2 from, vk::Vec2 to, int rotation, float delay, float moveTime,
                    float scale, int repeat);
    // Stops the hand at once and hides it; its scale and rotation stay.
    void HideHand();
    // A small sparkle (big false) or the big confetti burst (big true) at `position`, started
    // `time` seconds from now with its sound. The delayed start restarts whichever burst of
    // that size is the latest when it runs.
    void Particle(vk::Vec2 position, float time, bool big);

    vk::Sprite* hand = nullptr;
    vk::Sprite* timer = nullptr; // never seen; carries the delayed starts of the bursts
    vk::ParticleSystem* smallBurst = nullptr;
    vk::ParticleSystem* bigBurst = nullptr;

    static constexpr float kOffScreen = 1e8f;
};
