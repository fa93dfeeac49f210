/*
 * Converts page coordinates to view pixels and browser mouse and touch events to game touches. The
 * translator remembers the held button and fingers with their last positions, so a touch moves or
 * ends only after it began, and everything held can be cancelled without a new event. Callers pass
 * the canvas box with each event, so a canvas that moved on the page is followed.
 */
#include "platform/web/WebInput.hpp"

#include <algorithm>
#include <cmath>

namespace vk {
namespace {
constexpr int kLeftButton = 0;
constexpr int kLastFingerId = 1000000; // ids start again from 1 after this many fingers
} // namespace

Vec2 pageToView(double clientX, double clientY, const CanvasBox& box, Size frame) {
    // Keeps the divisions below from dividing by zero.
    if (box.width <= 0 || box.height <= 0) return {};
    // With a box at left 100 and 400 wide and a frame 800 wide, clientX 150 gives 50 * 800 / 400 =
    // 100. A point outside the box gives a value outside the frame; nothing is clamped.
    return {float((clientX - box.left) * frame.width / box.width),
            float((clientY - box.top) * frame.height / box.height)};
}

std::optional<float> wheelNotches(double deltaY, int deltaMode) {
    if (!std::isfinite(deltaY) || deltaY == 0) return std::nullopt;
    constexpr double kPixelsPerNotch = 100, kLinesPerNotch = 3, kNotchesPerPage = 8;
    // So 250 pixels make 2.5 notches, 6 lines make 2 and one page makes 8.
    const double notches = deltaMode == 0   ? deltaY / kPixelsPerNotch
                           : deltaMode == 1 ? deltaY / kLinesPerNotch
                                            : deltaY * kNotchesPerPage;
    return float(notches);
}

std::optional<WheelInput> WebInput::wheel(double deltaY, int deltaMode, double x, double y,
                                          const CanvasBox& box) const {
    const std::optional<float> notches = wheelNotches(deltaY, deltaMode);
    if (!notches) return std::nullopt;
    return WheelInput{pageToView(x, y, box, m_frame), *notches};
}

Size frameFor(double cssWidth, double cssHeight, double pixelRatio) {
    // A ratio that is zero, negative or not finite counts as 1.
    const double ratio = pixelRatio > 0 && std::isfinite(pixelRatio) ? pixelRatio : 1.0;
    auto pixels = [&](double css) {
        // A width of 390.4 at ratio 2.5 gives 976; a collapsed canvas gives 1, not 0.
        return float(std::max(1.0, std::round(std::max(0.0, css) * ratio)));
    };
    return {pixels(cssWidth), pixels(cssHeight)};
}

std::vector<TouchInput> WebInput::mouseDown(int button, double x, double y, const CanvasBox& box) {
    // A second press while the button is held is dropped, so touch 0 never begins twice without an
    // end.
    if (button != kLeftButton || m_mouseDown) return {};
    m_mouseDown = true;
    m_mouseAt = pageToView(x, y, box, m_frame);
    return {{TouchPhase::Began, 0, m_mouseAt}};
}

std::vector<TouchInput> WebInput::mouseMove(double x, double y, const CanvasBox& box) {
    if (!m_mouseDown) return {};
    m_mouseAt = pageToView(x, y, box, m_frame);
    return {{TouchPhase::Moved, 0, m_mouseAt}};
}

std::vector<TouchInput> WebInput::mouseUp(int button, double x, double y, const CanvasBox& box) {
    if (button != kLeftButton || !m_mouseDown) return {};
    m_mouseDown = false;
    m_mouseAt = pageToView(x, y, box, m_frame);
    return {{TouchPhase::Ended, 0, m_mouseAt}};
}

std::vector<TouchInput> WebInput::touches(TouchKind kind, std::span<const BrowserTouch> points,
                                          const CanvasBox& box) {
    std::vector<TouchInput> out;
    for (const BrowserTouch& p : points) {
        if (!p.changed) continue;
        const Vec2 at = pageToView(p.clientX, p.clientY, box, m_frame);
        auto it = m_fingers.find(p.identifier);
        if (kind == TouchKind::Start) {
            // A repeated start keeps the first id; a new one would leave the old touch without an
            // end.
            if (it != m_fingers.end()) continue;
            const int id = m_nextFinger;
            // The wrap goes to 1, as 0 belongs to the mouse.
            m_nextFinger = m_nextFinger >= kLastFingerId ? 1 : m_nextFinger + 1;
            m_fingers[p.identifier] = {id, at};
            out.push_back({TouchPhase::Began, id, at});
            continue;
        }
        if (it == m_fingers.end()) continue;
        // Stored for moves too, since cancelAll reports this position.
        it->second.at = at;
        if (kind == TouchKind::Move) {
            out.push_back({TouchPhase::Moved, it->second.id, at});
            continue;
        }
        out.push_back({kind == TouchKind::End ? TouchPhase::Ended : TouchPhase::Cancelled,
                       it->second.id, at});
        // Once erased, the browser may use the identifier again, and that finger gets a new id.
        m_fingers.erase(it);
    }
    return out;
}

std::vector<TouchInput> WebInput::cancelAll() {
    std::vector<TouchInput> out;
    if (m_mouseDown) out.push_back({TouchPhase::Cancelled, 0, m_mouseAt});
    for (const auto& [identifier, f] : m_fingers)
        out.push_back({TouchPhase::Cancelled, f.id, f.at});
    m_mouseDown = false;
    // The id counter is not reset, so later fingers do not take up the ids just cancelled.
    m_fingers.clear();
    return out;
}

} // namespace vk
