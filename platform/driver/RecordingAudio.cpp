/*
 * Puts a check for the packaged file in front of the music and effect calls of AudioState, and
 * keeps a list of the effects that passed it until takeNewEffects() hands it over.
 */
#include "platform/driver/RecordingAudio.hpp"

#include "engine/assets/Assets.hpp"

namespace vk {

void RecordingAudio::playMusic(const std::string& file, bool loop) {
    if (!Assets::exists(file)) {
        Assets::reportMissing("missing music", file);
        return;
    }
    AudioState::playMusic(file, loop);
}

unsigned RecordingAudio::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                    float gain) {
    if (!Assets::exists(file)) {
        Assets::reportMissing("missing sound", file);
        // 0 stands for an effect that was not started; nothing is recorded for it.
        return 0;
    }
    // Without a clock the time is 0. The volume is taken now, since it may change before the list
    // is read.
    m_effects.push_back({m_clock ? m_clock() : 0.0, file, effectsVolume()});
    return AudioState::playEffect(file, loop, pitch, pan, gain);
}

std::vector<RecordingAudio::Effect> RecordingAudio::takeNewEffects() {
    std::vector<Effect> out;
    // Swapping with an empty vector empties the list without copying the effects.
    out.swap(m_effects);
    return out;
}

} // namespace vk
