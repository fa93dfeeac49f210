/*
 * Reads the command line against a table of option rows shared by the programs, each of which
 * accepts its own choice of them. The constructor picks the rows, parse() applies them to the
 * LaunchOptions in the order given, and read() turns the outcome into an exit code or leave to go
 * on. desktop() and driver() supply the names and the usage text, which are separate: an option
 * added to one must be added to the other by hand.
 */
#include "platform/driver/CommandLine.hpp"

#include <iostream>

namespace vk {
CommandLine::CommandLine(std::string program, std::string usage,
                         std::initializer_list<std::string_view> accepted)
    : m_program(std::move(program)), m_usage(std::move(usage)) {
    // Pointers to the rows are kept, so the rows must outlive this object. An accepted name that
    // matches no row is dropped silently, and parse() then treats it as unknown.
    for (const Option& o : launchOptionRows())
        for (std::string_view name : accepted)
            if (name == o.name) m_accepted.push_back(&o);
}

// An alias works as soon as its row is accepted, which is how -h is found though the lists name
// only --help. Rows without an alias hold null there.
const CommandLine::Option* CommandLine::find(std::string_view arg) const {
    for (const Option* o : m_accepted)
        if (arg == o->name || (o->alias && arg == o->alias)) return o;
    return nullptr;
}

// Stops at the first error with the reason in `error`; options before it have already been applied
// to `out`.
bool CommandLine::parse(int argc, const char* const* argv, LaunchOptions& out,
                        std::string& error) const {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const Option* option = find(arg);
        // Flags are handled before the value check, so a flag may stand last on the line.
        if (option && !option->takesValue) {
            if (!option->apply(out, {}, error)) return false;
            if (out.help || out.version) return true; // the rest does not matter
            continue;
        }
        if (i + 1 >= argc) {
            error = "missing value after " + arg;
            return false;
        }
        // The next argument is taken as it stands, even with leading dashes: `--settings
        // --verbose` gives the value `--verbose`, and `--script -` passes the dash through.
        const std::string value = argv[++i];
        if (!option) {
            error = "unknown option " + arg;
            return false;
        }
        if (!option->apply(out, value, error)) return false;
    }
    return true;
}

// An empty result means the program should go on; otherwise the value is its exit code, 0 after
// help or version and 2 after a refusal. Since parse() stops at whichever of the two comes first,
// `--version --help` prints only the version.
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

// Writes to the error stream, keeping standard output clear, and returns 2 for the caller to exit
// with. main() also uses it for a script it cannot open.
int CommandLine::refuse(const std::string& why) const {
    std::cerr << m_program << ": " << why << "\n" << m_usage;
    return 2;
}

CommandLine CommandLine::desktop() {
    return CommandLine(
        "vantorik",
        "usage: vantorik [--frame WxH] [--fullscreen] [--settings FILE] [--assets DIR]\n"
        "                [--screen CLASS] [--scan SECONDS] [--two-switches] [--verbose]\n"
        "                [--child N] [--import-settings FILE] [--import-child FILE]\n"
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
        "  --child N        child N (1 to 8) of the corner's children plays, without being asked\n"
        "  --verbose        every log line to the terminal, not only warnings and errors\n"
        "                   (VANTORIK_VERBOSE=1 in the environment does the same)\n"
        "  --script FILE|-  play a driver script (- reads standard input) on a virtual clock;\n"
        "                   `shot NAME.png` writes the current frame\n"
        "  --seed N         with --script: seed the random sources\n"
        "  --import-settings FILE\n"
        "                   take the progress from another device's settings file (a damaged\n"
        "                   file is refused and nothing changes), then play\n"
        "  --import-child FILE\n"
        "                   add the first child of another device's settings file (a file the\n"
        "                   corner's children list saved) to the children here, then play\n"
        "  --version        print the version and exit\n"
        "  -h, --help       print this help and exit\n"
        "Settings live in $XDG_DATA_HOME/vantorik/settings (~/.local/share/vantorik/settings\n"
        "when XDG_DATA_HOME is not set). In the window Escape is the back key (on the menu it\n"
        "asks whether to leave: Return or Escape stays, Leave is held for a second and a\n"
        "half), F11 switches fullscreen, the wheel scrolls lists, and the arrows, Tab, Enter\n"
        "and Space play.\n",
        {"--help", "--version", "--fullscreen", "--script", "--screen", "--assets", "--settings",
         "--frame", "--seed", "--scan", "--two-switches", "--import-settings", "--import-child",
         "--child", "--verbose"});
}

// Leaves out --fullscreen, --screen, --import-child and --verbose, so this program refuses them as
// unknown although their rows are in the shared table.
CommandLine CommandLine::driver() {
    return CommandLine(
        "vantorik-driver",
        "usage: vantorik-driver [--script FILE|-] [--assets DIR] [--settings FILE] [--frame WxH] "
        "[--seed N] [--scan SECONDS] [--two-switches] [--child N]\n"
        "                       [--import-settings FILE --settings FILE]\n"
        "       vantorik-driver --version | --help\n",
        {"--help", "--version", "--script", "--assets", "--settings", "--frame", "--seed", "--scan",
         "--two-switches", "--child", "--import-settings"});
}

} // namespace vk
