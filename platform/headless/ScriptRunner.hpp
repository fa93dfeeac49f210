#pragma once

#include <functional>
#include <iosfwd>
#include <string>

namespace vk {
class HeadlessPlatform;

// Runs the driver's script protocol, one command per line, against a launched platform.
// Blank lines and lines starting with # are skipped. Returns 0 at the end of the script or
// on "quit", 2 after a bad command (reported on `errors` with its line number).
//
// `extra` lets a platform with a renderer add commands (such as "shot FILE"): it gets the
// command word and the rest of the line and returns false when it does not know the word.
class ScriptRunner {
public:
    using Extra =
        std::function<bool(const std::string& word, const std::string& rest, std::string& error)>;

    ScriptRunner(HeadlessPlatform& platform, std::ostream& out, std::ostream& errors,
                 Extra extra = {});
    int run(std::istream& script);
    // One line; false (with the reason in `error`) when it is not a valid command.
    bool runLine(const std::string& line, std::string& error, bool& quit);

private:
    HeadlessPlatform& m_platform;
    std::ostream& m_out;
    std::ostream& m_errors;
    Extra m_extra;
};

} // namespace vk
