/*
 * Keeps settings in an in-memory map. Both typed setters go through set(), which raises the dirty
 * flag only when an entry is new or really changes.
 */
#include "engine/store/SettingsStore.hpp"

#include "engine/core/Log.hpp"

namespace vk {

bool SettingsStore::getBool(const std::string& key, bool fallback) const {
    const auto it = m_values.find(key);
    return it == m_values.end() ? fallback : it->second.value != 0;
}

int SettingsStore::getInt(const std::string& key, int fallback) const {
    const auto it = m_values.find(key);
    return it == m_values.end() ? fallback : it->second.value;
}

void SettingsStore::setBool(const std::string& key, bool value) {
    set(key, {Type::Bool, value ? 1 : 0});
}

void SettingsStore::setInt(const std::string& key, int value) {
    set(key, {Type::Int, value});
}

void SettingsStore::set(const std::string& key, Value value) {
    if (key.empty()) {
        // The file has no way to name an empty key; refusing it keeps the file readable.
        Log::warn("settings", "a setting without a key is not stored");
        return;
    }
    auto [it, inserted] = m_values.try_emplace(key, value);
    if (!inserted) {
        // Equality covers the type as well as the number: Int 1 over Bool true is a change, while
        // a second Bool true leaves the dirty flag as it was.
        if (it->second == value) return;
        it->second = value;
    }
    m_dirty = true;
}

} // namespace vk
