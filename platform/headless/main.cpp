// vantorik-driver: the game without a window, played from a script.
#include "platform/headless/HeadlessPlatform.hpp"
#include "platform/headless/ScriptRunner.hpp"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

namespace {
const char* kUsage =
    "usage: vantorik-driver [--script FILE|-] [--assets DIR] [--settings FILE] [--frame WxH] "
    "[--seed N]\n";

int usage(const std::string& why) {
    std::cerr << "vantorik-driver: " << why << "\n" << kUsage;
    return 2;
}

bool parseFrame(const std::string& text, vk::Size& out) {
    unsigned w = 0, h = 0;
    char x = 0, extra = 0;
    if (std::sscanf(text.c_str(), "%u%c%u%c", &w, &x, &h, &extra) != 3 || x != 'x') return false;
    if (w < 16 || h < 16 || w > 16384 || h > 16384) return false;
    out = {float(w), float(h)};
    return true;
}
} // namespace

int main(int argc, char** argv) {
    vk::HeadlessPlatform::Options options;
    std::string script = "-";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (i + 1 >= argc) return usage("missing value after " + arg);
        const std::string value = argv[++i];
        if (arg == "--script") {
            script = value;
        } else if (arg == "--assets") {
            options.assetsDir = value;
        } else if (arg == "--settings") {
            options.settingsFile = value;
        } else if (arg == "--frame") {
            if (!parseFrame(value, options.frame))
                return usage("--frame takes WxH, e.g. 1080x2340");
        } else if (arg == "--seed") {
            char* end = nullptr;
            const unsigned long seed = std::strtoul(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || seed > 0xFFFFFFFFul)
                return usage("--seed takes a number from 0 to 4294967295");
            options.seed = std::uint32_t(seed);
        } else {
            return usage("unknown option " + arg);
        }
    }

    std::ifstream file;
    std::istream* in = &std::cin;
    if (script != "-") {
        file.open(script);
        if (!file) return usage("cannot read script " + script);
        in = &file;
    }

    vk::HeadlessPlatform platform(options);
    platform.launch();
    vk::ScriptRunner runner(platform, std::cout, std::cerr);
    return runner.run(*in);
}
