#pragma once

#include "game/app/ActivityProgress.hpp"
#include "game/app/ScreenLayer.hpp"
#include "game/corner/CornerOptions.hpp"

#include <string>
#include <vector>

namespace vk {
class Label;
class Sprite;
} // namespace vk

// The grown-ups' corner, behind the gate: what the child has done (per activity how often it
// was finished and when it was last played, the flash-card categories opened), the alphabet's
// level with a reset behind a confirmation, the options for play without touch and the sound
// levels, and where the progress is kept and how it moves to another device. Every figure is an
// ordinary label. The back button and the back key return to the menu.
class GrownUpsCorner : public ScreenLayer {
public:
    GrownUpsCorner() : ScreenLayer("GrownUpsCorner") {}
    static std::unique_ptr<vk::Scene> createScene();
    bool init() override;
    void onKeyReleased(int keyCode) override;
    bool onTouchesBegan(const vk::Touch& touch) override;
    void onTouchesEnded(const vk::Touch& touch) override;

    // Every figure read again from the settings store.
    void refresh();
    // The line of one activity (1 to 7) and of the categories, as the labels show them.
    static std::string activityLine(const ActivityProgress& progress, int activity);
    static std::string categoriesLine(const ActivityProgress& progress);
    static std::string alphabetLevelLine(int storedLevel);
    void showMessage(const std::string& text);

    vk::Sprite* background = nullptr;
    vk::Sprite* backButton = nullptr;
    vk::Label* title = nullptr;
    vk::Label* figuresHeading = nullptr;   // names the playing child where there are two or more
    vk::Sprite* childrenButton = nullptr;  // to the children who share the device
    std::vector<vk::Label*> activityLines; // by activity, from 1; [0] is null
    vk::Label* categoriesLabel = nullptr;
    vk::Label* alphabetLevel = nullptr;
    vk::Sprite* alphabetReset = nullptr;
    vk::Label* settingsPlace = nullptr; // where the settings file is, or how to move it
    vk::Sprite* saveButton = nullptr;   // null where the platform cannot save to a file
    vk::Sprite* loadButton = nullptr;   // null where it cannot load one
    vk::Label* message = nullptr;
    CornerOptions options;
    // The confirmation of the alphabet's reset; hidden until asked for.
    vk::Layer* confirmLayer = nullptr;
    vk::Sprite* confirmYes = nullptr;
    vk::Sprite* confirmNo = nullptr;
    // The voices' page, opened by their Change: how loud they are and whether the part the
    // keys' ring comes to says its name. Built when first opened, so the corner opens as it
    // always has.
    vk::Layer* voicePage = nullptr;
    CornerOptions voiceOptions;
    vk::Sprite* voiceDone = nullptr;

private:
    vk::Label* addLine(const std::string& name, vk::Vec2 at, float size, vk::Size box) {
        return addLineTo(*this, name, at, size, box);
    }
    vk::Label* addLineTo(vk::Node& parent, const std::string& name, vk::Vec2 at, float size,
                         vk::Size box);
    vk::Sprite* addTextButton(vk::Node& parent, const std::string& name, const std::string& text,
                              vk::Vec2 at, const std::string& picture = "GC_Button.png");
    // An options line's label (at the left) and its Change (at the right) on `parent`.
    CornerOptions::LabelMaker optionLabels(vk::Node& parent);
    CornerOptions::ButtonMaker optionButtons(vk::Node& parent);
    void buildConfirmation();
    void askReset(bool shown);
    void buildVoicePage();
    void showVoicePage(bool shown);
    bool voicePageShown() const { return voicePage && voicePage->isVisible(); }
    void leaveToMenu();

    bool m_leaving = false;
};
