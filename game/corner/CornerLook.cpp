/*
 * Builds a title and a board of text for the screens that share this look. Each new node is handed
 * to its parent, which owns it from then on; the returned label pointer is for changing the text
 * or position and must not be deleted by the caller.
 */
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

vk::Label* addCornerBoard(vk::Node& parent, const std::string& text, float y, float fontSize) {
    const float fx = layoutFx(), fy = layoutFy() * Scale_XY;
    // Added before the label at the same depth, so the words come on top.
    vk::Sprite* board = parent.addChild(vk::Sprite::create("GC_Board.png"));
    board->setPosition(designPoint(384, y));
    board->setScale(fx, fy);
    vk::Label::Style words;
    words.font = "arial.ttf";
    words.size = fontSize;
    words.color = kCornerInk;
    // The wrapping box is in unscaled units; label and board take the same scale, so the words
    // keep their fit.
    words.dimensions = {540, 170};
    words.hAlign = vk::HAlign::Center;
    words.vAlign = vk::VAlign::Center;
    vk::Label* label = parent.addChild(std::make_unique<vk::Label>(text, words));
    label->setPosition(designPoint(384, y));
    label->setScale(fx, fy);
    return label;
}
