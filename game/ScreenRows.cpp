// The rows of the screen table. This file stands above every screen folder: it is the one
// place that knows them all, so that screens lead to one another by class name through the
// table and never include each other.
#include "game/alphabet/PA8_WellDone_Popup.hpp"
#include "game/alphabet/PlayArea8_ABCD.hpp"
#include "game/app/ScreenTable.hpp"
#include "game/bodygames/PlayArea_4.hpp"
#include "game/bodygames/PlayArea_5.hpp"
#include "game/bodygames/PlayArea_6.hpp"
#include "game/bodygames/PlayArea_7.hpp"
#include "game/corner/GrownUpsCorner.hpp"
#include "game/corner/GrownUpsGate.hpp"
#include "game/feedback/WellDone_Popup.hpp"
#include "game/learning/PlayArea_1.hpp"
#include "game/learning/PlayArea_1_LevelScreen.hpp"
#include "game/learning/PlayArea_2.hpp"
#include "game/menus/Cheracter_Selection.hpp"
#include "game/menus/LevelScreen.hpp"
#include "game/menus/MainScreen.hpp"

#include <array>

namespace {
// An activity's row: its menu number, its button on the menu and its name in the corner.
constexpr ScreenEntry activity(const char* className, std::unique_ptr<vk::Scene> (*create)(),
                               int number, const char* menuPicture, const char* cornerName,
                               bool throughCharacterSelection = false) {
    return {className, create, number, throughCharacterSelection, menuPicture, cornerName};
}

constexpr auto kScreens = std::to_array<ScreenEntry>({
    {"MainScreen", &MainScreen::createScene},
    {"LevelScreen", &LevelScreen::createScene},
    {"Cheracter_Selection", &Cheracter_Selection::createSceneOverMenu},
    activity("PlayArea_1_LevelScreen", &PlayArea_1_LevelScreen::createScene, 1, "LS_Level_1.png",
             "Body Parts"),
    {.className = "PlayArea_1", .createScene = &PlayArea_1::createScene, .partOf = 1},
    activity("PlayArea_2", &PlayArea_2::createScene, 2, "LS_Level_2.png", "Five Senses"),
    activity("PlayArea8_ABCD", &PlayArea8_ABCD::createScene, 3, "LS_Level_3.png", "Alphabet"),
    activity("PlayArea_6", &PlayArea_6::createScene, 4, "LS_Level_4.png", "Single & Paired"),
    activity("PlayArea_5", &PlayArea_5::createScene, 5, "LS_Level_5.png", "Missing Part", true),
    activity("PlayArea_4", &PlayArea_4::createScene, 6, "LS_Level_6.png", "Body Puzzle", true),
    activity("PlayArea_7", &PlayArea_7::createScene, 7, "LS_Level_7.png", "Memory"),
    {"WellDone_Popup", &WellDone_Popup::createScene},
    {"PA8_WellDone_Popup", &PA8_WellDone_Popup::createScene},
    {"GrownUpsGate", &GrownUpsGate::createScene},
    {"GrownUpsCorner", &GrownUpsCorner::createScene},
});
} // namespace

std::span<const ScreenEntry> ScreenTable::all() {
    return kScreens;
}
