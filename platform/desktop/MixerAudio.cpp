#include "platform/desktop/MixerAudio.hpp"

#include "engine/assets/Assets.hpp"
#include "engine/core/Log.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace vk {
namespace {
constexpr const char* kTag = "audio";
float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
int mixerVolume(float v) {
    return int(std::lround(clamp01(v) * MIX_MAX_VOLUME));
}
} // namespace

std::unique_ptr<MixerAudio> MixerAudio::open(std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = std::string("audio: ") + SDL_GetError();
        return nullptr;
    }
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
        Log::warn(kTag, std::string("no MP3 decoder: ") + Mix_GetError());
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        why = std::string("audio device: ") + Mix_GetError();
        Mix_Quit();
        // The audio subsystem stays up until SDL_Quit: closing it waits for SDL's device
        // watcher thread, up to a tenth of a second, in the middle of the game.
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    auto audio = std::unique_ptr<MixerAudio>(new MixerAudio);
    audio->m_gain.fill(1.0f);
    Mix_VolumeMusic(MIX_MAX_VOLUME);
    return audio;
}

MixerAudio::~MixerAudio() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (m_music) Mix_FreeMusic(m_music);
    for (auto& [file, c] : m_chunks)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// --- music --------------------------------------------------------------------------------

void MixerAudio::playMusic(const std::string& file, bool loop) {
    if (file != m_musicFile || !m_music) {
        Mix_HaltMusic();
        if (m_music) Mix_FreeMusic(m_music);
        m_music = nullptr;
        m_musicFile = file;
        // Music streams from memory while it plays: its bytes stay until the next track.
        auto bytes = Assets::readFile(file);
        if (bytes && !bytes->empty()) {
            m_musicBytes = std::move(*bytes);
            m_music = Mix_LoadMUS_RW(
                SDL_RWFromConstMem(m_musicBytes.data(), int(m_musicBytes.size())), 1);
        }
        if (!m_music) {
            m_musicBytes.clear();
            Assets::reportMissing(bytes ? "unplayable music" : "missing music", file);
            return;
        }
    }
    Mix_VolumeMusic(mixerVolume(m_musicVolume));
    if (Mix_PlayMusic(m_music, loop ? -1 : 1) != 0) Log::warn(kTag, file + ": " + Mix_GetError());
}

void MixerAudio::pauseMusic() {
    if (m_music) Mix_PauseMusic();
}

void MixerAudio::resumeMusic() {
    if (m_music) Mix_ResumeMusic();
}

void MixerAudio::setMusicVolume(float volume) {
    m_musicVolume = clamp01(volume);
    Mix_VolumeMusic(mixerVolume(m_musicVolume));
}

bool MixerAudio::musicPlaying() const {
    return m_music && Mix_PlayingMusic();
}
bool MixerAudio::musicPaused() const {
    return m_music && Mix_PausedMusic();
}

// --- effects ------------------------------------------------------------------------------

Mix_Chunk* MixerAudio::chunk(const std::string& file) {
    if (const auto it = m_chunks.find(file); it != m_chunks.end()) return it->second;
    Mix_Chunk* c = nullptr;
    const auto bytes = Assets::readFile(file); // decoded whole: the bytes can go after
    if (bytes && !bytes->empty())
        c = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), int(bytes->size())), 1);
    if (!c) Assets::reportMissing(bytes ? "unplayable sound" : "missing sound", file);
    m_chunks[file] = c;
    return c;
}

void MixerAudio::applyChannelVolume(int channel) {
    Mix_Volume(channel, mixerVolume(m_effectsVolume * m_gain[std::size_t(channel)]));
}

unsigned MixerAudio::playEffect(const std::string& file, bool loop, float /*pitch*/, float pan,
                                float gain) {
    Mix_Chunk* c = chunk(file);
    if (!c) return 0;
    const int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return 0; // every channel busy
    m_gain[std::size_t(channel)] = clamp01(gain);
    applyChannelVolume(channel);
    const float p = std::clamp(pan, -1.0f, 1.0f);
    if (p == 0.0f) {
        Mix_SetPanning(channel, 255, 255);
    } else {
        const auto side = [](float v) { return Uint8(std::lround(255.0f * std::min(1.0f, v))); };
        Mix_SetPanning(channel, side(1.0f - p), side(1.0f + p));
    }
    m_ids[std::size_t(channel)] = ++m_lastId;
    return m_lastId;
}

void MixerAudio::setEffectsVolume(float volume) {
    m_effectsVolume = clamp01(volume);
    for (int ch = 0; ch < kChannels; ++ch)
        applyChannelVolume(ch);
}

void MixerAudio::pauseAllEffects() {
    Mix_Pause(-1);
}
void MixerAudio::resumeAllEffects() {
    Mix_Resume(-1);
}
void MixerAudio::stopAllEffects() {
    Mix_HaltChannel(-1);
}

int MixerAudio::effectsPlaying() const {
    return Mix_Playing(-1);
}
int MixerAudio::effectsPaused() const {
    return Mix_Paused(-1);
}
std::size_t MixerAudio::decodedEffects() const {
    return std::size_t(std::count_if(m_chunks.begin(), m_chunks.end(),
                                     [](const auto& kv) { return kv.second != nullptr; }));
}
int MixerAudio::channelVolume(int channel) const {
    return Mix_Volume(channel, -1);
}
int MixerAudio::channelOf(unsigned id) const {
    for (int ch = 0; ch < kChannels; ++ch)
        if (id != 0 && m_ids[std::size_t(ch)] == id) return ch;
    return -1;
}

} // namespace vk
