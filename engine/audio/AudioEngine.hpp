#pragma once

#include <string>

namespace vk {

// What the game asks of sound. One background-music track at a time and any number of short
// effects. A file that cannot be loaded is logged once by the backend and then skipped;
// the game never learns of it.
class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void setMusicVolume(float volume) = 0; // 0 to 1
    virtual float musicVolume() const = 0;

    // Returns an id for the effect, 0 when it could not be played.
    virtual unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                                float pan = 0.0f, float gain = 1.0f) = 0;
    virtual void setEffectsVolume(float volume) = 0; // 0 to 1, shared by every effect
    virtual float effectsVolume() const = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
};

// Shared by the silent and recording backends: keeps the state a real backend would report.
class AudioState : public AudioEngine {
public:
    void playMusic(const std::string& file, bool loop) override {
        m_music = file;
        m_musicLooping = loop;
        m_musicPaused = false;
    }
    void pauseMusic() override { m_musicPaused = !m_music.empty(); }
    void resumeMusic() override { m_musicPaused = false; }
    void setMusicVolume(float volume) override { m_musicVolume = clamp01(volume); }
    float musicVolume() const override { return m_musicVolume; }
    unsigned playEffect(const std::string&, bool, float, float, float) override {
        return ++m_lastEffectId;
    }
    void setEffectsVolume(float volume) override { m_effectsVolume = clamp01(volume); }
    float effectsVolume() const override { return m_effectsVolume; }
    void pauseAllEffects() override { m_effectsPaused = true; }
    void resumeAllEffects() override { m_effectsPaused = false; }
    void stopAllEffects() override {}

    const std::string& music() const { return m_music; }
    bool musicLooping() const { return m_musicLooping; }
    bool musicPaused() const { return m_musicPaused; }
    bool effectsPaused() const { return m_effectsPaused; }

protected:
    static float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

    std::string m_music;
    bool m_musicLooping = false;
    bool m_musicPaused = false;
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
    bool m_effectsPaused = false;
    unsigned m_lastEffectId = 0;
};

} // namespace vk
