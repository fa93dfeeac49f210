#pragma once

#include "game/app/ScreenLayer.hpp"

namespace vk {
class Sprite;
}

// The menu of the flash cards: one picture per body-part category and a back button. A
// category stores its number in SelectedPlayarea and opens its cards through tiles that fade
// from the bottom-left corner; the back button returns to the activity menu at once.
class PlayArea_1_LevelScreen : public ScreenLayer {
public:
    static constexpr int kCategories = 5;

    PlayArea_1_LevelScreen() : ScreenLayer("PlayArea_1_LevelScreen") {}
    static std::unique_ptr<vk::Scene> createScene();
    bool init() override;
    bool onTouchesBegan(const vk::Touch& touch) override;
    void onTouchesMoved(const vk::Touch& touch) override;
    // The categories, then the back button; only the back button locks input.
    void onTouchesEnded(const vk::Touch& touch) override;

    vk::Sprite* background = nullptr;
    vk::Sprite* backButton = nullptr;
    vk::Sprite* categories[kCategories + 1] = {}; // by category number, 1 to 5
    vk::Vec2 categoryPositions[kCategories + 1];
};
