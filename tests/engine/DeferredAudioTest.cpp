/*
 * Checks that sound requests made before a device exists are remembered and passed on once one is
 * attached. A recording device writes its calls into a list the test owns, so the order of the
 * replay is compared as well as its content. After that, calls go straight through. With a null
 * device the requested music is still remembered and effects return 0.
 */
#include "engine/audio/DeferredAudio.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vk;

namespace {
// A device that writes down every call.
struct Device : AudioState {
    std::vector<std::string>* calls;
    explicit Device(std::vector<std::string>* c) : calls(c) {}
    void playMusic(const std::string& file, bool loop) override {
        calls->push_back("music " + file + (loop ? " looping" : ""));
        AudioState::playMusic(file, loop);
    }
    void pauseMusic() override { calls->push_back("pause music"); }
    void setMusicVolume(float v) override {
        // Logged as whole percent, so no float digits get into the compared strings: 0.5 becomes
        // 50.
        calls->push_back("music volume " + std::to_string(int(v * 100)));
    }
    void setEffectsVolume(float v) override {
        calls->push_back("effects volume " + std::to_string(int(v * 100)));
    }
    void pauseAllEffects() override { calls->push_back("pause effects"); }
    unsigned playEffect(const std::string& file, bool, float, float, float) override {
        calls->push_back("effect " + file);
        // Not zero, so the test can tell the device's own handle from the 0 of a silent call.
        return 7;
    }
};
} // namespace

TEST(DeferredAudio, KeepsWhatTheGameAskedForUntilTheDeviceOpens) {
    DeferredAudio audio;
    EXPECT_EQ(audio.playEffect("early.mp3", false, 1, 0, 1), 0u) << "silent before the device";
    audio.playMusic("theme.mp3", true);
    audio.setMusicVolume(0.1f);
    audio.setEffectsVolume(0.5f);
    audio.pauseMusic(); // the game went into the background before the first frame
    audio.pauseAllEffects();
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.1f);

    std::vector<std::string> calls;
    audio.attach(std::make_unique<Device>(&calls));
    // Volumes come before the music, so it never starts at the wrong loudness, and the pauses come
    // last. The early effect is missing: it was dropped, not replayed.
    EXPECT_EQ(calls, (std::vector<std::string>{"effects volume 50", "music volume 10",
                                               "music theme.mp3 looping", "pause music",
                                               "pause effects"}));
    calls.clear();
    EXPECT_EQ(audio.playEffect("tap.mp3", false, 1, 0, 1), 7u);
    audio.setMusicVolume(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"effect tap.mp3", "music volume 0"}));

    // No device after all: the game plays on, silent.
    DeferredAudio none;
    none.playMusic("theme.mp3", true);
    none.attach(nullptr);
    EXPECT_EQ(none.device(), nullptr);
    EXPECT_EQ(none.playEffect("tap.mp3", false, 1, 0, 1), 0u);
    EXPECT_EQ(none.music(), "theme.mp3");
}
