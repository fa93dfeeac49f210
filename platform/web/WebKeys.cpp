/*
 * Compares each gamepad reading with the one kept for that pad and turns the differences into
 * focus keys. read() stores the reading for its next call; forget() drops it after releasing what
 * was held.
 */
#include "platform/web/WebKeys.hpp"

#include "engine/input/Keys.hpp"

#include <algorithm>

namespace vk {

GamepadReader::Keys GamepadReader::read(long pad, std::span<const bool> pressed,
                                        std::span<const double> axes) {
    Keys out;
    std::vector<bool>& before = m_pressed[pad];
    before.resize(std::max(before.size(), pressed.size()), false);
    for (const PadButtonRow& row : kPadButtons) {
        const auto b = std::size_t(row.standard);
        const bool now = b < pressed.size() && pressed[b];
        const bool was = b < before.size() && before[b];
        // A press that was held ends as its button comes up (the exit question's leave).
        if (!now && was && (row.key == kKeyEnter || row.key == kKeySpace))
            out.lifted.push_back(row.key);
        // Down in three readings running, a button gives its key in the first alone.
        if (!now || was) continue;
        if (row.key == kKeyBack)
            out.back = true;
        else
            out.keys.push_back(row.key);
    }
    if (axes.size() >= 2) {
        if (auto k = m_stick.step(pad, StickSteps::Axis::Across, axes[0])) out.keys.push_back(*k);
        // The browser's y axis points down, as the steps' does.
        if (auto k = m_stick.step(pad, StickSteps::Axis::Down, axes[1])) out.keys.push_back(*k);
    }
    // Stored only after the loop, which needs the previous state for every row.
    for (std::size_t i = 0; i < pressed.size(); ++i)
        before[i] = pressed[i];
    return out;
}

std::vector<int> GamepadReader::forget(long pad) {
    std::vector<int> lifted;
    if (auto held = m_pressed.find(pad); held != m_pressed.end()) {
        // Empty spans make every button count as up, so held ones land in `lifted`; this must come
        // before the erase.
        lifted = read(pad, {}, {}).lifted;
        m_pressed.erase(held);
    }
    m_stick.forget(pad);
    return lifted;
}

} // namespace vk
