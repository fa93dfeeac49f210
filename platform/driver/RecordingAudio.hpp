#pragma once

#include "engine/audio/AudioEngine.hpp"

#include <functional>
#include <string>
#include <vector>

namespace vk {

// Audio without a sound card: keeps what a real backend would be doing and records every
// effect started, with the time it started, until it is reported (a dump takes them), so a
// driver that runs for hours holds only what came since its last dump. Files are checked
// like a real backend would: one that is not packaged is logged once and not played.
class RecordingAudio final : public AudioState {
public:
    struct Effect {
        double time;
        std::string file;
        float volume; // the effects volume it was played at
    };

    explicit RecordingAudio(std::function<double()> clock) : m_clock(std::move(clock)) {}

    void playMusic(const std::string& file, bool loop) override;
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan,
                        float gain) override;
    void stopAllEffects() override { ++m_stopAllCount; }

    // The effects started and not reported yet, oldest first.
    const std::vector<Effect>& effects() const { return m_effects; }
    // Hands over the effects not reported yet and forgets them.
    std::vector<Effect> takeNewEffects();
    int stopAllCount() const { return m_stopAllCount; }

private:
    std::function<double()> m_clock;
    std::vector<Effect> m_effects;
    int m_stopAllCount = 0;
};

} // namespace vk
