#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vk {
class Scene;
}

// Every screen the game can show, listed once: the activity menu opens activities from it,
// the script driver's `open` and the tests read it. Adding a screen is one row in
// ScreenTable.cpp.
struct ScreenEntry {
    const char* className;
    // A new scene showing the screen. The character selection, an overlay of the menu, comes
    // as a new menu with the selection laid over it.
    std::unique_ptr<vk::Scene> (*createScene)();
    int activity = 0;                       // its number on the activity menu; 0 for none
    bool throughCharacterSelection = false; // the menu asks for a character first
};

namespace ScreenTable {
std::span<const ScreenEntry> all();
// Null for an unknown class name.
const ScreenEntry* find(std::string_view className);
// The screen an activity of the menu opens (for 5 and 6, the game after the selection);
// null for a number without one.
const ScreenEntry* forActivity(int activity);
std::vector<std::string> names();
// Hands the table to the engine's screen catalog, for players and tools.
void registerAll();
} // namespace ScreenTable
