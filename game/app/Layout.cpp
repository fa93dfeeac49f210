/*
 * Scales the 768 by 1024 canvas to the window, each axis by its own factor: in a 1536 by 2048
 * window both are 2, so design point (100, 50) lands at (200, 100).
 */
#include "game/app/Layout.hpp"

#include "engine/scene/Stage.hpp"

namespace {
vk::Size window() {
    return vk::Stage::current() ? vk::Stage::current()->winSize() : vk::Size{768, 1024};
}
} // namespace

float layoutFx() {
    const vk::Size w = window();
    return w.width < w.height ? w.width / 768.0f : w.width / 1024.0f;
}

float layoutFy() {
    const vk::Size w = window();
    return w.width > w.height ? w.height / 768.0f : w.height / 1024.0f;
}

vk::Vec2 windowCentre() {
    const vk::Size w = window();
    return {w.width * 0.5f, w.height * 0.5f};
}

vk::Vec2 designPoint(float x, float y) {
    return {x * layoutFx(), y * layoutFy()};
}
