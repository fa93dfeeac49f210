#pragma once

#include "engine/store/SettingsStore.hpp"

#include <memory>
#include <string>

namespace vk {

// Where the desktop game keeps its settings: $XDG_DATA_HOME/vantorik/settings, or
// ~/.local/share/vantorik/settings when XDG_DATA_HOME is unset, empty or relative (as the
// XDG base directory rules say). Empty without a usable place: no XDG_DATA_HOME and a HOME
// that is unset, empty or relative; the game then keeps its settings in memory for the run.
std::string settingsPathFor(const char* xdgDataHome, const char* home);
// The same from this process's environment.
std::string defaultSettingsPath();
// The store the desktop game plays with: the file given (--settings), else the default path;
// without either, settings kept in memory for the run, said in one log line.
std::unique_ptr<SettingsStore> openSettings(const std::string& file);

} // namespace vk
