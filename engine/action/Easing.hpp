#pragma once

namespace vk::ease {

// Easing curves map progress t in [0, 1] to eased progress; all give 0 at 0 and 1 at 1.
using Curve = float (*)(float);

float linear(float t);
// Pulls back a little before moving forward (overshoot 1.70158, the common choice).
float backIn(float t);
// Overshoots the end a little and settles back.
float backOut(float t);
float sineOut(float t);
float quadOut(float t);

} // namespace vk::ease
