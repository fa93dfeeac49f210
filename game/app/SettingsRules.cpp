/*
 * Builds the rule set for imported settings files and hands it to the engine's importer in one
 * move. The known map gives keys their types: fixed names first, then names built from the
 * activity and category numbers. The launched list holds the values that stand for a completed
 * first launch.
 */
#include "game/app/SettingsRules.hpp"

#include "engine/store/SettingsImport.hpp"
#include "game/app/ActivityProgress.hpp"
#include "game/app/Globals.hpp"
#include "game/app/ScreenTable.hpp"

void registerSettingsRules() {
    using Type = vk::SettingsStore::Type;
    vk::SettingsImport::Rules rules;
    for (const char* key : {SettingsKey::PG_FirstTimeLaunch, SettingsKey::FirstTimeCome,
                            SettingsKey::PG_FirstTimeLaunch2, SettingsKey::PA15Indication,
                            SettingsKey::PG_FirstTimePA1, SettingsKey::PG_FirstTimePA2,
                            SettingsKey::Access_Two_Switches})
        rules.known[key] = {Type::Bool, 0};
    for (const char* key : {SettingsKey::PA8_Open_Level, SettingsKey::Access_Scan_Millis,
                            SettingsKey::Access_Ring_Percent, SettingsKey::Access_Music_Percent,
                            SettingsKey::Access_Voice_Percent})
        rules.known[key] = {Type::Int, 0};
    // Each menu activity has two whole-number keys, so a highest activity number of 10 gives 20
    // entries, and a table row that raises it brings its own keys along. The range starts at 1
    // because 0 means no activity.
    for (int a = 1; a <= ScreenTable::activityCount(); ++a) {
        rules.known[ActivityProgress::finishedKey(a)] = {Type::Int, 0};
        rules.known[ActivityProgress::lastPlayedKey(a)] = {Type::Int, 0};
    }
    for (int c = 1; c <= ActivityProgress::kCategories; ++c)
        rules.known[ActivityProgress::categoryKey(c)] = {Type::Int, 0};
    // As the launch handler leaves them after the first launch (a level the file has stays).
    rules.launched = {{SettingsKey::PG_FirstTimeLaunch, {Type::Bool, 1}},
                      {SettingsKey::FirstTimeCome, {Type::Bool, 0}},
                      {SettingsKey::PG_FirstTimeLaunch2, {Type::Bool, 1}},
                      {SettingsKey::PA8_Open_Level, {Type::Int, 1}}};
    vk::SettingsImport::setRules(std::move(rules));
}
