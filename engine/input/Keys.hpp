#pragma once

#include "engine/input/Touch.hpp"

#include <array>
#include <optional>
#include <string_view>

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
inline constexpr int kKeyPageUp = 110;
inline constexpr int kKeyPageDown = 111;

// Every key the game knows, one row each: its code, its name in a driver script (`key NAME`),
// the names a browser gives it (KeyboardEvent.key) and the names SDL gives it (SDL_GetKeyName),
// whether Shift must be held, and whether holding it down acts once rather than at the
// keyboard's repeat rate. A key is the focus's unless it is the back key, which the devices
// hand over on release. Adding a key is a code above, a row here and what the focus does with
// it (KeyFocus::handleKey).
struct KeyRow {
    int code;
    const char* scriptName;
    std::array<const char*, 3> browser; // null: none
    std::array<const char*, 3> desktop; // null: none
    bool withShift = false;
    bool once = false;
};

inline constexpr std::array kKeyRows{
    KeyRow{kKeyBack, "back", {"Escape", "GoBack", "BrowserBack"}, {"Escape", "AC Back"}},
    KeyRow{kKeyUp, "up", {"ArrowUp"}, {"Up"}},
    KeyRow{kKeyDown, "down", {"ArrowDown"}, {"Down"}},
    KeyRow{kKeyLeft, "left", {"ArrowLeft"}, {"Left"}},
    KeyRow{kKeyRight, "right", {"ArrowRight"}, {"Right"}},
    KeyRow{kKeyTab, "tab", {"Tab"}, {"Tab"}},
    KeyRow{kKeyShiftTab, "shift-tab", {"Tab"}, {"Tab"}, true},
    KeyRow{kKeyEnter, "enter", {"Enter"}, {"Return", "Keypad Enter"}, false, true},
    KeyRow{kKeySpace, "space", {" ", "Spacebar"}, {"Space"}, false, true},
    // Escape from a device is the back key; the focus's own Escape comes from the players.
    KeyRow{kKeyEscape, "escape", {}, {}},
    KeyRow{kKeyBackspace, "backspace", {"Backspace"}, {"Backspace"}, false, true},
    // A step of the scan back or on by hand (a presentation clicker's two buttons are these).
    KeyRow{kKeyPageUp, "pageup", {"PageUp"}, {"PageUp"}},
    KeyRow{kKeyPageDown, "pagedown", {"PageDown"}, {"PageDown"}},
};

// True for the focus's keys (every row but the back key's).
bool isFocusKey(int code);

// Where a key's name comes from.
enum class KeyNames { Browser, Desktop };
// The focus key of a key going down, by the name its platform gives it; none for a key that
// is not the focus's, and for a repeat of a key that acts once.
std::optional<int> focusKeyNamed(KeyNames names, std::string_view name, bool shift, bool repeat);
// True when a key going up is the back key.
bool isBackKeyNamed(KeyNames names, std::string_view name);
// The row of a script's key name; null for none.
const KeyRow* keyForScript(std::string_view name);

} // namespace vk
