/*
 * Looks keys up in the one table of rows, by code, by platform name or by script name. The back
 * key's row is kept out of the focus lookups and has its own test for the release.
 */
#include "engine/input/Keys.hpp"

namespace vk {
namespace {
bool named(const KeyRow& row, KeyNames names, std::string_view name) {
    for (const char* n : names == KeyNames::Browser ? row.browser : row.desktop)
        if (n && name == n) return true;
    return false;
}
} // namespace

bool isFocusKey(int code) {
    if (code == kKeyBack) return false;
    for (const KeyRow& row : kKeyRows)
        if (row.code == code) return true;
    return false;
}

std::optional<int> focusKeyNamed(KeyNames names, std::string_view name, bool shift, bool repeat) {
    const KeyRow* found = nullptr;
    for (const KeyRow& row : kKeyRows) {
        // Escape is named only in the back row, so pressing it down yields no focus key.
        if (row.code == kKeyBack || !named(row, names, name)) continue;
        // A row that asks for Shift wins while it is held; Shift means nothing to the others.
        if (row.withShift && !shift) continue;
        // Tab with Shift held first finds kKeyTab, then the later shift-tab row replaces it;
        // otherwise the first match stays.
        if (!found || row.withShift) found = &row;
    }
    if (!found || (found->once && repeat)) return std::nullopt;
    return found->code;
}

bool isBackKeyNamed(KeyNames names, std::string_view name) {
    for (const KeyRow& row : kKeyRows)
        if (row.code == kKeyBack && named(row, names, name)) return true;
    return false;
}

const KeyRow* keyForScript(std::string_view name) {
    for (const KeyRow& row : kKeyRows)
        if (name == row.scriptName) return &row;
    return nullptr;
}

} // namespace vk
