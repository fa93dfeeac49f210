#pragma once

#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace vk {

// The focus key (engine/input/Keys.hpp) of a browser keydown, by its `key` value: the arrows,
// Tab (Shift+Tab), Enter, Space and Backspace; none for any other key. Enter, Space and
// Backspace held down act once, not at the keyboard's repeat rate.
std::optional<int> focusKeyForDom(std::string_view key, bool shift, bool repeat);

// Turns the Gamepad API's state, read each frame, into focus keys: on a pad of the standard
// mapping the d-pad (buttons 12 to 15) and the left stick (axes 0 and 1) move the focus, A
// (button 0) presses and B (button 1) is the back key. A button counts when it goes down; a
// lean of the stick is one step until it comes back near the middle.
class GamepadReader {
public:
    struct Keys {
        std::vector<int> keys;
        std::vector<int> lifted; // A let go: Enter lifted (a held choice ends)
        bool back = false;
    };
    Keys read(long pad, std::span<const bool> pressed, std::span<const double> axes);
    // A pad went away: its buttons and stick start again from rest.
    void forget(long pad) { m_pads.erase(pad); }

private:
    struct Pad {
        std::vector<bool> pressed;
        int leanX = 0, leanY = 0;
    };
    std::map<long, Pad> m_pads;
};

} // namespace vk
