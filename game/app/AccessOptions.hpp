#pragma once

// The ways in for children who do not use touch, kept in the settings store: the scanning
// focus (its pace, one or two switches), the focus ring's width, and the music and voice
// levels. Missing keys read as the defaults below; odd stored values are clamped on load.
struct AccessOptions {
    int scanMillis = 0; // 0: scanning off
    bool twoSwitches = false;
    int ringPercent = 100;
    int musicPercent = 100;
    int voicePercent = 100;
};

// The paces offered for scanning, in milliseconds per step.
namespace ScanPace {
inline constexpr int kFaster = 1000;
inline constexpr int kUsual = 1500;
inline constexpr int kSlower = 2500;
// The range a stored or given pace is clamped to (0 stays off).
inline constexpr int kShortest = 250;
inline constexpr int kLongest = 10000;
} // namespace ScanPace

// The playing child's, from the game's settings store; odd values clamped.
AccessOptions loadAccessOptions();
// The same for the child at that place (game/app/Children.hpp).
AccessOptions loadAccessOptionsOf(int place);
// Writes and flushes (the values clamped as on load).
void saveAccessOptions(const AccessOptions& options);
// Takes effect at once: the focus's pace and switches, the ring's width. (The music and voice
// levels are the grown-ups' screen's to apply.)
void applyAccessOptions(const AccessOptions& options);
// The same values brought into their ranges.
AccessOptions clampedAccessOptions(AccessOptions options);
