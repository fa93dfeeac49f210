#pragma once

#include "game/app/ScreenTable.hpp"
#include "game/feedback/PraisePopup.hpp"

// The praise at the end of every body game; Continue goes back to the activity menu. A
// backdrop catches every other touch.
class WellDone_Popup : public PraisePopup {
public:
    WellDone_Popup() : PraisePopup("WellDone_Popup") {}
    static std::unique_ptr<vk::Scene> createScene();

    vk::MenuItemImage* backdropItem = nullptr;
    vk::Menu* backdropMenu = nullptr;

protected:
    void addBackdrop() override;
    void scaleContent(vk::Layer& content) override;
    vk::Label::Style praiseStyle() const override;
    const char* nextScreen() override { return Screen::Menu; }
};
