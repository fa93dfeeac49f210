#include "game/feedback/WellDone_Popup.hpp"

#include "engine/scene/Label.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/Stage.hpp"
#include "engine/ui/Menu.hpp"
#include "game/app/Globals.hpp"
#include "game/app/Layout.hpp"
#include "game/feedback/PraisePanel.hpp"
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

    Label::Style style;
    style.font = "Font.ttf";
    style.size = 30;
    style.color = {255, 255, 255};
    style.hAlign = HAlign::Left;
    style.vAlign = VAlign::Top;
    const PraisePanel praise = addPraisePanel(*contentLayer, style, [this] { Replace_continue(); });
    panel = praise.panel;
    message = praise.message;
    buttonMenu = praise.buttonMenu;
    continueButton = praise.continueButton;

    setFocusOnDark(true); // the keys' ring shows its yellow on the deep colours here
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
