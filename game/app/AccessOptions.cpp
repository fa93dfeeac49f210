/*
 * Loads, clamps, saves and applies the access options by walking one table, kRows, whose rows hold
 * each option's key, range, accessors and display text. Values pass through clampedAccessOptions
 * on every way in and out, so callers may hand over out-of-range numbers. Loading can address any
 * child's place, while saving writes to the playing child. Applying passes on the scan, ring and
 * spoken-name settings; the sound levels are only kept here.
 */
#include "game/app/AccessOptions.hpp"
#include "game/app/Children.hpp"

#include "engine/core/Log.hpp"
#include "engine/scene/Stage.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/app/Globals.hpp"

#include <algorithm>
#include <optional>
#include <string>

namespace {
// Logs only when the value had to change: a pace of 12000 becomes 10000 with a warning, while
// 10000 passes silently.
int clampNoted(const char* what, int value, int low, int high) {
    const int kept = std::clamp(value, low, high);
    if (kept != value)
        vk::Log::warn("AccessOptions", std::string(what) + " " + std::to_string(value) +
                                           " is outside " + std::to_string(low) + " to " +
                                           std::to_string(high) + "; using " +
                                           std::to_string(kept));
    return kept;
}

// Rounds to the nearest tenth in whole numbers: 1500 gives "1.5 s", and 250 becomes 300 / 100 = 3
// and so "0.3 s". Expects a value that is not negative.
std::string seconds(int millis) {
    const int tenths = (millis + 50) / 100;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
}

// Each list begins with the option's default, because a value that is in none of the choices moves
// to the first: a stored ring width of 120 goes to 100.
constexpr std::array kPaces = {0, ScanPace::kFaster, ScanPace::kUsual, ScanPace::kSlower};
constexpr std::array kSwitches = {0, 1};
constexpr std::array kRings = {100, 150, 200, 300, 50};
constexpr std::array kLevels = {100, 75, 50, 25, 0};
constexpr std::array kNames = {0, 1, 2};

using Effect = AccessRow::Effect;
using Shown = AccessRow::Shown;
// The rows keep spans into the lists above and plain function pointers, so the lists need static
// storage and the lambdas must not capture anything.
const std::array kRows{
    AccessRow{SettingsKey::Access_Scan_Millis, "option_scanning", "scan pace",
              [](const AccessOptions& o) { return o.scanMillis; },
              [](AccessOptions& o, int v) { o.scanMillis = v; }, ScanPace::kShortest,
              ScanPace::kLongest, true, false, kPaces,
              [](int v) {
                  return v > 0 ? "Scanning: on, a step every " + seconds(v)
                               : std::string("Scanning: off");
              },
              Effect::Focus, Shown::List, false},
    AccessRow{SettingsKey::Access_Two_Switches, "option_switches", "switches",
              [](const AccessOptions& o) { return int(o.twoSwitches); },
              [](AccessOptions& o, int v) { o.twoSwitches = v != 0; }, 0, 1, false, true, kSwitches,
              [](int v) {
                  return std::string(v ? "Switches: two (Space moves, Enter chooses)"
                                       : "Switches: one (the scan moves, any switch chooses)");
              },
              Effect::Focus, Shown::List, false},
    AccessRow{SettingsKey::Access_Ring_Percent, "option_ring", "ring width",
              [](const AccessOptions& o) { return o.ringPercent; },
              [](AccessOptions& o, int v) { o.ringPercent = v; }, vk::KeyFocus::kRingLeast,
              vk::KeyFocus::kRingMost, false, false, kRings,
              [](int v) { return "Focus ring: " + std::to_string(v) + " % wide"; }, Effect::Focus,
              Shown::List, false},
    AccessRow{SettingsKey::Access_Music_Percent, "option_music", "music level",
              [](const AccessOptions& o) { return o.musicPercent; },
              [](AccessOptions& o, int v) { o.musicPercent = v; }, 0, 100, false, false, kLevels,
              [](int v) { return "Music: " + std::to_string(v) + " % loud"; }, Effect::Sound,
              Shown::List, false},
    AccessRow{SettingsKey::Access_Voice_Percent, "option_voice", "voice level",
              [](const AccessOptions& o) { return o.voicePercent; },
              [](AccessOptions& o, int v) { o.voicePercent = v; }, 0, 100, false, false, kLevels,
              [](int v) { return "Voices and sounds: " + std::to_string(v) + " % loud"; },
              Effect::Sound, Shown::List, false},
    AccessRow{SettingsKey::Access_Speak_Names, "option_names", "spoken names",
              [](const AccessOptions& o) { return o.speakNames; },
              [](AccessOptions& o, int v) { o.speakNames = v; }, 0, 2, false, false, kNames,
              [](int v) {
                  return std::string(v == 1   ? "Part names: said with the keys too"
                                     : v == 2 ? "Part names: never said"
                                              : "Part names: said while scanning");
              },
              Effect::Focus, Shown::VoicePage, true},
};
} // namespace

std::span<const AccessRow> accessRows() {
    return kRows;
}

AccessOptions clampedAccessOptions(AccessOptions o) {
    for (const AccessRow& row : accessRows()) {
        const int v = row.get(o);
        // Off lies below the row's least value, so a plain clamp would turn scanning on at 250 ms.
        // Here 0 stays 0 without a log line, -5 becomes 0 with one, and 100 goes to the other
        // branch and becomes 250.
        if (row.zeroIsOff && v <= 0)
            row.set(o, v < 0 ? clampNoted(row.what, v, 0, 0) : 0);
        else
            row.set(o, clampNoted(row.what, v, row.least, row.most));
    }
    return o;
}

AccessOptions loadAccessOptionsOf(int place) {
    const vk::SettingsStore& store = vk::Stage::current()->settings();
    // A default-constructed struct supplies the fallback for a missing key, so the defaults are
    // written down only in AccessOptions.
    const AccessOptions usual;
    AccessOptions o;
    for (const AccessRow& row : accessRows())
        row.set(o, row.yesNo
                       ? int(store.getBool(Children::keyOf(place, row.key), row.get(usual) != 0))
                       : store.getInt(Children::keyOf(place, row.key), row.get(usual)));
    return clampedAccessOptions(o);
}

AccessOptions loadAccessOptions() {
    return loadAccessOptionsOf(Children::current());
}

// Options loaded for another child's place would be written under the playing child's keys.
void saveAccessOptions(const AccessOptions& options) {
    const AccessOptions o = clampedAccessOptions(options);
    vk::SettingsStore& store = vk::Stage::current()->settings();
    const AccessOptions usual;
    for (const AccessRow& row : accessRows()) {
        const std::string key = Children::key(row.key);
        // A default is skipped only while the key is absent. Once the key exists it is written
        // even when the value returns to the default, or the old choice would stay in the file.
        if (row.onlyOnceChanged && row.get(o) == row.get(usual) && !store.has(key)) continue;
        if (row.yesNo)
            store.setBool(key, row.get(o) != 0);
        else
            store.setInt(key, row.get(o));
    }
    // One flush after the loop covers all the rows.
    store.flush();
}

void applyAccessOptions(const AccessOptions& options) {
    const AccessOptions o = clampedAccessOptions(options);
    vk::KeyFocus& focus = vk::Stage::current()->focus();
    focus.setScan(o.scanMillis, o.twoSwitches);
    focus.setRingPercent(o.ringPercent);
    // Three choices become an optional bool: 0 gives no value, 1 gives true and 2 gives false.
    focus.setSpeakNames(o.speakNames == 0 ? std::nullopt : std::optional<bool>(o.speakNames == 1));
}
