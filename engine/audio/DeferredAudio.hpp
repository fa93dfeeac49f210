#pragma once

#include "engine/audio/AudioEngine.hpp"

#include <memory>

namespace vk {

// Sound whose device opens later than the game starts: a desktop player opens it after the
// first frame is on screen, a browser after the first touch. Until then it keeps what the
// game asked for (the music and whether it loops, both volumes, the pauses) and effects are
// silent; attach() hands that state to the device, which gets every call from then on.
class DeferredAudio final : public AudioState {
public:
    // Null: no device after all, the game stays silent.
    void attach(std::unique_ptr<AudioEngine> device);
    AudioEngine* device() const { return m_device.get(); }

    void playMusic(const std::string& file, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan,
                        float gain) override;
    void setEffectsVolume(float volume) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;

private:
    std::unique_ptr<AudioEngine> m_device;
};

} // namespace vk
