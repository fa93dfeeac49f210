#pragma once

#include "CardScreenFixture.hpp"
#include "engine/core/Random.hpp"
#include "engine/scene/Sprite.hpp"

#include <algorithm>
#include <vector>

// The body games opened straight away on the headless stage, with what their tests share:
// where a node is drawn, and the order the classic nested redraw makes from the same draws.
struct BodyGameFixture : CardScreenFixture {
    using CardScreenFixture::CardScreenFixture;

    static constexpr vk::Vec2 kOff{1e8f, 1e8f};
    static constexpr double kFrame = 1.0 / 60.0;

    // The middle of a node as drawn, in design points of the canvas (what touches take).
    static vk::Vec2 drawnCentre(const vk::Node& n) {
        const vk::Size s = n.contentSize();
        return n.convertToWorldSpace({s.width / 2, s.height / 2});
    }
    // A point of a content layer as drawn.
    static vk::Vec2 drawnPoint(const vk::Node& space, vk::Vec2 p) {
        return space.convertToWorldSpace(p);
    }

    // Opens screen T as the character selection does: through a 0.5 s fade.
    template <class T> T& openThroughFade() {
        platform.stage().replaceScene(T::createScene(), vk::TransitionKind::Fade, 0.5f);
        platform.stage().applyFrameBoundary();
        return *screen<T>();
    }

    // `count` draws from 1 to `high`, then the recursive scan the games were first written
    // with: on an equal pair (i, j), redraw j and scan again from the start, nested.
    static std::vector<int> nestedRedraw(int count, int high) {
        std::vector<int> v(count);
        for (int& e : v)
            e = vk::Random::between(1, high);
        scan(v, high);
        return v;
    }
    static bool isPermutation(const int* entries, int count) {
        std::vector<int> v(entries, entries + count);
        std::sort(v.begin(), v.end());
        for (int i = 0; i < count; ++i)
            if (v[i] != i + 1) return false;
        return true;
    }

private:
    static void scan(std::vector<int>& v, int high) {
        for (std::size_t i = 0; i + 1 < v.size(); ++i)
            for (std::size_t j = i + 1; j < v.size(); ++j)
                if (v[i] == v[j]) {
                    v[j] = vk::Random::between(1, high);
                    scan(v, high);
                }
    }
};
