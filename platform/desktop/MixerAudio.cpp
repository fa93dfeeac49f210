/*
 * Plays music and effects through SDL2_mixer functions looked up at run time. open() is the way
 * in: it fills the global function table, quiets ALSA, starts SDL's audio and the device, and only
 * then makes the object, so the other methods call through the table without checking it. Music is
 * one track at a time, read from bytes the object keeps; effects are decoded on first use, cached
 * by file name and started on a free channel. A channel's volume is the shared effects volume
 * times the gain of its own sound.
 */
#include "platform/desktop/MixerAudio.hpp"

#include "engine/assets/Assets.hpp"
#include "engine/core/Log.hpp"
#include "platform/desktop/QuietAlsa.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>

namespace vk {
namespace {
constexpr const char* kTag = "audio";

// SDL2_mixer, opened when the sound device is: it is not linked, because loading it and the
// decoders it brings (a dozen libraries) at start would put their time before the first frame.
struct Mixer {
    // decltype takes only the type from the header's declaration, so no SDL2_mixer symbol is
    // referenced at link time.
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_FreeMusic) FreeMusic = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_HaltMusic) HaltMusic = nullptr;
    decltype(&Mix_Init) Init = nullptr;
    decltype(&Mix_LoadMUS_RW) LoadMUS_RW = nullptr;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&Mix_MusicDuration) MusicDuration = nullptr; // SDL2_mixer 2.6 on; may be missing
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_Pause) Pause = nullptr;
    decltype(&Mix_PauseMusic) PauseMusic = nullptr;
    decltype(&Mix_Paused) Paused = nullptr;
    decltype(&Mix_PausedMusic) PausedMusic = nullptr;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&Mix_PlayMusic) PlayMusic = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
    decltype(&Mix_PlayingMusic) PlayingMusic = nullptr;
    decltype(&Mix_Quit) Quit = nullptr;
    decltype(&Mix_Resume) Resume = nullptr;
    decltype(&Mix_ResumeMusic) ResumeMusic = nullptr;
    decltype(&Mix_SetPanning) SetPanning = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    decltype(&Mix_VolumeMusic) VolumeMusic = nullptr;
    bool loaded = false;
};
Mixer g_mixer;

// Every entry but MusicDuration is set once loadMixer() has succeeded; before that they are null
// and must not be called.
const Mixer& lib() {
    return g_mixer;
}

#if defined(_WIN32)
constexpr const char* kMixerLibrary = "SDL2_mixer.dll";
#elif defined(__APPLE__)
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.0.dylib";
#else
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";
#endif

// Finds every function once; false (with the reason) when the library or one of them is
// missing. The library stays loaded for the life of the process.
bool loadMixer(std::string& why) {
    if (g_mixer.loaded) return true;
    void* library = SDL_LoadObject(kMixerLibrary);
    if (!library) {
        why = std::string("no ") + kMixerLibrary + ": " + SDL_GetError();
        return false;
    }
    // Filled as a local table and copied out whole at the end, so a failed lookup leaves g_mixer
    // untouched and a later open() tries again.
    Mixer m;
    bool all = true;
    const auto load = [&](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(
            SDL_LoadFunction(library, name));
        // Only the first missing name goes into `why`, though the remaining lookups still run.
        if (!fn && all) {
            all = false;
            why = std::string(kMixerLibrary) + " has no " + name;
        }
    };
    load(m.AllocateChannels, "Mix_AllocateChannels");
    load(m.CloseAudio, "Mix_CloseAudio");
    load(m.FreeChunk, "Mix_FreeChunk");
    load(m.FreeMusic, "Mix_FreeMusic");
    load(m.HaltChannel, "Mix_HaltChannel");
    load(m.HaltMusic, "Mix_HaltMusic");
    load(m.Init, "Mix_Init");
    load(m.LoadMUS_RW, "Mix_LoadMUS_RW");
    load(m.LoadWAV_RW, "Mix_LoadWAV_RW");
    load(m.OpenAudio, "Mix_OpenAudio");
    load(m.Pause, "Mix_Pause");
    load(m.PauseMusic, "Mix_PauseMusic");
    load(m.Paused, "Mix_Paused");
    load(m.PausedMusic, "Mix_PausedMusic");
    load(m.PlayChannelTimed, "Mix_PlayChannelTimed");
    load(m.PlayMusic, "Mix_PlayMusic");
    load(m.Playing, "Mix_Playing");
    load(m.PlayingMusic, "Mix_PlayingMusic");
    load(m.Quit, "Mix_Quit");
    load(m.Resume, "Mix_Resume");
    load(m.ResumeMusic, "Mix_ResumeMusic");
    load(m.SetPanning, "Mix_SetPanning");
    load(m.Volume, "Mix_Volume");
    load(m.VolumeMusic, "Mix_VolumeMusic");
    if (!all) return false;
    // Looked up after the check because it may be absent; null only switches off the length test
    // in chunk().
    m.MusicDuration =
        reinterpret_cast<decltype(m.MusicDuration)>(SDL_LoadFunction(library, "Mix_MusicDuration"));
    m.loaded = true;
    g_mixer = m;
    return true;
}
float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
int mixerVolume(float v) {
    return int(std::lround(clamp01(v) * MIX_MAX_VOLUME));
}
} // namespace

