/*
 * Chooses the settings path from two environment values and opens the matching store, falling back
 * to memory when there is no path. The choice itself takes its values as arguments, so it can be
 * run without touching the environment.
 */
#include "platform/desktop/SettingsPath.hpp"

#include "engine/core/Log.hpp"
#include "engine/store/FileStore.hpp"

#include <cstdlib>

namespace vk {

std::string settingsPathFor(const char* xdgDataHome, const char* home) {
    std::string base;
    if (xdgDataHome && xdgDataHome[0] == '/')
        base = xdgDataHome;
    else if (home && home[0] == '/')
        base = std::string(home) + "/.local/share";
    else
        return {}; // never the folder the game happens to be started from
    // Drops trailing slashes, so "/data/" gives "/data/vantorik/settings".
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base + "/vantorik/settings";
}

std::string defaultSettingsPath() {
    return settingsPathFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::unique_ptr<SettingsStore> openSettings(const std::string& file) {
    // A file named by the caller is used as given, even if relative.
    const std::string path = file.empty() ? defaultSettingsPath() : file;
    if (!path.empty()) return std::make_unique<FileStore>(path);
    Log::warn("settings", "neither HOME nor XDG_DATA_HOME names a folder: the settings are kept "
                          "in memory for this run only (--settings FILE keeps them in a file)");
    return std::make_unique<MemoryStore>();
}

} // namespace vk
