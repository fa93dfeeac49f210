#pragma once

#include "engine/store/FileStore.hpp"

#include <map>
#include <string>

namespace vk {

class SettingsStore;

// Settings brought from another device (a file the user chose). The text is checked the way
// the game reads its own file, but strictly: only a complete settings file of ours in which
// every line reads, no key is named twice and every key the game knows has its own type is
// taken, since half of someone's progress is worse than none. A refused text changes nothing,
// and so does one whose values cannot be kept (a full disk, a folder that cannot be written):
// the store keeps what it had, and the message says so.
class SettingsImport {
public:
    struct Result {
        bool accepted = false;
        std::string message; // for the user: what was taken, or why nothing was
    };
    // What the game knows of its settings, said once at app init (setRules).
    struct Rules {
        // Every key the game reads, with its value when absent (which gives its type): a file
        // that gives one of them the other type is refused. Other keys are taken as they are.
        std::map<std::string, SettingsStore::Value> known;
        // Values a file gets when it lacks them and holds anything else: the first-launch
        // flags, so that the next start does not take the file for a first launch and put its
        // progress back to the start.
        std::map<std::string, SettingsStore::Value> launched;
    };
    // As much as the game reads of its own file (a real one is a few hundred bytes).
    static constexpr std::size_t kMaxBytes = FileStore::kMaxFileBytes;

    static void setRules(Rules rules);
    static const Rules& rules();

    // Checks the text; accepted, its values (with the launch flags added) replace every value
    // of the store, which is flushed.
    static Result apply(SettingsStore& store, const std::string& text);
    // The same for a file by path; only a regular file is read (a folder, a pipe or a device
    // is refused without reading, and so is one that cannot be opened).
    static Result applyFile(SettingsStore& store, const std::string& path);
    // The command line's import: the file's progress into the settings file at `target`
    // (empty: there is no place for settings, refused). Nothing is written anywhere but
    // beside the target.
    static Result importInto(const std::string& target, const std::string& path);

    // What a text would give, without any store: the values, or why it is refused.
    static Result check(const std::string& text, std::map<std::string, SettingsStore::Value>& out);
};

} // namespace vk
