#pragma once

#include <string>

struct SDL_Window;

namespace vk {

// The icon file the desktop shows for the game, found from the assets folder: the installed
// theme icon (share/icons/hicolor beside share/vantorik/assets), else the checkout's packaged
// icon. Empty when neither is there.
std::string findWindowIcon(const std::string& assetsDir);

// Gives the window that icon, so that docks and task bars show the game's face rather than a
// generic one. False (and one log line) when the file does not read.
bool setWindowIcon(SDL_Window* window, const std::string& file);

} // namespace vk
