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
        "  F11 switches fullscreen, Escape is the back key\n",
        {"--help", "--fullscreen", "--script", "--screen", "--assets", "--settings", "--frame",
         "--seed"});
    vk::LaunchOptions launch;
    std::string why;
    if (!commandLine.parse(argc, argv, launch, why)) return commandLine.refuse(why);
    if (launch.help) {
        std::cout << commandLine.usage();
        return 0;
    }

    if (!launch.script) {
        vk::DesktopPlatform::Options window;
        window.frame = launch.frame;
        window.settingsFile = launch.settingsFile;
        window.assetsDir = launch.assetsDir;
        window.fullscreen = launch.fullscreen;
        window.startScreen = launch.startScreen;
        return vk::DesktopPlatform(window).run();
    }
    vk::ScriptOptions scripted;
    scripted.frame = launch.frame;
    scripted.settingsFile = launch.settingsFile;
    scripted.assetsDir = launch.assetsDir;
    scripted.seed = launch.seed;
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
