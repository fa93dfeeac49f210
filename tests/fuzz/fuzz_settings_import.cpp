// libFuzzer target for the settings import: any text is either taken whole or refused with a
// message, never a crash or a hang. A refused text leaves the store as it was; a taken one
// leaves exactly the checked values (with the launch flags added), which write back to a text
// that is taken again as the same values.
#include "engine/core/Log.hpp"
#include "engine/store/FileStore.hpp"
#include "engine/store/SettingsImport.hpp"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace {
void setUp() {
    static const bool done = [] {
        vk::Log::setEcho(false);
        using Type = vk::SettingsStore::Type;
        vk::SettingsImport::Rules rules;
        rules.known = {{"PG_FirstTimeLaunch", {Type::Bool, 0}},
                       {"PG_FirstTimeLaunch2", {Type::Bool, 0}},
                       {"PA8_Open_Level", {Type::Int, 0}},
                       {"GC_Finished_1", {Type::Int, 0}}};
        rules.launched = {{"PG_FirstTimeLaunch", {Type::Bool, 1}},
                          {"PG_FirstTimeLaunch2", {Type::Bool, 1}},
                          {"PA8_Open_Level", {Type::Int, 1}}};
        vk::SettingsImport::setRules(std::move(rules));
        return true;
    }();
    (void)done;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    setUp();
    const std::string text(reinterpret_cast<const char*>(data), size);
    vk::MemoryStore store;
    store.setInt("PA8_Open_Level", 5);
    store.flush();
    const auto before = store.entries();
    std::map<std::string, vk::SettingsStore::Value> checked;
    const vk::SettingsImport::Result looked = vk::SettingsImport::check(text, checked);
    const vk::SettingsImport::Result result = vk::SettingsImport::apply(store, text);
    if (result.message.empty() || result.accepted != looked.accepted) __builtin_trap();
    if (!result.accepted) {
        if (store.entries() != before || store.flushCount() != 1) __builtin_trap();
        return 0;
    }
    if (store.entries() != checked || store.flushCount() != 2) __builtin_trap();
    for (const auto& [key, value] : vk::SettingsImport::rules().known) {
        const auto it = checked.find(key);
        if (it != checked.end() && it->second.type != value.type) __builtin_trap();
    }
    std::map<std::string, vk::SettingsStore::Value> again;
    if (!vk::SettingsImport::check(vk::FileStore::serialize(checked), again).accepted ||
        again != checked)
        __builtin_trap();
    return 0;
}
