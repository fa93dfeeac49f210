#pragma once

#include <string>

// A name or text with its numbers filled in: numbered("LS_Level_%d.png", 3). Callers keep the
// pattern literal, so that the asset check can match it against the packaged files.
std::string numbered(const char* pattern, int a);
std::string numbered(const char* pattern, int a, int b);
