#include "game/alphabet/PA8_WellDone_Popup.hpp"

#include "engine/scene/Label.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/Stage.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/Menu.hpp"
#include "game/alphabet/AlphabetLevels.hpp"
#include "game/alphabet/PlayArea8_ABCD.hpp"
#include "game/app/Globals.hpp"
#include "game/app/Layout.hpp"
#include "game/menus/LevelScreen.hpp"

using namespace vk;

std::unique_ptr<Scene> PA8_WellDone_Popup::createScene() {
    return sceneOf<PA8_WellDone_Popup>();
}

bool PA8_WellDone_Popup::init() {
    HidePart = 1;
    const float fx = layoutFx(), fy = layoutFy();

    contentLayer = addChild(std::make_unique<Layer>(), 2);
    if (isIphon5) contentLayer->setScale(1.3f * fx, 1.3f * fy * Scale_XY);

    background = addPicture(*this, "PA1_LS_BG.png", windowCentre(), fx, fy);
    panel = addPicture(*contentLayer, "WD_Popup.png", windowCentre(), fx, fy);

    Label::Style style;
    style.font = "Font.ttf";
    style.size = 30;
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

bool PA8_WellDone_Popup::onTouchesBegan(const Touch& touch) {
    storeTouch(touch);
    return true;
}
void PA8_WellDone_Popup::onTouchesMoved(const Touch& touch) {
    storeTouch(touch, contentLayer);
}
void PA8_WellDone_Popup::onTouchesEnded(const Touch& touch) {
    storeTouch(touch, contentLayer);
}

void PA8_WellDone_Popup::Replace_continue() {
    Touch_Disable();
    auto next = &PlayArea8_ABCD::createScene;
    if (SelectedPart > Alphabet::kLevels) {
        // The whole alphabet is done: the next visit starts again at "Arms".
        SettingsStore& store = Stage::current()->settings();
        store.setInt(SettingsKey::PA8_Open_Level, 1);
        store.flush();
        next = &LevelScreen::createScene;
    }
    continueButton->runAction(
        squeeze(layoutFx(), layoutFy(), [next] { Stage::current()->replaceScene(next()); }));
}
