#pragma once

#include <memory>

namespace vk {

class Node;

// A timed change of a node. The node that runs an action owns it, and it dies with the node.
//
// Time is handed in explicitly: step() consumes part of dt and reports what it did not need,
// so that the next step of a sequence starts exactly where this one ended and chained
// timings never drift.
class Action {
public:
    virtual ~Action() = default;
    // (Re)starts from the beginning on the given node; captures start values.
    virtual void start(Node& target) = 0;
    // Advances by dt seconds. Returns the unused part of dt (>= 0) once the action has
    // finished, or a negative value while it is still running.
    virtual float step(Node& target, float dt) = 0;
    // Total length in seconds (0 for instant actions).
    virtual float duration() const = 0;
    // Seconds from now in which the action leaves its node as it is (a delay, or a sequence
    // waiting in one); 0 when its next step may change what the node shows. A player that
    // draws only what changed sleeps that long.
    virtual float quietFor() const { return 0.0f; }

    static constexpr float kRunning = -1.0f;
};

using ActionPtr = std::unique_ptr<Action>;

} // namespace vk
