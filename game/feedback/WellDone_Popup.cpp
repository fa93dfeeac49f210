/*
 * Supplies what the shared praise popup leaves open: a full-picture menu item underneath, an
 * enlarged content layer and a white 30-point praise text. The base class calls these overrides
 * from its init.
 */
#include "game/feedback/WellDone_Popup.hpp"

#include "engine/ui/Menu.hpp"
#include "game/app/Globals.hpp"
#include "game/app/Layout.hpp"
#include "game/app/ScreenTable.hpp"

using namespace vk;

std::unique_ptr<Scene> WellDone_Popup::createScene() {
    return sceneOf<WellDone_Popup>();
}

void WellDone_Popup::addBackdrop() {
    auto backdrop = MenuItemImage::create("PA1_LS_BG.png", "PA1_LS_BG.png");
    backdrop->setScale(layoutFx(), layoutFy());
    backdropMenu = addChild(Menu::create());
    // The item keeps its place at the menu's origin, so centring the menu centres the picture.
    backdropMenu->setPosition(windowCentre());
    backdropItem = backdropMenu->addChild(std::move(backdrop));
}

void WellDone_Popup::scaleContent(Layer& content) {
    content.setScale(float(1.3 * layoutFx()), float(1.3 * layoutFy() * Scale_XY));
}

Label::Style WellDone_Popup::praiseStyle() const {
    Label::Style style;
    style.font = "Font.ttf";
    style.size = 30;
    style.color = {255, 255, 255};
    style.hAlign = HAlign::Left;
    style.vAlign = VAlign::Top;
    return style;
}
