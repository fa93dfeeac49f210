#pragma once

#include "engine/core/Geometry.hpp"
#include "engine/input/Touch.hpp"

#include <map>
#include <optional>
#include <span>
#include <vector>

namespace vk {

// Where the canvas sits on the page: its bounding rectangle in CSS pixels.
struct CanvasBox {
    double left = 0, top = 0, width = 0, height = 0;
};

// One point of a browser touch event, in CSS pixels of the page.
struct BrowserTouch {
    long identifier = 0;
    double clientX = 0, clientY = 0;
    bool changed = false; // listed in the event's changedTouches
};

// Page CSS pixels to view pixels of the device frame: the frame is stretched over the canvas
// box in each axis, as the picture is. A box without area maps everything to the origin.
Vec2 pageToView(double clientX, double clientY, const CanvasBox& box, Size frame);

// The device frame the game lays itself out for: the canvas's CSS size in device pixels
// (times the device pixel ratio, rounded), at least one pixel each way.
Size frameFor(double cssWidth, double cssHeight, double pixelRatio);

// A wheel event's scroll in notches, positive on down a list: the browser counts pixels (a
// notch is about 100), lines (3) or pages (deltaMode 0, 1, 2). None when it does not scroll
// vertically.
std::optional<float> wheelNotches(double deltaY, int deltaMode);

// Turns the browser's mouse and touch events into the game's touches. The left mouse button
// is touch 0; every finger of a touch screen is a touch of its own, with ids from 1. Only the
// points an event changed count, a finger the translator never saw begin is ignored, and a
// cancelled touch event (the browser took the gesture over) cancels its fingers.
class WebInput {
public:
    enum class TouchKind { Start, Move, End, Cancel };

    explicit WebInput(Size frame) : m_frame(frame) {}

    std::vector<TouchInput> mouseDown(int button, double clientX, double clientY,
                                      const CanvasBox& box);
    std::vector<TouchInput> mouseMove(double clientX, double clientY, const CanvasBox& box);
    std::vector<TouchInput> mouseUp(int button, double clientX, double clientY,
                                    const CanvasBox& box);
    std::vector<TouchInput> touches(TouchKind kind, std::span<const BrowserTouch> points,
                                    const CanvasBox& box);
    // The wheel or a touchpad over the canvas: where, in view pixels, and how far.
    std::optional<WheelInput> wheel(double deltaY, int deltaMode, double clientX, double clientY,
                                    const CanvasBox& box) const;
    // Lets go of everything held (the page was hidden, the game stops): each as cancelled.
    std::vector<TouchInput> cancelAll();

    int held() const { return int(m_fingers.size()) + (m_mouseDown ? 1 : 0); }
    Size frame() const { return m_frame; }

private:
    Size m_frame;
    bool m_mouseDown = false;
    Vec2 m_mouseAt;
    struct Finger {
        int id;
        Vec2 at;
    };
    std::map<long, Finger> m_fingers;
    int m_nextFinger = 1;
};

} // namespace vk
