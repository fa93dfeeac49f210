/*
 * Keeps the registered screens in one process-wide list that table() hands to the other functions,
 * and looks them up by linear search.
 */
#include "engine/scene/ScreenCatalog.hpp"

#include "engine/scene/Node.hpp"

namespace vk {

std::vector<ScreenCatalog::Entry>& ScreenCatalog::table() {
    // Built on first use, so registration does not depend on static initialisation order.
    static std::vector<Entry> entries;
    return entries;
}

void ScreenCatalog::set(std::vector<Entry> entries) {
    // Entry pointers and spans handed out earlier do not survive this.
    table() = std::move(entries);
}

void ScreenCatalog::clear() {
    table().clear();
}

std::span<const ScreenCatalog::Entry> ScreenCatalog::all() {
    return table();
}

const ScreenCatalog::Entry* ScreenCatalog::find(std::string_view className) {
    for (const Entry& e : table())
        if (e.className == className) return &e;
    return nullptr;
}

std::vector<std::string> ScreenCatalog::names() {
    std::vector<std::string> out;
    for (const Entry& e : table())
        out.push_back(e.className);
    return out;
}

std::string ScreenCatalog::screenOf(const Scene* scene) {
    if (!scene) return {};
    for (const auto& child : scene->children())
        if (!child->className().empty()) return child->className();
    return {};
}

} // namespace vk
