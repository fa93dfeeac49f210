/*
 * Fills a content node with the praise popup's parts and hands back pointers to them. The content
 * node takes ownership, so the pointers are good only while those nodes live.
 */
#include "game/feedback/PraisePanel.hpp"

#include "engine/scene/Sprite.hpp"
#include "engine/ui/Menu.hpp"
#include "game/app/Layout.hpp"

using namespace vk;

PraisePanel addPraisePanel(Node& content, const Label::Style& style,
                           std::function<void()> onContinue) {
    const float fx = layoutFx(), fy = layoutFy();
    PraisePanel p;
    p.panel = content.addChild(Sprite::create("WD_Popup.png"));
    p.panel->setPosition(windowCentre());
    p.panel->setScale(fx, fy);

    p.message = content.addChild(std::make_unique<Label>("You are a good learner.", style));
    p.message->setPosition(designPoint(386, 535));
    p.message->setScale(fx, fy);

    auto button =
        MenuItemImage::create("WD_Continue.png", "WD_Continue.png", std::move(onContinue));
    button->setPosition(designPoint(387, 399));
    button->setScale(fx, fy);
    p.buttonMenu = content.addChild(Menu::create());
    // With the menu at the origin, the button's design point counts from the content node's
    // origin, like the panel's and message's.
    p.buttonMenu->setPosition(0, 0);
    p.continueButton = p.buttonMenu->addChild(std::move(button));
    return p;
}
