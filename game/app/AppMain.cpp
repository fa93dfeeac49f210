#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "game/app/Children.hpp"
#include "game/app/GameApplication.hpp"
#include "game/app/ScreenTable.hpp"
#include "game/app/SettingsRules.hpp"
#include "game/app/StateFields.hpp"

#include <memory>

namespace {
// The one application of the process; lives until the process ends.
std::unique_ptr<GameApplication>& appHolder() {
    static std::unique_ptr<GameApplication> app;
    return app;
}
} // namespace

extern "C" void vantorik_app_init() {
    vk::Log::debug("main", "vantorik_app_init: creating the application");
    appHolder().reset(); // an earlier instance goes first, then the new one takes its place
    appHolder() = std::make_unique<GameApplication>();
    // What players and tools see of the game: its state and its screens.
    registerGameStateFields();
    Children::registerProfiles();
    ScreenTable::registerAll();
    registerSettingsRules();
}
