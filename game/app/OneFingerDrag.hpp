#pragma once

#include "engine/core/Geometry.hpp"
#include "engine/input/Touch.hpp"

namespace vk {
class Node;
}

// One piece carried by one finger, for the games that drag pictures and letters: the finger
// that picked the piece up moves it and drops it, every other finger is ignored while it is
// held. A screen keeps one of these beside its pieces and asks it in each touch handler.
//
//   began:     if (!drag.isHolding() && touched(piece)) drag.pickUp(touch, piece, k);
//   moved:     drag.follow(touch, touchPoint);
//   ended:     if (vk::Node* p = drag.drop(touch)) { judge the drop of piece drag.lastWhich() }
//   cancelled: if (vk::Node* p = drag.cancel(touch)) { send it home like a wrong drop }
class OneFingerDrag {
public:
    // Starts carrying `piece` (whose number in the screen is `which`) with this finger and
    // remembers where it stood. False, and nothing changes, while a piece is held.
    bool pickUp(const vk::Touch& touch, vk::Node& piece, int which = 0);

    bool isHolding() const { return m_piece != nullptr; }
    vk::Node* held() const { return m_piece; }
    // The finger that carries the piece.
    bool isCarrier(const vk::Touch& touch) const { return m_piece && touch.id == m_finger; }
    // The number of the piece held, or of the piece last dropped or cancelled.
    int lastWhich() const { return m_which; }
    // Where the piece stood when it was picked up, in its parent's space.
    vk::Vec2 home() const { return m_home; }

    // Moves the held piece to `point` (its parent's space) when this is the carrier's finger.
    bool follow(const vk::Touch& touch, vk::Vec2 point);
    // The carrier lifted its finger: the piece, no longer held. Null for any other finger.
    vk::Node* drop(const vk::Touch& touch);
    // The carrier's touch was cancelled: the piece, no longer held. Null for any other finger.
    vk::Node* cancel(const vk::Touch& touch) { return drop(touch); }
    // Lets go of the piece without looking at any finger (the screen is leaving).
    void release();

private:
    vk::Node* m_piece = nullptr;
    int m_finger = 0;
    int m_which = 0;
    vk::Vec2 m_home;
};
