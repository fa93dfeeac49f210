#pragma once

#include "engine/core/Geometry.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vk {

// What a player was asked for when it started, with the defaults: every player fills one
// (from its command line, its page's address, a phone's shell) and hands it to the host whole.
struct LaunchOptions {
    std::optional<std::string> script; // --script FILE, or - for stdin; none: no script
    std::string assetsDir;             // --assets DIR; empty: the player's default
    std::string settingsFile;          // --settings FILE; empty: the player's default
    Size frame{1080, 2340};            // --frame WxH, the device frame in pixels
    std::optional<std::uint32_t> seed; // --seed N, both random sources; none: the player's
    bool fullscreen = false;           // --fullscreen
    std::string startScreen;           // --screen CLASS, a class of the screen catalog
    bool help = false;                 // --help or -h
    std::string importSettings;        // --import-settings FILE, another device's settings
    bool version = false;              // --version
    int scanMillis = -1;               // --scan SECONDS, in ms (0 off); -1: as the settings say
    bool twoSwitches = false;          // --two-switches: Space steps the focus, Enter acts
    int child = 0;                     // --child N, the child who plays (1 to 8); 0: asked
    std::string importChild;           // --import-child FILE, a child from another device
    bool verbose = false;              // --verbose: every log line to the terminal
};

// Every option, one row each: its names on a command line and in a page's address, whether it
// takes a value, and how the value is stored. A new option is a field above and a row here
// (and, where the host applies it, the host's start).
struct LaunchOption {
    const char* name;    // "--frame"
    const char* alias;   // another name ("-h"), or null
    const char* address; // its name in a page's address ("scan"), or null: not read there
    bool takesValue;
    // Stores the value; false with the reason when it is not valid. In an address every
    // option has a value: a yes-or-no option is on for "1" (for the switches, "2").
    bool (*apply)(LaunchOptions& options, const std::string& value, std::string& error);
};
std::span<const LaunchOption> launchOptionRows();

// Reads the options in a page's address query ("scan=1.5&switches=2", with or without its
// leading "?"): the names of the rows' address column, percent-decoded. A value that is not
// valid is left as the default and said in `warnings`; names of no row are the page's own.
void readAddressOptions(std::string_view query, LaunchOptions& out,
                        std::vector<std::string>& warnings);
// One value of such a query by its name, decoded; none when it is not there.
std::optional<std::string> addressValue(std::string_view query, std::string_view name);

// The option values, read strictly: anything else is refused.
// "WxH" in pixels, each side 16 to 16384.
bool parseFrameSize(const std::string& text, Size& out);
// A seed from 0 to 4294967295.
bool parseSeed(const std::string& text, std::uint32_t& out);
// Seconds per scanning step, 0 (off) or 0.25 to 10, given back in milliseconds.
bool parseScanSeconds(const std::string& text, int& millis);

} // namespace vk
