#include "game/corner/CornerOptions.hpp"

#include "engine/scene/Label.hpp"
#include "engine/scene/Sprite.hpp"
#include "game/app/SoundLevels.hpp"

#include <algorithm>

namespace {
int nextOf(std::span<const int> choices, int value) {
    const auto at = std::find(choices.begin(), choices.end(), value);
    // A value that is none of the choices (set by hand in the file) goes to the first one.
    if (at == choices.end() || at + 1 == choices.end()) return choices.front();
    return *(at + 1);
}

const AccessRow& rowOf(CornerOptions::Row row) {
    return accessRows()[std::size_t(row)];
}
} // namespace

std::string CornerOptions::rowText(Row row, const AccessOptions& o) {
    return rowOf(row).text(rowOf(row).get(o));
}

AccessOptions CornerOptions::stepped(Row row, AccessOptions o) {
    const AccessRow& r = rowOf(row);
    r.set(o, nextOf(r.choices, r.get(o)));
    return o;
}

void CornerOptions::build(const LabelMaker& addLabel, const ButtonMaker& addButton, float top,
                          float step) {
    const int rows = int(accessRows().size());
    labels.assign(rows, nullptr);
    buttons.assign(rows, nullptr);
    for (int r = 0; r < rows; ++r) {
        const float y = top - step * float(r);
        labels[r] = addLabel(rowOf(Row(r)).name, y);
        buttons[r] = addButton(std::string(rowOf(Row(r)).name) + "_change", y);
    }
    refresh();
}

void CornerOptions::refresh() {
    const AccessOptions o = loadAccessOptions();
    for (int r = 0; r < int(labels.size()); ++r)
        labels[r]->setText(rowText(Row(r), o));
}

bool CornerOptions::press(vk::Vec2 point) {
    for (int r = 0; r < int(buttons.size()); ++r) {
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
