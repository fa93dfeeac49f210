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
// The ring's dark band on the device: 3.1 % of the frame's shorter side, 2 mm on a 6.1-inch
// phone of 1080 by 2340 pixels, and no more than 36 pixels on a bigger screen.
constexpr float kBandOfShortSide = 0.031f;
constexpr float kBandMostPixels = 36;
constexpr float kBandCanvasWithoutFrame = 8;

// The band in canvas points across each axis, for a canvas of `canvas` stretched over a frame of
// `frame` pixels (exactly fitted, so x and y stretch apart).
Vec2 ringBand(Size canvas, Size frame, int percent) {
    const float part = float(percent) / 100.0f;
    if (frame.width <= 0 || frame.height <= 0 || canvas.width <= 0 || canvas.height <= 0)
        return {kBandCanvasWithoutFrame * part, kBandCanvasWithoutFrame * part};
    const float pixels =
        std::min(kBandOfShortSide * std::min(frame.width, frame.height), kBandMostPixels) * part;
    return {pixels * canvas.width / frame.width, pixels * canvas.height / frame.height};
}

struct Found {
    Node* node;
    Rect box;
    const Node* scope;
    Node* list;        // the list that must scroll to show it, or null
    const Node* owner; // the list it belongs to, shown or not, or null
};

struct ListBox {
    const Node* list;
    Rect box;
};

