#pragma once

#include "game/app/Children.hpp"
#include "game/app/ScreenLayer.hpp"

#include <vector>

namespace vk {
class Label;
class Sprite;
} // namespace vk

// "Who is playing?": the children's pictures as large targets, after the title on a device
// with two or more children and from the menu's small picture. Each picture says its name
// when focused or pressed; the child's pick makes her progress and her ways in the game's and
// opens the menu.
//
// Taps stay touches here even when a child scans with a switch, so one child's switch never
// turns her brother's tap into a press: the switches scan at the slowest pace of those who use
// them, and a tap picks the picture under it.
class WhoIsPlaying : public ScreenLayer {
public:
    WhoIsPlaying() : ScreenLayer("WhoIsPlaying") {}
    ~WhoIsPlaying() override;
    static std::unique_ptr<vk::Scene> createScene();
    bool init() override;
    void onKeyReleased(int keyCode) override;
    bool onTouchesBegan(const vk::Touch& touch) override;
    void onTouchesEnded(const vk::Touch& touch) override;

    // The picture's centre and its scale for child i of n (design points).
    static vk::Vec2 placeOf(int i, int n);
    static float scaleFor(int n);

    vk::Sprite* background = nullptr;
    vk::Label* title = nullptr;
    std::vector<vk::Sprite*> pictures; // in the children's order
    std::vector<Children::Child> children;

private:
    void choose(std::size_t index);
    bool m_chosen = false;
};
