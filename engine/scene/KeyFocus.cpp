#include "engine/scene/KeyFocus.hpp"

#include "engine/audio/AudioEngine.hpp"
#include "engine/input/Keys.hpp"
#include "engine/scene/EventDispatcher.hpp"
#include "engine/scene/FocusRing.hpp"
#include "engine/scene/Stage.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vk {
namespace {
constexpr int kRingZ = std::numeric_limits<int>::max();
constexpr float kRingWidth = 8;

struct Found {
    Node* node;
    Rect box;
    const Node* scope;
    Node* list; // the list that must scroll to show it, or null
};

Rect clipTo(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Vec2 centreOf(const Rect& r) {
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// Walks the shown tree in drawing order, noting every node with a wanted role whose centre a
// finger could reach (inside the window and any clipping list), with the screen it belongs to.
struct Walker {
    bool places;
    std::vector<Found> found;
    std::vector<const Node*> scopeOrder; // scopes in the order they are drawn

    bool wanted(FocusRole role) const {
        return places ? role == FocusRole::Place
                      : role == FocusRole::Press || role == FocusRole::Piece;
    }

    void consider(Node& n, const Rect& clip, const Node* scope, Node* list) {
        if (!wanted(n.focusRole())) return;
        const Size s = n.contentSize();
        const Rect box = n.nodeToWorld().applyToRect({0, 0, s.width, s.height});
        if (!(box.w > 0 && box.h > 0)) return;
        // An item a list hides counts: the list scrolls it into view when it is focused.
        const bool shown = clip.contains(centreOf(box));
        if (!shown && !list) return;
        found.push_back({&n, box, scope, shown ? nullptr : list});
    }

    void visit(Node& n, Rect clip, const Node* scope, Node* list) {
        if (n.isDetached()) return;
        if (!n.isVisible()) {
            // A place may be an invisible drop marker; nothing below a hidden node counts.
            if (places) consider(n, clip, scope, list);
            return;
        }
        if (const auto* layer = dynamic_cast<const Layer*>(&n); layer && layer->isFocusScope()) {
            scope = layer;
            scopeOrder.push_back(layer);
        }
        const auto& kids = n.children();
        std::size_t i = 0;
        const Rect inner =
            n.clipsChildren()
                ? clipTo(clip, n.nodeToWorld().applyToRect(
                                   {0, 0, n.contentSize().width, n.contentSize().height}))
                : clip;
        Node* innerList = n.canBringIntoView() ? &n : list;
        for (; i < kids.size() && kids[i]->zOrder() < 0; ++i)
            visit(*kids[i], inner, scope, innerList);
        consider(n, clip, scope, list);
        for (; i < kids.size(); ++i)
            visit(*kids[i], inner, scope, innerList);
    }
};

// Reading order: rows from the top, each row from the left. Items whose centres lie within
// half the smaller height of the row's first item share its row.
void sortReadingOrder(std::vector<Found>& items) {
    std::stable_sort(items.begin(), items.end(), [](const Found& a, const Found& b) {
        return centreOf(a.box).y > centreOf(b.box).y;
    });
    std::size_t start = 0;
    while (start < items.size()) {
        const Rect first = items[start].box;
        std::size_t end = start + 1;
        while (end < items.size() && std::fabs(centreOf(items[end].box).y - centreOf(first).y) <
                                         std::min(first.h, items[end].box.h) / 2)
            ++end;
        std::stable_sort(
            items.begin() + std::ptrdiff_t(start), items.begin() + std::ptrdiff_t(end),
            [](const Found& a, const Found& b) { return centreOf(a.box).x < centreOf(b.box).x; });
        start = end;
    }
}

// How far apart two boxes lie across a direction: 0 where they overlap sideways.
float sidewaysGap(const Rect& a, const Rect& b, Vec2 dir) {
    if (dir.x == 0) return std::max(0.0f, std::max(a.x, b.x) - std::min(a.maxX(), b.maxX()));
    return std::max(0.0f, std::max(a.y, b.y) - std::min(a.maxY(), b.maxY()));
}

Vec2 directionOf(int code) {
    switch (code) {
    case kKeyUp:
        return {0, 1};
    case kKeyDown:
        return {0, -1};
    case kKeyLeft:
        return {-1, 0};
    default:
        return {1, 0};
    }
}
} // namespace

std::vector<KeyFocus::Item> KeyFocus::candidates(Node& root, bool places) const {
    const Stage* stage = Stage::current();
    const Size win = stage ? stage->winSize() : root.contentSize();
    Walker w{places, {}, {}};
    w.visit(root, {0, 0, win.width, win.height}, &root, nullptr);
    // The front-most screen that offers anything holds the focus.
    const Node* scope = nullptr;
    for (auto it = w.scopeOrder.rbegin(); it != w.scopeOrder.rend() && !scope; ++it)
        for (const Found& f : w.found)
            if (f.scope == *it) {
                scope = *it;
                break;
            }
    if (!scope) scope = &root;
    std::erase_if(w.found, [scope](const Found& f) { return f.scope != scope; });
    sortReadingOrder(w.found);
    std::vector<Item> items;
    items.reserve(w.found.size());
    for (const Found& f : w.found)
        items.push_back({f.node, f.box, centreOf(f.box), f.list});
    return items;
}

int KeyFocus::indexOfFocus(const std::vector<Item>& items) const {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].node == m_focused) return int(i);
    return -1;
}

