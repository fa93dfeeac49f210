#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace vk {

// The game's own state as tools see it: named values with a getter each, in the order they
// were added. The script driver's dump lists them under "globals", so a value the game adds
// here shows up there without the driver knowing it.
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
    static void clear();
    static const std::vector<Field>& fields();

private:
    static std::vector<Field>& table();
};

} // namespace vk
