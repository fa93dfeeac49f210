// vantorik-driver: the game without a window, played from a script.
#include "platform/headless/CommandLine.hpp"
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
    "[--seed N] [--scan SECONDS] [--two-switches]\n";

int usage(const std::string& why) {
    std::cerr << "vantorik-driver: " << why << "\n" << kUsage;
    return 2;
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
        if (arg == "--two-switches") {
            options.twoSwitches = true;
            if (options.scanMillis < 0) options.scanMillis = 0;
            continue;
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
            if (!vk::parseFrameSize(value, options.frame))
                return usage("--frame takes WxH, e.g. 1080x2340");
        } else if (arg == "--scan") {
            if (!vk::parseScanSeconds(value, options.scanMillis))
                return usage("--scan takes seconds per step: 0 (off) or 0.25 to 10");
        } else if (arg == "--seed") {
            std::uint32_t seed = 0;
            if (!vk::parseSeed(value, seed))
                return usage("--seed takes a number from 0 to 4294967295");
            options.seed = seed;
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
