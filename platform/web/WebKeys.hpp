#pragma once

#include "engine/input/Gamepad.hpp"

#include <map>
#include <span>
#include <vector>

namespace vk {

// Turns the Gamepad API's state, read each frame, into focus keys as engine/input's gamepad
// table says (pads of the standard mapping): a button counts when it goes down, a lean of the
// left stick (axes 0 and 1) is one step until it comes back near the middle.
class GamepadReader {
public:
    struct Keys {
        std::vector<int> keys;
        std::vector<int> lifted; // A let go: Enter lifted (a held choice ends)
        bool back = false;
    };
    Keys read(long pad, std::span<const bool> pressed, std::span<const double> axes);
    // A pad went away: its buttons and stick start again from rest, and a press it was holding
    // ends (the keys to lift), as if its button had come up.
    std::vector<int> forget(long pad);

private:
    std::map<long, std::vector<bool>> m_pressed;
    StickSteps m_stick;
};

} // namespace vk
