/*
 * Fills in the praise popup's hooks for the alphabet: the content's size, the text style and the
 * screen Continue leads to, chosen from the level the board has already moved on to.
 */
#include "game/alphabet/PA8_WellDone_Popup.hpp"

#include "engine/scene/Stage.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/app/Globals.hpp"
#include "game/app/Layout.hpp"
#include "game/app/ScreenTable.hpp"
#include "game/tables/AlphabetLevels.hpp"

using namespace vk;

std::unique_ptr<Scene> PA8_WellDone_Popup::createScene() {
    return sceneOf<PA8_WellDone_Popup>();
}

void PA8_WellDone_Popup::scaleContent(Layer& content) {
    if (isIphon5) content.setScale(1.3f * layoutFx(), 1.3f * layoutFy() * Scale_XY);
}

Label::Style PA8_WellDone_Popup::praiseStyle() const {
    Label::Style style;
    style.font = "Font.ttf";
    style.size = 30;
    return style;
}

const char* PA8_WellDone_Popup::nextScreen() {
    // After level 4 SelectedPart is already 5 here, so the board opens again; only a value past
    // kLevels goes on to the restart.
    if (SelectedPart <= Alphabet::kLevels) return Screen::Alphabet;
    // The whole alphabet is done: the next visit starts again at "Arms".
    SettingsStore& store = Stage::current()->settings();
    store.setInt(SettingsKey::PA8_Open_Level, 1);
    store.flush();
    return Screen::Menu;
}
