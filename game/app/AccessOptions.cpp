#include "game/app/AccessOptions.hpp"
#include "game/app/Children.hpp"

#include "engine/core/Log.hpp"
#include "engine/scene/Stage.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/app/Globals.hpp"

#include <algorithm>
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
    return o;
}

AccessOptions loadAccessOptionsOf(int place) {
    const vk::SettingsStore& store = vk::Stage::current()->settings();
    const AccessOptions usual;
    AccessOptions o;
    o.scanMillis =
        store.getInt(Children::keyOf(place, SettingsKey::Access_Scan_Millis), usual.scanMillis);
    o.twoSwitches =
        store.getBool(Children::keyOf(place, SettingsKey::Access_Two_Switches), usual.twoSwitches);
    o.ringPercent =
        store.getInt(Children::keyOf(place, SettingsKey::Access_Ring_Percent), usual.ringPercent);
    o.musicPercent =
        store.getInt(Children::keyOf(place, SettingsKey::Access_Music_Percent), usual.musicPercent);
    o.voicePercent =
        store.getInt(Children::keyOf(place, SettingsKey::Access_Voice_Percent), usual.voicePercent);
    return clampedAccessOptions(o);
}

AccessOptions loadAccessOptions() {
    return loadAccessOptionsOf(Children::current());
}

void saveAccessOptions(const AccessOptions& options) {
    const AccessOptions o = clampedAccessOptions(options);
    vk::SettingsStore& store = vk::Stage::current()->settings();
    store.setInt(Children::key(SettingsKey::Access_Scan_Millis), o.scanMillis);
    store.setBool(Children::key(SettingsKey::Access_Two_Switches), o.twoSwitches);
    store.setInt(Children::key(SettingsKey::Access_Ring_Percent), o.ringPercent);
    store.setInt(Children::key(SettingsKey::Access_Music_Percent), o.musicPercent);
    store.setInt(Children::key(SettingsKey::Access_Voice_Percent), o.voicePercent);
    store.flush();
}

void applyAccessOptions(const AccessOptions& options) {
    const AccessOptions o = clampedAccessOptions(options);
    vk::KeyFocus& focus = vk::Stage::current()->focus();
    focus.setScan(o.scanMillis, o.twoSwitches);
    focus.setRingPercent(o.ringPercent);
}
