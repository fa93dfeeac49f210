#include "platform/driver/ScriptRunner.hpp"

#include "engine/fx/ParticleSystem.hpp"
#include "engine/host/Profiles.hpp"
#include "engine/input/Keys.hpp"
#include "engine/input/Touch.hpp"
#include "engine/scene/ScreenCatalog.hpp"
#include "platform/driver/Dump.hpp"
#include "platform/driver/HeadlessPlatform.hpp"
#include "platform/driver/JsonWriter.hpp"

#include <array>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

namespace vk {
namespace {
// Reads exactly `count` finite numbers and nothing else; a trailing optional is allowed.
bool readNumbers(const std::string& text, std::vector<double>& out, std::size_t count,
                 std::size_t optional = 0) {
    // Numbers are added to `out`, so it must come in empty for the count at the end to be right.
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        std::size_t used = 0;
        double v = 0;
        try {
            v = std::stod(word, &used);
        } catch (...) {
            // stod throws for a word that does not start with a number and for one out of range;
            // both count as bad arguments.
            return false;
        }
        // stod stops at the first character it can't use: for "1.5s" it reads 3 of 4 characters,
        // so the word is refused. It also accepts "inf" and "nan", which isfinite turns away.
        if (used != word.size() || !std::isfinite(v)) return false;
        out.push_back(v);
    }
    return out.size() >= count && out.size() <= count + optional;
}

// The words of the arguments.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// Reads v[i] and v[i + 1] unchecked, so the caller must have had readNumbers confirm the count
// first.
Vec2 point(const std::vector<double>& v, std::size_t i) {
    return {float(v[i]), float(v[i + 1])};
}

constexpr double kMaxWait = 24 * 3600.0; // a script that waits longer is surely mistyped
constexpr int kMaxFinger = 31;

using Call = ScriptRunner::Call;

bool wait(ScriptRunner& r, Call& c) {
    std::vector<double> n;
    // The order matters: n[0] may be read only once readNumbers has confirmed that it exists.
    if (!readNumbers(c.rest, n, 1) || n[0] < 0 || n[0] > kMaxWait) {
        c.error = "wait takes one number of seconds (0 to 86400)";
        return false;
    }
    r.platform().wait(n[0]);
    return true;
}

bool tap(ScriptRunner& r, Call& c) {
    std::vector<double> n;
    if (!readNumbers(c.rest, n, 2)) {
        c.error = "tap takes two numbers: X Y";
        return false;
    }
    r.platform().tap(point(n, 0));
    return true;
}

// down, move and up: an optional finger number, each finger a touch of its own (default
// the one finger, 0).
bool touch(ScriptRunner& r, Call& c) {
    std::vector<double> n;
    // The floor test refuses a finger such as 1.5, so the cast to int below loses nothing.
    if (!readNumbers(c.rest, n, 2, 1) ||
        (n.size() == 3 && (n[2] < 0 || n[2] > kMaxFinger || n[2] != std::floor(n[2])))) {
        c.error = c.word + " takes X Y and an optional finger number (0 to " +
                  std::to_string(kMaxFinger) + ")";
        return false;
    }
    const Vec2 p = point(n, 0);
    const int finger = n.size() == 3 ? int(n[2]) : 0;
    // The last branch takes whatever is not down or move, which holds because kBuiltins binds just
    // down, move and up to this function. Another word bound to it would lift a finger.
    if (c.word == "down")
        r.platform().touchDown(p, finger);
    else if (c.word == "move")
        r.platform().touchMove(p, finger);
    else
        r.platform().touchUp(p, finger);
    return true;
}

bool drag(ScriptRunner& r, Call& c) {
    std::vector<double> n;
    // A given duration must be above 0 and may be exactly 60; without one the drag takes 0.3 s.
    if (!readNumbers(c.rest, n, 4, 1) || (n.size() == 5 && (n[4] <= 0 || n[4] > 60))) {
        c.error = "drag takes X1 Y1 X2 Y2 and an optional duration (0 to 60 s)";
        return false;
    }
    r.platform().drag(point(n, 0), point(n, 2), n.size() == 5 ? n[4] : 0.3);
    return true;
}

// The wheel over a point: notches, positive on down a list (a touchpad gives fractions).
bool wheel(ScriptRunner& r, Call& c) {
    std::vector<double> n;
    if (!readNumbers(c.rest, n, 3) || std::fabs(n[2]) > 1000) {
        c.error = "wheel takes X Y NOTCHES (-1000 to 1000, positive down a list)";
        return false;
    }
    r.platform().wheel(point(n, 0), float(n[2]));
    return true;
}

bool key(ScriptRunner& r, Call& c) {
    const std::vector<std::string> w = words(c.rest);
    const KeyRow* found = w.size() == 1 ? keyForScript(w[0]) : nullptr;
    if (!found) {
        std::string names;
        for (const KeyRow& k : kKeyRows)
            names += (names.empty() ? "" : ", ") + std::string(k.scriptName);
        c.error = "key takes one name: " + names;
        return false;
    }
    // The back key is released as a device hands it over; the focus keys are pressed.
    if (isFocusKey(found->code))
        r.platform().keyPressed(found->code);
    else
        r.platform().keyReleased(found->code);
    return true;
}

// hold enter|space SECONDS: the key held down that long, then let go (a press that lasts, as
// the exit question's leave asks for).
bool hold(ScriptRunner& r, Call& c) {
    const std::vector<std::string> w = words(c.rest);
    std::vector<double> n;
    const bool known = w.size() == 2 && (w[0] == "enter" || w[0] == "space");
    if (!known || !readNumbers(w[1], n, 1) || n[0] < 0 || n[0] > 60) {
        c.error = "hold takes enter or space and a number of seconds (0 to 60)";
        return false;
    }
    r.platform().holdKey(w[0] == "enter" ? kKeyEnter : kKeySpace, n[0]);
    return true;
}

// The commands without arguments.
bool noArguments(Call& c) {
    if (words(c.rest).empty()) return true;
    c.error = c.word + " takes no arguments";
    return false;
}

bool background(ScriptRunner& r, Call& c) {
    if (!noArguments(c)) return false;
    r.platform().enterBackground();
    return true;
}

bool foreground(ScriptRunner& r, Call& c) {
    if (!noArguments(c)) return false;
    r.platform().enterForeground();
    return true;
}

bool dump(ScriptRunner& r, Call& c) {
    if (!noArguments(c)) return false;
    r.answer(dumpState(r.platform()));
    return true;
}

bool quit(ScriptRunner&, Call& c) {
    if (!noArguments(c)) return false;
    // Only a flag: runLine() copies it out and run() then returns 0, leaving the remaining lines
    // unread.
    c.quit = true;
    return true;
}

// One line of JSON, like a dump: every class `open` takes, in the catalog's order.
bool screens(ScriptRunner& r, Call& c) {
    if (!noArguments(c)) return false;
    JsonWriter j;
    j.beginObject().key("screens").beginArray();
    for (const auto& name : ScreenCatalog::names())
        j.value(name);
    j.endArray().endObject();
    r.answer(j.str());
    return true;
}

bool open(ScriptRunner& r, Call& c) {
    const std::vector<std::string> w = words(c.rest);
    // The catalog is asked only when there is exactly one word; otherwise entry stays null and the
    // error below lists the known classes.
    const ScreenCatalog::Entry* entry = w.size() == 1 ? ScreenCatalog::find(w[0]) : nullptr;
    if (!entry) {
        std::string known;
        for (const auto& name : ScreenCatalog::names())
            known += " " + name;
        c.error = "open takes one screen class, one of:" + known;
        return false;
    }
    r.platform().stage().replaceScene(entry->createScene());
    // The frame boundary is applied right after the replacement, so no frame has to be stepped
    // between `open` and the next command.
    r.platform().stage().applyFrameBoundary();
    return true;
}

// One line of JSON: the children who share the device ("children", as in a dump) and the
// place of the one playing ("child").
bool children(ScriptRunner& r, Call& c) {
    if (!noArguments(c)) return false;
    JsonWriter j;
    j.beginObject();
    int playing = 0;
    for (const Profiles::Entry& e : Profiles::list())
        if (e.playing) playing = e.place;
    j.key("child").value(playing);
    j.key("children");
    writeChildren(j);
    j.endObject();
    r.answer(j.str());
    return true;
}

// The child at that place plays from now on, with her options, as if she had picked her
// picture; the screen stays.
bool child(ScriptRunner& r, Call& c) {
    const std::vector<std::string> w = words(c.rest);
    int place = 0;
    if (w.size() == 1 && w[0].size() == 1 && w[0][0] >= '1' && w[0][0] <= '8')
        place = w[0][0] - '0';
    if (place == 0) {
        c.error = "child takes the number of a child, 1 to 8";
        return false;
    }
    if (!Profiles::pick(place)) {
        c.error = "there is no child " + w[0] + " on this device";
        return false;
    }
    (void)r;
    return true;
}

void writeParticleSystems(JsonWriter& j, const Node& n) {
    if (auto* system = kindCast<const ParticleSystem>(&n)) {
        const Vec2 origin = n.nodeToWorld().apply({0, 0});
        j.beginObject();
        j.key("name").value(n.name());
        j.key("origin").beginArray().value(origin.x).value(origin.y).endArray();
        j.key("active").value(system->isActive());
        j.key("live").beginArray();
        for (const ParticleSystem::Look& p : system->looks()) {
            j.beginArray().value(p.pos.x).value(p.pos.y).value(p.size).value(p.spin);
            for (float channel : p.color)
                j.value(channel);
            j.endArray();
        }
        j.endArray().endObject();
    }
    for (const auto& c : n.children())
        if (!c->isDetached()) writeParticleSystems(j, *c);
}

// One line of JSON: every particle system of the screen in the tree's order, with its name,
// the canvas point of its origin, whether it still emits, and each live particle as
// [x, y, size, spin, red, green, blue, alpha] (place and size in the system's own space, spin
// in clockwise degrees, colours 0 to 1). A burst's particles are drawn from the seed, so two
// runs with one seed answer alike.
bool particles(ScriptRunner& r, Call& c) {
    if (!noArguments(c)) return false;
    JsonWriter j;
    j.beginObject().key("particles").beginArray();
    if (const Scene* scene = r.platform().stage().runningScene()) writeParticleSystems(j, *scene);
    j.endArray().endObject();
    r.answer(j.str());
    return true;
}

struct Builtin {
    const char* word;
    bool (*run)(ScriptRunner&, Call&);
};
constexpr std::array kBuiltins{
    Builtin{"wait", wait},
    Builtin{"tap", tap},
    Builtin{"down", touch},
    Builtin{"move", touch},
    Builtin{"up", touch},
    Builtin{"drag", drag},
    Builtin{"wheel", wheel},
    Builtin{"key", key},
    Builtin{"hold", hold},
    Builtin{"background", background},
    Builtin{"foreground", foreground},
    Builtin{"dump", dump},
    Builtin{"quit", quit},
    Builtin{"screens", screens},
    Builtin{"open", open},
    Builtin{"children", children},
    Builtin{"child", child},
    Builtin{"particles", particles},
};
} // namespace

