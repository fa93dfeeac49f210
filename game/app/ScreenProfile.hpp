#pragma once

// The frame's shape as the game reads it at launch (GameApplication::applyScreenProfile): a
// frame at least kTallRatio times as tall as wide is a tall phone, where buttons and titles are
// drawn kTallScale_XY of their height (Scale_XY), kScale_XY on every other frame. The browser's
// page reads these lines too, for its early picture of the title (platform/web/stage.py writes
// them into it): each stays a plain number.
namespace ScreenProfile {
inline constexpr float kTallRatio = 2.0f;
inline constexpr float kTallScale_XY = 0.65f;
inline constexpr float kScale_XY = 0.8f;
} // namespace ScreenProfile
