/*
 * Answers questions about the screen table by walking its rows in order, so the first match wins
 * where a single row is wanted. Opening a screen by name goes through find() to the row's own
 * factory, and registerAll() copies what the engine's catalog needs from each row.
 */
#include "game/app/ScreenTable.hpp"

#include "engine/core/Log.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/ScreenCatalog.hpp"

#include <algorithm>
#include <string>

namespace ScreenTable {

const ScreenEntry* find(std::string_view className) {
    for (const ScreenEntry& e : all())
        if (className == e.className) return &e;
    return nullptr;
}

const ScreenEntry* forActivity(int activity) {
    // Rows without a menu number carry 0, so a lookup of 0 would otherwise return the first of
    // them.
    if (activity <= 0) return nullptr;
    for (const ScreenEntry& e : all())
        if (e.activity == activity) return &e;
    return nullptr;
}

int activityCount() {
    // The highest number, not the number of rows: activities 1, 2 and 4 would give 4.
    int count = 0;
    for (const ScreenEntry& e : all())
        count = std::max(count, e.activity);
    return count;
}

int activityOf(std::string_view className) {
    const ScreenEntry* e = find(className);
    if (!e) return 0;
    return e->activity ? e->activity : e->partOf;
}

std::unique_ptr<vk::Scene> scene(std::string_view className) {
    if (const ScreenEntry* e = find(className)) return e->createScene();
    vk::Log::error("screens", "no screen named " + std::string(className));
    return std::make_unique<vk::Scene>();
}

std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const ScreenEntry& e : all())
        out.emplace_back(e.className);
    return out;
}

void registerAll() {
    std::vector<vk::ScreenCatalog::Entry> entries;
    for (const ScreenEntry& e : all())
        entries.push_back({e.className, e.createScene, e.activity, e.throughCharacterSelection});
    vk::ScreenCatalog::set(std::move(entries));
}

} // namespace ScreenTable
