#pragma once

#include "game/app/ScreenLayer.hpp"

namespace vk {
class Sprite;
class Label;
class Menu;
class MenuItemImage;
} // namespace vk

// The praise at the end of every body game: a panel, "You are a good learner." and one
// continue button back to the activity menu. A backdrop catches every other touch.
class WellDone_Popup : public ScreenLayer {
public:
    WellDone_Popup() : ScreenLayer("WellDone_Popup") {}
    static std::unique_ptr<vk::Scene> createScene();
    // Present but never scheduled: the popup has no per-frame work.
    void update(float) override {}
    bool init() override;
    bool onTouchesBegan(const vk::Touch& touch) override;
    void onTouchesMoved(const vk::Touch& touch) override;
    void onTouchesEnded(const vk::Touch& touch) override;
    // The continue button: input off, a squeeze, then a new activity menu at once.
    void Replace_continue();

    vk::Layer* contentLayer = nullptr;
    vk::Sprite* background = nullptr;
    vk::Sprite* panel = nullptr;
    vk::Label* message = nullptr;
    vk::MenuItemImage* continueButton = nullptr;
    vk::Menu* buttonMenu = nullptr;
    vk::MenuItemImage* backdropItem = nullptr;
    vk::Menu* backdropMenu = nullptr;
};
