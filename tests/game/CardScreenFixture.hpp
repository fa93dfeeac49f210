#pragma once

#include "GameFixture.hpp"

#include <string>
#include <vector>

// The game launched, with one of the learning screens opened straight away.
struct CardScreenFixture : GameFixture {
    using GameFixture::GameFixture;

    // Replaces the title screen with a new screen of class T (its init runs now) and steps
    // one frame, so the clock reads as "the screen has just started".
    template <class T> T& open() {
        platform.stage().replaceScene(T::createScene());
        platform.stage().applyFrameBoundary();
        return *screen<T>();
    }

    // Where a design point of a card area drawn `scale` times larger about the middle of the
    // screen (and Scale_XY times flatter) ends up on the canvas.
    static vk::Vec2 drawn(float scale, vk::Vec2 p) {
        return {384 + (p.x - 384) * scale, 512 + (p.y - 512) * scale * Scale_XY};
    }

    struct Sound {
        double time;
        std::string file;
    };
    std::vector<Sound> soundsSince(double t) const {
        std::vector<Sound> out;
        for (const auto& e : const_cast<vk::HeadlessPlatform&>(platform).audio().effects())
            if (e.time >= t - 1e-9) out.push_back({e.time, e.file});
        return out;
    }
    bool inputOn() { return platform.stage().events().isEnabled(); }
};
