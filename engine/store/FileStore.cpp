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

bool FileStore::parse(const std::string& text, std::map<std::string, Value>& out) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kHeader) return false;
    std::map<std::string, Value> values;
    bool ended = false;
    while (std::getline(in, line)) {
        if (ended) return false; // nothing may follow the footer
        if (line == kFooter) {
            ended = true;
            continue;
        }
        std::istringstream fields(line);
        std::string type, rawKey, rawValue, extra;
        if (!(fields >> type >> rawKey >> rawValue) || (fields >> extra)) return false;
        std::string key;
        if (!unescapeKey(rawKey, key)) return false;
        Value value;
        if (type == "bool") {
            if (rawValue != "true" && rawValue != "false") return false;
            value = {Type::Bool, rawValue == "true" ? 1 : 0};
        } else if (type == "int") {
            value.type = Type::Int;
            if (!parseInt(rawValue, value.value)) return false;
        } else {
            return false;
        }
        values[key] = value;
    }
    if (!ended) return false;
    out = std::move(values);
    return true;
}

FileStore::FileStore(std::string path) : m_path(std::move(path)) {
    load();
}

namespace {
// "<path>.damaged", or the first free "<path>.damaged.N": an earlier copy is never replaced.
std::string freeAsideName(const std::string& path) {
    std::error_code ec;
    std::string name = path + ".damaged";
    for (int n = 1; std::filesystem::exists(name, ec) && n < 1000; ++n)
        name = path + ".damaged." + std::to_string(n);
    return name;
}
} // namespace

void FileStore::load() {
    std::error_code ec;
    if (!std::filesystem::exists(m_path, ec)) return;
    std::ifstream file(m_path, std::ios::binary);
    std::stringstream buffer;
    if (file) buffer << file.rdbuf();
    std::map<std::string, Value> values;
    const bool readable = file && !file.bad();
    if (readable && parse(buffer.str(), values)) {
        replaceAll(std::move(values));
        return;
    }
    // Moved aside, not overwritten by the next flush: whatever it holds can still be saved.
    const std::string aside = freeAsideName(m_path);
    std::filesystem::rename(m_path, aside, ec);
    Log::warn(kTag, std::string(readable ? "damaged" : "unreadable") + " settings file " + m_path +
                        " reads as empty" +
                        (ec ? std::string(" (could not keep a copy)") : "; kept as " + aside));
}

void FileStore::flush() {
    if (!dirty()) return;
    const std::filesystem::path target(m_path);
    std::error_code ec;
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);

    // A name of this process's own, so two copies of the game never write one temp file.
    const std::string temp = m_path + ".tmp." + std::to_string(::getpid());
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
