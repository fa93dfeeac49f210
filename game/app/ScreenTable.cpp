/*
 * Keeps the screens in one constant array and answers lookups by scanning it from the top. The
 * class name and the activity number are the two search keys, and the first matching row wins, so
 * both should stay unique. registerAll copies the rows into the engine's catalog, which therefore
 * has to be set again if it is to show other rows.
 */
#include "game/app/ScreenTable.hpp"

#include "engine/scene/Node.hpp"
#include "engine/scene/ScreenCatalog.hpp"
#include "game/alphabet/PA8_WellDone_Popup.hpp"
#include "game/alphabet/PlayArea8_ABCD.hpp"
#include "game/bodygames/PlayArea_4.hpp"
#include "game/bodygames/PlayArea_5.hpp"
#include "game/bodygames/PlayArea_6.hpp"
#include "game/bodygames/PlayArea_7.hpp"
#include "game/feedback/WellDone_Popup.hpp"
#include "game/learning/PlayArea_1.hpp"
#include "game/learning/PlayArea_1_LevelScreen.hpp"
#include "game/learning/PlayArea_2.hpp"
#include "game/menus/Cheracter_Selection.hpp"
#include "game/menus/LevelScreen.hpp"
#include "game/menus/MainScreen.hpp"

#include <array>

namespace {
// The array's length follows from the rows. A row that leaves out the last two values gets
// activity 0 and no character selection.
constexpr auto kScreens = std::to_array<ScreenEntry>({
    // class name, scene, activity, through the character selection
    {"MainScreen", &MainScreen::createScene},
    {"LevelScreen", &LevelScreen::createScene},
    {"Cheracter_Selection", &Cheracter_Selection::createSceneOverMenu},
    {"PlayArea_1_LevelScreen", &PlayArea_1_LevelScreen::createScene, 1},
    {"PlayArea_1", &PlayArea_1::createScene},
    {"PlayArea_2", &PlayArea_2::createScene, 2},
    {"PlayArea8_ABCD", &PlayArea8_ABCD::createScene, 3},
    {"PlayArea_6", &PlayArea_6::createScene, 4},
    {"PlayArea_5", &PlayArea_5::createScene, 5, true},
    {"PlayArea_4", &PlayArea_4::createScene, 6, true},
    {"PlayArea_7", &PlayArea_7::createScene, 7},
    {"WellDone_Popup", &WellDone_Popup::createScene},
    {"PA8_WellDone_Popup", &PA8_WellDone_Popup::createScene},
});
} // namespace

namespace ScreenTable {

// The view, like the pointers the lookups return, refers to the constant array and stays valid for
// the whole run.
std::span<const ScreenEntry> all() {
    return kScreens;
}

const ScreenEntry* find(std::string_view className) {
    for (const ScreenEntry& e : kScreens)
        if (className == e.className) return &e;
    return nullptr;
}

const ScreenEntry* forActivity(int activity) {
    // Rows without an activity carry 0, so without this check a request for 0 would match the
    // first row, MainScreen.
    if (activity <= 0) return nullptr;
    for (const ScreenEntry& e : kScreens)
        if (e.activity == activity) return &e;
    return nullptr;
}

std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const ScreenEntry& e : kScreens)
        out.emplace_back(e.className);
    return out;
}

void registerAll() {
    std::vector<vk::ScreenCatalog::Entry> entries;
    for (const ScreenEntry& e : kScreens)
        entries.push_back({e.className, e.createScene, e.activity, e.throughCharacterSelection});
    vk::ScreenCatalog::set(std::move(entries));
}

} // namespace ScreenTable
