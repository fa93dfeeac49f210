#pragma once

#include "engine/core/Geometry.hpp"

#include <string>

namespace vk {
class Label;
class Node;
class Sprite;
} // namespace vk

// The ink of the grown-ups' screens: their words, outlines and titles.
inline constexpr vk::Color3 kCornerInk{59, 42, 74};

// The look of the grown-ups' screens, shared by the gate and the corner.

// The title at the top of a grown-ups' screen, beside its back button, in the game's font.
vk::Label* addCornerTitle(vk::Node& screen, const std::string& text, int z = 0);
// A board of written words across the middle of `parent` at design height y: the board's
// picture and the words on it, wrapped and centred (the label is returned).
vk::Label* addCornerBoard(vk::Node& parent, const std::string& text, float y, float fontSize);
// A button with written words at design point `at` of `parent` (z-order 1), named, that the
// keys and switches reach.
vk::Sprite* addCornerButton(vk::Node& parent, const std::string& name, const std::string& text,
                            vk::Vec2 at, const std::string& picture = "GC_Button.png");
