#pragma once

#include "game/app/ScreenLayer.hpp"

namespace vk {
class Sprite;
}

// The title screen: three titles animate in over the background, and after four seconds
// the activity menu takes over (once the files it needs have arrived). It takes no input of
// its own.
class MainScreen : public ScreenLayer {
public:
    MainScreen() : ScreenLayer("MainScreen") {}
    static std::unique_ptr<vk::Scene> createScene();
    bool init() override;
    // Replaces the running scene with the activity menu (or "Who is playing?"), at once;
    // while the files it needs are still arriving, as soon as they are in.
    void ReplaceScreen();

    vk::Layer* contentLayer = nullptr;
    vk::Sprite* background = nullptr;
    vk::Sprite* title1 = nullptr;
    vk::Sprite* title2 = nullptr;
    vk::Sprite* title3 = nullptr;
};
