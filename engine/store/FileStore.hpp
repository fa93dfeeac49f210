#pragma once

#include "engine/store/SettingsStore.hpp"

#include <string>
#include <vector>

namespace vk {

// Settings kept in one small text file. The file is only ever replaced whole: flush() writes
// a temporary file beside it, syncs it to disk and renames it over the old one, so a crash or
// power loss leaves either the old or the new file, never a mix.
//
// Reading is forgiving: a line that does not parse (a bad escape, a number outside 32 bits,
// a word that is not a value) is skipped, the rest is kept, and CRLF line ends are accepted.
// A file with such lines, or one cut short, is copied aside first and rewritten clean, with
// one log line naming what was skipped. A file that is not ours at all, or cannot be read,
// reads as empty and is moved aside. Copies are "<path>.damaged", then "<path>.damaged.N";
// at most kDamagedCopies are kept, the oldest goes first.
// A missing file is simply a first launch and is not logged. Temporary files that killed
// flushes left behind are removed at start. A path that is a directory is refused: the game
// plays with settings in memory and the directory is left alone.
class FileStore final : public SettingsStore {
public:
    explicit FileStore(std::string path);
    void flush() override;
    const std::string& path() const { return m_path; }

    static constexpr int kDamagedCopies = 8;

    // The file format, exposed for tests and tools.
    static std::string serialize(const std::map<std::string, Value>& values);
    struct ReadReport {
        bool ours = false;                // the first line names our format
        bool complete = false;            // it has its end line and nothing after it
        std::vector<std::string> skipped; // "line N: why", one per line not read
        bool clean() const { return ours && complete && skipped.empty(); }
    };
    // Reads every value it can into `out` (replacing what was there).
    static ReadReport read(const std::string& text, std::map<std::string, Value>& out);
    // True when the text is a complete settings file with no line skipped.
    static bool parse(const std::string& text, std::map<std::string, Value>& out) {
        return read(text, out).clean();
    }
    // False when the path could not be used (a directory): nothing is ever written.
    bool usable() const { return m_usable; }

private:
    void load();
    void removeStaleTemporaries();
    std::string keepCopyAside(bool move);
    std::string m_path;
    bool m_usable = true;
};

} // namespace vk
