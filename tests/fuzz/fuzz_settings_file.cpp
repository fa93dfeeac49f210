// libFuzzer target for the settings file reader: any text must either read as settings or be
// refused, never crash or hang; what it reads must write back to a file that reads the same.
// The same bytes are also put on disk and opened as the game opens its settings file.
#include "engine/core/Log.hpp"
#include "engine/store/FileStore.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace {
const std::filesystem::path& scratch() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() /
                 ("vantorik-fuzz-settings-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        vk::Log::setEcho(false);
        return d;
    }();
    return dir;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        const std::string path = (scratch() / "settings").string();
        std::ofstream(path, std::ios::binary) << text;
        vk::FileStore store(path);
        vk::FileStore again(path); // whatever the first made of the file reads clean
        if (again.entries() != store.entries()) __builtin_trap();
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(scratch(), ec))
            std::filesystem::remove(entry.path(), ec);
    }
    std::map<std::string, vk::SettingsStore::Value> out;
    if (!vk::FileStore::parse(text, out)) return 0;
    std::map<std::string, vk::SettingsStore::Value> again;
    if (!vk::FileStore::parse(vk::FileStore::serialize(out), again) || again != out)
        __builtin_trap();
    return 0;
}
