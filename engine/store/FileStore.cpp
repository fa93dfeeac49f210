#include "engine/store/FileStore.hpp"

#include "engine/core/Log.hpp"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vk {
namespace {

// Splits a line at white space (as the C locale has it) into exactly three words.
bool threeWords(const std::string& line, std::string& a, std::string& b, std::string& c) {
    std::string* words[3] = {&a, &b, &c};
    int count = 0;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        if (i == line.size()) return count == 3;
        const std::size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        if (count == 3) return false;
        words[count++]->assign(line, start, i - start);
    }
}
constexpr const char* kTag = "settings";
constexpr const char* kHeader = "vantorik-settings 1";
constexpr const char* kFooter = "end";

// Keys are written percent-escaped so that any byte, a space or a newline included, survives.
std::string escapeKey(const std::string& key) {
    std::string out;
    for (unsigned char ch : key) {
        if (std::isalnum(ch) || ch == '_' || ch == '-' || ch == '.') {
            out += char(ch);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", ch);
            out += buf;
        }
    }
    return out;
}

bool unescapeKey(const std::string& text, std::string& key) {
    key.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            key += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return false;
        const std::string hex = text.substr(i + 1, 2);
        if (hex.size() != 2 || !std::isxdigit((unsigned char)hex[0]) ||
            !std::isxdigit((unsigned char)hex[1]))
            return false;
        key += char(std::stoi(hex, nullptr, 16));
        i += 2;
    }
    return !key.empty();
}

bool parseInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
    out = int(v);
    return true;
}

// Makes every folder of `dir` that is missing. On failure, names the folder that could not
// be made and why.
std::string makeFolders(const std::filesystem::path& dir) {
    const auto failed = [](const std::filesystem::path& folder, int why) {
        return "cannot make the folder " + folder.string() + ": " + std::strerror(why);
    };
    std::filesystem::path sofar;
    for (const auto& part : dir) {
        sofar /= part;
        struct stat st {};
        if (::stat(sofar.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode)) continue;
            return failed(sofar, ENOTDIR);
        }
        if (errno != ENOENT) return failed(sofar, errno);
        // 0700, as the XDG rules ask of the folders they make for a user's data.
        if (::mkdir(sofar.c_str(), 0700) != 0 && errno != EEXIST) return failed(sofar, errno);
    }
    return {};
}

// A file-size limit kills with SIGXFSZ by default; ignored, the write fails with EFBIG and the
// game goes on. A handler someone else put in is left alone.
void surviveFileSizeLimits() {
    static const bool done = [] {
        struct sigaction now {};
        if (::sigaction(SIGXFSZ, nullptr, &now) == 0 && now.sa_handler == SIG_DFL) {
            struct sigaction ignore {};
            ignore.sa_handler = SIG_IGN;
            sigemptyset(&ignore.sa_mask);
            ::sigaction(SIGXFSZ, &ignore, nullptr);
        }
        return true;
    }();
    (void)done;
}

void syncDirectory(const std::filesystem::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
} // namespace

std::string FileStore::serialize(const std::map<std::string, Value>& values) {
    std::string out = std::string(kHeader) + "\n";
    for (const auto& [key, value] : values) {
        out += value.type == Type::Bool ? "bool " : "int ";
        out += escapeKey(key);
        out += ' ';
        out += value.type == Type::Bool ? (value.value ? "true" : "false")
                                        : std::to_string(value.value);
        out += '\n';
    }
    // The footer tells a complete file from one cut short by a failing disk.
    out += std::string(kFooter) + "\n";
    return out;
}

