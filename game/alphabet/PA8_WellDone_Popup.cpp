#include "game/alphabet/PA8_WellDone_Popup.hpp"
#include "game/app/Children.hpp"

#include "engine/scene/Label.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/Stage.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/Menu.hpp"
#include "game/alphabet/AlphabetLevels.hpp"
#include "game/alphabet/PlayArea8_ABCD.hpp"
#include "game/app/Globals.hpp"
#include "game/app/Layout.hpp"
#include "game/feedback/PraisePanel.hpp"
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
    Label::Style style;
    style.font = "Font.ttf";
    style.size = 30;
    const PraisePanel praise = addPraisePanel(*contentLayer, style, [this] { Replace_continue(); });
    panel = praise.panel;
    message = praise.message;
    buttonMenu = praise.buttonMenu;
    continueButton = praise.continueButton;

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
        store.setInt(Children::key(SettingsKey::PA8_Open_Level), 1);
        store.flush();
        next = &LevelScreen::createScene;
    }
    continueButton->runAction(
        squeeze(layoutFx(), layoutFy(), [next] { Stage::current()->replaceScene(next()); }));
}
