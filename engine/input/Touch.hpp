#pragma once

#include "engine/core/Geometry.hpp"

#include <functional>

namespace vk {

// One finger. Locations are drawing coordinates of the canvas (origin bottom-left).
struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 previous;
    Vec2 start;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// A touch as a platform reports it: view coordinates in pixels, origin top-left.
struct TouchInput {
    TouchPhase phase = TouchPhase::Began;
    int id = 0;
    Vec2 viewPoint;
};

// The mouse wheel or a touchpad's two-finger scroll as a platform reports it: where the
// pointer is (view pixels, origin top-left) and how far, in wheel notches (a touchpad gives
// fractions). Positive goes on towards the end of a list, as a finger dragging up does.
struct WheelInput {
    Vec2 viewPoint;
    float notches = 0;
};

// The same at a location of the canvas (origin bottom-left), for the nodes.
struct Wheel {
    Vec2 location;
    float notches = 0;
};

// The key code of the back key (Android's back, Escape on desktop).
inline constexpr int kKeyBack = 6;

// A one-by-one touch listener attached to a node. Listeners are served front-most first
// (the order in which their nodes are drawn, reversed). A listener that returns true from
// onBegan claims the touch and then gets its moved and ended (or cancelled) events; one that
// swallows also keeps the touch from every listener behind it. A wheel goes to the front-most
// listener whose onWheel takes it (returns true); it claims nothing.
struct TouchListener {
    std::function<bool(const Touch&)> onBegan;
    std::function<void(const Touch&)> onMoved;
    std::function<void(const Touch&)> onEnded;
    std::function<void(const Touch&)> onCancelled;
    std::function<bool(const Wheel&)> onWheel;
    bool swallow = false;
};

} // namespace vk
