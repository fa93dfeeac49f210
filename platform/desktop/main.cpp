// vantorik: the game in a desktop window, or played from a script with screenshots.
#include "platform/desktop/DesktopPlatform.hpp"
#include "platform/driver/CommandLine.hpp"

#include <SDL.h>

#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    const vk::CommandLine commandLine(
        "vantorik",
        "usage: vantorik [--frame WxH] [--fullscreen] [--settings FILE] [--assets DIR] [--screen "
        "CLASS]\n"
        "       vantorik --script FILE|- [--frame WxH] [--settings FILE] [--assets DIR] [--seed "
        "N]\n"
        "  --frame WxH   device frame in pixels (default 1080x2340, a phone; 1536x2048 a tablet)\n"
        "  --script FILE play a driver script; `shot NAME.png` writes the current frame\n"
        "  --screen CLASS start on that screen of the screen table (for trying one out)\n"
        "  --scan SECONDS the focus steps by itself (one switch: Space, Enter or a click acts)\n"
        "  --two-switches Space steps the focus, Enter or a click acts\n"
        "  F11 switches fullscreen, Escape is the back key; arrows, Tab, Enter and Space play\n",
        {"--help", "--fullscreen", "--script", "--screen", "--assets", "--settings", "--frame",
         "--seed", "--scan", "--two-switches"});

    vk::LaunchOptions launch;
    if (const auto code = commandLine.read(argc, argv, launch)) return *code;
    // Two switches alone (no pace) still ask for switch control.
    if (launch.twoSwitches && launch.scanMillis < 0) launch.scanMillis = 0;

    if (!launch.script) {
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
