/*
 * Turns pad buttons into key codes through a table, and stick positions into single steps by
 * comparing each reading with the lean remembered for that pad and axis.
 */
#include "engine/input/Gamepad.hpp"

#include "engine/input/Keys.hpp"

#include <cmath>

namespace vk {

const std::array<PadButtonRow, 6> kPadButtons{{
    {12, "dpup", kKeyUp},
    {13, "dpdown", kKeyDown},
    {14, "dpleft", kKeyLeft},
    {15, "dpright", kKeyRight},
    {0, "a", kKeyEnter},
    {1, "b", kKeyBack},
}};

std::optional<int> keyForPadButton(int standard) {
    for (const PadButtonRow& row : kPadButtons)
        if (row.standard == standard) return row.key;
    return std::nullopt;
}

std::optional<int> StickSteps::step(long pad, Axis axis, double value) {
    constexpr double kLean = 0.5, kCentre = 0.25; // of the stick's reach
    int& lean = m_lean[{pad, axis}];
    if (std::fabs(value) < kCentre) {
        lean = 0;
        return std::nullopt;
    }
    // Between a quarter and a half the old lean stands, so a trembling stick does not step twice:
    // 0.6 gives a key, 0.4 then 0.6 give none, and 0.2 readies it again.
    const int now = value >= kLean ? 1 : value <= -kLean ? -1 : lean;
    if (now == lean || now == 0) return std::nullopt;
    lean = now;
    if (axis == Axis::Across) return now > 0 ? kKeyRight : kKeyLeft;
    return now > 0 ? kKeyDown : kKeyUp;
}

void StickSteps::forget(long pad) {
    std::erase_if(m_lean, [pad](const auto& entry) { return entry.first.first == pad; });
}

} // namespace vk
