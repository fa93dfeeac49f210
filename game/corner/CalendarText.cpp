/*
 * Formats a UTC moment as local date and time using integer arithmetic. The wall clock's offset
 * for that very moment is added first, then the sum is split into whole days and the seconds left
 * over, and the days become year, month and day.
 */
#include "game/corner/CalendarText.hpp"

#include "engine/core/WallClock.hpp"

#include <array>
#include <cstdio>

namespace {
struct CivilDate {
    std::int64_t year;
    int month; // 1 to 12
    int day;   // 1 to 31
};

// Days since 1970-01-01 to a date of the proleptic Gregorian calendar, without the C
// library's time zone state (the same on every platform and in every test).
CivilDate civilFromDays(std::int64_t z) {
    // Counts from 1 March of year 0, so a leap day ends its year. Day 0 becomes 719468: era 4,
    // year 369 of the era, day 306, mp 10, which gives 1 January 1970.
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int day = int(doy - (153 * mp + 2) / 5 + 1);
    const int month = int(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the March-based year before, hence the extra 1.
    return {yoe + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// Rounds down, where plain division rounds towards zero: -1 second gives day -1 and second 86399,
// so 23:59 the day before.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}
} // namespace

std::string calendarText(std::int64_t utcSeconds) {
    static constexpr std::array<const char*, 12> kMonths = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::int64_t local = utcSeconds + vk::WallClock::utcOffset(utcSeconds);
    const std::int64_t days = floorDiv(local, 86400);
    const std::int64_t secondOfDay = local - days * 86400;
    const CivilDate date = civilFromDays(days);
    char text[64];
    std::snprintf(text, sizeof text, "%d %s %lld, %02d:%02d", date.day, kMonths[date.month - 1],
                  static_cast<long long>(date.year), int(secondOfDay / 3600),
                  int(secondOfDay / 60 % 60));
    return text;
}
