#include "engine/core/NumberText.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vk {
namespace {
double parseAs(const char* text, double) {
    return std::strtod(text, nullptr);
}
float parseAs(const char* text, float) {
    return std::strtof(text, nullptr);
}

// A value's significant digits and the power of ten of the first one: 0.65 is {"65", -1}.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// Splits printf's "%e" text ("[-]d[.ddd]e(+|-)XX") into digits and exponent.
Decimal splitScientific(const char* text) {
    Decimal d;
    const char* e = std::strchr(text, 'e');
    for (const char* c = text; c < e; ++c)
        if (*c >= '0' && *c <= '9') d.digits += *c;
    d.exponent = std::atoi(e + 1);
    return d;
}

std::string scientificText(bool negative, const Decimal& d) {
    std::string out = negative ? "-" : "";
    out += d.digits[0];
    if (d.digits.size() > 1) out += '.' + d.digits.substr(1);
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "e%c%02d", d.exponent < 0 ? '-' : '+',
                  std::abs(d.exponent));
    return out + exponent;
}

// The digits one unit higher in the last place; false when that needs one digit more.
bool nextUp(Decimal& d) {
    for (auto i = d.digits.size(); i-- > 0;) {
        if (d.digits[i] != '9') {
            ++d.digits[i];
            return true;
        }
        d.digits[i] = '0';
    }
    return false;
}

template <class T> Decimal shortestDigits(T value, int maxDigits) {
    const bool negative = value < 0;
    char text[48];
    for (int n = 1;; ++n) {
        // printf rounds correctly, so the first precision that reads back is the shortest.
        std::snprintf(text, sizeof text, "%.*e", n - 1, double(value));
        const T back = parseAs(text, value);
        Decimal d = splitScientific(text);
        if (back == value || n == maxDigits) return d;
        // Just above a power of two the values below lie twice as close as those above,
        // so the nearest n digits may fall short while the next ones up still read back.
        if ((back < value) != negative && nextUp(d) &&
            parseAs(scientificText(negative, d).c_str(), value) == value)
            return d;
    }
}

template <class T> std::string shortest(T value, int maxDigits) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    if (value == 0) return std::signbit(value) ? "-0" : "0";

    const bool negative = value < 0;
    const Decimal d = shortestDigits(value, maxDigits);
    const int n = int(d.digits.size()), x = d.exponent;
    const int sciLength = n + (n > 1 ? 1 : 0) + 2 + (std::abs(x) >= 100 ? 3 : 2);
    const int fixedLength = x >= n - 1 ? x + 1    // a whole number
                            : x >= 0   ? n + 1    // digits around the point
                                       : n + 1 - x; // "0.", zeros, digits
    if (sciLength < fixedLength) return scientificText(negative, d);

    if (x >= n - 1) {
        // Every digit of the whole number, as printf writes it.
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", double(value));
        return whole;
    }
    std::string out = negative ? "-" : "";
    if (x >= 0) {
        out += d.digits.substr(0, std::size_t(x) + 1);
        out += '.';
        out += d.digits.substr(std::size_t(x) + 1);
    } else {
        out += "0.";
        out.append(std::size_t(-x - 1), '0');
        out += d.digits;
    }
    return out;
}
} // namespace

std::string shortestText(double value) {
    return shortest(value, 17);
}
std::string shortestText(float value) {
    return shortest(value, 9);
}

} // namespace vk
