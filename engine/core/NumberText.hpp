#pragma once

#include <string>

namespace vk {

// The shortest decimal text that reads back as exactly the same value, in the notation that
// C++17's std::to_chars picks when given no format: fixed or scientific, whichever is
// shorter, fixed on a tie ("0.65", "2.1666667", "100", "1e+08", "1e-05"). Whole numbers in
// fixed notation show every digit of the value. Written with snprintf and strtod alone, so
// that standard libraries without floating-point to_chars print the same text.
std::string shortestText(double value);
std::string shortestText(float value);

} // namespace vk
