#include "game/app/AccessOptions.hpp"

#include "engine/core/Log.hpp"
#include "engine/scene/Stage.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/app/Globals.hpp"

#include <algorithm>
#include <optional>
#include <string>

namespace {
int clampNoted(const char* what, int value, int low, int high) {
    const int kept = std::clamp(value, low, high);
    if (kept != value)
        vk::Log::warn("AccessOptions", std::string(what) + " " + std::to_string(value) +
                                           " is outside " + std::to_string(low) + " to " +
                                           std::to_string(high) + "; using " +
                                           std::to_string(kept));
    return kept;
}
} // namespace

AccessOptions clampedAccessOptions(AccessOptions o) {
    if (o.scanMillis < 0) o.scanMillis = clampNoted("scan pace", o.scanMillis, 0, 0);
    if (o.scanMillis > 0)
        o.scanMillis =
            clampNoted("scan pace", o.scanMillis, ScanPace::kShortest, ScanPace::kLongest);
    o.ringPercent = clampNoted("ring width", o.ringPercent, 50, 300);
    o.musicPercent = clampNoted("music level", o.musicPercent, 0, 100);
    o.voicePercent = clampNoted("voice level", o.voicePercent, 0, 100);
    o.speakNames = clampNoted("spoken names", o.speakNames, 0, 2);
    return o;
}

AccessOptions loadAccessOptions() {
    const vk::SettingsStore& store = vk::Stage::current()->settings();
    const AccessOptions usual;
    AccessOptions o;
    o.scanMillis = store.getInt(SettingsKey::Access_Scan_Millis, usual.scanMillis);
    o.twoSwitches = store.getBool(SettingsKey::Access_Two_Switches, usual.twoSwitches);
    o.ringPercent = store.getInt(SettingsKey::Access_Ring_Percent, usual.ringPercent);
    o.musicPercent = store.getInt(SettingsKey::Access_Music_Percent, usual.musicPercent);
    o.voicePercent = store.getInt(SettingsKey::Access_Voice_Percent, usual.voicePercent);
    o.speakNames = store.getInt(SettingsKey::Access_Speak_Names, usual.speakNames);
    return clampedAccessOptions(o);
}

void saveAccessOptions(const AccessOptions& options) {
    const AccessOptions o = clampedAccessOptions(options);
    vk::SettingsStore& store = vk::Stage::current()->settings();
    store.setInt(SettingsKey::Access_Scan_Millis, o.scanMillis);
    store.setBool(SettingsKey::Access_Two_Switches, o.twoSwitches);
    store.setInt(SettingsKey::Access_Ring_Percent, o.ringPercent);
    store.setInt(SettingsKey::Access_Music_Percent, o.musicPercent);
    store.setInt(SettingsKey::Access_Voice_Percent, o.voicePercent);
    // Kept only once it differs from the usual, so a file without it stays as it was.
    if (o.speakNames != 0 || store.has(SettingsKey::Access_Speak_Names))
        store.setInt(SettingsKey::Access_Speak_Names, o.speakNames);
    store.flush();
}

void applyAccessOptions(const AccessOptions& options) {
    const AccessOptions o = clampedAccessOptions(options);
    vk::KeyFocus& focus = vk::Stage::current()->focus();
    focus.setScan(o.scanMillis, o.twoSwitches);
    focus.setRingPercent(o.ringPercent);
    focus.setSpeakNames(o.speakNames == 0 ? std::nullopt : std::optional<bool>(o.speakNames == 1));
}
