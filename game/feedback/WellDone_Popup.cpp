#include "game/feedback/WellDone_Popup.hpp"

#include "engine/scene/Label.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/Stage.hpp"
#include "engine/ui/Menu.hpp"
#include "game/app/Globals.hpp"
#include "game/app/Layout.hpp"
#include "game/menus/LevelScreen.hpp"

using namespace vk;

std::unique_ptr<Scene> WellDone_Popup::createScene() {
    return sceneOf<WellDone_Popup>();
}

bool WellDone_Popup::init() {
    HidePart = 1;
    const float fx = layoutFx(), fy = layoutFy();

    auto backdrop = MenuItemImage::create("PA1_LS_BG.png", "PA1_LS_BG.png");
    backdrop->setScale(fx, fy);
    backdropMenu = addChild(Menu::create());
    backdropMenu->setPosition(windowCentre());
    backdropItem = backdropMenu->addChild(std::move(backdrop));

    contentLayer = addChild(std::make_unique<Layer>(), 2);
    contentLayer->setScale(float(1.3 * fx), float(1.3 * fy * Scale_XY));

    background = addPicture(*this, "PA1_LS_BG.png", windowCentre(), fx, fy);

    panel = addPicture(*contentLayer, "WD_Popup.png", windowCentre(), fx, fy);

    Label::Style style;
    style.font = "Font.ttf";
    style.size = 30;
    style.color = {255, 255, 255};
    style.hAlign = HAlign::Left;
    style.vAlign = VAlign::Top;
    message = contentLayer->addChild(std::make_unique<Label>("You are a good learner.", style));
    message->setPosition(designPoint(386, 535));
    message->setScale(fx, fy);

    auto button =
        MenuItemImage::create("WD_Continue.png", "WD_Continue.png", [this] { Replace_continue(); });
    button->setPosition(designPoint(387, 399));
    button->setScale(fx, fy);
    buttonMenu = contentLayer->addChild(Menu::create());
    buttonMenu->setPosition(0, 0);
    continueButton = buttonMenu->addChild(std::move(button));

    installTouchAndLock();
    return true;
}

bool WellDone_Popup::onTouchesBegan(const Touch& touch) {
    storeTouch(touch);
    return true;
}
void WellDone_Popup::onTouchesMoved(const Touch& touch) {
    storeTouch(touch, contentLayer);
}
void WellDone_Popup::onTouchesEnded(const Touch& touch) {
    storeTouch(touch, contentLayer);
}

void WellDone_Popup::Replace_continue() {
    Touch_Disable();
    continueButton->runAction(squeeze(layoutFx(), layoutFy(), [] {
        Stage::current()->replaceScene(LevelScreen::createScene());
    }));
}
