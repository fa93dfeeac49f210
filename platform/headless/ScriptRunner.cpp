/*
 * Reads a script line by line and carries out each command on a headless platform. run() counts
 * the lines and stops at the first error or at quit, while runLine() takes the command word from a
 * stream and lets the matching branch read its arguments from what is left in that stream.
 * Arguments are checked before the platform is called, so a refused line changes nothing there. A
 * word that no branch knows goes to m_extra, if one was given, with the rest of the line as text.
 */
#include "platform/headless/ScriptRunner.hpp"

#include "engine/input/Keys.hpp"
#include "engine/input/Touch.hpp"
#include "game/app/ScreenTable.hpp"
#include "platform/headless/Dump.hpp"
#include "platform/headless/HeadlessPlatform.hpp"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

namespace vk {
namespace {
// Reads exactly `count` finite numbers and nothing else; a trailing optional is allowed.
bool readNumbers(std::istringstream& in, std::vector<double>& out, std::size_t count,
                 std::size_t optional = 0) {
    // Starts where the stream stands, which is after the command word, and reads to the end of the
    // line. `out` must come in empty for the final count to be right.
    std::string word;
    while (in >> word) {
        std::size_t used = 0;
        double v = 0;
        try {
            v = std::stod(word, &used);
        } catch (...) {
            // stod throws for text that is no number and for values out of range.
            return false;
        }
        // A number with something attached is refused: "12px" uses only 2 of its 4 characters.
        // "inf" and "nan" get through stod and stop at isfinite.
        if (used != word.size() || !std::isfinite(v)) return false;
        out.push_back(v);
    }
    // With count 4 and optional 1, as for drag, 4 or 5 numbers pass.
    return out.size() >= count && out.size() <= count + optional;
}

// Does not check the size; readNumbers must have confirmed it before.
Vec2 point(const std::vector<double>& v, std::size_t i) {
    return {float(v[i]), float(v[i + 1])};
}

constexpr double kMaxWait = 24 * 3600.0; // a script that waits longer is surely mistyped
constexpr int kMaxFinger = 31;
} // namespace

ScriptRunner::ScriptRunner(HeadlessPlatform& platform, std::ostream& out, std::ostream& errors,
                           Extra extra)
    : m_platform(platform), m_out(out), m_errors(errors), m_extra(std::move(extra)) {}

int ScriptRunner::run(std::istream& script) {
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        // Blank and comment lines are counted too, so the reported number is the line's place in
        // the script.
        ++number;
        std::string error;
        bool quit = false;
        if (!runLine(line, error, quit)) {
            m_errors << "line " << number << ": " << error << "\n";
            m_errors.flush();
            return 2;
        }
        // The lines after quit stay unread in the stream.
        if (quit) return 0;
    }
    return 0;
}

