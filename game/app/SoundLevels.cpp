#include "game/app/SoundLevels.hpp"

#include "engine/audio/AudioEngine.hpp"
#include "engine/scene/Stage.hpp"
#include "game/app/AccessOptions.hpp"
#include "game/app/Globals.hpp"

namespace SoundLevels {

namespace {
// A level of 100 % leaves the switch's volume exactly as it was.
float scaled(float volume, int percent) {
    return percent == 100 ? volume : volume * float(percent) / 100.0f;
}
} // namespace

float music() {
    return isMusic == 1 ? scaled(0.1f, loadAccessOptions().musicPercent) : 0.0f;
}

float effects() {
    // The switch's "off" stays a whisper, as it always was; the level scales only "on".
    return isVocal == 1 ? scaled(1.0f, loadAccessOptions().voicePercent) : 0.00001f;
}

void apply() {
    vk::AudioEngine& audio = vk::Stage::current()->audio();
    audio.setMusicVolume(music());
    audio.setEffectsVolume(effects());
}

} // namespace SoundLevels
