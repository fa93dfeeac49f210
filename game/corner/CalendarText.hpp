#pragma once

#include <cstdint>
#include <string>

// A moment as a grown-up reads it, in the wall clock's time zone: "24 Dec 2026, 14:35".
std::string calendarText(std::int64_t utcSeconds);
