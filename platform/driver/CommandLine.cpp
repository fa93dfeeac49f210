#include "platform/driver/CommandLine.hpp"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace vk {
namespace {
using Option = CommandLine::Option;

constexpr std::array kOptions{
    Option{"--help", "-h", false,
           [](LaunchOptions& o, const std::string&, std::string&) {
               o.help = true;
               return true;
           }},
    Option{"--version", nullptr, false,
           [](LaunchOptions& o, const std::string&, std::string&) {
               o.version = true;
               return true;
           }},
    Option{"--fullscreen", nullptr, false,
           [](LaunchOptions& o, const std::string&, std::string&) {
               o.fullscreen = true;
               return true;
           }},
    Option{"--script", nullptr, true,
           [](LaunchOptions& o, const std::string& v, std::string&) {
               o.script = v;
               return true;
           }},
    Option{"--screen", nullptr, true,
           [](LaunchOptions& o, const std::string& v, std::string&) {
               o.startScreen = v;
               return true;
           }},
    Option{"--assets", nullptr, true,
           [](LaunchOptions& o, const std::string& v, std::string&) {
               o.assetsDir = v;
               return true;
           }},
    Option{"--settings", nullptr, true,
           [](LaunchOptions& o, const std::string& v, std::string&) {
               o.settingsFile = v;
               return true;
           }},
    Option{"--import-settings", nullptr, true,
           [](LaunchOptions& o, const std::string& v, std::string&) {
               o.importSettings = v;
               return true;
           }},
    Option{"--frame", nullptr, true,
           [](LaunchOptions& o, const std::string& v, std::string& error) {
               if (CommandLine::parseFrameSize(v, o.frame)) return true;
               error = "--frame takes WxH, e.g. 1080x2340";
               return false;
           }},
    Option{"--seed", nullptr, true,
           [](LaunchOptions& o, const std::string& v, std::string& error) {
               std::uint32_t seed = 0;
               if (!CommandLine::parseSeed(v, seed)) {
                   error = "--seed takes a number from 0 to 4294967295";
                   return false;
               }
               o.seed = seed;
               return true;
           }},
    Option{"--scan", nullptr, true,
           [](LaunchOptions& o, const std::string& v, std::string& error) {
               if (CommandLine::parseScanSeconds(v, o.scanMillis)) return true;
               error = "--scan takes seconds per step: 0 (off) or 0.25 to 10";
               return false;
           }},
    Option{"--two-switches", nullptr, false,
           [](LaunchOptions& o, const std::string&, std::string&) {
               o.twoSwitches = true;
               return true;
           }},
    Option{"--verbose", nullptr, false,
           [](LaunchOptions& o, const std::string&, std::string&) {
               o.verbose = true;
               return true;
           }},
};
} // namespace

CommandLine::CommandLine(std::string program, std::string usage,
                         std::initializer_list<std::string_view> accepted)
    : m_program(std::move(program)), m_usage(std::move(usage)) {
    for (const Option& o : kOptions)
        for (std::string_view name : accepted)
            if (name == o.name) m_accepted.push_back(&o);
}

const CommandLine::Option* CommandLine::find(std::string_view arg) const {
    for (const Option* o : m_accepted)
        if (arg == o->name || (o->alias && arg == o->alias)) return o;
    return nullptr;
}

bool CommandLine::parse(int argc, const char* const* argv, LaunchOptions& out,
                        std::string& error) const {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const Option* option = find(arg);
        if (option && !option->takesValue) {
            if (!option->apply(out, {}, error)) return false;
            if (out.help || out.version) return true; // the rest does not matter
            continue;
        }
        if (i + 1 >= argc) {
            error = "missing value after " + arg;
            return false;
        }
        const std::string value = argv[++i];
        if (!option) {
            error = "unknown option " + arg;
            return false;
        }
        if (!option->apply(out, value, error)) return false;
    }
    return true;
}

std::optional<int> CommandLine::read(int argc, const char* const* argv, LaunchOptions& out) const {
    std::string why;
    if (!parse(argc, argv, out, why)) return refuse(why);
    if (out.help) {
        std::cout << m_usage;
        return 0;
    }
    if (out.version) {
        std::cout << m_program << " " << VANTORIK_VERSION << "\n";
        return 0;
    }
    return std::nullopt;
}

int CommandLine::refuse(const std::string& why) const {
    std::cerr << m_program << ": " << why << "\n" << m_usage;
    return 2;
}

bool CommandLine::parseFrameSize(const std::string& text, Size& out) {
    unsigned w = 0, h = 0;
    char x = 0, extra = 0;
    if (std::sscanf(text.c_str(), "%u%c%u%c", &w, &x, &h, &extra) != 3 || x != 'x') return false;
    if (w < 16 || h < 16 || w > 16384 || h > 16384) return false;
    out = {float(w), float(h)};
    return true;
}

bool CommandLine::parseSeed(const std::string& text, std::uint32_t& out) {
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    char* end = nullptr;
    const unsigned long long seed = std::strtoull(text.c_str(), &end, 10);
    if (*end != '\0' || seed > 0xFFFFFFFFull) return false;
    out = std::uint32_t(seed);
    return true;
}

bool CommandLine::parseScanSeconds(const std::string& text, int& millis) {
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    if (*end != '\0' || !(seconds == 0 || (seconds >= 0.25 && seconds <= 10))) return false;
    millis = int(seconds * 1000 + 0.5);
    return true;
}

} // namespace vk