std::unique_ptr<MixerAudio> MixerAudio::open(std::string& why) {
    if (!loadMixer(why)) return nullptr;
    // Has to come before SDL starts audio, which is when ALSA would print its messages.
    quietAlsaLibrary();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = std::string("audio: ") + SDL_GetError();
        return nullptr;
    }
    // A missing MP3 decoder is only a warning: the device still opens, and a file that cannot be
    // played is reported when it is loaded.
    if ((lib().Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
        Log::warn(kTag, std::string("no MP3 decoder: ") + SDL_GetError());
    // Stereo gives pan its two sides; 1024 sample frames at 44100 Hz make a buffer of about 23 ms.
    if (lib().OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        why = std::string("audio device: ") + SDL_GetError();
        lib().Quit();
        // The audio subsystem stays up until SDL_Quit: closing it waits for SDL's device
        // watcher thread, up to a tenth of a second, in the middle of the game.
        return nullptr;
    }
    // The mixer gets as many channels as m_gain and m_ids have slots, so a channel number indexes
    // both.
    lib().AllocateChannels(kChannels);
    auto audio = std::unique_ptr<MixerAudio>(new MixerAudio);
    // The array starts as zeros; with full gain, setEffectsVolume() gives a channel not used yet
    // the shared volume instead of silence.
    audio->m_gain.fill(1.0f);
    lib().VolumeMusic(MIX_MAX_VOLUME);
    return audio;
}

// Playback stops first, then the music and chunks are freed while the mixer is still open.
// m_musicBytes is destroyed after this body, so it outlives the track that reads from it.
MixerAudio::~MixerAudio() {
    lib().HaltChannel(-1);
    lib().HaltMusic();
    if (m_music) lib().FreeMusic(m_music);
    for (auto& [file, c] : m_chunks)
        if (c) lib().FreeChunk(c);
    lib().CloseAudio();
    lib().Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// --- music --------------------------------------------------------------------------------

void MixerAudio::playMusic(const std::string& file, bool loop) {
    // The track already loaded is just started again. After a failed load m_music is null, so
    // asking for the same file tries it once more.
    if (file != m_musicFile || !m_music) {
        lib().HaltMusic();
        // The old track goes before m_musicBytes is replaced, because it reads from those bytes.
        if (m_music) lib().FreeMusic(m_music);
        m_music = nullptr;
        m_musicFile = file;
        // Music streams from memory while it plays: its bytes stay until the next track.
        const auto size = Assets::fileSize(file);
        if (size && *size > kMaxMusicBytes) {
            Assets::reportMissing("music too large (" + std::to_string(*size) + " bytes, at most " +
                                      std::to_string(kMaxMusicBytes) + ")",
                                  file);
            return;
        }
        auto bytes = size ? Assets::readFile(file) : std::nullopt;
        if (bytes && !bytes->empty()) {
            // SDL_RWFromConstMem does not copy, so the bytes must sit in the member before the
            // track is opened on them. The final 1 makes the mixer close the stream itself.
            m_musicBytes = std::move(*bytes);
            m_music = lib().LoadMUS_RW(
                SDL_RWFromConstMem(m_musicBytes.data(), int(m_musicBytes.size())), 1);
        }
        if (!m_music) {
            m_musicBytes.clear();
            Assets::reportMissing(bytes ? "unplayable music" : "missing music", file);
            return;
        }
    }
    lib().VolumeMusic(mixerVolume(m_musicVolume));
    // The count here is of plays, so 1 means once; for an effect it is of repeats, where once is
    // 0. In both, -1 loops without end.
    if (lib().PlayMusic(m_music, loop ? -1 : 1) != 0) Log::warn(kTag, file + ": " + SDL_GetError());
}

void MixerAudio::pauseMusic() {
    if (m_music) lib().PauseMusic();
}

void MixerAudio::resumeMusic() {
    if (m_music) lib().ResumeMusic();
}

// The value is also remembered, since playMusic() applies it again before each start.
void MixerAudio::setMusicVolume(float volume) {
    m_musicVolume = clamp01(volume);
    lib().VolumeMusic(mixerVolume(m_musicVolume));
}

// Paused music still counts as playing here; musicPaused() tells the two apart.
bool MixerAudio::musicPlaying() const {
    return m_music && lib().PlayingMusic();
}
bool MixerAudio::musicPaused() const {
    return m_music && lib().PausedMusic();
}

// --- effects ------------------------------------------------------------------------------

Mix_Chunk* MixerAudio::chunk(const std::string& file) {
    if (const auto it = m_chunks.find(file); it != m_chunks.end()) return it->second;
    // The entry is created as null before any check, so every early return below leaves the file
    // marked as failed and later calls get null at once.
    Mix_Chunk*& c = m_chunks[file];
    // An effect is decoded whole, so one too big or too long for an effect is refused before:
    // its file by its size, its sound by the length a streaming open reads from it.
    const auto size = Assets::fileSize(file);
    if (size && *size > kMaxEffectBytes) {
        Assets::reportMissing("sound too large for an effect (" + std::to_string(*size) + " bytes)",
                              file);
        return c;
    }
    const auto bytes = size ? Assets::readFile(file) : std::nullopt;
    if (!bytes || bytes->empty()) {
        Assets::reportMissing(bytes ? "unplayable sound" : "missing sound", file);
        return c;
    }
    if (lib().MusicDuration) {
        // The probe reads straight from `bytes` and is freed before they go. If it cannot be
        // opened, the length test is skipped and the decoder below decides.
        if (Mix_Music* probe =
                lib().LoadMUS_RW(SDL_RWFromConstMem(bytes->data(), int(bytes->size())), 1)) {
            const double seconds = lib().MusicDuration(probe);
            lib().FreeMusic(probe);
            // A length the mixer cannot tell comes back negative and passes, as does exactly 30
            // seconds.
            if (seconds > kMaxEffectSeconds) {
                Assets::reportMissing(
                    "sound too long for an effect (" + std::to_string(int(seconds)) + " s)", file);
                return c;
            }
        }
    }
    c = lib().LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), int(bytes->size())), 1);
    if (!c) Assets::reportMissing("unplayable sound", file);
    return c;
}

