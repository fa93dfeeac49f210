/*
 * Passes each log line through two thresholds kept in file-wide state: one drops it entirely, the
 * other only keeps it off stderr. The setters replace that state, and the next write uses it.
 */
#include "engine/core/Log.hpp"

#include <cstdio>
#include <signal.h>

namespace vk {
namespace {
Log::Sink g_sink;
LogLevel g_level = LogLevel::Debug;
bool g_echo = true;
LogLevel g_echoLevel = LogLevel::Debug;
} // namespace

const char* Log::levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "D";
    case LogLevel::Info:
        return "I";
    case LogLevel::Warn:
        return "W";
    case LogLevel::Error:
        return "E";
    }
    // Reached only by a value cast from outside the four enumerators.
    return "?";
}

void Log::surviveFileSizeLimits() {
#ifndef __EMSCRIPTEN__ // a browser's files have no size limit of the process's
    // The static initialiser runs once, so later log lines do not query the signal again.
    static const bool done = [] {
        struct sigaction now {};
        // A null new action only reads the current one.
        if (::sigaction(SIGXFSZ, nullptr, &now) == 0 && now.sa_handler == SIG_DFL) {
            struct sigaction ignore {};
            ignore.sa_handler = SIG_IGN;
            sigemptyset(&ignore.sa_mask);
            ::sigaction(SIGXFSZ, &ignore, nullptr);
        }
        return true;
    }();
    (void)done;
#endif
}

void Log::write(LogLevel level, std::string_view tag, std::string_view message) {
    surviveFileSizeLimits();
    if (level < g_level) return;
    if (g_echo && level >= g_echoLevel) {
        // A string_view need not end in a zero byte, so the precision bounds each read.
        std::fprintf(stderr, "%s/%.*s: %.*s\n", levelName(level), int(tag.size()), tag.data(),
                     int(message.size()), message.data());
    }
    // With g_level Debug and g_echoLevel Warn, an Info line skips stderr but still arrives here.
    // Calling an empty std::function would throw, hence the test.
    if (g_sink) g_sink(level, tag, message);
}

void Log::setSink(Sink sink) {
    g_sink = std::move(sink);
}
void Log::setLevel(LogLevel level) {
    g_level = level;
}
void Log::setEcho(bool echo) {
    g_echo = echo;
}
void Log::setEchoLevel(LogLevel level) {
    g_echoLevel = level;
}

} // namespace vk
