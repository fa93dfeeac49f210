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
#include <fstream>
#include <signal.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace vk {
namespace {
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

bool writeAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += std::size_t(n);
    }
    return true;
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
    std::istringstream in(text);
    std::string line;
    auto nextLine = [&] {
        if (!std::getline(in, line)) return false;
        if (!line.empty() && line.back() == '\r') line.pop_back(); // written on Windows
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
        std::istringstream fields(line);
        std::string type, rawKey, rawValue, extra;
        if (!(fields >> type >> rawKey >> rawValue) || (fields >> extra)) {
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

void FileStore::load() {
    std::error_code ec;
    if (std::filesystem::is_directory(m_path, ec)) {
        m_usable = false;
        Log::error(kTag, "settings path " + m_path +
                             " is a directory, not a file: it is left alone, and this game "
                             "keeps its settings in memory only");
        return;
    }
    removeStaleTemporaries();
    if (!std::filesystem::exists(m_path, ec)) return;
    std::ifstream file(m_path, std::ios::binary);
    std::stringstream buffer;
    if (file) buffer << file.rdbuf();
    std::map<std::string, Value> values;
    const bool readable = file && !file.bad();
    const ReadReport report = readable ? read(buffer.str(), values) : ReadReport{};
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

void FileStore::flush() {
    if (!dirty()) return;
    if (!m_usable) {
        markClean();
        return;
    }
    const std::filesystem::path target(m_path);
    std::error_code ec;
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);

    // A name of this process's own, so two copies of the game never write one temp file.
    const std::string temp = m_path + kTempInfix + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log::error(kTag, "cannot write " + temp + ": " + std::strerror(errno));
        return;
    }
    const bool ok = writeAll(fd, serialize(entries())) && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || ::rename(temp.c_str(), m_path.c_str()) != 0) {
        Log::error(kTag, "cannot replace " + m_path + ": " + std::strerror(errno));
        ::unlink(temp.c_str());
        return;
    }
    syncDirectory(target.parent_path());
    markClean();
}

} // namespace vk
