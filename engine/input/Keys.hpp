#pragma once

#include "engine/input/Touch.hpp"

namespace vk {

// The keys that move the focus and act on it, with codes of our own (no platform's), beside
// kKeyBack. A player turns its keyboard, gamepad or switch into these.
inline constexpr int kKeyUp = 100;
inline constexpr int kKeyDown = 101;
inline constexpr int kKeyLeft = 102;
inline constexpr int kKeyRight = 103;
inline constexpr int kKeyTab = 104;
inline constexpr int kKeyShiftTab = 105;
inline constexpr int kKeyEnter = 106;
inline constexpr int kKeySpace = 107;
inline constexpr int kKeyEscape = 108;
inline constexpr int kKeyBackspace = 109;

// True for the codes above (not the back key).
inline bool isFocusKey(int code) {
    return code >= kKeyUp && code <= kKeyBackspace;
}

} // namespace vk
