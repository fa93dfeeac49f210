/*
 * Builds the two pieces a question is made of, a worded board and a worded button, placed in
 * design coordinates and scaled to the window. Both add their nodes to the given parent and return
 * a plain pointer to a node the tree holds.
 */
#include "game/feedback/QuestionLook.hpp"

#include "engine/scene/Label.hpp"
#include "engine/scene/Sprite.hpp"
#include "game/app/Globals.hpp"
#include "game/app/Layout.hpp"

vk::Label* addQuestionBoard(vk::Node& parent, const std::string& text, float y, float fontSize) {
    const float fx = layoutFx(), fy = layoutFy() * Scale_XY;
    vk::Sprite* board = parent.addChild(vk::Sprite::create("GC_Board.png"));
    board->setPosition(designPoint(384, y));
    board->setScale(fx, fy);
    vk::Label::Style words;
    words.font = "arial.ttf";
    words.size = fontSize;
    words.color = kQuestionInk;
    words.dimensions = {540, 170};
    words.hAlign = vk::HAlign::Center;
    words.vAlign = vk::VAlign::Center;
    // The words are a sibling of the board, not its child, so they need the same position and
    // scale; moving the returned label later leaves the board where it is.
    vk::Label* label = parent.addChild(std::make_unique<vk::Label>(text, words));
    label->setPosition(designPoint(384, y));
    label->setScale(fx, fy);
    return label;
}

vk::Sprite* addQuestionButton(vk::Node& parent, const std::string& name, const std::string& text,
                              vk::Vec2 at, const std::string& picture) {
    vk::Sprite* button = parent.addChild(vk::Sprite::create(picture), 1);
    button->setPosition(designPoint(at.x, at.y));
    button->setScale(layoutFx(), layoutFy() * Scale_XY);
    button->setName(name);
    button->setFocusRole(vk::FocusRole::Press); // keys and switches reach every button
    vk::Label::Style style;
    style.font = "Font.ttf";
    style.size = 26;
    style.outlineWidth = 2;
    style.outlineColor = kQuestionInk;
    // The text box leaves 12 units free at each side and 4 above and below: a 200 by 60 picture
    // gives a box of 176 by 52.
    style.dimensions = {button->contentSize().width - 24, button->contentSize().height - 8};
    style.hAlign = vk::HAlign::Center;
    style.vAlign = vk::VAlign::Center;
    vk::Label* label = button->addChild(std::make_unique<vk::Label>(text, style));
    // In the button's own coordinates: as its child, the label moves and scales with it.
    label->setPosition({button->contentSize().width / 2, button->contentSize().height / 2});
    return button;
}
