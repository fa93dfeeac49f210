#pragma once

#include "engine/audio/AudioEngine.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace vk {

// Sound through SDL2_mixer: one streamed music track (MP3) and short effects decoded once
// and kept, played on 32 channels under one shared effects volume. Files are packaged
// assets, read through Assets::readFile; one that does not load is logged once
// (Assets::reportMissing) and then skipped. An effect is decoded whole, so one whose file is
// over kMaxEffectBytes, or whose sound is longer than kMaxEffectSeconds, is refused the same
// way before it is decoded: no effect costs more than a sound of normal size. Music over
// kMaxMusicBytes is refused before it is read, and named once too.
// Pitch is not supported by the mixer and is ignored; pan is.
class MixerAudio final : public AudioEngine {
public:
    static constexpr int kChannels = 32;
    // Far above the game's effects (20 KB and a few seconds at most).
    static constexpr std::uintmax_t kMaxEffectBytes = 2 << 20;
    static constexpr double kMaxEffectSeconds = 30.0;
    // Music plays from its bytes in memory: a file over this is refused unread (the game's
    // track is 1 MB; this holds a quarter of an hour at 128 kbit/s).
    static constexpr std::uintmax_t kMaxMusicBytes = 16 << 20;

    // Opens the sound device; nothing when there is none (`why` says why).
    static std::unique_ptr<MixerAudio> open(std::string& why);
    ~MixerAudio() override;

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

    // What the mixer is doing, for tests and logs.
    bool musicPlaying() const;
    bool musicPaused() const;
    int effectsPlaying() const;
    int effectsPaused() const;
    std::size_t decodedEffects() const;
    // The mixer volume (0 to 128) a channel plays at.
    int channelVolume(int channel) const;
    int channelOf(unsigned effectId) const;

private:
    MixerAudio() = default;
    Mix_Chunk* chunk(const std::string& file);
    void applyChannelVolume(int channel);

    std::map<std::string, Mix_Chunk*> m_chunks; // null: failed to load, not tried again
    Mix_Music* m_music = nullptr;
    std::vector<std::uint8_t> m_musicBytes; // what m_music streams from
    std::string m_musicFile;
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
    std::array<float, kChannels> m_gain{};
    std::array<unsigned, kChannels> m_ids{};
    unsigned m_lastId = 0;
};

} // namespace vk
