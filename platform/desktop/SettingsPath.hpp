#pragma once

#include <string>

namespace vk {

// Where the desktop game keeps its settings: $XDG_DATA_HOME/vantorik/settings, or
// ~/.local/share/vantorik/settings when XDG_DATA_HOME is unset, empty or relative (as the
// XDG base directory rules say). Without a home folder, a folder beside the current one.
std::string settingsPathFor(const char* xdgDataHome, const char* home);
// The same from this process's environment.
std::string defaultSettingsPath();

} // namespace vk