Rect clipTo(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Vec2 centreOf(const Rect& r) {
    return {r.x + r.w / 2, r.y + r.h / 2};
}

Rect worldBoxOf(const Node& n) {
    return n.nodeToWorld().applyToRect({0, 0, n.contentSize().width, n.contentSize().height});
}

// Walks the shown tree in drawing order, noting every node with a wanted role whose centre a
// finger could reach (inside the window and any clipping list), with the screen it belongs to.
struct Walker {
    bool places;
    std::vector<Found> found;
    std::vector<const Node*> scopeOrder; // scopes in the order they are drawn
    std::vector<ListBox> lists;

    // With nothing carried the places count too: where a screen has a single piece, pressing
    // a place takes that piece there (candidates() keeps them only then).
    bool wanted(FocusRole role) const {
        return places ? role == FocusRole::Place : role != FocusRole::None;
    }

    void consider(Node& n, const Rect& clip, const Node* scope, Node* list) {
        if (!wanted(n.focusRole())) return;
        if (n.focusRole() == FocusRole::Place && n.placeWaiting()) return;
        const Rect box = worldBoxOf(n);
        if (!(box.w > 0 && box.h > 0)) return;
        // An item a list hides counts: the list scrolls it into view when it is focused.
        const bool shown = clip.contains(centreOf(box));
        if (!shown && !list) return;
        found.push_back({&n, box, scope, shown ? nullptr : list, list});
    }

    void visit(Node& n, Rect clip, const Node* scope, Node* list) {
        if (n.isDetached()) return;
        if (!n.isVisible()) {
            // A place may be an invisible drop marker; nothing below a hidden node counts.
            if (places) consider(n, clip, scope, list);
            return;
        }
        if (const auto* layer = kindCast<const Layer>(&n); layer && layer->isFocusScope()) {
            scope = layer;
            scopeOrder.push_back(layer);
        }
        const auto& kids = n.children();
        std::size_t i = 0;
        const Rect inner = n.clipsChildren() ? clipTo(clip, worldBoxOf(n)) : clip;
        Node* innerList = list;
        if (n.canBringIntoView()) {
            innerList = &n;
            lists.push_back({&n, clipTo(clip, worldBoxOf(n))});
        }
        for (; i < kids.size() && kids[i]->zOrder() < 0; ++i)
            visit(*kids[i], inner, scope, innerList);
        consider(n, clip, scope, list);
        for (; i < kids.size(); ++i)
            visit(*kids[i], inner, scope, innerList);
    }
};

// Reading order of boxes: rows from the top, each row from the left. Boxes whose centres lie
// within half the smaller height of the row's first box share its row. Returns the indices in
// that order (one sorting routine for every use, which keeps the web module small).
std::vector<std::size_t> readingOrder(const std::vector<Rect>& boxes) {
    std::vector<std::size_t> order(boxes.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    struct ByRowThenX {
        const std::vector<Rect>* boxes;
        const std::vector<std::size_t>* row; // null: by height only
        bool operator()(std::size_t a, std::size_t b) const {
            const Vec2 ca = centreOf((*boxes)[a]), cb = centreOf((*boxes)[b]);
            if (!row) return ca.y > cb.y;
            if ((*row)[a] != (*row)[b]) return (*row)[a] < (*row)[b];
            return ca.x < cb.x;
        }
    };
    std::stable_sort(order.begin(), order.end(), ByRowThenX{&boxes, nullptr});
    std::vector<std::size_t> row(boxes.size(), 0);
    std::size_t start = 0, rows = 0;
    while (start < order.size()) {
        const Rect first = boxes[order[start]];
        std::size_t end = start + 1;
        while (end < order.size() && std::fabs(centreOf(boxes[order[end]]).y - centreOf(first).y) <
                                         std::min(first.h, boxes[order[end]].h) / 2)
            ++end;
        for (std::size_t i = start; i < end; ++i)
            row[order[i]] = rows;
        ++rows;
        start = end;
    }
    std::stable_sort(order.begin(), order.end(), ByRowThenX{&boxes, &row});
    return order;
}

// The keys' order: the screen's items in reading order, where a list's items come together in
// their own order at the list's place, however far it is scrolled (so the order, and every
// cycle of it, stays the same while the list moves); then by FocusOrder.
void sortKeysOrder(std::vector<Found>& items, const std::vector<ListBox>& lists) {
    // The screen's own items, and one entry for each list that holds any (index items.size()
    // and on, one per list).
    std::vector<Rect> tops;
    std::vector<std::size_t> topItem; // an index into items, or items.size() + list number
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!items[i].owner) {
            tops.push_back(items[i].box);
            topItem.push_back(i);
        }
    for (std::size_t l = 0; l < lists.size(); ++l)
        if (std::any_of(items.begin(), items.end(),
                        [&](const Found& f) { return f.owner == lists[l].list; })) {
            tops.push_back(lists[l].box);
            topItem.push_back(items.size() + l);
        }
    std::vector<const Found*> ordered;
    ordered.reserve(items.size());
    for (std::size_t t : readingOrder(tops)) {
        if (topItem[t] < items.size()) {
            ordered.push_back(&items[topItem[t]]);
            continue;
        }
        const Node* list = lists[topItem[t] - items.size()].list;
        std::vector<const Found*> inList;
        std::vector<Rect> boxes;
        for (const Found& f : items)
            if (f.owner == list) {
                inList.push_back(&f);
                boxes.push_back(f.box);
            }
        for (std::size_t i : readingOrder(boxes))
            ordered.push_back(inList[i]);
    }
    std::vector<Found> out;
    out.reserve(items.size());
    for (const FocusOrder rank : {FocusOrder::Task, FocusOrder::Back, FocusOrder::Last})
        for (const Found* f : ordered)
            if (f->node->focusOrder() == rank) out.push_back(*f);
    items = std::move(out);
}

bool isTask(const Node& n) {
    return n.focusOrder() == FocusOrder::Task;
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

std::vector<KeyFocus::Item> KeyFocus::candidates(Node& root, bool places) {
    const Stage* stage = Stage::current();
    const Size win = stage ? stage->winSize() : root.contentSize();
    Walker w{places, {}, {}, {}};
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
    if (!places) {
        // Places are pressed only where one piece is on offer (the sorting game's picture):
        // a press on a board then takes it there, a pick-up and a drop in one.
        const auto pieces = std::count_if(w.found.begin(), w.found.end(), [](const Found& f) {
            return f.node->focusRole() == FocusRole::Piece;
        });
        if (pieces != 1)
            std::erase_if(w.found,
                          [](const Found& f) { return f.node->focusRole() == FocusRole::Place; });
    }
    sortKeysOrder(w.found, w.lists);
    // Places filled in turn: only the first still open is on offer.
    bool inTurnSeen = false;
    std::erase_if(w.found, [&inTurnSeen](const Found& f) {
        if (f.node->focusRole() != FocusRole::Place || !f.node->placeInTurn()) return false;
        return std::exchange(inTurnSeen, true);
    });
    if (scope != m_scope && !places) {
        // A question opened over the screen, or closed: the focus starts at its first task, or
        // goes back to where it was in a screen it left for a moment.
        if (m_scope) {
            std::erase_if(m_left, [this](const Left& l) { return l.scope == m_scope; });
            m_left.push_back({m_scope, m_focused, m_lastCentre});
        }
        m_scope = scope;
        m_focused = nullptr;
        m_lastCentre.reset();
        for (auto it = m_left.begin(); it != m_left.end(); ++it)
            if (it->scope == scope) {
                m_focused = it->focused;
                m_focusedAsTask = false;
                m_lastCentre = it->centre;
                m_left.erase(it);
                break;
            }
        // A question that put the focus on its default as it opened keeps it there, however
        // soon the keys come.
        for (const Found& f : w.found)
            if (f.node == m_asked) {
                m_focused = m_asked;
                m_focusedAsTask = isTask(*m_asked);
                m_lastCentre = centreOf(f.box);
            }
    }
    if (!places) m_asked = nullptr;
    std::vector<Item> items;
    items.reserve(w.found.size());
    for (const Found& f : w.found)
        items.push_back({f.node, f.box, centreOf(f.box), f.list, f.owner});
    return items;
}

int KeyFocus::indexOfFocus(const std::vector<Item>& items) const {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].node == m_focused) return int(i);
    return -1;
}

