#include "engine/scene/EventDispatcher.hpp"

#include "engine/scene/Node.hpp"

#include <algorithm>

namespace vk {
namespace {
// Nodes in the order they are drawn: children below z 0, the node, then the rest.
template <class Fn> void visitInDrawOrder(Node& node, Fn&& fn) {
    const auto& kids = node.children();
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->zOrder() < 0; ++i)
        visitInDrawOrder(*kids[i], fn);
    fn(node);
    for (; i < kids.size(); ++i)
        visitInDrawOrder(*kids[i], fn);
}

std::vector<Node*> frontToBack(Node& root, bool (*wanted)(const Node&)) {
    std::vector<Node*> nodes;
    visitInDrawOrder(root, [&](Node& n) {
        if (wanted(n)) nodes.push_back(&n);
    });
    std::reverse(nodes.begin(), nodes.end());
    return nodes;
}

bool hasTouchListener(const Node& n) {
    return n.touchListener() != nullptr;
}
bool hasKeysOn(const Node& n) {
    const auto* layer = kindCast<const Layer>(&n);
    return layer && layer->isKeyboardEnabled();
}
} // namespace

void EventDispatcher::cancelClaims(int touchId, const Touch& touch) {
    const auto it = m_claims.find(touchId);
    if (it == m_claims.end()) return;
    const std::vector<Node*> claimed = std::move(it->second);
    m_claims.erase(it);
    for (Node* node : claimed) {
        const auto l = node->sharedTouchListener();
        if (l && l->onCancelled && !node->isDetached()) l->onCancelled(touch);
    }
}

void EventDispatcher::dispatchTouch(Node& root, TouchPhase phase, const Touch& touch) {
    if (phase == TouchPhase::Began) {
        // A finger that comes down again never saw its last end: whoever still holds it
        // lets go first, so no widget waits for that end for ever.
        cancelClaims(touch.id, touch);
    } else if (!m_enabled && phase != TouchPhase::Moved) {
        // The end of a touch while dispatch is off is not heard, but the claims end with it.
        cancelClaims(touch.id, touch);
        return;
    }
    // The switch is read once per event: a handler that turns it off stops the events that
    // follow, not the listeners still to hear this one.
    if (!m_enabled) return;
    if (phase == TouchPhase::Began) {
        for (Node* node : frontToBack(root, hasTouchListener)) {
            if (node->isDetached()) continue;
            const auto l = node->sharedTouchListener();
            if (!l || !l->onBegan || !l->onBegan(touch)) continue;
            m_claims[touch.id].push_back(node);
            if (l->swallow) break;
        }
        return;
    }
    const auto it = m_claims.find(touch.id);
    if (it == m_claims.end()) return;
    // Copy: a handler may end the claim or remove nodes while we walk the list.
    const std::vector<Node*> claimed = it->second;
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) m_claims.erase(it);
    // Nodes are destroyed only at frame boundaries, never while we dispatch, so every
    // claimed node is still alive here; a detached one just hears nothing more.
    for (Node* node : claimed) {
        if (node->isDetached()) continue;
        const auto l = node->sharedTouchListener();
        if (!l) continue;
        const auto& handler = phase == TouchPhase::Moved   ? l->onMoved
                              : phase == TouchPhase::Ended ? l->onEnded
                                                           : l->onCancelled;
        if (handler) handler(touch);
    }
}

void EventDispatcher::dispatchKeyReleased(Node& root, int keyCode) {
    if (!m_enabled) return;
    for (Node* node : frontToBack(root, hasKeysOn)) {
        auto* layer = static_cast<Layer*>(node);
        if (!node->isDetached() && layer->isKeyboardEnabled()) layer->onKeyReleased(keyCode);
    }
}

void EventDispatcher::dispatchWheel(Node& root, const Wheel& wheel) {
    if (!m_enabled) return;
    for (Node* node : frontToBack(root, hasTouchListener)) {
        if (node->isDetached()) continue;
        const auto l = node->sharedTouchListener();
        if (l && l->onWheel && l->onWheel(wheel)) return;
    }
}

void EventDispatcher::forget(const Node* node) {
    for (auto& [id, nodes] : m_claims)
        std::erase(nodes, node);
    std::erase_if(m_held, [node](const auto& entry) { return entry.second == node; });
}

void EventDispatcher::noteHeld(int touchId, const Node* piece) {
    if (piece)
        m_held[touchId] = piece;
    else
        m_held.erase(touchId);
}

const Node* EventDispatcher::heldBy(int touchId) const {
    const auto it = m_held.find(touchId);
    return it == m_held.end() ? nullptr : it->second;
}

} // namespace vk

namespace vk {
void EventDispatcher::cancelAll() {
    std::vector<int> ids;
    for (const auto& [id, nodes] : m_claims)
        ids.push_back(id);
    Touch none;
    for (int id : ids) {
        none.id = id;
        cancelClaims(id, none);
    }
}
} // namespace vk
