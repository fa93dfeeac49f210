#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vk {

class Scene;

// Every screen the game can show, as the game registers it at app init: players and tools
// open screens by class name from here (the driver's `open`, a player's start screen, the
// benchmarks) without knowing the game.
class ScreenCatalog {
public:
    struct Entry {
        std::string className;
        std::function<std::unique_ptr<Scene>()> createScene;
        int activity = 0;                       // its number on the activity menu; 0 for none
        bool throughCharacterSelection = false; // the menu asks for a character first
    };

    // Replaces the whole catalog.
    static void set(std::vector<Entry> entries);
    static void clear();
    static std::span<const Entry> all();
    // Null for an unknown class name.
    static const Entry* find(std::string_view className);
    static std::vector<std::string> names();

    // The class name of the screen a scene shows: its first child with a class name; empty
    // for none.
    static std::string screenOf(const Scene* scene);

private:
    static std::vector<Entry>& table();
};

} // namespace vk
