// vantorik: the game in a desktop window, or played from a script with screenshots.
#include "engine/core/Log.hpp"
#include "engine/host/Profiles.hpp"
#include "engine/store/FileStore.hpp"
#include "engine/store/SettingsImport.hpp"
#include "platform/desktop/DesktopPlatform.hpp"
#include "platform/desktop/SettingsPath.hpp"
#include "platform/driver/CommandLine.hpp"

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

namespace {
// VANTORIK_VERBOSE set to anything but empty or 0.
bool verboseByEnvironment() {
    const char* value = std::getenv("VANTORIK_VERBOSE");
    return value && *value && std::string(value) != "0";
}
} // namespace

int main(int argc, char** argv) {
    vk::Log::surviveFileSizeLimits();
    const vk::CommandLine commandLine = vk::CommandLine::desktop();

    vk::LaunchOptions launch;
    if (const auto code = commandLine.read(argc, argv, launch)) return *code;

    if (const auto code = commandLine.importSettings(
            launch, launch.settingsFile.empty() ? vk::defaultSettingsPath() : launch.settingsFile))
        return *code;

    if (!launch.importChild.empty()) {
        // Checked as any import, in a store of its own; the game adds the child at launch.
        vk::MemoryStore file;
        const vk::SettingsImport::Result result =
            vk::SettingsImport::applyFile(file, launch.importChild);
        if (!result.accepted) {
            std::cerr << "vantorik: " << launch.importChild << ": " << result.message << "\n";
            return 1;
        }
        vk::Profiles::requestAddAtLaunch(file.entries());
    }

    if (!launch.script) {
        // The window keeps the terminal to warnings and errors unless asked for more; a
        // script's driver says everything, as it always has.
        if (!launch.verbose && !verboseByEnvironment()) vk::Log::setEchoLevel(vk::LogLevel::Warn);
        return vk::DesktopPlatform(launch).run();
    }
    int code = 0;
    if (*launch.script == "-") {
        code = vk::runScript(launch, std::cin);
    } else {
        std::ifstream file(*launch.script);
        if (!file) return commandLine.refuse("cannot read script " + *launch.script);
        code = vk::runScript(launch, file);
    }
    SDL_Quit();
    return code;
}
