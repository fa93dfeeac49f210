#include "engine/store/SettingsImport.hpp"

#include "engine/core/Log.hpp"
#include "engine/store/FileStore.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vk {
namespace {
constexpr const char* kTag = "SettingsImport";
constexpr const char* kUnchanged = "; nothing was changed.";

SettingsImport::Rules& rulesHeld() {
    static SettingsImport::Rules rules;
    return rules;
}

const char* typeWords(SettingsStore::Type type) {
    return type == SettingsStore::Type::Bool ? "true or false" : "a number";
}

SettingsImport::Result refused(std::string message) {
    return {false, std::move(message)};
}
} // namespace

void SettingsImport::setRules(Rules rules) {
    rulesHeld() = std::move(rules);
}

const SettingsImport::Rules& SettingsImport::rules() {
    return rulesHeld();
}

SettingsImport::Result SettingsImport::check(const std::string& text,
                                             std::map<std::string, SettingsStore::Value>& out) {
    out.clear();
    // Every refusal of a file that is ours says what is wrong, most often on which line.
    const auto damaged = [](const std::string& why) {
        return refused("That progress file is damaged (" + why + ")" + kUnchanged);
    };
    if (text.size() > kMaxBytes)
        return refused("That file is too large to be a Vantorik progress file (over 1 MB)" +
                       std::string(kUnchanged));
    std::map<std::string, SettingsStore::Value> values;
    const FileStore::ReadReport report = FileStore::read(text, values);
    if (!report.ours)
        return refused(std::string("That file is not a Vantorik progress file") + kUnchanged);
    if (!report.skipped.empty()) return damaged(report.skipped[0]);
    if (!report.complete) return damaged("cut short");
    // The line each key was first on (as a value, so that no other kind of map is made).
    std::map<std::string, SettingsStore::Value> firstLine;
    for (const FileStore::ReadReport::Line& line : report.lines) {
        const std::string where = "line " + std::to_string(line.number) + ": " + line.key;
        const auto [at, fresh] = firstLine.try_emplace(
            line.key, SettingsStore::Value{SettingsStore::Type::Int, line.number});
        if (!fresh)
            return damaged(where + " again, after line " + std::to_string(at->second.value));
        const auto known = rules().known.find(line.key);
        if (known != rules().known.end() && known->second.type != line.value.type)
            return damaged(where + " must be " + typeWords(known->second.type));
    }
    // A file with progress but without the first-launch flags (written by hand, or by a
    // version before them) is one that has been played.
    bool carries = false;
    for (const auto& [key, value] : values) {
        const auto launch = rules().launched.find(key);
        if (launch == rules().launched.end() || launch->second != value) carries = true;
    }
    if (carries)
        for (const auto& [key, value] : rules().launched)
            values.try_emplace(key, value);
    out = std::move(values);
    return {true, "The progress from the file is loaded."};
}

SettingsImport::Result SettingsImport::apply(SettingsStore& store, const std::string& text) {
    std::map<std::string, SettingsStore::Value> values;
    Result result = check(text, values);
    if (result.accepted) {
        const auto before = store.entries();
        const bool wasUnsaved = store.unsaved();
        store.replaceWith(std::move(values));
        store.flush();
        if (const std::string why = store.whyNotKept(); !why.empty()) {
            // Nothing half done: the game goes on with what it had, which is still on disk.
            store.restore(before, wasUnsaved);
            result = refused("The progress could not be saved (" + why + ")" + kUnchanged);
        }
    }
    Log::write(result.accepted ? LogLevel::Info : LogLevel::Warn, kTag, result.message);
    return result;
}

SettingsImport::Result SettingsImport::applyFile(SettingsStore& store, const std::string& path) {
    // Only a regular file, opened without waiting (a pipe put in its place since), and never
    // more of it than a settings file can be.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0) ::close(fd);
        Result result = refused("Cannot read " + path + kUnchanged);
        Log::warn(kTag, result.message);
        return result;
    }
    std::string text;
    char chunk[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(chunk, std::size_t(n));
        if (text.size() > kMaxBytes) break; // refused by apply, without reading it all
    }
    ::close(fd);
    return apply(store, text);
}

SettingsImport::Result SettingsImport::importInto(const std::string& target,
                                                  const std::string& path) {
    if (target.empty()) {
        Result result = refused("There is no place for the progress: neither HOME nor "
                                "XDG_DATA_HOME names a folder (--settings FILE names one)" +
                                std::string(kUnchanged));
        Log::warn(kTag, result.message);
        return result;
    }
    FileStore store(target);
    if (!store.usable()) {
        Result result = refused("The progress cannot be kept: " + store.whyNotKept() + kUnchanged);
        Log::warn(kTag, result.message);
        return result;
    }
    Result result = applyFile(store, path);
    if (result.accepted) result.message = "The progress of " + path + " is now in " + target + ".";
    return result;
}

} // namespace vk