int KeyFocus::refocusIndex(const std::vector<Item>& items) const {
    if (items.empty()) return -1;
    if (!m_lastCentre) return 0;
    int best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const float d = (items[i].centre - *m_lastCentre).length();
        if (d < bestDistance) {
            bestDistance = d;
            best = int(i);
        }
    }
    return best;
}

void KeyFocus::focusOn(Item& item) {
    if (item.list) {
        item.list->bringIntoView(item.box);
        const Size s = item.node->contentSize();
        item.box = item.node->nodeToWorld().applyToRect({0, 0, s.width, s.height});
        item.centre = centreOf(item.box);
        item.list = nullptr;
    }
    m_focused = item.node;
    m_lastCentre = item.centre;
}

void KeyFocus::moveFocusTo(const Node& node) {
    const Size s = node.contentSize();
    m_focused = &node;
    m_lastCentre = centreOf(node.nodeToWorld().applyToRect({0, 0, s.width, s.height}));
    m_sinceStep = 0;
    m_dirty = true;
}

void KeyFocus::sceneCheck(const Node& root) {
    if (m_scene == &root) return;
    m_scene = &root;
    m_focused = nullptr;
    m_lastCentre.reset();
    m_pickedAt.reset();
}

bool KeyFocus::carrying(const EventDispatcher& events) const {
    return events.heldBy(kKeyFinger) != nullptr;
}

void KeyFocus::touchAt(Node& root, EventDispatcher& events, TouchPhase phase, Vec2 at) {
    Touch t;
    t.id = kKeyFinger;
    t.location = at;
    t.previous = phase == TouchPhase::Began ? at : m_fingerAt;
    t.start = m_pickedAt.value_or(at);
    m_fingerAt = at;
    events.dispatchTouch(root, phase, t);
}

bool KeyFocus::handleKey(Node& root, EventDispatcher& events, int code) {
    sceneCheck(root);
    const bool wasShown = ringShown();
    m_ringShown = true;
    m_dirty = true; // keys may come between frames (a driver hands them over at once)
    m_sinceStep = 0;
    bool changed = !wasShown;
    switch (code) {
    case kKeyEscape:
    case kKeyBackspace:
        if (code == kKeyEscape && carrying(events)) return cancelCarry(root, events) || changed;
        // The back key, as it has always been.
        events.dispatchKeyReleased(root, kKeyBack);
        return true;
    case kKeyEnter:
        return act(root, events) || changed;
    case kKeySpace:
        if (m_twoSwitches) return move(root, events, kKeyTab) || changed;
        return act(root, events) || changed;
    // The scan's step in reading order, back or on, by hand; its pace starts again from here.
    case kKeyPageUp:
        return move(root, events, kKeyShiftTab) || changed;
    case kKeyPageDown:
        return move(root, events, kKeyTab) || changed;
    default:
        return move(root, events, code) || changed;
    }
}

bool KeyFocus::move(Node& root, EventDispatcher& events, int code) {
    const bool carried = carrying(events);
    // A carried piece moves with the focus: not while input is off.
    if (carried && !events.isEnabled()) return false;
    std::vector<Item> items = candidates(root, carried);
    if (items.empty()) return false;
    const int at = indexOfFocus(items);
    int next = -1;
    if (at < 0) {
        next = refocusIndex(items);
    } else if (code == kKeyTab || code == kKeyShiftTab) {
        const int n = int(items.size());
        next = (at + (code == kKeyTab ? 1 : n - 1)) % n;
    } else {
        // The nearest item that way, the sideways gap counting double: first among those
        // within 45 degrees of the arrow, else anywhere on its side. The gap is between the
        // boxes, so a wide button right below a small one counts as straight below it.
        const Vec2 dir = directionOf(code);
        const Item& here = items[std::size_t(at)];
        for (const bool cone : {true, false}) {
            float best = std::numeric_limits<float>::max();
            for (std::size_t i = 0; i < items.size(); ++i) {
                const Vec2 d = items[i].centre - here.centre;
                const float along = d.x * dir.x + d.y * dir.y;
                const float across = sidewaysGap(here.box, items[i].box, dir);
                if (along <= 0.5f || (cone && across > along)) continue;
                const float score = along + 2 * across;
                if (score < best) {
                    best = score;
                    next = int(i);
                }
            }
            if (next >= 0) break;
        }
        if (next < 0) return false;
    }
    if (next == at) return false;
    focusOn(items[std::size_t(next)]);
    if (carried) touchAt(root, events, TouchPhase::Moved, items[std::size_t(next)].centre);
    return true;
}

