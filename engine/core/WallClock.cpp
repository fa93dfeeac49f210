/*
 * Answers time queries from a replaceable process-wide source, or from the system clock and time
 * zone.
 */
#include "engine/core/WallClock.hpp"

#include <chrono>
#include <ctime>

namespace vk {

WallClock::Source& WallClock::source() {
    static Source s;
    return s;
}

void WallClock::setSource(Source s) {
    source() = std::move(s);
}

std::int64_t WallClock::now() {
    // Each function falls back on its own, so a source may replace just one.
    if (source().now) return source().now();
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

int WallClock::utcOffset(std::int64_t at) {
    if (source().utcOffset) return source().utcOffset(at);
    const std::time_t t = static_cast<std::time_t>(at);
    std::tm local{};
    // A time that cannot be converted counts as UTC.
    if (!localtime_r(&t, &local)) return 0;
    return static_cast<int>(local.tm_gmtoff);
}

} // namespace vk
