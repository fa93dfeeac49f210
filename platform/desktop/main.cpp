// vantorik: the game in a desktop window, or played from a script with screenshots.
#include "engine/store/FileStore.hpp"
#include "engine/store/SettingsImport.hpp"
#include "platform/desktop/DesktopPlatform.hpp"
#include "platform/desktop/SettingsPath.hpp"
#include "platform/headless/CommandLine.hpp"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

namespace {
const char* kUsage =
    "usage: vantorik [--frame WxH] [--fullscreen] [--settings FILE] [--assets DIR] [--screen "
    "CLASS] [--import-settings FILE]\n"
    "       vantorik --script FILE|- [--frame WxH] [--settings FILE] [--assets DIR] [--seed N]\n"
    "  --frame WxH   device frame in pixels (default 1080x2340, a phone; 1536x2048 a tablet)\n"
    "  --script FILE play a driver script; `shot NAME.png` writes the current frame\n"
    "  --screen CLASS start on that screen of the screen table (for trying one out)\n"
    "  --import-settings FILE  take the progress from another device's settings file into\n"
    "                the settings (a damaged file is refused and nothing changes), then play\n"
    "  F11 switches fullscreen, Escape is the back key\n";

int usage(const std::string& why) {
    std::cerr << "vantorik: " << why << "\n" << kUsage;
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    vk::DesktopPlatform::Options window;
    vk::ScriptOptions scripted;
    std::string script;
    bool haveScript = false;
    std::string importFrom;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--fullscreen") {
            window.fullscreen = true;
            continue;
        }
        if (i + 1 >= argc) return usage("missing value after " + arg);
        const std::string value = argv[++i];
        if (arg == "--script") {
            script = value;
            haveScript = true;
        } else if (arg == "--screen") {
            window.startScreen = value;
        } else if (arg == "--assets") {
            window.assetsDir = scripted.assetsDir = value;
        } else if (arg == "--settings") {
            window.settingsFile = scripted.settingsFile = value;
        } else if (arg == "--import-settings") {
            importFrom = value;
        } else if (arg == "--frame") {
            if (!vk::parseFrameSize(value, window.frame))
                return usage("--frame takes WxH, e.g. 1080x2340");
            scripted.frame = window.frame;
        } else if (arg == "--seed") {
            std::uint32_t seed = 0;
            if (!vk::parseSeed(value, seed))
                return usage("--seed takes a number from 0 to 4294967295");
            scripted.seed = seed;
        } else {
            return usage("unknown option " + arg);
        }
    }

    if (!importFrom.empty()) {
        const std::string target =
            window.settingsFile.empty() ? vk::defaultSettingsPath() : window.settingsFile;
        vk::FileStore store(target);
        const vk::SettingsImport::Result result = vk::SettingsImport::applyFile(store, importFrom);
        if (!result.accepted || !store.usable()) {
            std::cerr << "vantorik: " << importFrom << ": " << result.message << "\n";
            return 1;
        }
        std::cerr << "vantorik: the progress of " << importFrom << " is now in " << target << "\n";
    }
    if (!haveScript) return vk::DesktopPlatform(window).run();
    int code = 0;
    if (script == "-") {
        code = vk::runScript(scripted, std::cin);
    } else {
        std::ifstream file(script);
        if (!file) return usage("cannot read script " + script);
        code = vk::runScript(scripted, file);
    }
    SDL_Quit();
    return code;
}
