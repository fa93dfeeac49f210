#pragma once

#include "engine/core/Geometry.hpp"
#include "engine/core/Kind.hpp"
#include "engine/scene/NodeAction.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vk {

class DrawList;
class Stage;
struct TouchListener;

// What the keys may do with a node: press it like a tap, pick it up like a finger (a piece),
// or carry a piece there (a place). Nodes without a role are passed over by the focus.
enum class FocusRole { None, Press, Piece, Place };

// Where an item comes in the keys' order: the screen's own tasks first (in reading order), then
// its way out (a back button), then what is rarely wanted and costly by mistake (a reset). A
// first focus, and the focus after an item is used, only ever land on a task.
enum class FocusOrder { Task, Back, Last };

// A node of the scene tree. A parent owns its children; addChild returns a plain observer
// pointer, which is what screens keep. Actions and scheduled calls belong to their node and
// die with it.
//
// Geometry: position is where the anchor point lands in the parent's space; scale and
// rotation (degrees, clockwise) turn about the anchor. Layers and scenes place their
// bottom-left corner at the position instead, but still scale and turn about their anchor
// (the centre), so a scaled layer grows around the middle of the screen.
class Node {
public:
    static constexpr int kNoTag = -1;

    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // --- tree -----------------------------------------------------------------------------
    template <class T> T* addChild(std::unique_ptr<T> child, int z = 0) {
        T* raw = child.get();
        adoptChild(std::unique_ptr<Node>(std::move(child)), z);
        return raw;
    }
    template <class T> T* addChild(std::unique_ptr<T> child, int z, int tag) {
        T* raw = addChild(std::move(child), z);
        if (raw) raw->setTag(tag);
        return raw;
    }
    // Detaches the node at once (it is no longer drawn, touched or updated). While the stage
    // is running callbacks (a frame, input dispatch) the node is destroyed at the next frame
    // boundary, so a callback may remove its own node safely; otherwise it is destroyed here.
    void removeFromParent();
    Node* parent() const { return m_parent; }
    // Children in drawing order: by z-order, then by the order they were added.
    const std::vector<std::unique_ptr<Node>>& children() const;
    Node* childByTag(int tag) const;
    Node* childByName(const std::string& name) const;
    // True when the node, or one of its ancestors, was removed from the tree.
    bool isDetached() const;

    // --- geometry -------------------------------------------------------------------------
    Vec2 position() const { return m_position; }
    void setPosition(Vec2 p) { m_position = p; }
    void setPosition(float x, float y) { m_position = {x, y}; }
    Vec2 anchor() const { return m_anchor; }
    void setAnchor(Vec2 a) { m_anchor = a; }
    float scaleX() const { return m_scaleX; }
    float scaleY() const { return m_scaleY; }
    void setScale(float s) { m_scaleX = m_scaleY = s; }
    void setScale(float sx, float sy) { m_scaleX = sx, m_scaleY = sy; }
    void setScaleX(float s) { m_scaleX = s; }
    void setScaleY(float s) { m_scaleY = s; }
    float rotation() const { return m_rotation; }
    void setRotation(float degrees) { m_rotation = degrees; }
    Size contentSize() const { return m_contentSize; }
    void setContentSize(Size s) { m_contentSize = s; }
    // Layers and scenes: the position names the bottom-left corner, not the anchor.
    bool anchorIsPivotOnly() const { return m_anchorIsPivotOnly; }
    void setAnchorIsPivotOnly(bool pivotOnly) { m_anchorIsPivotOnly = pivotOnly; }

    Affine nodeToParent() const;
    Affine nodeToWorld() const;
    Affine worldToNode() const { return nodeToWorld().inverse(); }
    Vec2 convertToNodeSpace(Vec2 world) const { return worldToNode().apply(world); }
    Vec2 convertToWorldSpace(Vec2 local) const { return nodeToWorld().apply(local); }
    // The content rectangle in the parent's space (axis-aligned bounds when rotated).
    Rect boundingBox() const;

    // --- look -----------------------------------------------------------------------------
    std::uint8_t opacity() const { return m_opacity; }
    void setOpacity(std::uint8_t o) { m_opacity = o; }
    Color3 color() const { return m_color; }
    void setColor(Color3 c) { m_color = c; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool v) { m_visible = v; }
    // Visible itself and every ancestor visible.
    bool isShown() const;

