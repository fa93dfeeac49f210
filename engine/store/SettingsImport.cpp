/*
 * Replaces the settings in a store with those read from a text or a file, or leaves the store as
 * it was and says why in the result's message. applyFile reads a bounded amount of the file and
 * passes it to apply, which parses into a map of its own and touches the store once the report is
 * clean.
 */
#include "engine/store/SettingsImport.hpp"

#include "engine/core/Log.hpp"
#include "engine/store/FileStore.hpp"

#include <cstdio>
#include <filesystem>
#include <iterator>

namespace vk {

SettingsImport::Result SettingsImport::apply(SettingsStore& store, const std::string& text) {
    Result result;
    std::map<std::string, SettingsStore::Value> values;
    // A text over kMaxBytes is not parsed: the default report has ours false, so it is refused
    // like a foreign file.
    const FileStore::ReadReport report =
        text.size() > kMaxBytes ? FileStore::ReadReport{} : FileStore::read(text, values);
    if (!report.ours) {
        result.message = "That file is not a Vantorik progress file; nothing was changed.";
    } else if (!report.clean()) {
        result.message = "That progress file is damaged (" +
                         (report.skipped.empty() ? std::string("cut short") : report.skipped[0]) +
                         "); nothing was changed.";
    } else {
        store.replaceWith(std::move(values));
        store.flush();
        result.accepted = true;
        result.message = "The progress from the file is loaded.";
    }
    Log::write(result.accepted ? LogLevel::Info : LogLevel::Warn, "SettingsImport", result.message);
    return result;
}

SettingsImport::Result SettingsImport::applyFile(SettingsStore& store, const std::string& path) {
    // C's files rather than streams: the web player links no stream or locale code.
    std::error_code error;
    std::FILE* in =
        std::filesystem::is_regular_file(path, error) ? std::fopen(path.c_str(), "rb") : nullptr;
    if (!in) {
        Result refused{false, "Cannot read " + path + "; nothing was changed."};
        Log::warn("SettingsImport", refused.message);
        return refused;
    }
    std::string text;
    text.reserve(4096);
    char chunk[4096];
    // A file of exactly 1048576 bytes, 256 full chunks, still reaches the parser; one byte more
    // gives a size that apply refuses.
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, in)) > 0;) {
        text.append(chunk, got);
        if (text.size() > kMaxBytes) break; // refused by apply, without reading it all
    }
    std::fclose(in);
    return apply(store, text);
}

} // namespace vk