int KeyFocus::refocusIndex(const std::vector<Item>& items) const {
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    if (!m_lastCentre)
        for (std::size_t i = 0; i < items.size(); ++i)
            if (isTask(*items[i].node) && items[i].node->focusFirst()) return int(i);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!isTask(*items[i].node)) continue;
        if (!m_lastCentre) return int(i);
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
    m_focusedAsTask = isTask(*item.node);
    m_lastCentre = item.centre;
}

int KeyFocus::focusStillUsable(std::vector<Item>& items) {
    const int at = indexOfFocus(items);
    if (at < 0 || !m_focusedAsTask || isTask(*items[std::size_t(at)].node)) return at;
    // The item stopped being a task under the focus (the last card's dimmed next arrow): the
    // nearest task takes over, as after any used item.
    m_lastCentre = items[std::size_t(at)].centre;
    const int next = refocusIndex(items);
    if (next < 0) return at;
    focusOn(items[std::size_t(next)]);
    return next;
}

void KeyFocus::moveFocusTo(const Node& node) {
    const Size s = node.contentSize();
    m_asked = &node;
    m_focused = &node;
    m_focusedAsTask = isTask(node);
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
    m_scope = nullptr;
    m_asked = nullptr;
    m_left.clear();
    m_lastTaskAt = m_clock;
}

bool KeyFocus::carrying(const EventDispatcher& events) const {
    return events.heldBy(kKeyFinger) != nullptr;
}

const Node* KeyFocus::placeInTurn(Node& root) {
    for (const Item& item : candidates(root, true))
        if (item.node->placeInTurn()) return item.node;
    return nullptr;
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

bool KeyFocus::handleKey(Node& root, EventDispatcher& events, AudioEngine& audio, int code) {
    sceneCheck(root);
    const bool wasShown = ringShown();
    m_ringShown = true;
    m_dirty = true; // keys may come between frames (a driver hands them over at once)
    m_sinceStep = 0;
    bool changed = !wasShown;
    const Node* before = m_focused;
    bool result = false;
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
        if (!m_twoSwitches) return act(root, events) || changed;
        // The stepping switch steps as the scan would.
        result = move(root, events, kKeyTab, true) || changed;
        break;
    // The scan's step in reading order, back or on, by hand; its pace starts again from here.
    case kKeyPageUp:
        result = move(root, events, kKeyShiftTab, true) || changed;
        break;
    case kKeyPageDown:
        result = move(root, events, kKeyTab, true) || changed;
        break;
    default:
        result = move(root, events, code) || changed;
        break;
    }
    if (m_focused && m_focused != before && speaksNames()) sayName(*m_focused, audio, events);
    return result;
}

