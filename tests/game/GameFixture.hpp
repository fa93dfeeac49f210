#pragma once

#include "engine/scene/Sprite.hpp"
#include "engine/scene/Stage.hpp"
#include "game/app/Globals.hpp"
#include "platform/driver/HeadlessPlatform.hpp"

#include <algorithm>
#include <string>
#include <vector>

// The game launched on the headless platform, as a device would start it.
struct GameFixture {
    vk::HeadlessPlatform platform;

    explicit GameFixture(vk::Size frame = {1080, 2340}, std::string settingsFile = {},
                         bool launchNow = true)
        : platform(options(frame, std::move(settingsFile))) {
        if (launchNow) platform.launch();
    }

    static vk::HeadlessPlatform::Options options(vk::Size frame, std::string settingsFile) {
        vk::HeadlessPlatform::Options o;
        o.frame = frame;
        o.settingsFile = std::move(settingsFile);
        o.seed = 1;
        o.echoLog = false;
        return o;
    }

    // The running screen layer, cast to its class (null when another screen is up).
    template <class T> T* screen() const {
        vk::Scene* scene = platform_().stage().runningScene();
        if (!scene) return nullptr;
        for (const auto& c : scene->children())
            if (auto* s = dynamic_cast<T*>(c.get())) return s;
        return nullptr;
    }

    std::vector<std::string> effectsSince(double t) const {
        std::vector<std::string> out;
        for (const auto& e : platform_().audio().effects())
            if (e.time >= t - 1e-9) out.push_back(e.file);
        return out;
    }
    bool logged(const std::string& text) const {
        const auto& lines = platform_().logLines();
        return std::any_of(lines.begin(), lines.end(), [&](const auto& l) {
            return l.message.find(text) != std::string::npos;
        });
    }
    // Opens the activity menu from the title screen, input open.
    void toMenu() {
        platform.wait(4.0);
        platform.wait(1.0);
    }

private:
    vk::HeadlessPlatform& platform_() const { return const_cast<vk::HeadlessPlatform&>(platform); }
};
