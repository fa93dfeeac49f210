#pragma once

#include "game/feedback/PraisePopup.hpp"

// The alphabet's praise after every fourth word and after Z: Continue opens the board of the
// next letter or, after the last one, starts the alphabet over at level 1 and returns to the
// activity menu.
class PA8_WellDone_Popup : public PraisePopup {
public:
    PA8_WellDone_Popup() : PraisePopup("PA8_WellDone_Popup") {}
    static std::unique_ptr<vk::Scene> createScene();

protected:
    void scaleContent(vk::Layer& content) override;
    vk::Label::Style praiseStyle() const override;
    const char* nextScreen() override;
};