// With an effects volume of 0.5 and a gain of 0.5 the product is 0.25, so the channel plays at 32
// of 128.
void MixerAudio::applyChannelVolume(int channel) {
    lib().Volume(channel, mixerVolume(m_effectsVolume * m_gain[std::size_t(channel)]));
}

unsigned MixerAudio::playEffect(const std::string& file, bool loop, float /*pitch*/, float pan,
                                float gain) {
    Mix_Chunk* c = chunk(file);
    if (!c) return 0;
    // Channel -1 asks for any free one, which is why volume and pan can only be set after the
    // start, once its number is known.
    const int channel = lib().PlayChannelTimed(-1, c, loop ? -1 : 0, -1);
    if (channel < 0 || channel >= kChannels) return 0; // every channel busy
    m_gain[std::size_t(channel)] = clamp01(gain);
    applyChannelVolume(channel);
    const float p = std::clamp(pan, -1.0f, 1.0f);
    // Full level on both sides removes the mixer's panning from the channel.
    if (p == 0.0f) {
        lib().SetPanning(channel, 255, 255);
    } else {
        // Pan lowers the far side and leaves the near one full: at 0.5 the left gets 127.5,
        // rounded to 128, and the right is capped at 255; at -1 the right is 0.
        const auto side = [](float v) { return Uint8(std::lround(255.0f * std::min(1.0f, v))); };
        lib().SetPanning(channel, side(1.0f - p), side(1.0f + p));
    }
    // Ids start at 1, leaving 0 to mean that nothing was played. A reused channel overwrites its
    // old id.
    m_ids[std::size_t(channel)] = ++m_lastId;
    return m_lastId;
}

// Each channel is set again with its own gain, so sounds already playing change at once and keep
// their balance.
void MixerAudio::setEffectsVolume(float volume) {
    m_effectsVolume = clamp01(volume);
    for (int ch = 0; ch < kChannels; ++ch)
        applyChannelVolume(ch);
}

void MixerAudio::pauseAllEffects() {
    lib().Pause(-1);
}
void MixerAudio::resumeAllEffects() {
    lib().Resume(-1);
}
void MixerAudio::stopAllEffects() {
    lib().HaltChannel(-1);
}

// Counts paused channels too, as the mixer treats them as playing.
int MixerAudio::effectsPlaying() const {
    return lib().Playing(-1);
}
int MixerAudio::effectsPaused() const {
    return lib().Paused(-1);
}
// Files that failed stay in the map as null and are left out of the count.
std::size_t MixerAudio::decodedEffects() const {
    return std::size_t(std::count_if(m_chunks.begin(), m_chunks.end(),
                                     [](const auto& kv) { return kv.second != nullptr; }));
}
// A volume of -1 changes nothing and only reads the present one.
int MixerAudio::channelVolume(int channel) const {
    return lib().Volume(channel, -1);
}
// Slots never used hold 0, so id 0 is ruled out. An effect that has ended is still found until its
// channel is taken again.
int MixerAudio::channelOf(unsigned id) const {
    for (int ch = 0; ch < kChannels; ++ch)
        if (id != 0 && m_ids[std::size_t(ch)] == id) return ch;
    return -1;
}

} // namespace vk