    // --- identity -------------------------------------------------------------------------
    int tag() const { return m_tag; }
    void setTag(int t) { m_tag = t; }
    const std::string& name() const { return m_name; }
    void setName(std::string n) { m_name = std::move(n); }
    int zOrder() const { return m_zOrder; }
    void setZOrder(int z);
    std::uint64_t arrival() const { return m_arrival; }
    // A short word for dumps and logs: "node", "layer", "sprite", "label"…
    virtual const char* typeName() const { return "node"; }
    // Whether the node is of the class the tag names (kindCast asks; engine/core/Kind.hpp).
    virtual bool isKind(KindTag tag) const { return tag == kindTag<Node>(); }
    // Screen layers name their class; every other node returns empty.
    virtual std::string className() const { return {}; }
    // The packaged picture the node shows now, or null when it shows none.
    virtual const std::string* picture() const { return nullptr; }

    // --- actions and scheduled calls ----------------------------------------------------
    void runAction(ActionPtr action);
    void stopAllActions();
    int runningActionCount() const;
    // Bumped by stopAllActions, so that a sequence running a call can tell it was stopped.
    std::uint32_t actionGeneration() const { return m_actionGeneration; }
    // Runs fn once, delay seconds from now (counted in frames of the stage).
    void scheduleOnce(std::function<void()> fn, float delay);
    void unscheduleAll();
    int scheduledCount() const;
    // Per-frame update; called only while scheduleUpdate() is on.
    virtual void update(float) {}
    void scheduleUpdate() { m_updateScheduled = true; }
    void unscheduleUpdate() { m_updateScheduled = false; }
    bool isUpdateScheduled() const { return m_updateScheduled; }

    // --- input ------------------------------------------------------------------------------
    // A listener may be replaced from inside one of its own callbacks: the dispatcher keeps
    // the running one alive until it returns.
    void setTouchListener(std::shared_ptr<TouchListener> listener);
    TouchListener* touchListener() const { return m_touchListener.get(); }
    std::shared_ptr<TouchListener> sharedTouchListener() const { return m_touchListener; }
    // What the keys may do with the node (engine widgets know their own; screens mark the
    // pictures their touch handlers answer). A place may be invisible: a drop marker.
    virtual FocusRole focusRole() const { return m_focusRole; }
    void setFocusRole(FocusRole role) { m_focusRole = role; }
    // The voice that names the node when the scanning focus reaches it (empty: none).
    const std::string& focusVoice() const { return m_focusVoice; }
    void setFocusVoice(std::string file) { m_focusVoice = std::move(file); }
    FocusOrder focusOrder() const { return m_focusOrder; }
    void setFocusOrder(FocusOrder order) { m_focusOrder = order; }
    // Scanning passes the node over: only Tab and the arrows reach it.
    bool scanSkips() const { return m_scanSkips; }
    void setScanSkips(bool skips) { m_scanSkips = skips; }
    // The first focus on a screen lands on this task rather than on the first in the order
    // (the way on, or the item the child came back from).
    bool focusFirst() const { return m_focusFirst; }
    void setFocusFirst(bool first) { m_focusFirst = first; }
    // A piece the keys pick up while a single place is on offer goes straight there: with one
    // place left there is nothing to choose, so no press is spent carrying it.
    bool dropsOnOnlyPlace() const { return m_dropsOnOnlyPlace; }
    void setDropsOnOnlyPlace(bool drops) { m_dropsOnOnlyPlace = drops; }
    // Places filled in turn (a word spelt from its left): of those still open, the keys offer
    // only the first in reading order, so a piece pressed goes there (dropsOnOnlyPlace).
    bool placeInTurn() const { return m_placeInTurn; }
    void setPlaceInTurn(bool inTurn) { m_placeInTurn = inTurn; }
    // A place whose piece is not on offer yet: the keys pass it by (a finger's drop is the
    // screen's own to judge, as ever).
    bool placeWaiting() const { return m_placeWaiting; }
    void setPlaceWaiting(bool waiting) { m_placeWaiting = waiting; }
    // On a list: the arrows go round it, Up from its first item to its last and Down from its
    // last to its first (Tab and the scan keep their order).
    bool arrowsWrap() const { return m_arrowsWrap; }
    void setArrowsWrap(bool wrap) { m_arrowsWrap = wrap; }

    // --- drawing --------------------------------------------------------------------------
    // Adds what this node itself shows (not its children) to the draw list.
    virtual void emit(DrawList&, const Affine& /*world*/, float /*opacity*/) const {}
    // Pictures asked for before their pack came may be in now (Assets::arrivals() changed): a
    // node sized by a picture it did not find takes its size again.
    virtual void picturesArrived() {}
    // Adds everything this node may show (a button's pressed picture too), for a renderer
    // that loads a screen's images before its first frame. By default what emit() adds.
    virtual void emitAll(DrawList& list, const Affine& world) const { emit(list, world, 1.0f); }
    // Children drawn inside this node's rectangle only (scroll views).
    virtual bool clipsChildren() const { return false; }
    // A clipping node that can move its children into view (a list) says so, and moves them
    // when the keys' focus reaches one it hides: `worldBox` is the item's box on the canvas.
    virtual bool canBringIntoView() const { return false; }
    virtual void bringIntoView(const Rect& /*worldBox*/) {}

