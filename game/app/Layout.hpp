#pragma once

#include "engine/core/Geometry.hpp"

// The layout rule every screen follows. W and H are the window size the stage reports
// (768 by 1024 once the design resolution is set, so fx = fy = 1 on every device).
float layoutFx(); // W / 768 when portrait, W / 1024 otherwise
float layoutFy(); // H / 1024 when portrait, H / 768 otherwise
vk::Vec2 windowCentre();
// A design point of the 768 by 1024 canvas placed with the layout factors.
vk::Vec2 designPoint(float x, float y);
