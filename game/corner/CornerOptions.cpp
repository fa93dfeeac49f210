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
                          float step, std::span<const Row> rows, const std::string& prefix) {
    std::vector<Row> built(rows.begin(), rows.end());
    if (built.empty())
        for (int r = 0; r < int(accessRows().size()); ++r)
            if (rowOf(Row(r)).shown == AccessRow::Shown::List) built.push_back(Row(r));
    labels.assign(accessRows().size(), nullptr);
    buttons.assign(accessRows().size(), nullptr);
    for (std::size_t i = 0; i < built.size(); ++i) {
        const float y = top - step * float(i);
        const Row r = built[i];
        labels[r] = addLabel(prefix + rowOf(r).name, y);
        buttons[r] = addButton(prefix + rowOf(r).name + "_change", y);
    }
    refresh();
}

void CornerOptions::refresh() {
    const AccessOptions o = loadAccessOptions();
    for (int r = 0; r < int(labels.size()); ++r)
        if (labels[r]) labels[r]->setText(rowText(Row(r), o));
    // The list's voices line also tells the names, which its page sets, where they are not the
    // usual (so the usual line reads as it always has).
    if (labels[Voice] && !labels[Names] && o.speakNames != 0)
        labels[Voice]->setText(rowText(Voice, o) +
                               (o.speakNames == 1 ? ", names with the keys too" : ", names never"));
}

bool CornerOptions::press(vk::Vec2 point) {
    for (int r = 0; r < int(buttons.size()); ++r) {
        if (!buttons[r] || !buttons[r]->boundingBox().contains(point)) continue;
        const AccessOptions o = stepped(Row(r), loadAccessOptions());
        saveAccessOptions(o);
        applyAccessOptions(o);
        SoundLevels::apply();
        refresh();
        return true;
    }
    return false;
}
