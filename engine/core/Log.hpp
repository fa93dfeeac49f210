#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vk {

enum class LogLevel { Debug, Info, Warn, Error };

// One process-wide log. Lines go to stderr (never stdout: the script driver owns stdout)
// and to an optional sink, which the headless platform uses to collect lines for its dump.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view tag, std::string_view message)>;

    static void write(LogLevel level, std::string_view tag, std::string_view message);
    static void debug(std::string_view tag, std::string_view message) {
        write(LogLevel::Debug, tag, message);
    }
    static void warn(std::string_view tag, std::string_view message) {
        write(LogLevel::Warn, tag, message);
    }
    static void error(std::string_view tag, std::string_view message) {
        write(LogLevel::Error, tag, message);
    }

    // Replaces the sink; pass {} to remove it.
    static void setSink(Sink sink);
    // Lines below this level are dropped (default: Debug, everything is written).
    static void setLevel(LogLevel level);
    // Stops echoing to stderr (tests that expect log lines keep the output quiet).
    static void setEcho(bool echo);
    // Lines below this level reach the sink but not stderr (default: Debug). The installed
    // game keeps the terminal to warnings and errors; a driver's dump still hears every line.
    static void setEchoLevel(LogLevel level);
    static const char* levelName(LogLevel level);

    // A file-size limit (ulimit -f) kills a process with SIGXFSZ at its first write past it,
    // standard error to a file included. Ignored, that write fails with EFBIG instead and the
    // game goes on. Every player calls this first thing, and the first log line does too; a
    // handler someone else put in is left alone.
    static void surviveFileSizeLimits();
};

} // namespace vk
