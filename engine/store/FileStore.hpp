#pragma once

#include "engine/store/SettingsStore.hpp"

#include <string>

namespace vk {

// Settings kept in one small text file. The file is only ever replaced whole: flush() writes
// a temporary file beside it, syncs it to disk and renames it over the old one, so a crash or
// power loss leaves either the old or the new file, never a mix.
//
// A file that cannot be read or parsed reads as empty, with one log line; it is first moved
// aside to "<path>.damaged" (or "<path>.damaged.N" when that exists already) so that nothing
// in it is lost by the next flush.
// A missing file is simply a first launch and is not logged.
class FileStore final : public SettingsStore {
public:
    explicit FileStore(std::string path);
    void flush() override;
    const std::string& path() const { return m_path; }

    // The file format, exposed for tests and tools.
    static std::string serialize(const std::map<std::string, Value>& values);
    // False when the text is not a complete settings file.
    static bool parse(const std::string& text, std::map<std::string, Value>& out);

private:
    void load();
    std::string m_path;
};

} // namespace vk