ScriptRunner::ScriptRunner(HeadlessPlatform& platform, std::ostream& out, std::ostream& errors)
    : m_platform(platform), m_out(out), m_errors(errors) {
    // The commands capture `this`, so the runner must stay at its address for as long as they can
    // be called; a copy would hold commands that still act on the first one. The function pointer
    // is copied into each command.
    for (const Builtin& b : kBuiltins)
        add(b.word, [this, run = b.run](Call& call) { return run(*this, call); });
}

void ScriptRunner::add(const std::string& word, Command command) {
    m_commands[word] = std::move(command);
}

void ScriptRunner::answer(const std::string& line) {
    // Flushed at once, so that a program reading the output through a pipe has the answer before
    // the next command runs.
    m_out << line << "\n" << std::flush;
}

int ScriptRunner::run(std::istream& script) {
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        // Counted before the line is looked at, so blank lines and comments count too and the
        // number matches the one an editor shows.
        ++number;
        std::string error;
        bool quit = false;
        if (!runLine(line, error, quit)) {
            m_errors << "line " << number << ": " << error << "\n";
            m_errors.flush();
            // The commands before the bad line have already taken effect; nothing is rolled back.
            return 2;
        }
        if (quit) return 0;
    }
    return 0;
}

bool ScriptRunner::runLine(const std::string& raw, std::string& error, bool& quit) {
    std::string line = raw;
    // getline leaves the \r of a Windows line ending, which would otherwise end up in the last
    // argument.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto first = line.find_first_not_of(" \t");
    // A skipped line returns before `quit` and `error` are touched, so the caller must set them up
    // first, as run() does for each line.
    if (first == std::string::npos || line[first] == '#') return true;
    std::istringstream in(line.substr(first));
    Call call;
    in >> call.word;
    std::getline(in, call.rest);
    // Only the spaces in front are cut: "shot  my file.png" gives the word "shot" and the rest "my
    // file.png", with the space inside the name kept.
    if (const auto p = call.rest.find_first_not_of(' '); p != std::string::npos)
        call.rest.erase(0, p);
    else
        call.rest.clear();

    // find rather than [], which would add an empty command for an unknown word.
    const auto command = m_commands.find(call.word);
    if (command == m_commands.end()) {
        error = "unknown command \"" + call.word + "\"";
        return false;
    }
    const bool ok = command->second(call);
    quit = call.quit;
    // A command may refuse without giving a reason; the message then names the word.
    if (!ok) error = call.error.empty() ? "bad arguments for " + call.word : call.error;
    return ok;
}

} // namespace vk
