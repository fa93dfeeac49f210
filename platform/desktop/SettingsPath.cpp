#include "platform/desktop/SettingsPath.hpp"

#include <cstdlib>

namespace vk {

std::string settingsPathFor(const char* xdgDataHome, const char* home) {
    std::string base;
    if (xdgDataHome && xdgDataHome[0] == '/')
        base = xdgDataHome;
    else if (home && home[0] != '\0')
        base = std::string(home) + "/.local/share";
    else
        base = ".local/share";
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base + "/vantorik/settings";
}

std::string defaultSettingsPath() {
    return settingsPathFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

} // namespace vk
