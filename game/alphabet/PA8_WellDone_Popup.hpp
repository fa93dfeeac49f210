#pragma once

#include "game/app/ScreenLayer.hpp"

namespace vk {
class Sprite;
class Label;
class Menu;
class MenuItemImage;
} // namespace vk

// The alphabet's praise after every fourth word and after Z: a panel, "You are a good
// learner." and one continue button, which opens the board of the next letter or, after
// the last one, starts the alphabet over at level 1 and returns to the activity menu.
class PA8_WellDone_Popup : public ScreenLayer {
public:
    PA8_WellDone_Popup() : ScreenLayer("PA8_WellDone_Popup") {}
    static std::unique_ptr<vk::Scene> createScene();
    // Present but never scheduled: the popup has no per-frame work.
    void update(float) override {}
    bool init() override;
    bool onTouchesBegan(const vk::Touch& touch) override;
    void onTouchesMoved(const vk::Touch& touch) override;
    void onTouchesEnded(const vk::Touch& touch) override;
    // The continue button: input off, a squeeze, then the next board, or after Z the menu
    // with 1 stored, at once.
    void Replace_continue();

    vk::Layer* contentLayer = nullptr;
    vk::Sprite* background = nullptr;
    vk::Sprite* panel = nullptr;
    vk::Label* message = nullptr;
    vk::MenuItemImage* continueButton = nullptr;
    vk::Menu* buttonMenu = nullptr;
};
