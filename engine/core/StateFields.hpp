#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace vk {

// The game's own state as tools see it: named values with a getter each, in the order they
// were added. The script driver's dump lists them under "globals", so a value the game adds
// here shows up there without the driver knowing it. The game also registers how its state
// goes back to its values at process start: the host does that at every start, so a second
// launch in one process (a test, a tool) starts like the first.
class StateFields {
public:
    using Value = std::variant<int, float, bool, std::string>;
    using Getter = std::function<Value()>;
    struct Field {
        std::string name;
        Getter get;
    };

    // Adds a field at the end; a name added before keeps its place and takes the new getter.
    static void add(const std::string& name, Getter getter);
    // Forgets every field and the reset.
    static void clear();
    static const std::vector<Field>& fields();

    static void setReset(std::function<void()> reset);
    // Puts the game's state back as the process started; nothing when none is registered.
    static void reset();

private:
    static std::vector<Field>& table();
    static std::function<void()>& resetter();
};

} // namespace vk
