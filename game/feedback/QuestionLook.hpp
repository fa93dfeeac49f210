#pragma once

#include "engine/core/Geometry.hpp"

#include <string>

namespace vk {
class Label;
class Node;
class Sprite;
} // namespace vk

// The look of a question asked over a screen (the grown-ups' screens, the alphabet's reset by
// the keys): a board of written words and buttons with words on them, in one ink.
inline constexpr vk::Color3 kQuestionInk{59, 42, 74};

// A board of written words across the middle of `parent` at design height y: the board's
// picture and the words on it, wrapped and centred (the label is returned).
vk::Label* addQuestionBoard(vk::Node& parent, const std::string& text, float y, float fontSize);
// A button with written words at design point `at` of `parent` (z-order 1), named, that the
// keys and switches reach.
vk::Sprite* addQuestionButton(vk::Node& parent, const std::string& name, const std::string& text,
                              vk::Vec2 at, const std::string& picture = "GC_Button.png");
