// vantorik-driver: the game without a window, played from a script.
#include "platform/driver/CommandLine.hpp"
#include "platform/driver/HeadlessPlatform.hpp"
#include "platform/driver/ScriptRunner.hpp"

#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    const vk::CommandLine commandLine = vk::CommandLine::driver();
    vk::LaunchOptions launch;
    // A value from read() is the exit code, and the program ends with it before any platform is
    // made.
    if (const auto code = commandLine.read(argc, argv, launch)) return *code;

    // Without a script option the commands come from standard input, just as with "-".
    const std::string script = launch.script.value_or("-");
    // Declared outside the branch because `in` may point to it until run() returns.
    std::ifstream file;
    std::istream* in = &std::cin;
    if (script != "-") {
        file.open(script);
        if (!file) return commandLine.refuse("cannot read script " + script);
        in = &file;
    }

    vk::HeadlessPlatform platform(vk::HeadlessPlatform::Options{launch});
    platform.launch();
    vk::ScriptRunner runner(platform, std::cout, std::cerr);
    return runner.run(*in);
}
