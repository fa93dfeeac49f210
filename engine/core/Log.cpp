#include "engine/core/Log.hpp"

#include <cstdio>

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
    return "?";
}

void Log::write(LogLevel level, std::string_view tag, std::string_view message) {
    if (level < g_level) return;
    if (g_echo && level >= g_echoLevel) {
        std::fprintf(stderr, "%s/%.*s: %.*s\n", levelName(level), int(tag.size()), tag.data(),
                     int(message.size()), message.data());
    }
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
