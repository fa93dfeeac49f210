// The command line's --import-settings, apart from the reader: only the programs that take
// it link the settings file's code (the browser's module never does).
#include "platform/driver/CommandLine.hpp"

#include "engine/core/Application.hpp"
#include "engine/store/SettingsImport.hpp"

#include <iostream>

namespace vk {

std::optional<int> CommandLine::importSettings(const LaunchOptions& options,
                                               const std::string& target) const {
    if (options.importSettings.empty()) return std::nullopt;
    // The game says at app init which keys it reads and of what type.
    vantorik_app_init();
    const SettingsImport::Result result =
        SettingsImport::importInto(target, options.importSettings);
    std::cerr << m_program << ": " << (result.accepted ? "" : options.importSettings + ": ")
              << result.message << "\n";
    if (!result.accepted) return 1;
    return std::nullopt;
}

} // namespace vk
