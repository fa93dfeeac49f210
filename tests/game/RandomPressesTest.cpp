// Random presses from the menu, as a child who cannot aim would make them: the focus keys, and
// one scanning switch. Whatever they open (the alphabet, its reset, the settings panel, the
// grown-ups' gate), the stored alphabet level never goes down.
#include "GameFixture.hpp"
#include "engine/input/Keys.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/app/Globals.hpp"

#include <gtest/gtest.h>

#include <array>
#include <random>

namespace {
constexpr int kStoredLevel = 12;
constexpr int kPresses = 2000;

// Most waits are short, some long enough for a scan step or a screen to settle.
double randomWait(std::mt19937& rng) {
    if (std::uniform_int_distribution<int>(1, 20)(rng) == 1) return 2.5;
    return std::uniform_real_distribution<double>(0.05, 0.6)(rng);
}

struct PressRun : GameFixture {
    explicit PressRun(unsigned seed) {
        platform.stage().settings().setInt(SettingsKey::PA8_Open_Level, kStoredLevel);
        rng.seed(seed);
        toMenu();
    }
    int level() { return platform.stage().settings().getInt(SettingsKey::PA8_Open_Level); }
    // Presses `press` kPresses times with random waits; the first press that lowered the level
    // is reported with what was showing.
    template <class Press> void run(unsigned seed, Press press) {
        for (int i = 0; i < kPresses; ++i) {
            const std::string before = platform.screenName();
            press();
            platform.wait(randomWait(rng));
            ASSERT_GE(level(), kStoredLevel)
                << "seed " << seed << ", press " << i << " on " << before << " lowered the level";
        }
    }
    std::mt19937 rng;
};

TEST(RandomPresses, KeysNeverLowerTheAlphabetsLevel) {
    constexpr std::array kKeys = {vk::kKeyUp,     vk::kKeyDown,     vk::kKeyLeft,  vk::kKeyRight,
                                  vk::kKeyTab,    vk::kKeyShiftTab, vk::kKeyEnter, vk::kKeySpace,
                                  vk::kKeyEscape, vk::kKeyBackspace};
    for (unsigned seed = 1; seed <= 10; ++seed) {
        PressRun f(seed);
        std::uniform_int_distribution<std::size_t> pick(0, kKeys.size() - 1);
        f.run(seed, [&] { f.platform.keyPressed(kKeys[pick(f.rng)]); });
        if (HasFatalFailure()) return;
    }
}

TEST(RandomPresses, OneScanningSwitchNeverLowersTheAlphabetsLevel) {
    for (unsigned seed = 1; seed <= 5; ++seed) {
        PressRun f(100 + seed);
        // The quickest pace the game takes, so that the scan steps between most presses.
        f.platform.stage().focus().setScan(250, false);
        // The switch as interfaces send it: Enter or Space, or a tap anywhere.
        std::uniform_int_distribution<int> how(0, 2);
        f.run(seed, [&] {
            switch (how(f.rng)) {
            case 0:
                f.platform.keyPressed(vk::kKeyEnter);
                break;
            case 1:
                f.platform.keyPressed(vk::kKeySpace);
                break;
            default:
                f.platform.tap({600, 300});
            }
        });
        if (HasFatalFailure()) return;
    }
}

} // namespace
