#pragma once

#include <array>
#include <span>
#include <string>

// The ways in for children who do not use touch, kept in the settings store: the scanning
// focus (its pace, one or two switches), the focus ring's width, and the music and voice
// levels. Missing keys read as the defaults below; odd stored values are clamped on load.
struct AccessOptions {
    int scanMillis = 0; // 0: scanning off
    bool twoSwitches = false;
    int ringPercent = 100;
    int musicPercent = 100;
    int voicePercent = 100;
    // Whether the focused body part says its name: 0 while scanning only (the usual), 1 with
    // the keys and a gamepad too, 2 never.
    int speakNames = 0;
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

// The options one row each, read by loading, saving and clamping here and by the grown-ups'
// corner: the settings key, the value in AccessOptions (its default is the struct's), the
// range a stored value is kept in, the choices the corner's Change steps through (a value none
// of them goes to the first), the corner's line, how it takes effect, and where the corner
// shows it. A new option is a field above and a row in AccessOptions.cpp.
struct AccessRow {
    enum class Effect { Focus, Sound }; // applyAccessOptions; SoundLevels
    // A line of the corner's list, or a line of the page the voices' Change opens.
    enum class Shown { List, VoicePage };
    const char* key;
    const char* name; // the corner's line (its Change button adds "_change")
    const char* what; // in log lines
    int (*get)(const AccessOptions&);
    void (*set)(AccessOptions&, int);
    int least, most; // for a pace, 0 (off) is kept as well
    bool zeroIsOff;
    bool yesNo; // stored as a bool
    std::span<const int> choices;
    std::string (*text)(int value);
    Effect effect;
    Shown shown;
    // Written to the file only once it differs from the usual, so a file that never had it
    // stays as it was.
    bool onlyOnceChanged;
};
std::span<const AccessRow> accessRows();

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
