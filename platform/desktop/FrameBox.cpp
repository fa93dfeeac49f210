#include "platform/desktop/FrameBox.hpp"

#include <algorithm>
#include <cmath>

namespace vk {

Rect frameBox(Size frame, Size area) {
    if (frame.width <= 0 || frame.height <= 0 || area.width <= 0 || area.height <= 0)
        return {0, 0, std::max(0.0f, area.width), std::max(0.0f, area.height)};
    const float scale = std::min(area.width / frame.width, area.height / frame.height);
    // Rounded, never past the area: a box that fits one axis exactly keeps it whole.
    const float w = std::min(area.width, std::round(frame.width * scale));
    const float h = std::min(area.height, std::round(frame.height * scale));
    return {std::floor((area.width - w) / 2), std::floor((area.height - h) / 2), w, h};
}

} // namespace vk
