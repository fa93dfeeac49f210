#pragma once

#include "engine/input/Touch.hpp"

#include <map>
#include <vector>

namespace vk {

class Node;

// Hands touches, keys and the wheel to the nodes of the running scene. One process-wide switch
// turns all of it off: while it is off every touch, key and wheel event is dropped, for every layer
// and widget. A touch whose end is dropped that way is cancelled for whoever holds it, so that no
// widget stays pressed; so is a touch that begins again without having ended.
class EventDispatcher {
public:
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }

    void dispatchTouch(Node& root, TouchPhase phase, const Touch& touch);
    void dispatchKeyReleased(Node& root, int keyCode);
    void dispatchWheel(Node& root, const Wheel& wheel);

    // Who carries what: a screen's drag says which finger picked a piece up (null when it lets
    // go), so the keys, which lend a finger of their own, can tell whether they carry one.
    void noteHeld(int touchId, const Node* piece);
    const Node* heldBy(int touchId) const;

    // A node is going away: forget every claim it holds.
    void forget(const Node* node);
    // Cancels every touch still held (a new scene starts with no finger down, and nothing in
    // the old one stays pressed).
    void cancelAll();

private:
    // Tells every holder of the touch that it is over (cancelled) and forgets the claims.
    void cancelClaims(int touchId, const Touch& touch);

    std::map<int, std::vector<Node*>> m_claims;
    std::map<int, const Node*> m_held;
    bool m_enabled = true;
};

} // namespace vk
