#pragma once

#include "game/app/ScreenLayer.hpp"

namespace vk {
class Menu;
class MenuItemImage;
} // namespace vk

// The overlay the menu lays over itself before the two games that draw a character's body:
// it dims the menu, shows both characters with the current choice highlighted, asks the child
// to choose, and opens the game of SelectedLevel with the chosen character.
class Cheracter_Selection : public ScreenLayer {
public:
    Cheracter_Selection() : ScreenLayer("Cheracter_Selection") {}
    // A new, initialised overlay, ready to be added to the menu at z-order 1000.
    static std::unique_ptr<Cheracter_Selection> create();
    // A new menu scene with the selection laid over it, as the menu opens it (the driver and
    // the tests use it). An activity other than 5 or 6 becomes 6, so the choice leads on.
    static std::unique_ptr<vk::Scene> createSceneOverMenu();
    bool init() override;

    // Highlights the character of SelectedCharcter (normal pictures only).
    void ChangeTexture();
    void SoundsCall();
    void Select1();
    void Select2();
    // Opens the game of SelectedLevel through a 0.5 s fade.
    void ReplaceScreen();

    vk::MenuItemImage* character2 = nullptr;
    vk::MenuItemImage* character1 = nullptr;
    vk::Menu* characterMenu = nullptr;
    vk::Layer* containerLayer = nullptr;
    vk::MenuItemImage* dimmingItem = nullptr;
    vk::Menu* dimmingMenu = nullptr;
    // The way back to the menu for keys and switches (a touch leaves by choosing): shown when
    // the overlay opens with the keys' focus in use, last in their order.
    vk::MenuItemImage* keysBack = nullptr;

private:
    void select(int character, vk::MenuItemImage& item);
};