bool ScriptRunner::runLine(const std::string& raw, std::string& error, bool& quit) {
    std::string line = raw;
    // A script with Windows line endings leaves a \r here; without this a line holding nothing
    // else would be taken for a command.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto first = line.find_first_not_of(" \t");
    // Leaves `error` and `quit` as they came in; run() hands over fresh ones for each line.
    if (first == std::string::npos || line[first] == '#') return true;
    std::istringstream in(line.substr(first));
    std::string word;
    in >> word;
    std::vector<double> n;

    if (word == "wait") {
        // n[0] is safe to read only after readNumbers has succeeded, so that test stands first.
        if (!readNumbers(in, n, 1) || n[0] < 0 || n[0] > kMaxWait) {
            error = "wait takes one number of seconds (0 to 86400)";
            return false;
        }
        m_platform.wait(n[0]);
    } else if (word == "tap") {
        if (!readNumbers(in, n, 2)) {
            error = "tap takes two numbers: X Y";
            return false;
        }
        m_platform.tap(point(n, 0));
    } else if (word == "down" || word == "move" || word == "up") {
        // An optional finger number: each finger is a touch of its own (default the one
        // finger, 0).
        if (!readNumbers(in, n, 2, 1) ||
            (n.size() == 3 && (n[2] < 0 || n[2] > kMaxFinger || n[2] != std::floor(n[2])))) {
            error = word + " takes X Y and an optional finger number (0 to " +
                    std::to_string(kMaxFinger) + ")";
            return false;
        }
        const Vec2 p = point(n, 0);
        const int finger = n.size() == 3 ? int(n[2]) : 0;
        if (word == "down")
            m_platform.touchDown(p, finger);
        else if (word == "move")
            m_platform.touchMove(p, finger);
        else
            m_platform.touchUp(p, finger);
    } else if (word == "drag") {
        // The duration must be above 0 and at most 60; left out, it is 0.3 s.
        if (!readNumbers(in, n, 4, 1) || (n.size() == 5 && (n[4] <= 0 || n[4] > 60))) {
            error = "drag takes X1 Y1 X2 Y2 and an optional duration (0 to 60 s)";
            return false;
        }
        m_platform.drag(point(n, 0), point(n, 2), n.size() == 5 ? n[4] : 0.3);
    } else if (word == "key") {
        std::string which, extra;
        in >> which;
        const std::optional<int> code = keyCodeNamed(which);
        // A second word after the name is refused as well, so "key up down" presses nothing.
        if (!code || (in >> extra)) {
            error = "key takes one name: back, up, down, left, right, tab, shift-tab, enter, "
                    "space, escape or backspace";
            return false;
        }
        m_platform.key(*code);
    } else if (word == "background" || word == "foreground" || word == "dump" || word == "quit") {
        std::string extra;
        // Checked once for all four words, before any of them acts.
        if (in >> extra) {
            error = word + " takes no arguments";
            return false;
        }
        if (word == "background")
            m_platform.enterBackground();
        else if (word == "foreground")
            m_platform.enterForeground();
        else if (word == "dump")
            m_out << dumpState(m_platform) << "\n" << std::flush;
        else
            quit = true;
    } else if (word == "screens") {
        std::string extra;
        if (in >> extra) {
            error = "screens takes no arguments";
            return false;
        }
        // One line of JSON, like a dump: every class `open` takes, in the table's order.
        std::string line = "{\"screens\":[";
        bool first = true;
        for (const auto& name : ScreenTable::names()) {
            // The comma goes in front of each name but the first, giving {"screens":["A","B"]},
            // and an empty table still gives a valid empty list.
            line += (first ? "\"" : ",\"") + name + "\"";
            first = false;
        }
        m_out << line << "]}\n" << std::flush;
    } else if (word == "open") {
        std::string cls, extra;
        in >> cls;
        const ScreenEntry* entry = ScreenTable::find(cls);
        // A missing name, a second word and an unknown class share one message, which lists what
        // the table holds.
        if (cls.empty() || (in >> extra) || !entry) {
            std::string known;
            for (const auto& name : ScreenTable::names())
                known += " " + name;
            error = "open takes one screen class, one of:" + known;
            return false;
        }
        m_platform.stage().replaceScene(entry->createScene());
        // Applied here so that the next line of the script needs no frame step after the
        // replacement.
        m_platform.stage().applyFrameBoundary();
    } else {
        std::string rest;
        std::getline(in, rest);
        // Cuts the spaces between the word and its arguments but keeps those inside, so a file
        // name with spaces arrives whole.
        if (const auto p = rest.find_first_not_of(' '); p != std::string::npos)
            rest.erase(0, p);
        else
            rest.clear();
        // True means that the word was known, not that it worked: an error set along with it makes
        // the line fail. With false, or without m_extra, the word counts as unknown, unless an
        // error text was already set, which is then kept.
        if (m_extra && m_extra(word, rest, error)) return error.empty();
        if (error.empty()) error = "unknown command \"" + word + "\"";
        return false;
    }
    return true;
}

} // namespace vk
