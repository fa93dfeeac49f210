#pragma once

// The title screen's picture as data: its background over the whole canvas and its three words
// where they start, in design points of the 768 by 1024 canvas (centres, y upwards). On a tall
// frame (game/app/ScreenProfile.hpp) the three are drawn kTallGrowth larger about the middle.
// The browser's page draws the same title as plain pictures before the game's module is in:
// platform/web/stage.py reads these lines and writes them into it, so each stays a plain name or
// number, a word to a line.
namespace TitleLayout {

inline constexpr const char* kBackground = "MS_BG.png";

struct Word {
    const char* picture;
    float x, y;
};
inline constexpr Word kWords[] = {
    {"MS_Title_1.png", 379, 1100},
    {"MS_Title_2.png", 376, 484},
    {"MS_Title_3.png", 383, -10},
};

inline constexpr double kTallGrowth = 1.15;

} // namespace TitleLayout
