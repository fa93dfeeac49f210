/*
 * Reads launch options from text into the fields of LaunchOptions. One table holds a row per
 * option, and each row's function checks its value, sets its field or refuses with a message.
 * Callers can walk that table through launchOptionRows, while readAddressOptions runs an address
 * query through the same rows, so a seed meets the same check either way. The query is split into
 * pairs first and decoded afterwards. The number parsers at the end write their result only once
 * the whole text has passed, so a refused value leaves the field as it was.
 */
#include "engine/host/LaunchOptions.hpp"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdlib>

namespace vk {
namespace {
// The third entry is the name the option has in an address. A null there keeps the row out of
// readAddressOptions, so an address can set the seed, scanning, switches and child but none of the
// file or folder options.
constexpr std::array kOptions{
    LaunchOption{"--help", "-h", nullptr, false,
                 [](LaunchOptions& o, const std::string&, std::string&) {
                     o.help = true;
                     return true;
                 }},
    LaunchOption{"--version", nullptr, nullptr, false,
                 [](LaunchOptions& o, const std::string&, std::string&) {
                     o.version = true;
                     return true;
                 }},
    LaunchOption{"--fullscreen", nullptr, nullptr, false,
                 [](LaunchOptions& o, const std::string&, std::string&) {
                     o.fullscreen = true;
                     return true;
                 }},
    LaunchOption{"--script", nullptr, nullptr, true,
                 [](LaunchOptions& o, const std::string& v, std::string&) {
                     o.script = v;
                     return true;
                 }},
    LaunchOption{"--screen", nullptr, nullptr, true,
                 [](LaunchOptions& o, const std::string& v, std::string&) {
                     o.startScreen = v;
                     return true;
                 }},
    LaunchOption{"--assets", nullptr, nullptr, true,
                 [](LaunchOptions& o, const std::string& v, std::string&) {
                     o.assetsDir = v;
                     return true;
                 }},
    LaunchOption{"--settings", nullptr, nullptr, true,
                 [](LaunchOptions& o, const std::string& v, std::string&) {
                     o.settingsFile = v;
                     return true;
                 }},
    LaunchOption{"--import-settings", nullptr, nullptr, true,
                 [](LaunchOptions& o, const std::string& v, std::string&) {
                     o.importSettings = v;
                     return true;
                 }},
    LaunchOption{"--frame", nullptr, nullptr, true,
                 [](LaunchOptions& o, const std::string& v, std::string& error) {
                     if (parseFrameSize(v, o.frame)) return true;
                     error = "--frame takes WxH, e.g. 1080x2340";
                     return false;
                 }},
    LaunchOption{"--seed", nullptr, "seed", true,
                 [](LaunchOptions& o, const std::string& v, std::string& error) {
                     // Parsed into a local first, because o.seed is optional and must stay unset
                     // when the number is refused.
                     std::uint32_t seed = 0;
                     if (!parseSeed(v, seed)) {
                         error = "--seed takes a number from 0 to 4294967295";
                         return false;
                     }
                     o.seed = seed;
                     return true;
                 }},
    LaunchOption{"--scan", nullptr, "scan", true,
                 [](LaunchOptions& o, const std::string& v, std::string& error) {
                     if (parseScanSeconds(v, o.scanMillis)) return true;
                     error = "--scan takes seconds per step: 0 (off) or 0.25 to 10";
                     return false;
                 }},
    LaunchOption{"--two-switches", nullptr, "switches", false,
                 [](LaunchOptions& o, const std::string& v, std::string&) {
                     // On a command line it has no value; an address gives the number.
                     o.twoSwitches = v.empty() || v == "2";
                     return true;
                 }},
    LaunchOption{"--child", nullptr, "child", true,
                 [](LaunchOptions& o, const std::string& v, std::string& error) {
                     // Exactly one digit is taken, so "08" and "10" are refused and '3' - '0'
                     // gives 3.
                     if (v.size() == 1 && v[0] >= '1' && v[0] <= '8') {
                         o.child = v[0] - '0';
                         return true;
                     }
                     error = "--child takes the number of a child, 1 to 8";
                     return false;
                 }},
    LaunchOption{"--import-child", nullptr, nullptr, true,
                 [](LaunchOptions& o, const std::string& v, std::string&) {
                     o.importChild = v;
                     return true;
                 }},
    LaunchOption{"--verbose", nullptr, nullptr, false,
                 [](LaunchOptions& o, const std::string&, std::string&) {
                     o.verbose = true;
                     return true;
                 }},
};

// Returns -1 for a character that is no hex digit, which decoded tests before it uses the value.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes the escapes of a query: '+' becomes a space and "%4A" becomes the byte 4 * 16 + 10 = 74,
// 'J'. A '%' without two hex digits after it, as in "50%", is kept as it stands.
std::string decoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 &&
                   hexDigit(text[i + 2]) >= 0) {
            out += char(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            // Skips the two digits just used; the loop's own step passes the '%'.
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// Calls `each(name, value)` for every name=value pair of the query, decoded.
template <class F> void forEachPair(std::string_view query, F each) {
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        // Without another '&' the rest becomes empty, which ends the loop.
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (pair.empty()) continue;
        // Splitting at the first '=' before decoding leaves later ones in the value: "a=b=c" gives
        // "a" and "b=c", and an escaped "%26" or "%3D" can't break a pair.
        const std::size_t eq = pair.find('=');
        each(decoded(pair.substr(0, eq)),
             eq == std::string_view::npos ? std::string() : decoded(pair.substr(eq + 1)));
    }
}
} // namespace

// The table lives as long as the program, so the span stays valid.
std::span<const LaunchOption> launchOptionRows() {
    return kOptions;
}

// Pairs are applied in order, so a later valid value replaces an earlier one. Names that match no
// row are passed over without a warning.
void readAddressOptions(std::string_view query, LaunchOptions& out,
                        std::vector<std::string>& warnings) {
    forEachPair(query, [&](const std::string& name, const std::string& value) {
        for (const LaunchOption& row : kOptions) {
            if (!row.address || name != row.address) continue;
            // A yes-or-no option without a value is not given (on a command line it is on).
            if (!row.takesValue && value.empty()) continue;
            // The row works on a copy, so a refused value adds a warning and leaves `out`
            // untouched.
            LaunchOptions tried = out;
            std::string why;
            if (row.apply(tried, value, why))
                out = tried;
            else
                warnings.push_back("?" + name + "=" + value + ": " + why);
        }
    });
}

// The last pair of that name wins. No value means the name is absent; an empty string means it
// came without a value.
std::optional<std::string> addressValue(std::string_view query, std::string_view name) {
    std::optional<std::string> found;
    forEachPair(query, [&](const std::string& n, const std::string& value) {
        if (n == name) found = value;
    });
    return found;
}

namespace {

// One side of a frame size, read as scanf's %u reads it (spaces and a plus sign may come
// first); a minus sign never makes a size.
bool readSide(const char*& at, const char* end, unsigned& out) {
    // std::from_chars skips neither spaces nor a plus sign, so both are passed by hand. The cast
    // is needed because std::isspace is undefined for negative char values.
    while (at != end && std::isspace(static_cast<unsigned char>(*at)))
        ++at;
    if (at != end && (*at == '+' || *at == '-')) {
        if (*at == '-') return false;
        ++at;
    }
    const auto [next, error] = std::from_chars(at, end, out);
    // A number too large for unsigned fails here instead of wrapping.
    if (error != std::errc{}) return false;
    at = next;
    return true;
}

} // namespace

bool parseFrameSize(const std::string& text, Size& out) {
    unsigned w = 0, h = 0;
    const char* at = text.data();
    const char* end = at + text.size();
    // For "1080x2340" the first side stops at 'x', the second at the end. The order matters: `at`
    // is compared with `end` before it is read, and anything left over, even a space, refuses the
    // text.
    if (!readSide(at, end, w) || at == end || *at++ != 'x' || !readSide(at, end, h) || at != end)
        return false;
    if (w < 16 || h < 16 || w > 16384 || h > 16384) return false;
    out = {float(w), float(h)};
    return true;
}

bool parseSeed(const std::string& text, std::uint32_t& out) {
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    char* end = nullptr;
    const unsigned long long seed = std::strtoull(text.c_str(), &end, 10);
    // Text without a number leaves `end` at its start, so it is refused too. A number beyond 64
    // bits comes back as the largest value and fails the range test.
    if (*end != '\0' || seed > 0xFFFFFFFFull) return false;
    out = std::uint32_t(seed);
    return true;
}

bool parseScanSeconds(const std::string& text, int& millis) {
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    // Written as a negated range so that "nan", which fails every comparison, is refused.
    if (*end != '\0' || !(seconds == 0 || (seconds >= 0.25 && seconds <= 10))) return false;
    // Adding a half rounds to the nearest millisecond where the cast alone would cut off: 0.3336
    // seconds gives 334, not 333.
    millis = int(seconds * 1000 + 0.5);
    return true;
}

} // namespace vk
