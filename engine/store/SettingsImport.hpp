#pragma once

#include "engine/store/FileStore.hpp"

#include <string>

namespace vk {

class SettingsStore;

// Settings brought from another device (a file the user chose). The text is checked the way
// the game reads its own file, but strictly: only a complete settings file of ours in which
// every line reads is taken, since half of someone's progress is worse than none. A refused
// text changes nothing.
class SettingsImport {
public:
    struct Result {
        bool accepted = false;
        std::string message; // for the user: what was taken, or why nothing was
    };
    // As much as the game reads of its own file (a real one is a few hundred bytes).
    static constexpr std::size_t kMaxBytes = FileStore::kMaxFileBytes;

    // Replaces every value of the store with the text's and flushes.
    static Result apply(SettingsStore& store, const std::string& text);
    // The same for a file by path; only a regular file is read (a folder, a pipe or a device
    // is refused without reading, and so is one that cannot be opened).
    static Result applyFile(SettingsStore& store, const std::string& path);
};

} // namespace vk