FileStore::ReadReport FileStore::read(const std::string& text, std::map<std::string, Value>& out) {
    ReadReport report;
    out.clear();
    // A byte-order mark, put in by some editors, is not part of the first line.
    std::size_t at = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    std::string line;
    // Lines end in LF, CRLF (written on Windows) or a lone CR (old Mac editors); a last line
    // without an end counts when it holds anything.
    auto nextLine = [&] {
        if (at >= text.size()) return false;
        const std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos) {
            line.assign(text, at, std::string::npos);
            at = text.size();
            return true;
        }
        line.assign(text, at, end - at);
        at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        return true;
    };
    if (!nextLine() || line != kHeader) return report;
    report.ours = true;
    int number = 1;
    auto skip = [&](const std::string& why) {
        report.skipped.push_back("line " + std::to_string(number) + ": " + why);
    };
    while (nextLine()) {
        ++number;
        if (report.complete) {
            skip("after the end line");
            continue;
        }
        if (line == kFooter) {
            report.complete = true;
            continue;
        }
        std::string type, rawKey, rawValue;
        if (!threeWords(line, type, rawKey, rawValue)) {
            skip("not three words");
            continue;
        }
        std::string key;
        if (!unescapeKey(rawKey, key)) {
            skip("bad key");
            continue;
        }
        Value value;
        if (type == "bool") {
            if (rawValue != "true" && rawValue != "false") {
                skip("not true or false");
                continue;
            }
            value = {Type::Bool, rawValue == "true" ? 1 : 0};
        } else if (type == "int") {
            value.type = Type::Int;
            if (!parseInt(rawValue, value.value)) {
                skip("not a 32-bit number");
                continue;
            }
        } else {
            skip("unknown type");
            continue;
        }
        out[key] = value;
    }
    return report;
}

FileStore::FileStore(std::string path) : m_path(std::move(path)) {
    load();
}

namespace {
constexpr const char* kTempInfix = ".tmp.";

std::string describeSkipped(const std::vector<std::string>& skipped) {
    constexpr std::size_t kShown = 3;
    std::string out;
    for (std::size_t i = 0; i < skipped.size() && i < kShown; ++i)
        out += (i ? "; " : "") + skipped[i];
    if (skipped.size() > kShown)
        out += "; and " + std::to_string(skipped.size() - kShown) + " more";
    return out;
}
} // namespace

std::string FileStore::keepCopyAside(bool move) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string name = m_path + ".damaged";
    std::string note;
    int n = 1;
    for (; fs::exists(name, ec) && n < kDamagedCopies; ++n)
        name = m_path + ".damaged." + std::to_string(n);
    if (fs::exists(name, ec)) {
        // Every place is taken: the oldest copy makes room.
        fs::file_time_type oldest = fs::file_time_type::max();
        for (int k = 0; k < kDamagedCopies; ++k) {
            const std::string candidate =
                k == 0 ? m_path + ".damaged" : m_path + ".damaged." + std::to_string(k);
            const auto when = fs::last_write_time(candidate, ec);
            if (!ec && when < oldest) {
                oldest = when;
                name = candidate;
            }
        }
        fs::remove(name, ec);
        note = " (the oldest copy made room)";
    }
    if (move)
        fs::rename(m_path, name, ec);
    else
        fs::copy_file(m_path, name, fs::copy_options::overwrite_existing, ec);
    if (ec) return {};
    return name + note;
}

void FileStore::removeStaleTemporaries() {
    namespace fs = std::filesystem;
    const fs::path target(m_path);
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string prefix = target.filename().string() + kTempInfix;
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        int pid = 0;
        if (!parseInt(name.substr(prefix.size()), pid) || pid <= 0) continue;
        // Another copy of the game that is still running may be writing its own.
        if (pid != ::getpid() && (::kill(pid, 0) == 0 || errno == EPERM)) continue;
        std::error_code gone;
        if (fs::remove(it->path(), gone)) ++removed;
    }
    if (removed > 0)
        Log::debug(kTag, "removed " + std::to_string(removed) +
                             " temporary file(s) of interrupted writes beside " + m_path);
}

namespace {
const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

enum class Reading { Read, TooBig, Failed };

// Reads at most FileStore::kMaxFileBytes of a regular file.
Reading readCapped(int fd, std::string& text) {
    char block[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Reading::Failed;
        if (n == 0) return Reading::Read;
        if (text.size() + std::size_t(n) > FileStore::kMaxFileBytes) return Reading::TooBig;
        text.append(block, std::size_t(n));
    }
}
} // namespace

void FileStore::refuse(const std::string& why) {
    m_usable = false;
    Log::error(kTag, "settings path " + m_path + " is " + why +
                         ", not a file: it is left alone, and this game keeps its settings in "
                         "memory only");
}

