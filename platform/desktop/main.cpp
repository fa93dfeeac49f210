// vantorik: the game in a desktop window, or played from a script with screenshots.
#include "engine/core/Log.hpp"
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
    const vk::CommandLine commandLine(
        "vantorik",
        "usage: vantorik [--frame WxH] [--fullscreen] [--settings FILE] [--assets DIR]\n"
        "                [--screen CLASS] [--scan SECONDS] [--two-switches] [--verbose]\n"
        "                [--import-settings FILE]\n"
        "       vantorik --script FILE|- [--frame WxH] [--settings FILE] [--assets DIR]\n"
        "                [--seed N] [--scan SECONDS] [--two-switches]\n"
        "       vantorik --version | --help\n"
        "A children's game about the human body, in a window; with --script, played from a\n"
        "driver script without one.\n"
        "  --frame WxH      the device frame in pixels the game lays itself out for\n"
        "                   (default 1080x2340, a phone; 1536x2048 is a tablet)\n"
        "  --fullscreen     start in fullscreen\n"
        "  --settings FILE  keep the settings in FILE\n"
        "  --assets DIR     play from another assets folder (default: share/vantorik/assets\n"
        "                   beside the program)\n"
        "  --screen CLASS   start on that screen of the game instead of the title\n"
        "  --scan SECONDS   the focus steps by itself (one switch: Space, Enter or a click acts)\n"
        "  --two-switches   Space steps the focus, Enter or a click acts\n"
        "  --verbose        every log line to the terminal, not only warnings and errors\n"
        "                   (VANTORIK_VERBOSE=1 in the environment does the same)\n"
        "  --script FILE|-  play a driver script (- reads standard input) on a virtual clock;\n"
        "                   `shot NAME.png` writes the current frame\n"
        "  --seed N         with --script: seed the random sources\n"
        "  --import-settings FILE\n"
        "                   take the progress from another device's settings file (a damaged\n"
        "                   file is refused and nothing changes), then play\n"
        "  --version        print the version and exit\n"
        "  -h, --help       print this help and exit\n"
        "Settings live in $XDG_DATA_HOME/vantorik/settings (~/.local/share/vantorik/settings\n"
        "when XDG_DATA_HOME is not set). In the window Escape is the back key (on the menu it\n"
        "asks whether to leave: Return or Escape stays, Leave is held for a second and a\n"
        "half), F11 switches fullscreen, the wheel scrolls lists, and the arrows, Tab, Enter\n"
        "and Space play.\n",
        {"--help", "--version", "--fullscreen", "--script", "--screen", "--assets", "--settings",
         "--frame", "--seed", "--scan", "--two-switches", "--import-settings", "--verbose"});

    vk::LaunchOptions launch;
    if (const auto code = commandLine.read(argc, argv, launch)) return *code;

    if (!launch.importSettings.empty()) {
        const std::string target =
            launch.settingsFile.empty() ? vk::defaultSettingsPath() : launch.settingsFile;
        vk::FileStore store(target);
        const vk::SettingsImport::Result result =
            vk::SettingsImport::applyFile(store, launch.importSettings);
        if (!result.accepted || !store.usable()) {
            std::cerr << "vantorik: " << launch.importSettings << ": " << result.message << "\n";
            return 1;
        }
        std::cerr << "vantorik: the progress of " << launch.importSettings << " is now in "
                  << target << "\n";
    }

    if (!launch.script) {
        // The window keeps the terminal to warnings and errors unless asked for more; a
        // script's driver says everything, as it always has.
        if (!launch.verbose && !verboseByEnvironment()) vk::Log::setEchoLevel(vk::LogLevel::Warn);
        vk::DesktopPlatform::Options window;
        window.frame = launch.frame;
        window.settingsFile = launch.settingsFile;
        window.assetsDir = launch.assetsDir;
        window.fullscreen = launch.fullscreen;
        window.startScreen = launch.startScreen;
        window.scanMillis = launch.scanMillis;
        window.twoSwitches = launch.twoSwitches;
        return vk::DesktopPlatform(window).run();
    }
    vk::ScriptOptions scripted;
    scripted.frame = launch.frame;
    scripted.settingsFile = launch.settingsFile;
    scripted.assetsDir = launch.assetsDir;
    scripted.seed = launch.seed;
    scripted.scanMillis = launch.scanMillis;
    scripted.twoSwitches = launch.twoSwitches;
    int code = 0;
    if (*launch.script == "-") {
        code = vk::runScript(scripted, std::cin);
    } else {
        std::ifstream file(*launch.script);
        if (!file) return commandLine.refuse("cannot read script " + *launch.script);
        code = vk::runScript(scripted, file);
    }
    SDL_Quit();
    return code;
}
