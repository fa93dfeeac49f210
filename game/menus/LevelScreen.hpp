#pragma once

#include "engine/ui/Button.hpp"
#include "game/app/ScreenLayer.hpp"

#include <functional>
#include <vector>

class Cheracter_Selection;

namespace vk {
class Sprite;
class ScrollView;
} // namespace vk

// The activity menu, the hub of the game: a scroll list of the activities and, in the
// top-left corner, a settings button that unfolds the music and voice switches. The back
// key asks for the exit confirmation, on every press.
class LevelScreen : public ScreenLayer {
public:
    bool isKind(vk::KindTag tag) const override {
        return tag == vk::kindTag<LevelScreen>() || ScreenLayer::isKind(tag);
    }
    LevelScreen() : ScreenLayer("LevelScreen") {}
    ~LevelScreen() override;
    static std::unique_ptr<vk::Scene> createScene();
    bool init() override;
    void onKeyReleased(int keyCode) override;
    bool onTouchesBegan(const vk::Touch& touch) override;
    void onTouchesMoved(const vk::Touch& touch) override;
    void onTouchesEnded(const vk::Touch& touch) override;
    // The touch events of all the activity buttons; only Ended opens an activity.
    virtual void onButtonClick(vk::Button& button, vk::TouchEventType type);
    // Opens the activity of SelectedLevel; runs at the end of the button's squeeze.
    void ReplaceAction();
    // Opens the named screen now, or, in a browser where a pack it needs is still on its way,
    // once that is in, the spinner turning on the button tapped meanwhile.
    void openWhenArrived(const vk::Node& tapped, const char* screen, std::function<void()> open);
    // Lays the character selection over the menu (activities 5 and 6).
    Cheracter_Selection* openCharacterSelection();

    vk::Sprite* settingsButton = nullptr; // tag 1: panel closed, 2: open
    vk::Sprite* musicSwitch = nullptr;
    vk::Sprite* voiceSwitch = nullptr;
    vk::Sprite* gateButton = nullptr; // to the grown-ups' gate; shown with the switches
    vk::Sprite* panelBackground = nullptr;
    vk::Sprite* childPicture = nullptr; // the playing child, where there are two or more
    int entryCount = 0;
    vk::ScrollView* scrollList = nullptr;
    vk::Layer* containerLayer = nullptr;
    vk::Sprite* background = nullptr;
    std::vector<vk::Button*> activityButtons; // by tag, from 1; [0] is null

private:
    void layOutList();
    void toggleSettingsPanel();
    bool switchesShown() const;
    bool waitingShown = false; // the spinner turns on a button (openWhenArrived)
};
