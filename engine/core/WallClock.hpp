#pragma once

#include <cstdint>
#include <functional>

namespace vk {

// The calendar time the game shows to grown-ups ("last played"), apart from the frame clock
// that drives every timing. By default the system's clock and time zone; a platform on a
// virtual clock (the script driver, tests) sets a source of its own so that what it shows is
// the same on every run.
class WallClock {
public:
    struct Source {
        std::function<std::int64_t()> now;          // seconds since 1970-01-01 UTC
        std::function<int(std::int64_t)> utcOffset; // seconds east of UTC at that time
    };

    static std::int64_t now();
    static int utcOffset(std::int64_t at);
    // An empty function in the source falls back to the system's.
    static void setSource(Source source);
    static void useSystem() { setSource({}); }

private:
    static Source& source();
};

} // namespace vk
