/*
 * Formats through a 64-byte buffer, so text beyond 63 characters is cut; patterns take int
 * conversions only.
 */
#include "game/app/Numbered.hpp"

#include <cstdio>

std::string numbered(const char* pattern, int a) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, a);
    return text;
}

std::string numbered(const char* pattern, int a, int b) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}
