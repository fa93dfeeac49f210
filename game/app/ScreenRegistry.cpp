/*
 * Looks up a screen's scene factory by class name in one fixed map, and lists the names that map
 * holds.
 */
#include "game/app/ScreenRegistry.hpp"

#include "engine/scene/Node.hpp"
#include "game/feedback/WellDone_Popup.hpp"
#include "game/learning/PlayArea_1.hpp"
#include "game/learning/PlayArea_1_LevelScreen.hpp"
#include "game/learning/PlayArea_2.hpp"
#include "game/menus/LevelScreen.hpp"
#include "game/menus/MainScreen.hpp"

#include <map>

namespace ScreenRegistry {
namespace {
// Built on the first call and kept from then on; the map is sorted by key, so names() comes out in
// that order too.
const std::map<std::string, Factory>& table() {
    static const std::map<std::string, Factory> screens = {
        {"MainScreen", &MainScreen::createScene},
        {"LevelScreen", &LevelScreen::createScene},
        {"PlayArea_1_LevelScreen", &PlayArea_1_LevelScreen::createScene},
        {"PlayArea_1", &PlayArea_1::createScene},
        {"PlayArea_2", &PlayArea_2::createScene},
        {"WellDone_Popup", &WellDone_Popup::createScene},
    };
    return screens;
}
} // namespace

// Returns a copy of the stored function. Test it before calling, since calling an empty
// std::function throws.
Factory find(const std::string& className) {
    const auto it = table().find(className);
    return it == table().end() ? Factory{} : it->second;
}

std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const auto& [name, factory] : table())
        out.push_back(name);
    return out;
}
} // namespace ScreenRegistry