void KeyFocus::sayName(const Node& node, AudioEngine& audio, const EventDispatcher& events) {
    // No name while input is off (a turn being answered) or over another voice.
    if (node.focusVoice().empty() || !events.isEnabled() || m_clock + 1e-6 < m_quietUntil) return;
    audio.playEffect(node.focusVoice(), false, 1.0f, 0.0f, 1.0f);
}

bool KeyFocus::move(Node& root, EventDispatcher& events, int code, bool scan) {
    const bool carried = carrying(events);
    // A carried piece moves with the focus: not while input is off.
    if (carried && !events.isEnabled()) return false;
    std::vector<Item> items = candidates(root, carried);
    if (items.empty()) return false;
    anyTask(items);
    const int at = focusStillUsable(items);
    const int n = int(items.size());
    int next = -1;
    if (at < 0) {
        // Shift+Tab goes round the other way from the start: to the end of the order, where
        // the way back is. Anything else starts on a task.
        next = code == kKeyShiftTab && !scan && !m_lastCentre ? n - 1 : refocusIndex(items);
        // With no task left only a deliberate key reaches the rest (a back button).
        if (next < 0 && (!scan || m_clock - m_lastTaskAt >= kIdleScanResume))
            next = code == kKeyShiftTab ? n - 1 : 0;
        if (next < 0) return false;
    } else if (code == kKeyTab || code == kKeyShiftTab) {
        const int step = code == kKeyTab ? 1 : n - 1;
        next = (at + step) % n;
        // The scan passes over what asks to be reached on purpose only.
        for (int tries = 0; scan && items[std::size_t(next)].node->scanSkips() && tries < n;
             ++tries)
            next = (next + step) % n;
        if (scan && items[std::size_t(next)].node->scanSkips()) return false;
    } else {
        // The nearest item that way, the sideways gap counting double: first among those
        // straight that way (their middles in line with this item, so a grid's column or row
        // is followed past a gap), then within 45 degrees of the arrow, else anywhere on its
        // side. The gap is between the boxes, so a wide button right below a small one counts
        // as straight below it.
        const Vec2 dir = directionOf(code);
        const Item& here = items[std::size_t(at)];
        // A list whose arrows wrap: Up from its first item goes to its last, Down from its last
        // to its first (its items stand together in the order, first to last).
        if (here.owner && here.owner->arrowsWrap() && dir.x == 0) {
            int first = -1, last = -1;
            for (int i = 0; i < n; ++i)
                if (items[std::size_t(i)].owner == here.owner) {
                    if (first < 0) first = i;
                    last = i;
                }
            if (dir.y > 0 && at == first) next = last;
            if (dir.y < 0 && at == last) next = first;
        }
        // From a place that a press fills with the one piece on offer, the arrows go between
        // the places and pass over the piece: every place brings it, so it needs no visit.
        const bool betweenPlaces = !carried && here.node->focusRole() == FocusRole::Place;
        enum class Reach { Straight, Cone, Side };
        for (const Reach reach : {Reach::Straight, Reach::Cone, Reach::Side}) {
            if (next >= 0) break;
            float best = std::numeric_limits<float>::max();
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (betweenPlaces && items[i].node->focusRole() == FocusRole::Piece) continue;
                const Vec2 d = items[i].centre - here.centre;
                const float along = d.x * dir.x + d.y * dir.y;
                const float across = sidewaysGap(here.box, items[i].box, dir);
                if (along <= 0.5f) continue;
                // Straight that way: its middle in line with this item's box and past its edge.
                const Vec2 c = items[i].centre;
                const bool inLine = dir.x != 0 ? c.y >= here.box.y && c.y <= here.box.maxY()
                                               : c.x >= here.box.x && c.x <= here.box.maxX();
                const float halfHere = dir.x != 0 ? here.box.w / 2 : here.box.h / 2;
                if (reach == Reach::Straight && (!inLine || along < halfHere)) continue;
                if (reach == Reach::Cone && across > along) continue;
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
    const int at = focusStillUsable(items);
    if (at < 0) {
        // Nothing focused yet: the first press only shows where the focus is, on a task.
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
    const FocusRole role = item.node->focusRole();
    const bool straightToOnlyPlace = item.node->dropsOnOnlyPlace();
    if (role == FocusRole::Place) return bringOnlyPiece(root, events, items, item);
    const bool piece = role == FocusRole::Piece;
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
    if (places.size() == 1 && straightToOnlyPlace) {
        // One place left: nothing to choose, the piece goes there in the same press.
        touchAt(root, events, TouchPhase::Moved, places.front().centre);
        touchAt(root, events, TouchPhase::Ended, places.front().centre);
        m_focused = nullptr;
        m_lastCentre = m_pickedAt;
        m_pickedAt.reset();
        return true;
    }
    if (!places.empty()) {
        focusOn(places.front());
        touchAt(root, events, TouchPhase::Moved, places.front().centre);
    }
    return true;
}

bool KeyFocus::bringOnlyPiece(Node& root, EventDispatcher& events, const std::vector<Item>& items,
                              const Item& place) {
    const auto piece = std::find_if(items.begin(), items.end(), [](const Item& i) {
        return i.node->focusRole() == FocusRole::Piece;
    });
    if (piece == items.end()) return false;
    m_pickedAt = piece->centre;
    touchAt(root, events, TouchPhase::Began, piece->centre);
    if (!carrying(events)) {
        touchAt(root, events, TouchPhase::Cancelled, piece->centre);
    } else {
        touchAt(root, events, TouchPhase::Moved, place.centre);
        touchAt(root, events, TouchPhase::Ended, place.centre);
    }
    m_pickedAt.reset();
    return true; // the focus stays on the place, for the next piece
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

bool KeyFocus::anyTask(const std::vector<Item>& items) {
    const bool any =
        std::any_of(items.begin(), items.end(), [](const Item& i) { return isTask(*i.node); });
    if (any) m_lastTaskAt = m_clock;
    return any;
}

bool KeyFocus::advance(Node& root, EventDispatcher& events, AudioEngine& audio, float dt) {
    m_clock += dt;
    if (m_scanMillis <= 0 || m_twoSwitches) return false;
    sceneCheck(root);
    // Input off (a screen's first second, an answer landing): the scan holds still, so that
    // the item it shows when input comes back stays lit for a whole step.
    if (!events.isEnabled() && !carrying(events)) {
        m_sinceStep = 0;
        return false;
    }
    m_sinceStep += dt;
    if (m_sinceStep + 1e-6 < m_scanMillis / 1000.0) return false;
    m_sinceStep = 0;
    // No task left (a celebration): the scan waits, unless nothing comes for a long while.
    std::vector<Item> items = candidates(root, carrying(events));
    if (!anyTask(items) && !carrying(events) && m_clock - m_lastTaskAt < kIdleScanResume)
        return false;
    const Node* before = m_focused;
    if (!move(root, events, kKeyTab, true) || m_focused == before) return false;
    // The focused body part says its name, where the game has a voice for it.
    if (speaksNames()) sayName(*m_focused, audio, events);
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
        if (auto* ring = kindCast<FocusRing>(c.get()); ring && !ring->isDetached()) return ring;
    return nullptr;
}

bool KeyFocus::refreshRing(Node& root, const EventDispatcher& events) {
    sceneCheck(root);
    m_dirty = false;
    FocusRing* ring = ringIn(root);
    std::optional<Rect> box;
    if (ringShown() && !m_ringPicture.empty()) {
        std::vector<Item> items = candidates(root, carrying(events));
        int at = focusStillUsable(items);
        if (at < 0) {
            // The focused item went (a drop, a new turn): the nearest one takes over. On a new
            // screen the ring the keys showed on the last one comes back at once, on the
            // screen's first task, so no press is spent only to show it again.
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
    const Stage* stage = Stage::current();
    const Size canvas = stage ? stage->winSize() : root.contentSize();
    const Vec2 band = ringBand(canvas, stage ? stage->frameSize() : Size{}, m_ringPercent);
    const Rect bounds{0, 0, canvas.width, canvas.height};
    const auto* scope = kindCast<const Layer>(m_scope);
    const bool dark = scope && scope->focusOnDark();
    if (ring && ring->around() == *box && ring->band() == band && ring->bounds() == bounds &&
        ring->onDark() == dark)
        return false;
    if (!ring) ring = root.addChild(std::make_unique<FocusRing>(m_ringPicture), kRingZ);
    ring->surround(*box, band, bounds);
    ring->setOnDark(dark);
    return true;
}

} // namespace vk
