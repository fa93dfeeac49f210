// libFuzzer target for the settings file reader: any text must either read as settings or be
// refused, never crash or hang; what it reads must write back to a file that reads the same.
#include "engine/store/FileStore.hpp"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, vk::SettingsStore::Value> out;
    if (!vk::FileStore::parse(text, out)) return 0;
    std::map<std::string, vk::SettingsStore::Value> again;
    if (!vk::FileStore::parse(vk::FileStore::serialize(out), again) || again != out)
        __builtin_trap();
    return 0;
}
