/*
 * Tracks one carried piece from pickUp to drop or release and reports both ends to the stage. The
 * number and home position outlive the drop, so the caller can still judge the piece or send it
 * back.
 */
#include "game/app/OneFingerDrag.hpp"

#include "engine/scene/Node.hpp"
#include "engine/scene/Stage.hpp"

namespace {
// Tells the stage which finger carries which piece (the keys ask whether theirs carries one).
void noteHeld(int finger, const vk::Node* piece) {
    if (vk::Stage* stage = vk::Stage::current()) stage->events().noteHeld(finger, piece);
}
} // namespace

bool OneFingerDrag::pickUp(const vk::Touch& touch, vk::Node& piece, int which) {
    if (m_piece) return false;
    m_piece = &piece;
    m_finger = touch.id;
    m_which = which;
    m_home = piece.position();
    noteHeld(m_finger, m_piece);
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
    noteHeld(m_finger, nullptr);
    return piece;
}

void OneFingerDrag::release() {
    // With nothing held, m_finger is left over from an earlier drag, and reporting it could clear
    // a piece that finger now carries elsewhere.
    if (m_piece) noteHeld(m_finger, nullptr);
    m_piece = nullptr;
}