bool KeyFocus::act(Node& root, EventDispatcher& events) {
    const bool carried = carrying(events);
    std::vector<Item> items = candidates(root, carried);
    const int at = indexOfFocus(items);
    if (at < 0) {
        // Nothing focused yet: the first press only shows where the focus is.
        const int next = refocusIndex(items);
        if (next < 0) return false;
        focusOn(items[std::size_t(next)]);
        return true;
    }
    // Input off: nothing is pressed, picked up or dropped.
    if (!events.isEnabled()) return false;
    const Item item = items[std::size_t(at)];
    if (carried) {
        touchAt(root, events, TouchPhase::Ended, item.centre);
        m_focused = nullptr;
        m_lastCentre = m_pickedAt;
        m_pickedAt.reset();
        return true;
    }
    // Read before the touch: what it begins may change the node's role.
    const bool piece = item.node->focusRole() == FocusRole::Piece;
    m_pickedAt = item.centre;
    touchAt(root, events, TouchPhase::Began, item.centre);
    if (!piece) {
        touchAt(root, events, TouchPhase::Ended, item.centre);
        m_pickedAt.reset();
        return true;
    }
    if (!carrying(events)) {
        // The screen did not let the piece be taken: the touch ends without a drop.
        touchAt(root, events, TouchPhase::Cancelled, item.centre);
        m_pickedAt.reset();
        return true;
    }
    // The piece travels with the focus, which goes to the first place.
    std::vector<Item> places = candidates(root, true);
    if (!places.empty()) {
        focusOn(places.front());
        touchAt(root, events, TouchPhase::Moved, places.front().centre);
    }
    return true;
}

bool KeyFocus::cancelCarry(Node& root, EventDispatcher& events) {
    if (!events.isEnabled()) return false;
    touchAt(root, events, TouchPhase::Cancelled, m_fingerAt);
    m_focused = nullptr;
    m_lastCentre = m_pickedAt;
    m_pickedAt.reset();
    return true;
}

void KeyFocus::setScan(int millis, bool twoSwitches) {
    m_scanMillis = std::max(0, millis);
    m_twoSwitches = twoSwitches;
    m_sinceStep = 0;
    m_dirty = true;
}

bool KeyFocus::advance(Node& root, EventDispatcher& events, AudioEngine& audio, float dt) {
    if (m_scanMillis <= 0 || m_twoSwitches) return false;
    sceneCheck(root);
    m_sinceStep += dt;
    if (m_sinceStep + 1e-6 < m_scanMillis / 1000.0) return false;
    m_sinceStep = 0;
    const Node* before = m_focused;
    if (!move(root, events, kKeyTab) || m_focused == before) return false;
    // The focused body part says its name, where the game has a voice for it.
    for (const Item& item : candidates(root, carrying(events)))
        if (item.node == m_focused && !item.node->focusVoice().empty())
            audio.playEffect(item.node->focusVoice(), false, 1.0f, 0.0f, 1.0f);
    return true;
}

std::optional<double> KeyFocus::nextStep() const {
    if (m_scanMillis <= 0 || m_twoSwitches) return std::nullopt;
    return std::max(0.0, m_scanMillis / 1000.0 - m_sinceStep);
}

void KeyFocus::setRingPercent(int percent) {
    m_ringPercent = std::clamp(percent, kRingLeast, kRingMost);
    m_dirty = true;
}

FocusRing* KeyFocus::ringIn(Node& root) const {
    for (const auto& c : root.children())
        if (auto* ring = dynamic_cast<FocusRing*>(c.get()); ring && !ring->isDetached())
            return ring;
    return nullptr;
}

bool KeyFocus::refreshRing(Node& root, const EventDispatcher& events) {
    sceneCheck(root);
    m_dirty = false;
    FocusRing* ring = ringIn(root);
    std::optional<Rect> box;
    if (ringShown() && !m_ringPicture.empty()) {
        std::vector<Item> items = candidates(root, carrying(events));
        int at = indexOfFocus(items);
        if (at < 0 && (m_lastCentre || scanning())) {
            // The focused item went (a drop, a new turn): the nearest one takes over.
            at = refocusIndex(items);
            if (at >= 0) focusOn(items[std::size_t(at)]);
        }
        if (at >= 0) box = items[std::size_t(at)].box;
    }
    if (!box) {
        if (!ring) return false;
        ring->removeFromParent();
        return true;
    }
    const float width = kRingWidth * float(m_ringPercent) / 100.0f;
    if (ring && ring->around() == *box && ring->width() == width) return false;
    if (!ring) ring = root.addChild(std::make_unique<FocusRing>(m_ringPicture), kRingZ);
    ring->surround(*box, width);
    return true;
}

} // namespace vk
