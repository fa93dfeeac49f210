/*
 * Builds a level-complete screen from steps its subclasses fill in, and leaves it through one
 * button. init calls addBackdrop, scaleContent and praiseStyle in that order, and nextScreen is
 * not asked until Continue is pressed.
 */
#include "game/feedback/PraisePopup.hpp"

#include "engine/scene/Sprite.hpp"
#include "engine/scene/Stage.hpp"
#include "engine/ui/Menu.hpp"
#include "game/app/Globals.hpp"
#include "game/app/Layout.hpp"
#include "game/app/ScreenTable.hpp"

using namespace vk;

bool PraisePopup::init() {
    HidePart = 1;
    const float fx = layoutFx(), fy = layoutFy();

    // Runs before contentLayer is created, so an override cannot use that layer.
    addBackdrop();
    contentLayer = addChild(std::make_unique<Layer>(), 2);
    scaleContent(*contentLayer);

    // Added to this screen and not to contentLayer, so scaleContent does not affect it; the
    // layer's z-order of 2 keeps the panel in front although the picture is added later.
    background = addPicture(*this, "PA1_LS_BG.png", windowCentre(), fx, fy);

    panel = contentLayer->addChild(Sprite::create("WD_Popup.png"));
    panel->setPosition(windowCentre());
    panel->setScale(fx, fy);

    message =
        contentLayer->addChild(std::make_unique<Label>("You are a good learner.", praiseStyle()));
    message->setPosition(designPoint(386, 535));
    message->setScale(fx, fy);

    auto button =
        MenuItemImage::create("WD_Continue.png", "WD_Continue.png", [this] { Replace_continue(); });
    button->setPosition(designPoint(387, 399));
    button->setScale(fx, fy);
    buttonMenu = contentLayer->addChild(Menu::create());
    buttonMenu->setPosition(0, 0);
    continueButton = buttonMenu->addChild(std::move(button));

    setFocusOnDark(true); // the keys' ring shows its light side on the deep colours here
    installTouchAndLock();
    return true;
}

bool PraisePopup::onTouchesBegan(const Touch& touch) {
    storeTouch(touch);
    return true;
}
void PraisePopup::onTouchesMoved(const Touch& touch) {
    storeTouch(touch, contentLayer);
}
void PraisePopup::onTouchesEnded(const Touch& touch) {
    storeTouch(touch, contentLayer);
}

void PraisePopup::Replace_continue() {
    // Input goes off before the squeeze starts, so a second press cannot begin another scene
    // change.
    Touch_Disable();
    // Only the pointer is captured, so the name an override returns must still exist when the
    // squeeze ends.
    const char* next = nextScreen();
    continueButton->runAction(squeeze(layoutFx(), layoutFy(), [next] {
        Stage::current()->replaceScene(ScreenTable::scene(next));
    }));
}
