#pragma once

#include "engine/audio/AudioEngine.hpp"

namespace vk {

// Sound on the page's Web Audio layer (vantorik-audio.js): effects fetched behind the title
// and decoded once by the browser, played under one effects volume; the music streamed from
// its file and looped through a gain of its own. The browser lets sound start only after the
// first tap: until then the page remembers what the music should be doing and keeps the
// effects asked for in the last moment, and starts them at that tap.
// A sound that is not packaged is logged once and skipped.
class WebAudio final : public AudioEngine {
public:
    ~WebAudio() override;

    void playMusic(const std::string& file, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    float musicVolume() const override { return m_musicVolume; }

    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan,
                        float gain) override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return m_effectsVolume; }
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;

private:
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
};

} // namespace vk
