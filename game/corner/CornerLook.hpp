#pragma once

#include "engine/core/Geometry.hpp"
#include "game/feedback/QuestionLook.hpp"

#include <string>

namespace vk {
class Label;
class Node;
class Sprite;
} // namespace vk

// The ink of the grown-ups' screens: their words, outlines and titles.
inline constexpr vk::Color3 kCornerInk = kQuestionInk;

// The look of the grown-ups' screens, shared by the gate and the corner.

// The title at the top of a grown-ups' screen, beside its back button, in the game's font.
vk::Label* addCornerTitle(vk::Node& screen, const std::string& text, int z = 0);
// The board and the buttons are the questions' own (game/feedback/QuestionLook.hpp).
inline vk::Label* addCornerBoard(vk::Node& parent, const std::string& text, float y,
                                 float fontSize) {
    return addQuestionBoard(parent, text, y, fontSize);
}
inline vk::Sprite* addCornerButton(vk::Node& parent, const std::string& name,
                                   const std::string& text, vk::Vec2 at,
                                   const std::string& picture = "GC_Button.png") {
    return addQuestionButton(parent, name, text, at, picture);
}