    // Stage internals: advance this node's actions and timers by dt. Each says whether it may
    // have changed anything: an action that was not only waiting, a call that ran.
    bool stepActions(float dt);
    bool stepTimers(float dt);
    // Seconds until one of the node's actions or scheduled calls next does something: 0 while
    // an action changes it every frame, none when it has nothing running or scheduled.
    std::optional<float> nextChange() const;
    // True while the node's per-frame update changes what it shows (a list gliding, particles
    // alive). Every node whose update is scheduled, unless it knows better.
    virtual bool needsFrames() const { return isUpdateScheduled(); }

protected:
    // Where addChild puts a child; a scroll view forwards to its inner container.
    virtual void adoptChild(std::unique_ptr<Node> child, int z);
    void adoptChildHere(std::unique_ptr<Node> child, int z);

private:
    friend class Stage;
    std::unique_ptr<Node> releaseChild(Node* child);
    void sortChildren() const;

    Node* m_parent = nullptr;
    mutable std::vector<std::unique_ptr<Node>> m_children;
    mutable bool m_childrenSorted = true;
    bool m_detached = false;

    Vec2 m_position;
    Vec2 m_anchor{0.5f, 0.5f};
    float m_scaleX = 1.0f, m_scaleY = 1.0f;
    float m_rotation = 0.0f;
    Size m_contentSize;
    bool m_anchorIsPivotOnly = false;

    std::uint8_t m_opacity = 255;
    Color3 m_color;
    bool m_visible = true;

    int m_tag = kNoTag;
    std::string m_name;
    int m_zOrder = 0;
    std::uint64_t m_arrival = 0;

    struct Running {
        ActionPtr action;
        bool finished = false;
        std::uint64_t waitsFrame = 0; // started during this frame's update: steps from the next
    };
    std::vector<Running> m_actions;
    bool m_steppingActions = false;
    std::uint32_t m_actionGeneration = 0;

    struct Timer {
        std::function<void()> fn;
        float remaining = 0.0f;
        bool finished = false;
        std::uint64_t waitsFrame = 0;
    };
    std::vector<Timer> m_timers;
    bool m_steppingTimers = false;
    bool m_updateScheduled = false;

    std::shared_ptr<TouchListener> m_touchListener;
    FocusRole m_focusRole = FocusRole::None;
    FocusOrder m_focusOrder = FocusOrder::Task;
    bool m_scanSkips = false;
    bool m_focusFirst = false;
    bool m_dropsOnOnlyPlace = false;
    bool m_placeInTurn = false;
    bool m_arrowsWrap = false;
    bool m_placeWaiting = false;
    std::string m_focusVoice;
};

// The root of what is on screen. Full-window; its position names its bottom-left corner.
class Scene : public Node {
public:
    Scene();
    const char* typeName() const override { return "scene"; }
};

// A full-window node that can receive touches and keys. Key handling is off until switched on.
class Layer : public Node {
public:
    Layer();
    const char* typeName() const override { return "layer"; }
    bool isKind(KindTag tag) const override { return tag == kindTag<Layer>() || Node::isKind(tag); }

    bool isKeyboardEnabled() const { return m_keyboardEnabled; }
    void setKeyboardEnabled(bool on) { m_keyboardEnabled = on; }
    // A key released while key handling is on and event dispatch is on.
    virtual void onKeyReleased(int /*keyCode*/) {}
    // A layer that holds a screen of its own: the keys' focus stays inside the front-most one
    // that has something to focus (an overlay over a screen takes the focus from it).
    // A question or overlay built inside a screen marks its own layer, so that while it shows
    // the focus and the scan visit only its buttons.
    virtual bool isFocusScope() const { return m_focusScope; }
    void setFocusScope(bool scope) { m_focusScope = scope; }
    // What the layer shows behind its items is dark (a dimmed screen, a deep-coloured popup):
    // the keys' ring turns its light side out there.
    bool focusOnDark() const { return m_focusOnDark; }
    void setFocusOnDark(bool dark) { m_focusOnDark = dark; }

private:
    bool m_keyboardEnabled = false;
    bool m_focusScope = false;
    bool m_focusOnDark = false;
};

} // namespace vk
