#include "game/corner/CornerOptions.hpp"

#include "engine/scene/Label.hpp"
#include "engine/scene/Sprite.hpp"
#include "game/app/SoundLevels.hpp"

#include <algorithm>

namespace {
template <std::size_t N> int nextOf(const std::array<int, N>& choices, int value) {
    const auto at = std::find(choices.begin(), choices.end(), value);
    // A value that is none of the choices (set by hand in the file) goes to the first one.
    if (at == choices.end() || at + 1 == choices.end()) return choices.front();
    return *(at + 1);
}

std::string seconds(int millis) {
    const int tenths = (millis + 50) / 100;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
}

constexpr std::array<const char*, CornerOptions::kRows> kNames = {
    "option_scanning", "option_switches", "option_ring", "option_music", "option_voice"};
} // namespace

std::string CornerOptions::rowText(Row row, const AccessOptions& o) {
    switch (row) {
    case Scanning:
        return o.scanMillis > 0 ? "Scanning: on, a step every " + seconds(o.scanMillis)
                                : "Scanning: off";
    case Switches:
        return o.twoSwitches ? "Switches: two (Space moves, Enter chooses)"
                             : "Switches: one (the scan moves, any switch chooses)";
    case Ring:
        return "Focus ring: " + std::to_string(o.ringPercent) + " % wide";
    case Music:
        return "Music: " + std::to_string(o.musicPercent) + " % loud";
    case Voice:
        return "Voices and sounds: " + std::to_string(o.voicePercent) + " % loud";
    case kRows:
        break;
    }
    return {};
}

AccessOptions CornerOptions::stepped(Row row, AccessOptions o) {
    switch (row) {
    case Scanning:
        o.scanMillis = nextOf(kPaces, o.scanMillis);
        break;
    case Switches:
        o.twoSwitches = !o.twoSwitches;
        break;
    case Ring:
        o.ringPercent = nextOf(kRings, o.ringPercent);
        break;
    case Music:
        o.musicPercent = nextOf(kLevels, o.musicPercent);
        break;
    case Voice:
        o.voicePercent = nextOf(kLevels, o.voicePercent);
        break;
    case kRows:
        break;
    }
    return o;
}

void CornerOptions::build(const LabelMaker& addLabel, const ButtonMaker& addButton, float top,
                          float step) {
    for (int r = 0; r < kRows; ++r) {
        const float y = top - step * float(r);
        labels[r] = addLabel(kNames[r], y);
        buttons[r] = addButton(std::string(kNames[r]) + "_change", y);
    }
    refresh();
}

void CornerOptions::refresh() {
    const AccessOptions o = loadAccessOptions();
    for (int r = 0; r < kRows; ++r)
        labels[r]->setText(rowText(Row(r), o));
}

bool CornerOptions::press(vk::Vec2 point) {
    for (int r = 0; r < kRows; ++r) {
        if (!buttons[r]->boundingBox().contains(point)) continue;
        const AccessOptions o = stepped(Row(r), loadAccessOptions());
        saveAccessOptions(o);
        applyAccessOptions(o);
        SoundLevels::apply();
        refresh();
        return true;
    }
    return false;
}
