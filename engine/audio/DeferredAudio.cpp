/*
 * Records music, volume and pause requests in AudioState and passes them on once there is a
 * device, so attach can replay the recorded state at whatever moment the device arrives.
 */
#include "engine/audio/DeferredAudio.hpp"

namespace vk {

void DeferredAudio::attach(std::unique_ptr<AudioEngine> device) {
    m_device = std::move(device);
    if (!m_device) return;
    // Volumes go first so that the music does not start at the device's own default loudness.
    m_device->setEffectsVolume(m_effectsVolume);
    m_device->setMusicVolume(m_musicVolume);
    if (!m_music.empty()) {
        m_device->playMusic(m_music, m_musicLooping);
        // playMusic clears a pause in AudioState, so the pause is replayed after it.
        if (m_musicPaused) m_device->pauseMusic();
    }
    if (m_effectsPaused) m_device->pauseAllEffects();
}

void DeferredAudio::playMusic(const std::string& file, bool loop) {
    AudioState::playMusic(file, loop);
    if (m_device) m_device->playMusic(file, loop);
}

void DeferredAudio::pauseMusic() {
    AudioState::pauseMusic();
    if (m_device) m_device->pauseMusic();
}

void DeferredAudio::resumeMusic() {
    AudioState::resumeMusic();
    if (m_device) m_device->resumeMusic();
}

void DeferredAudio::setMusicVolume(float volume) {
    AudioState::setMusicVolume(volume);
    if (m_device) m_device->setMusicVolume(volume);
}

unsigned DeferredAudio::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                   float gain) {
    // Effects are not recorded: one asked for before attach is dropped with id 0, and later ids
    // are the device's own.
    return m_device ? m_device->playEffect(file, loop, pitch, pan, gain) : 0;
}

void DeferredAudio::setEffectsVolume(float volume) {
    AudioState::setEffectsVolume(volume);
    if (m_device) m_device->setEffectsVolume(volume);
}

void DeferredAudio::pauseAllEffects() {
    AudioState::pauseAllEffects();
    if (m_device) m_device->pauseAllEffects();
}

void DeferredAudio::resumeAllEffects() {
    AudioState::resumeAllEffects();
    if (m_device) m_device->resumeAllEffects();
}

void DeferredAudio::stopAllEffects() {
    if (m_device) m_device->stopAllEffects();
}

} // namespace vk
