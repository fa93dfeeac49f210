/*
 * Checks how the access options travel from the settings store into the running stage. Saving
 * writes them under their keys, loading reads them back and pulls odd numbers into range, and a
 * separate apply step hands them to the key focus. The load and save calls take no store, so each
 * test builds a GameFixture first and looks at the settings of that fixture's stage.
 */
#include "game/app/AccessOptions.hpp"

#include "engine/store/SettingsStore.hpp"
#include "tests/game/GameFixture.hpp"

#include <gtest/gtest.h>

namespace {

// Nothing is stored or applied here, so the last check sees the focus as the fixture leaves it.
TEST(AccessOptions, MissingKeysReadAsTheDefaultsAndScanningStaysOff) {
    GameFixture game;
    const AccessOptions o = loadAccessOptions();
    EXPECT_EQ(o.scanMillis, 0);
    EXPECT_FALSE(o.twoSwitches);
    EXPECT_EQ(o.ringPercent, 100);
    EXPECT_EQ(o.musicPercent, 100);
    EXPECT_EQ(o.voicePercent, 100);
    EXPECT_FALSE(game.platform.stage().focus().scanning());
}

TEST(AccessOptions, SavedValuesComeBackUnderTheirKeysAndTakeEffect) {
    GameFixture game;
    // The values are positional: scan pace, two switches, then ring, music and voice percent.
    // Spoken names is left out and keeps its default, which the has() check below relies on.
    saveAccessOptions({ScanPace::kSlower, true, 150, 40, 70});
    const vk::SettingsStore& store = game.platform.stage().settings();
    EXPECT_EQ(store.getInt(SettingsKey::Access_Scan_Millis), ScanPace::kSlower);
    EXPECT_TRUE(store.getBool(SettingsKey::Access_Two_Switches));
    EXPECT_EQ(store.getInt(SettingsKey::Access_Ring_Percent), 150);
    EXPECT_EQ(store.getInt(SettingsKey::Access_Music_Percent), 40);
    EXPECT_EQ(store.getInt(SettingsKey::Access_Voice_Percent), 70);
    // The names at their usual stay out of a file that never had them.
    EXPECT_FALSE(store.has(SettingsKey::Access_Speak_Names));

    const AccessOptions o = loadAccessOptions();
    EXPECT_EQ(o.scanMillis, ScanPace::kSlower);
    EXPECT_TRUE(o.twoSwitches);
    // Loading only returns the values; the focus is checked after this call has handed them over.
    applyAccessOptions(o);
    const vk::KeyFocus& focus = game.platform.stage().focus();
    EXPECT_EQ(focus.scanMillis(), ScanPace::kSlower);
    EXPECT_TRUE(focus.twoSwitches());
    EXPECT_EQ(focus.ringPercent(), 150);
}

TEST(AccessOptions, OddStoredValuesAreClampedWithALogLine) {
    struct Case {
        int scan, ring, music, voice;
        AccessOptions expected;
    };
    // A negative pace becomes 0, which is off, while 1 rises to the shortest pace. Ring is held to
    // 50 to 300, so 1 gives 50 and 9000 gives 300; music and voice are held to 0 to 100, so 101
    // gives 100 and -3 gives 0.
    const Case cases[] = {
        {-5, 100, 100, 100, {0, false, 100, 100, 100}},
        {1, 100, 100, 100, {ScanPace::kShortest, false, 100, 100, 100}},
        {999999, 1, 101, -3, {ScanPace::kLongest, false, 50, 100, 0}},
        {1500, 9000, 0, 100, {1500, false, 300, 0, 100}},
    };
    // A new fixture for each row keeps one row's stored values and log lines out of the next.
    for (const Case& c : cases) {
        GameFixture game;
        vk::SettingsStore& store = game.platform.stage().settings();
        store.setInt(SettingsKey::Access_Scan_Millis, c.scan);
        store.setInt(SettingsKey::Access_Ring_Percent, c.ring);
        store.setInt(SettingsKey::Access_Music_Percent, c.music);
        store.setInt(SettingsKey::Access_Voice_Percent, c.voice);
        const AccessOptions o = loadAccessOptions();
        EXPECT_EQ(o.scanMillis, c.expected.scanMillis) << c.scan;
        EXPECT_EQ(o.ringPercent, c.expected.ringPercent) << c.ring;
        EXPECT_EQ(o.musicPercent, c.expected.musicPercent) << c.music;
        EXPECT_EQ(o.voicePercent, c.expected.voicePercent) << c.voice;
        if (c.scan == 1) {
            EXPECT_TRUE(game.logged("scan pace 1 is outside"));
        }
    }
    GameFixture game;
    game.platform.stage().settings().setInt(SettingsKey::Access_Speak_Names, 7);
    EXPECT_EQ(loadAccessOptions().speakNames, 2);
    EXPECT_TRUE(game.logged("spoken names 7 is outside 0 to 2; using 2"));
}

} // namespace
