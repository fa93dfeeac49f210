#pragma once

#include "engine/core/Geometry.hpp"

namespace vk {
class Layer;
class Sprite;
} // namespace vk

// What the body puzzle and find the missing part share: the places of the eight parts on
// each character's body, the slots of the panel, and the body's pictures, built into a
// screen's content layer in the same order for both games. Positions are design points.
namespace BodyBoard {

inline constexpr int kParts = 8;
inline constexpr int kPanelSlots = 4; // slots 1 to 4 of the panel are used
inline constexpr vk::Vec2 kShadowAt{388, 605};
inline constexpr vk::Vec2 kBackButtonAt{70, 956};
// The content layer is drawn this much larger (and Scale_XY times flatter) on tall screens.
inline constexpr float kTallScale = 1.2f;
// Boxes and pieces are never removed, only sent here (content layer coordinates).
inline constexpr vk::Vec2 kOffScreen{1e8f, 1e8f};

// The character whose pictures a screen shows: SelectedCharcter, where any value but 2
// counts as 1 (there are no other pictures).
int character();
// Part n's place on the body of character 1 or 2.
vk::Vec2 target(int character, int part);
// The centre of panel slot k (1 to 8); the tall layout spaces the slots more narrowly.
vk::Vec2 slot(int k, bool tall);

// Where a screen keeps the sprites `build` makes, each array used at indices 1 to 8.
struct Sprites {
    vk::Sprite** targetPart; // invisible, at the part's place: drop target, jump target
    vk::Sprite** fullPart;   // the part drawn in place over the whole body
    vk::Sprite** panelBox;   // off-screen until the screen puts it in a slot
    vk::Sprite** panelIcon;  // the box's picture, a child at its centre
    vk::Sprite** piece;      // the piece that moves onto the body, off-screen
};

// Builds the body into `content`: the shadow (returned), then for n = 8 down to 1 the
// target piece and the part's overlay (shown or not as `partsShown` says), then for n = 1
// to 8 the box with its icon and the moving piece. Every box's tag is 0.
vk::Sprite* build(vk::Layer& content, int character, bool partsShown, const Sprites& out);

} // namespace BodyBoard
