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
// screens name the next screen by its class, the script driver's `open` and the tests read
// it. The rows are in game/ScreenRows.cpp, above every screen folder: adding a screen is one
// row there and its folder.
struct ScreenEntry {
    const char* className;
    // A new scene showing the screen. The character selection, an overlay of the menu, comes
    // as a new menu with the selection laid over it.
    std::unique_ptr<vk::Scene> (*createScene)();
    int activity = 0;                       // its number on the activity menu; 0 for none
    bool throughCharacterSelection = false; // the menu asks for a character first
    const char* menuPicture = nullptr;      // the activity's button on the menu
    const char* cornerName = nullptr;       // the activity's name in the grown-ups' corner
    int partOf = 0; // a screen inside an activity the menu opens elsewhere: that activity
};

// The class names other screens lead to.
namespace Screen {
inline constexpr const char* Title = "MainScreen";
inline constexpr const char* Menu = "LevelScreen";
inline constexpr const char* Alphabet = "PlayArea8_ABCD";
inline constexpr const char* Praise = "WellDone_Popup";
inline constexpr const char* AlphabetPraise = "PA8_WellDone_Popup";
inline constexpr const char* Gate = "GrownUpsGate";
inline constexpr const char* Corner = "GrownUpsCorner";
} // namespace Screen

namespace ScreenTable {
std::span<const ScreenEntry> all();
// Null for an unknown class name.
const ScreenEntry* find(std::string_view className);
// The screen an activity of the menu opens (for 5 and 6, the game after the selection);
// null for a number without one.
const ScreenEntry* forActivity(int activity);
// How many activities the menu lists: they are numbered 1 to activityCount().
int activityCount();
// The activity a screen plays (its own row's number, or the one it is part of); 0 for none.
int activityOf(std::string_view className);
// A new scene of the named screen; for a name without a row, an empty scene and a log line.
std::unique_ptr<vk::Scene> scene(std::string_view className);
std::vector<std::string> names();
// Hands the table to the engine's screen catalog, for players and tools.
void registerAll();
} // namespace ScreenTable
