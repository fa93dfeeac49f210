/*
 * Maps key names to key codes and back by linear search of one table, so both directions agree.
 */
#include "engine/input/Keys.hpp"

#include <array>
#include <utility>

namespace vk {
namespace {
constexpr std::array<std::pair<std::string_view, int>, 11> kNames{{
    {"back", kKeyBack},
    {"up", kKeyUp},
    {"down", kKeyDown},
    {"left", kKeyLeft},
    {"right", kKeyRight},
    {"tab", kKeyTab},
    {"shift-tab", kKeyShiftTab},
    {"enter", kKeyEnter},
    {"space", kKeySpace},
    {"escape", kKeyEscape},
    {"backspace", kKeyBackspace},
}};
} // namespace

std::optional<int> keyCodeNamed(std::string_view name) {
    for (const auto& [n, code] : kNames)
        if (n == name) return code;
    return std::nullopt;
}

// The view points into a string literal and so stays valid; a code not in the table gives an empty
// one.
std::string_view keyName(int code) {
    for (const auto& [n, c] : kNames)
        if (c == code) return n;
    return {};
}

} // namespace vk
