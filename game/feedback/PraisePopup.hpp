#pragma once

#include "engine/scene/Label.hpp"
#include "game/app/ScreenLayer.hpp"

namespace vk {
class Sprite;
class Menu;
class MenuItemImage;
} // namespace vk

// What both level-complete popups are: the background, and on a content layer the panel, the
// praise "You are a good learner." and one continue button. Each popup says how its content is
// scaled, how the praise is written, what lies under it and where Continue leads.
class PraisePopup : public ScreenLayer {
public:
    // Present but never scheduled: a popup has no per-frame work.
    void update(float) override {}
    bool init() override;
    bool onTouchesBegan(const vk::Touch& touch) override;
    void onTouchesMoved(const vk::Touch& touch) override;
    void onTouchesEnded(const vk::Touch& touch) override;
    // The continue button: input off, a squeeze, then the next screen at once.
    void Replace_continue();

    vk::Layer* contentLayer = nullptr;
    vk::Sprite* background = nullptr;
    vk::Sprite* panel = nullptr;
    vk::Label* message = nullptr;
    vk::MenuItemImage* continueButton = nullptr;
    vk::Menu* buttonMenu = nullptr;

protected:
    using ScreenLayer::ScreenLayer;
    // What lies under everything else (nothing unless a popup adds it).
    virtual void addBackdrop() {}
    virtual void scaleContent(vk::Layer& content) = 0;
    virtual vk::Label::Style praiseStyle() const = 0;
    // The class name of the screen Continue opens; runs as the button is pressed.
    virtual const char* nextScreen() = 0;
};
