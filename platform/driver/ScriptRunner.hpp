#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <string>

namespace vk {
class HeadlessPlatform;

// Runs the driver's script protocol, one command per line, against a launched platform.
// Blank lines and lines starting with # are skipped. Returns 0 at the end of the script or
// on "quit", 2 after a bad command (reported on `errors` with its line number).
//
// The commands are a table: a player with more to offer adds its own (the desktop's
// "shot FILE"), and a word added again replaces the one before.
class ScriptRunner {
public:
    // One command line as its command sees it.
    struct Call {
        std::string word;  // the command word
        std::string rest;  // the rest of the line, without the blanks after the word
        std::string error; // why the arguments were refused
        bool quit = false; // set to end the script after this line
    };
    // False (with the reason in call.error) when the arguments are not valid.
    using Command = std::function<bool(Call& call)>;

    ScriptRunner(HeadlessPlatform& platform, std::ostream& out, std::ostream& errors);
    void add(const std::string& word, Command command);

    int run(std::istream& script);
    // One line; false (with the reason in `error`) when it is not a valid command.
    bool runLine(const std::string& line, std::string& error, bool& quit);

    HeadlessPlatform& platform() { return m_platform; }
    // Where dumps and other answers go: one line each, flushed.
    void answer(const std::string& line);

private:
    HeadlessPlatform& m_platform;
    std::ostream& m_out;
    std::ostream& m_errors;
    std::map<std::string, Command, std::less<>> m_commands;
};

} // namespace vk
