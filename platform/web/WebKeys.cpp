#include "platform/web/WebKeys.hpp"

#include "engine/input/Keys.hpp"

#include <cmath>

namespace vk {

std::optional<int> focusKeyForDom(std::string_view key, bool shift, bool repeat) {
    if (key == "ArrowUp") return kKeyUp;
    if (key == "ArrowDown") return kKeyDown;
    if (key == "ArrowLeft") return kKeyLeft;
    if (key == "ArrowRight") return kKeyRight;
    if (key == "Tab") return shift ? kKeyShiftTab : kKeyTab;
    if (repeat) return std::nullopt;
    if (key == "Enter") return kKeyEnter;
    if (key == " " || key == "Spacebar") return kKeySpace;
    if (key == "Backspace") return kKeyBackspace;
    return std::nullopt;
}

namespace {
constexpr double kLean = 0.5, kCentre = 0.25; // of the stick's reach
// The standard mapping's buttons.
constexpr int kA = 0, kB = 1, kUp = 12, kDown = 13, kLeft = 14, kRight = 15;

// A lean becomes a step once: `lean` remembers which way the axis leans now.
std::optional<int> step(double v, int& lean, int less, int more) {
    if (std::fabs(v) < kCentre) {
        lean = 0;
        return std::nullopt;
    }
    const int now = v >= kLean ? 1 : v <= -kLean ? -1 : lean;
    if (now == lean || now == 0) return std::nullopt;
    lean = now;
    return now > 0 ? more : less;
}
} // namespace

GamepadReader::Keys GamepadReader::read(long pad, std::span<const bool> pressed,
                                        std::span<const double> axes) {
    Keys out;
    Pad& p = m_pads[pad];
    p.pressed.resize(std::max(p.pressed.size(), pressed.size()), false);
    auto wentDown = [&](int b) {
        return std::size_t(b) < pressed.size() && pressed[std::size_t(b)] &&
               !p.pressed[std::size_t(b)];
    };
    auto wentUp = [&](int b) {
        return std::size_t(b) < p.pressed.size() && p.pressed[std::size_t(b)] &&
               !(std::size_t(b) < pressed.size() && pressed[std::size_t(b)]);
    };
    const std::pair<int, int> moves[] = {
        {kUp, kKeyUp}, {kDown, kKeyDown}, {kLeft, kKeyLeft}, {kRight, kKeyRight}};
    for (const auto& [button, key] : moves)
        if (wentDown(button)) out.keys.push_back(key);
    if (wentDown(kA)) out.keys.push_back(kKeyEnter);
    if (wentUp(kA)) out.lifted.push_back(kKeyEnter);
    if (wentDown(kB)) out.back = true;
    if (axes.size() >= 2) {
        if (auto k = step(axes[0], p.leanX, kKeyLeft, kKeyRight)) out.keys.push_back(*k);
        // The browser's y axis points down.
        if (auto k = step(axes[1], p.leanY, kKeyUp, kKeyDown)) out.keys.push_back(*k);
    }
    for (std::size_t i = 0; i < pressed.size(); ++i)
        p.pressed[i] = pressed[i];
    return out;
}

} // namespace vk
