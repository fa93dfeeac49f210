#pragma once

#include "engine/core/Geometry.hpp"

#include <cstdint>
#include <string>

namespace vk {

// The option values both programs take, read strictly: anything else is refused.
// "WxH" in pixels, each side 16 to 16384.
bool parseFrameSize(const std::string& text, Size& out);
// A seed from 0 to 4294967295.
bool parseSeed(const std::string& text, std::uint32_t& out);
// Seconds per scanning step, 0 (off) or 0.25 to 10, given as milliseconds.
bool parseScanSeconds(const std::string& text, int& millis);

} // namespace vk
