#pragma once

#include "engine/host/LaunchOptions.hpp"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vk {

// The players' one command-line reader, over the host's table of options (LaunchOptions.hpp):
// each program names the rows it takes and has its usage text here.
class CommandLine {
public:
    using Option = LaunchOption;

    // `program` names the program in messages; `usage` is its help text; `accepted` the
    // names of the options it takes.
    CommandLine(std::string program, std::string usage,
                std::initializer_list<std::string_view> accepted);

    // The desktop player (vantorik) and the script driver (vantorik-driver).
    static CommandLine desktop();
    static CommandLine driver();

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

    // The option values, read strictly (LaunchOptions.hpp).
    static bool parseFrameSize(const std::string& text, Size& out) {
        return vk::parseFrameSize(text, out);
    }
    static bool parseSeed(const std::string& text, std::uint32_t& out) {
        return vk::parseSeed(text, out);
    }
    static bool parseScanSeconds(const std::string& text, int& millis) {
        return vk::parseScanSeconds(text, millis);
    }

private:
    const Option* find(std::string_view arg) const;

    std::string m_program;
    std::string m_usage;
    std::vector<const Option*> m_accepted;
};

} // namespace vk
