#include "game/app/OneFingerDrag.hpp"

#include "engine/scene/Node.hpp"

bool OneFingerDrag::pickUp(const vk::Touch& touch, vk::Node& piece, int which) {
    if (m_piece) return false;
    m_piece = &piece;
    m_finger = touch.id;
    m_which = which;
    m_home = piece.position();
    return true;
}

bool OneFingerDrag::follow(const vk::Touch& touch, vk::Vec2 point) {
    if (!isCarrier(touch)) return false;
    m_piece->setPosition(point);
    return true;
}

vk::Node* OneFingerDrag::drop(const vk::Touch& touch) {
    if (!isCarrier(touch)) return nullptr;
    vk::Node* piece = m_piece;
    m_piece = nullptr;
    return piece;
}
