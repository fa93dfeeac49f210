/*
 * Reads the page's stored text into the settings once, in the constructor, and turns the settings
 * back into text on each flush that finds them dirty. The two callbacks carry text only: one takes
 * what is to be stored, the other an old text that could not be read whole. Either may be empty.
 */
#include "platform/web/WebStore.hpp"

#include "engine/core/Log.hpp"
#include "engine/store/FileStore.hpp"

namespace vk {
namespace {
constexpr const char* kTag = "settings";
} // namespace

WebStore::WebStore(const std::string& text, Writer write, Writer keepAside)
    : m_write(std::move(write)) {
    if (text.empty()) return;
    if (text.size() > FileStore::kMaxFileBytes) {
        if (keepAside) keepAside(text);
        Log::warn(kTag, "the stored settings are larger than settings can be (" +
                            std::to_string(FileStore::kMaxFileBytes) +
                            " bytes): they read as empty (the old text is kept aside)");
        return;
    }
    std::map<std::string, Value> values;
    const FileStore::ReadReport report = FileStore::read(text, values);
    if (report.clean()) {
        replaceAll(std::move(values));
        return;
    }
    if (keepAside) keepAside(text);
    if (!report.ours) {
        Log::warn(kTag, "the stored settings are not a settings file: they read as empty (the "
                        "old text is kept aside)");
        return;
    }
    std::string what;
    for (const std::string& line : report.skipped)
        what += (what.empty() ? "" : "; ") + line;
    if (!report.complete) what += std::string(what.empty() ? "" : "; ") + "cut short";
    Log::warn(kTag, "damaged stored settings: kept " + std::to_string(values.size()) +
                        " value(s), skipped " + what + " (the old text is kept aside)");
    replaceAll(std::move(values));
    // flush returns early on a clean store, so the mark makes sure that the repaired text replaces
    // the damaged one now, not at the next change.
    markDirty();
    flush();
}

void WebStore::flush() {
    if (!dirty()) return;
    if (m_write) m_write(FileStore::serialize(entries()));
    // Counted and marked clean without a writer too, so such a store does not stay dirty.
    ++m_writes;
    markClean();
}

} // namespace vk
