#pragma once

#include "engine/store/SettingsStore.hpp"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace vk {

// Settings kept in one small text file. The file is only ever replaced whole: flush() writes
// a temporary file beside it, syncs it to disk and renames it over the old one, so a crash or
// power loss leaves either the old or the new file, never a mix.
//
// Reading is forgiving: a line that does not parse (a bad escape, a number outside 32 bits,
// a word that is not a value) is skipped, the rest is kept; LF, CRLF and CR-only line ends
// and a UTF-8 byte-order mark at the start are accepted.
// A file with such lines, or one cut short, is copied aside first and rewritten clean, with
// one log line naming what was skipped. A file that is not ours at all, or cannot be read,
// reads as empty and is moved aside. Copies are "<path>.damaged", then "<path>.damaged.N";
// at most kDamagedCopies are kept, the oldest goes first.
// A missing file is simply a first launch and is not logged. Temporary files that killed
// flushes left behind are removed at start, and so are empty copies aside (an empty file is
// never kept as one). Only a regular file (or a link to one) is read,
// and never more than kMaxFileBytes of it: a bigger file is damaged (moved aside, defaults
// used). A path that is a directory, a device, a pipe or a socket is refused without being
// opened for long or waited on: the game plays with settings in memory and it is left alone.
//
// A flush that cannot write (no space, no permission, a file-size limit, a folder that cannot
// be made) leaves no temporary file, keeps the settings in memory and tries again at the next
// flush. It is logged once, naming the cause, for a run of the same failure, and once more
// when writing works again. A file-size limit does not kill the process (SIGXFSZ is ignored
// where nobody else handles it, Log::surviveFileSizeLimits), so the write fails with EFBIG.
//
// A path that is a symbolic link stays one: the file it leads to is read, and replaced by a
// file written beside it (so the link's target folder holds the temporary file and the
// copies aside). A link that leads nowhere or to itself is refused like a directory: one log
// line, settings in memory.
class FileStore final : public SettingsStore {
public:
    bool isKind(KindTag tag) const override {
        return tag == kindTag<FileStore>() || SettingsStore::isKind(tag);
    }
    explicit FileStore(std::string path);
    void flush() override;
    const std::string& path() const { return m_path; }

    static constexpr int kDamagedCopies = 8;
    // Far above any real settings file (a few hundred bytes).
    static constexpr std::size_t kMaxFileBytes = 1 << 20;

    // The call every write of a flush goes through: ::write by default. Tests put in one that
    // fails (a full disk, say) to see the store through it. Returns what ::write returns and
    // sets errno the same way.
    using WriteCall = std::function<long(int fd, const void* data, std::size_t size)>;
    void setWriteCall(WriteCall call) { m_write = std::move(call); }

    // The file format, exposed for tests and tools.
    static std::string serialize(const std::map<std::string, Value>& values);
    struct ReadReport {
        bool ours = false;                // the first line names our format
        bool complete = false;            // it has its end line and nothing after it
        std::vector<std::string> skipped; // "line N: why", one per line not read
        struct Line {
            int number;
            std::string key;
            Value value;
        };
        std::vector<Line> lines; // every value read, in the file's order (a key may repeat)
        bool clean() const { return ours && complete && skipped.empty(); }
    };
    // Reads every value it can into `out` (replacing what was there).
    static ReadReport read(const std::string& text, std::map<std::string, Value>& out);
    // True when the text is a complete settings file with no line skipped.
    static bool parse(const std::string& text, std::map<std::string, Value>& out) {
        return read(text, out).clean();
    }
    // False when the path could not be used (not a regular file): nothing is ever written.
    bool usable() const { return m_usable; }
    // Why the last flush could not write; empty when it did.
    const std::string& writeFailure() const { return m_failure; }
    std::string whyNotKept() const override { return m_usable ? m_failure : m_refusal; }
    // Where the bytes are: the path, or the file its link leads to.
    const std::string& file() const { return m_file; }

private:
    void load();
    void refuse(const std::string& why);
    bool followLink(); // false: refused
    std::string linkText() const;
    void removeStaleTemporaries();
    std::string keepCopyAside(bool move);
    std::string writeFile(); // the cause of a failure, empty when written
    bool writeAll(int fd, const std::string& data);
    std::string m_path;
    std::string m_file;
    std::string m_refusal;
    bool m_usable = true;
    WriteCall m_write;
    std::string m_failure;
};

} // namespace vk
