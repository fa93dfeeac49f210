#pragma once

#include "engine/core/Geometry.hpp"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vk {

// What a player was asked for on its command line.
struct LaunchOptions {
    std::optional<std::string> script; // --script FILE, or - for stdin; none: no script
    std::string assetsDir;             // --assets DIR; empty: the player's default
    std::string settingsFile;          // --settings FILE; empty: the player's default
    Size frame{1080, 2340};            // --frame WxH, the device frame in pixels
    std::optional<std::uint32_t> seed; // --seed N, both random sources
    bool fullscreen = false;           // --fullscreen
    std::string startScreen;           // --screen CLASS, a class of the screen catalog
    bool help = false;                 // --help or -h
    std::string importSettings;        // --import-settings FILE, another device's settings
    bool version = false;              // --version
    int scanMillis = -1;               // --scan SECONDS, in ms (0 off); -1: as the settings say
    bool twoSwitches = false;          // --two-switches: Space steps the focus, Enter acts
    bool verbose = false;              // --verbose: every log line to the terminal
};

// The players' one command-line reader. Every option is a row of one table (its names,
// whether it takes a value, how the value is stored); each program names the rows it takes,
// so a new option is one row and a name in the programs that take it.
class CommandLine {
public:
    struct Option {
        const char* name;  // "--frame"
        const char* alias; // another name ("-h"), or null
        bool takesValue;
        // Stores the value; false with the reason when it is not valid.
        bool (*apply)(LaunchOptions& options, const std::string& value, std::string& error);
    };

    // `program` names the program in messages; `usage` is its help text; `accepted` the
    // names of the options it takes.
    CommandLine(std::string program, std::string usage,
                std::initializer_list<std::string_view> accepted);

    // Reads the arguments after the program's name. False with the reason in `error` on the
    // first one that is not valid.
    bool parse(int argc, const char* const* argv, LaunchOptions& out, std::string& error) const;

    // parse, then what every program does with the outcome: on --help the usage goes to
    // stdout and the exit code is 0, on --version the program's name and the project's
    // version; a refused command line says why on stderr (refuse).
    // Nothing when the program goes on with `out`.
    std::optional<int> read(int argc, const char* const* argv, LaunchOptions& out) const;

    const std::string& usage() const { return m_usage; }
    // Says why on stderr, then the usage; returns the exit code for a refused command line.
    int refuse(const std::string& why) const;

    // The option values, read strictly: anything else is refused.
    // "WxH" in pixels, each side 16 to 16384.
    static bool parseFrameSize(const std::string& text, Size& out);
    // A seed from 0 to 4294967295.
    static bool parseSeed(const std::string& text, std::uint32_t& out);
    // Seconds per scanning step, 0 (off) or 0.25 to 10, given back in milliseconds.
    static bool parseScanSeconds(const std::string& text, int& millis);

private:
    const Option* find(std::string_view arg) const;

    std::string m_program;
    std::string m_usage;
    std::vector<const Option*> m_accepted;
};

} // namespace vk