void FileStore::load() {
    // Only regular files are opened: a device never ends, a pipe waits for a writer.
    struct stat st {};
    const bool found = ::stat(m_path.c_str(), &st) == 0;
    if (found && !S_ISREG(st.st_mode)) return refuse(kindOf(st.st_mode));
    removeStaleTemporaries();
    if (!found) return; // a first launch (or a path we cannot see into: the flush will say)
    // Without blocking, should a pipe have taken the file's place since.
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    std::string text;
    Reading reading = Reading::Failed;
    if (fd >= 0) {
        if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
            ::close(fd);
            return refuse(kindOf(st.st_mode));
        }
        reading = std::size_t(st.st_size) > kMaxFileBytes ? Reading::TooBig : readCapped(fd, text);
        ::close(fd);
    }
    if (reading == Reading::TooBig) {
        const std::string aside = keepCopyAside(true);
        Log::warn(kTag, "settings file " + m_path + " is larger than a settings file can be (" +
                            std::to_string(kMaxFileBytes) + " bytes): it reads as empty" +
                            (aside.empty() ? " (could not keep a copy)" : "; kept as " + aside));
        return;
    }
    std::map<std::string, Value> values;
    const bool readable = reading == Reading::Read;
    const ReadReport report = readable ? read(text, values) : ReadReport{};
    if (report.clean()) {
        replaceAll(std::move(values));
        return;
    }
    if (!report.ours) {
        // Moved aside, not overwritten by the next flush: whatever it holds can still be saved.
        const std::string aside = keepCopyAside(true);
        Log::warn(kTag, std::string(readable ? "damaged" : "unreadable") + " settings file " +
                            m_path + " reads as empty" +
                            (aside.empty() ? " (could not keep a copy)" : "; kept as " + aside));
        return;
    }
    // Ours, with a few bad lines or cut short: keep what reads, and a copy of the rest.
    const std::string aside = keepCopyAside(false);
    std::string what = describeSkipped(report.skipped);
    if (!report.complete) what += std::string(what.empty() ? "" : "; ") + "the file was cut short";
    Log::warn(kTag,
              "damaged settings file " + m_path + ": kept " + std::to_string(values.size()) +
                  " value(s), skipped " + what +
                  (aside.empty() ? " (could not keep a copy)" : "; a copy is kept as " + aside));
    replaceAll(std::move(values));
    markDirty();
    flush(); // the file on disk is clean again, so the next start does not copy it again
}

bool FileStore::writeAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const long n = m_write ? m_write(fd, data.data() + done, data.size() - done)
                               : long(::write(fd, data.data() + done, data.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = ENOSPC; // nothing taken and no error: the disk is as good as full
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

std::string FileStore::writeFile() {
    surviveFileSizeLimits();
    const std::filesystem::path target(m_path);
    if (target.has_parent_path())
        if (std::string why = makeFolders(target.parent_path()); !why.empty()) return why;

    // A name of this process's own, so two copies of the game never write one temp file.
    const std::string temp = m_path + kTempInfix + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return "cannot write " + temp + ": " + std::strerror(errno);
    std::string why;
    if (!writeAll(fd, serialize(entries())) || ::fsync(fd) != 0)
        why = "cannot write " + temp + ": " + std::strerror(errno);
    if (::close(fd) != 0 && why.empty()) why = "cannot write " + temp + ": " + std::strerror(errno);
    if (why.empty() && ::rename(temp.c_str(), m_path.c_str()) != 0)
        why = "cannot replace " + m_path + ": " + std::strerror(errno);
    if (!why.empty()) {
        ::unlink(temp.c_str());
        return why;
    }
    syncDirectory(target.parent_path());
    return {};
}

void FileStore::flush() {
    if (!dirty()) return;
    if (!m_usable) {
        markClean();
        return;
    }
    const std::string failure = writeFile();
    if (failure.empty()) {
        if (!m_failure.empty())
            Log::write(LogLevel::Info, kTag, "settings written again to " + m_path);
        m_failure.clear();
        markClean();
        return;
    }
    // Still dirty: the next flush tries again, and says nothing new until the cause changes.
    if (failure != m_failure)
        Log::error(kTag, failure + " (the settings are kept in memory until they can be written)");
    m_failure = failure;
}

} // namespace vk
