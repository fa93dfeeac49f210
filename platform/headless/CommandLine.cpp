/*
 * Turns option texts into values, writing the result only when the text is accepted, so a refused
 * option leaves the caller's default alone.
 */
#include "platform/headless/CommandLine.hpp"

#include <cstdio>
#include <cstdlib>

namespace vk {

bool parseFrameSize(const std::string& text, Size& out) {
    unsigned w = 0, h = 0;
    char x = 0, extra = 0;
    // The fourth field must stay unread: "640x480" fills three, "640x480p" fills four and is
    // refused.
    if (std::sscanf(text.c_str(), "%u%c%u%c", &w, &x, &h, &extra) != 3 || x != 'x') return false;
    if (w < 16 || h < 16 || w > 16384 || h > 16384) return false;
    out = {float(w), float(h)};
    return true;
}

bool parseSeed(const std::string& text, std::uint32_t& out) {
    // strtoull would take a sign, and would read empty text as 0.
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    char* end = nullptr;
    const unsigned long long seed = std::strtoull(text.c_str(), &end, 10);
    if (*end != '\0' || seed > 0xFFFFFFFFull) return false;
    out = std::uint32_t(seed);
    return true;
}

bool parseScanSeconds(const std::string& text, int& millis) {
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    // Written as a negated range so that NaN, which fails every comparison here, is refused.
    if (*end != '\0' || !(seconds == 0 || (seconds >= 0.25 && seconds <= 10))) return false;
    millis = int(seconds * 1000 + 0.5);
    return true;
}

} // namespace vk
