#include "game/corner/CornerLook.hpp"

#include "engine/scene/Label.hpp"
#include "engine/scene/Sprite.hpp"
#include "game/app/Globals.hpp"
#include "game/app/Layout.hpp"

vk::Label* addCornerTitle(vk::Node& screen, const std::string& text, int z) {
    vk::Label::Style heading;
    heading.font = "Font.ttf";
    heading.size = 50;
    heading.outlineWidth = 3;
    heading.outlineColor = kCornerInk;
    heading.hAlign = vk::HAlign::Center;
    heading.vAlign = vk::VAlign::Center;
    vk::Label* title = screen.addChild(std::make_unique<vk::Label>(text, heading), z);
    title->setPosition(designPoint(404, 965));
    title->setScale(layoutFx(), layoutFy() * Scale_XY);
    return title;
}
