/*
 * Holds an ordered table of named getters and one reset callback, both function-local statics
 * built on first use.
 */
#include "engine/core/StateFields.hpp"

namespace vk {

std::vector<StateFields::Field>& StateFields::table() {
    static std::vector<Field> fields;
    return fields;
}

void StateFields::add(const std::string& name, Getter getter) {
    // A linear search in a vector, because the order of adding must survive.
    for (Field& f : table())
        if (f.name == name) {
            f.get = std::move(getter);
            return;
        }
    table().push_back({name, std::move(getter)});
}

std::function<void()>& StateFields::resetter() {
    static std::function<void()> reset;
    return reset;
}

void StateFields::clear() {
    table().clear();
    resetter() = nullptr;
}

void StateFields::setReset(std::function<void()> reset) {
    resetter() = std::move(reset);
}

void StateFields::reset() {
    if (resetter()) resetter()();
}

// This is the live table: calling add or clear while iterating over it can invalidate the
// iteration.
const std::vector<StateFields::Field>& StateFields::fields() {
    return table();
}

} // namespace vk
