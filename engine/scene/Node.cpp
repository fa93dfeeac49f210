/*
 * Keeps the scene tree and runs the timed work attached to its nodes. Parents own their children
 * in a vector that is sorted only when read after a change, and transforms are computed on request
 * by walking up the parents. Actions and timers are stepped by index, with finished entries
 * flagged during the pass and erased after it, so callbacks may add or cancel work midway. Removal
 * marks the node detached first, then either destroys it at once or hands it to a busy stage for
 * later.
 */
#include "engine/scene/Node.hpp"

#include "engine/scene/EventDispatcher.hpp"
#include "engine/scene/Stage.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vk {
namespace {
// Shared by all nodes, so that of two siblings with equal z the one with the later number sorts
// behind in the vector.
std::uint64_t g_arrivalCounter = 0;
// Absorbs rounding left by repeated subtraction of dt: a timer with 0.000005 seconds left fires
// now, not a frame later.
constexpr float kTimeEpsilon = 1e-5f;

// Work added while the stage steps a frame (by another node's action or timer) starts with
// the next frame, wherever its node sits in the tree; 0 means "no wait".
std::uint64_t frameToWait() {
    const Stage* stage = Stage::current();
    return stage && stage->isStepping() ? stage->frameNumber() : 0;
}
std::uint64_t currentFrame() {
    const Stage* stage = Stage::current();
    return stage ? stage->frameNumber() : 0;
}
} // namespace

Node::Node() : m_arrival(++g_arrivalCounter) {}

Node::~Node() {
    // Children go first, while this node's own members still exist (a derived part of the
    // node is already gone by now: children must not call into their parent as they go).
    m_children.clear();
    if (Stage* stage = Stage::current()) stage->events().forget(this);
}

void Node::adoptChild(std::unique_ptr<Node> child, int z) {
    adoptChildHere(std::move(child), z);
}

void Node::adoptChildHere(std::unique_ptr<Node> child, int z) {
    if (!child || child->m_parent) return;
    child->m_parent = this;
    child->m_zOrder = z;
    child->m_arrival = ++g_arrivalCounter;
    m_children.push_back(std::move(child));
    m_childrenSorted = false;
}

// Takes a new arrival number even when z stays the same: with A and B both at 0, A.setZOrder(0)
// changes the order to B, A.
void Node::setZOrder(int z) {
    m_zOrder = z;
    m_arrival = ++g_arrivalCounter;
    if (m_parent) m_parent->m_childrenSorted = false;
}

void Node::sortChildren() const {
    if (m_childrenSorted) return;
    std::stable_sort(m_children.begin(), m_children.end(), [](const auto& l, const auto& r) {
        return l->m_zOrder != r->m_zOrder ? l->m_zOrder < r->m_zOrder : l->m_arrival < r->m_arrival;
    });
    m_childrenSorted = true;
}

// This is the live vector, so adding or removing a child while looping over it invalidates the
// loop's iterators.
const std::vector<std::unique_ptr<Node>>& Node::children() const {
    sortChildren();
    return m_children;
}

Node* Node::childByTag(int tag) const {
    for (const auto& c : children())
        if (c->m_tag == tag && !c->m_detached) return c.get();
    return nullptr;
}

Node* Node::childByName(const std::string& name) const {
    for (const auto& c : children())
        if (c->m_name == name && !c->m_detached) return c.get();
    return nullptr;
}

// Ownership passes to the caller, and dropping the result destroys the child. Erasing keeps the
// others in order, so no new sort is needed.
std::unique_ptr<Node> Node::releaseChild(Node* child) {
    auto it = std::find_if(m_children.begin(), m_children.end(),
                           [child](const auto& c) { return c.get() == child; });
    if (it == m_children.end()) return nullptr;
    std::unique_ptr<Node> owned = std::move(*it);
    m_children.erase(it);
    owned->m_parent = nullptr;
    return owned;
}

// The flag is set before the release, which makes a repeated call return early. With no busy stage
// the node is gone when this returns, so the caller must not touch it afterwards.
void Node::removeFromParent() {
    if (!m_parent || m_detached) return;
    m_detached = true;
    if (Stage* stage = Stage::current(); stage && stage->isBusy()) {
        stage->deferDestruction(m_parent->releaseChild(this));
    } else {
        m_parent->releaseChild(this); // destroyed here, nothing is running
    }
}

bool Node::isDetached() const {
    for (const Node* n = this; n; n = n->m_parent)
        if (n->m_detached) return true;
    return false;
}

bool Node::isShown() const {
    for (const Node* n = this; n; n = n->m_parent)
        if (!n->m_visible) return false;
    return true;
}

// With content 100 by 50, a centre anchor, scale 2, no rotation and position (200, 100), the pivot
// is (50, 25) and shifts to (-100, -50), so the translation is (100, 50). With a pivot-only anchor
// the origin becomes (250, 125) and the translation (150, 75).
Affine Node::nodeToParent() const {
    const float rad = m_rotation * std::numbers::pi_v<float> / 180.0f;
    // Clockwise rotation in a y-up space.
    const float cs = std::cos(rad), sn = std::sin(rad);
    const Vec2 pivot{m_anchor.x * m_contentSize.width, m_anchor.y * m_contentSize.height};
    // local -> (minus pivot) -> scale -> rotate -> plus pivot position
    Affine m{cs * m_scaleX, -sn * m_scaleX, sn * m_scaleY, cs * m_scaleY, 0, 0};
    const Vec2 origin = m_anchorIsPivotOnly ? m_position + pivot : m_position;
    const Vec2 shifted = m.apply({-pivot.x, -pivot.y});
    m.tx = origin.x + shifted.x;
    m.ty = origin.y + shifted.y;
    return m;
}

