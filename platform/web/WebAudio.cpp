/*
 * Passes sound requests on to the page and keeps only the two volumes on this side, which the
 * getters answer from without asking the page. Volumes, pan and gain are limited to their ranges
 * before they cross over. A file the page does not have is reported by name, and nothing is
 * thrown.
 */
#include "platform/web/WebAudio.hpp"

#include "engine/assets/Assets.hpp"
#include "platform/web/WebBridge.hpp"

#include <algorithm>

namespace vk {
namespace {
float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
} // namespace

WebAudio::~WebAudio() {
    vk_web_audio_close();
}

void WebAudio::playMusic(const std::string& file, bool loop) {
    if (!vk_web_music_play(file.c_str(), loop ? 1 : 0))
        Assets::reportMissing("missing music", file);
}

void WebAudio::pauseMusic() {
    vk_web_music_pause();
}

void WebAudio::resumeMusic() {
    vk_web_music_resume();
}

void WebAudio::setMusicVolume(float volume) {
    // The limited value is stored, so 1.5 is both played and reported as 1.
    m_musicVolume = clamp01(volume);
    vk_web_music_volume(m_musicVolume);
}

unsigned WebAudio::playEffect(const std::string& file, bool loop, float pitch, float pan,
                              float gain) {
    // Pan runs from -1 to 1 and gain from 0 to 1; pitch goes over unchanged.
    const unsigned id = vk_web_effect_play(file.c_str(), loop ? 1 : 0, pitch,
                                           std::clamp(pan, -1.0f, 1.0f), clamp01(gain));
    if (id == 0) Assets::reportMissing("missing sound", file);
    return id;
}

void WebAudio::setEffectsVolume(float volume) {
    m_effectsVolume = clamp01(volume);
    vk_web_effects_volume(m_effectsVolume);
}

void WebAudio::pauseAllEffects() {
    vk_web_effects_pause();
}

void WebAudio::resumeAllEffects() {
    vk_web_effects_resume();
}

void WebAudio::stopAllEffects() {
    vk_web_effects_stop();
}

} // namespace vk
