#pragma once

#include "engine/scene/Label.hpp"

#include <functional>

namespace vk {
class Node;
class Sprite;
class Menu;
class MenuItemImage;
} // namespace vk

// What both level-complete popups show on their content layer: the panel, the praise "You are
// a good learner." in the given style, and the continue button, which calls `onContinue`.
struct PraisePanel {
    vk::Sprite* panel = nullptr;
    vk::Label* message = nullptr;
    vk::Menu* buttonMenu = nullptr;
    vk::MenuItemImage* continueButton = nullptr;
};
PraisePanel addPraisePanel(vk::Node& content, const vk::Label::Style& style,
                           std::function<void()> onContinue);
