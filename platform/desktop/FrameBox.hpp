#pragma once

#include "engine/core/Geometry.hpp"

namespace vk {

// Where the game shows in an area of another shape (a wide window, a landscape screen in
// fullscreen): the largest box of the device frame's shape, centred, in whole units, x and y
// from the area's top-left. The rest of the area is the game's surround; the layout is the
// frame's, whatever the area.
Rect frameBox(Size frame, Size area);

// The game's colour around that box: the sky of its title, as the web page has it.
inline constexpr Color3 kSurroundColor{0x5c, 0xc1, 0xf4};

} // namespace vk