// Parents multiply from the left, so a point passes through the node's own transform first and the
// root's last.
Affine Node::nodeToWorld() const {
    Affine m = nodeToParent();
    for (const Node* p = m_parent; p; p = p->m_parent)
        m = p->nodeToParent() * m;
    return m;
}

Rect Node::boundingBox() const {
    return nodeToParent().applyToRect({0, 0, m_contentSize.width, m_contentSize.height});
}

// start() runs at once, even when the first step has to wait for the next frame.
void Node::runAction(ActionPtr action) {
    if (!action) return;
    action->start(*this);
    m_actions.push_back({std::move(action), false, frameToWait()});
}

void Node::stopAllActions() {
    ++m_actionGeneration;
    if (m_steppingActions) {
        // The running step keeps its own object alive; drop everything when it returns.
        for (auto& r : m_actions)
            r.finished = true;
    } else {
        m_actions.clear();
    }
}

int Node::runningActionCount() const {
    return int(std::count_if(m_actions.begin(), m_actions.end(),
                             [](const Running& r) { return !r.finished; }));
}

bool Node::stepActions(float dt) {
    if (m_actions.empty()) return false;
    m_steppingActions = true;
    bool changed = false;
    const std::uint64_t frame = currentFrame();
    // The count is fixed before the loop, so actions added by a step are left for a later pass.
    const std::size_t count = m_actions.size();
    for (std::size_t i = 0; i < count && i < m_actions.size(); ++i) {
        if (m_actions[i].finished || (frame && m_actions[i].waitsFrame == frame)) continue;
        // The action may run a call that starts new actions (m_actions grows); step a
        // stable pointer, not a reference into the vector.
        Action* action = m_actions[i].action.get();
        // Asked before the step, while the answer still covers this dt: a wait of 0.5 seconds
        // stays quiet through a dt of 0.02, one of 0.01 does not.
        if (action->quietFor() <= dt + kTimeEpsilon) changed = true;
        const float left = action->step(*this, dt);
        // Zero or more means finished. The entry is looked up again by index because the step may
        // have moved the vector's storage.
        if (left >= 0.0f && i < m_actions.size()) m_actions[i].finished = true;
    }
    m_steppingActions = false;
    std::erase_if(m_actions, [](const Running& r) { return r.finished; });
    return changed;
}

void Node::scheduleOnce(std::function<void()> fn, float delay) {
    if (!fn) return;
    m_timers.push_back({std::move(fn), std::max(0.0f, delay), false, frameToWait()});
}

void Node::unscheduleAll() {
    if (m_steppingTimers) {
        for (auto& t : m_timers)
            t.finished = true;
    } else {
        m_timers.clear();
    }
}

int Node::scheduledCount() const {
    return int(std::count_if(m_timers.begin(), m_timers.end(),
                             [](const Timer& t) { return !t.finished; }));
}

// A delay of 0.05 stepped by 0.02 leaves 0.03, then 0.01, then falls below zero and fires on the
// third step.
bool Node::stepTimers(float dt) {
    if (m_timers.empty()) return false;
    m_steppingTimers = true;
    bool fired = false;
    const std::uint64_t frame = currentFrame();
    const std::size_t count = m_timers.size();
    for (std::size_t i = 0; i < count && i < m_timers.size(); ++i) {
        if (m_timers[i].finished || (frame && m_timers[i].waitsFrame == frame)) continue;
        m_timers[i].remaining -= dt;
        if (m_timers[i].remaining > kTimeEpsilon) continue;
        // Flagged before the call, so that scheduledCount() asked from inside it no longer counts
        // this timer.
        m_timers[i].finished = true;
        fired = true;
        // Move the function out: the call may schedule more and grow the vector.
        auto fn = std::move(m_timers[i].fn);
        fn();
        // This reads the node after its callback, which relies on the stage being busy, as only
        // then does removeFromParent() put off the destruction.
        if (isDetached()) break; // the call removed this node; it runs nothing more
    }
    m_steppingTimers = false;
    std::erase_if(m_timers, [](const Timer& t) { return t.finished; });
    return fired;
}

// The earliest wait wins: a timer at 0.8 and an action quiet for 0.3 give 0.3. Overdue timers
// count as 0.
std::optional<float> Node::nextChange() const {
    std::optional<float> next;
    auto take = [&next](float seconds) {
        if (!next || seconds < *next) next = std::max(0.0f, seconds);
    };
    for (const Running& r : m_actions)
        if (!r.finished) take(r.action->quietFor());
    for (const Timer& t : m_timers)
        if (!t.finished) take(t.remaining);
    return next;
}

void Node::setTouchListener(std::shared_ptr<TouchListener> listener) {
    m_touchListener = std::move(listener);
}

// The window size is read once, here; without a current stage the size keeps its default.
Scene::Scene() {
    setAnchorIsPivotOnly(true);
    if (Stage* stage = Stage::current()) setContentSize(stage->winSize());
}

Layer::Layer() {
    setAnchorIsPivotOnly(true);
    if (Stage* stage = Stage::current()) setContentSize(stage->winSize());
}

} // namespace vk
