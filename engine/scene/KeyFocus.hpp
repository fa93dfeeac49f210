#pragma once

#include "engine/core/Geometry.hpp"
#include "engine/input/Touch.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vk {

class AudioEngine;
class EventDispatcher;
class FocusRing;
class Node;

// The keys' way into every screen: one focused item at a time among what the front-most
// screen offers (nodes with a focus role), moved by the arrows (the nearest item that way) and
// by Tab and Shift+Tab (reading order), acted on by Enter or Space.
//
// The keys lend a finger of their own: pressing an item is a tap at its centre, picking a
// piece up is a touch that begins on it, carrying it to a place moves that touch there, and a
// drop ends it, so every screen judges a key's drop with the same code as a finger's. Escape
// while carrying cancels the touch (the screen puts the piece home, as for a finger cut off);
// otherwise Escape and Backspace are the back key. While event dispatch is off no key presses,
// picks up, carries or drops anything.
//
// One-switch scanning: the focus steps on by itself at a set pace and a press of the switch
// (Enter, Space, or any tap) acts on it. With two switches Space steps and Enter or a tap acts.
//
// The order: a screen's tasks in reading order (a list's items together, where the list is),
// then its back button, then what is costly by mistake (FocusOrder). A first focus, and the
// focus that takes over from a used item, land only on a task; with no task left (a
// celebration) the focus hides and the scan waits, so a press then does nothing. Scanning
// never steps while input is off, and passes over what asks to be skipped (scanSkips).
//
// Presses are spared where nothing is to be chosen: once the keys have shown the ring, each
// new screen shows it at once on its first task (Node::focusFirst, else the first in order);
// a piece picked up with one place left goes there in the same press (dropsOnOnlyPlace); and
// from a place that a press fills with the one piece on offer, the arrows go between places.
class KeyFocus {
public:
    // The id of the keys' finger in every touch they make.
    static constexpr int kKeyFinger = 1 << 30;

    // One of the focus keys (isFocusKey). False when it changed nothing.
    bool handleKey(Node& root, EventDispatcher& events, AudioEngine& audio, int code);
    // A finger came down: the ring goes until the next key.
    void noteTouch() {
        m_ringShown = false;
        m_dirty = true;
    }

    // The focused node, or null; compare only, it may have gone since.
    const Node* focused() const { return m_focused; }
    // Puts the focus on `node` (a player's own question opening with its default focused).
    void moveFocusTo(const Node& node);
    bool ringShown() const { return m_ringShown || scanning(); }
    // True while the keys' finger carries a piece.
    bool carrying(const EventDispatcher& events) const;
    // The place filled in turn that a piece pressed now would go to (placeInTurn), or null: a
    // screen lights it, so the child looks for its piece.
    const Node* placeInTurn(Node& root);

    // --- scanning -------------------------------------------------------------------------
    // `millis` between steps, 0 for no scanning; `twoSwitches`: Space steps, Enter acts.
    void setScan(int millis, bool twoSwitches);
    int scanMillis() const { return m_scanMillis; }
    bool twoSwitches() const { return m_twoSwitches; }
    // True while the focus scans or waits for switches.
    bool scanning() const { return m_scanMillis > 0 || m_twoSwitches; }
    // Whether a tap, while scanning, is a switch press (as usual) or stays a touch: a screen
    // several children share keeps the switches for the one who needs them and the taps for
    // the others.
    void setTapsAreSwitch(bool on) { m_tapsAreSwitch = on; }
    bool tapsAreSwitch() const { return m_tapsAreSwitch; }
    // Scanning asked for at launch, for the game to keep and apply (none: as stored).
    struct ScanRequest {
        int millis;
        bool twoSwitches;
    };
    void requestScan(int millis, bool twoSwitches) { m_requested = {millis, twoSwitches}; }
    std::optional<ScanRequest> takeScanRequest() { return std::exchange(m_requested, {}); }
    // Advances the scanning clock; steps the focus when it is due. True when it stepped.
    bool advance(Node& root, EventDispatcher& events, AudioEngine& audio, float dt);
    // Seconds until the next scanning step, none while the focus does not step by itself.
    std::optional<double> nextStep() const;
    // Seconds a scan (or the stepping switch) waits, with no task on screen, before it steps
    // over what is left.
    static constexpr double kIdleScanResume = 6.0;

    // --- names ------------------------------------------------------------------------------
    // Whether a focused item with a voice says its name: by default while scanning only.
    void setSpeakNames(std::optional<bool> speak) { m_speakNames = speak; }
    bool speaksNames() const { return m_speakNames.value_or(scanning()); }
    // What was chosen over the usual: true with the keys too, false never; none for the usual.
    std::optional<bool> speakNamesChoice() const { return m_speakNames; }
    // Another voice is speaking for `seconds` from now: no name is said over it.
    void keepNamesQuiet(double seconds) {
        m_quietUntil = std::max(m_quietUntil, m_clock + seconds);
    }

    // --- the ring -------------------------------------------------------------------------
    // The ring's line width in percent of its usual width, kept within these.
    static constexpr int kRingLeast = 50, kRingMost = 300;
    void setRingPercent(int percent);
    int ringPercent() const { return m_ringPercent; }
    // The packaged picture the ring is drawn with (a plain white one); set by the game.
    void setRingPicture(std::string picture) { m_ringPicture = std::move(picture); }
    // Puts the ring around the focused item, in the running scene's tree so that it is drawn
    // like any node, or takes it out. True when that changed what shows.
    bool refreshRing(Node& root, const EventDispatcher& events);
    // True when the ring must be looked at even in a frame that changed nothing else (the
    // options changed, a touch came).
    bool wantsRefresh() const { return m_dirty; }

private:
    struct Item {
        Node* node;
        Rect box; // canvas coordinates
        Vec2 centre;
        Node* list;        // the list that scrolls it into view when focused, or null
        const Node* owner; // the list it belongs to, shown or not, or null
    };
    // What the front-most screen offers, in the keys' order. When the front-most screen changed
    // (a question opened or closed) the focus starts afresh there, or where it was before.
    std::vector<Item> candidates(Node& root, bool places);
    // The focused item among `items`, or -1.
    int indexOfFocus(const std::vector<Item>& items) const;
    // indexOfFocus, after handing the focus on from an item that stopped being a task under it.
    int focusStillUsable(std::vector<Item>& items);
    // The task to focus when none is focused: the nearest to where focus last was, else the
    // first; -1 when no task is left.
    int refocusIndex(const std::vector<Item>& items) const;
    bool move(Node& root, EventDispatcher& events, int code, bool scan = false);
    void sayName(const Node& node, AudioEngine& audio, const EventDispatcher& events);
    // True when a task is among the items (and notes when one was last seen).
    bool anyTask(const std::vector<Item>& items);
    // Focuses the item, scrolling its list to show it first where one hides it.
    void focusOn(Item& item);
    bool act(Node& root, EventDispatcher& events);
    bool cancelCarry(Node& root, EventDispatcher& events);
    // A place pressed with nothing carried: the screen's one piece picked up and put there.
    bool bringOnlyPiece(Node& root, EventDispatcher& events, const std::vector<Item>& items,
                        const Item& place);
    void touchAt(Node& root, EventDispatcher& events, TouchPhase phase, Vec2 at);
    void sceneCheck(const Node& root);
    FocusRing* ringIn(Node& root) const;

    const Node* m_focused = nullptr;
    const Node* m_asked = nullptr; // moveFocusTo's node, until the focus is next looked for
    bool m_focusedAsTask = false;  // the focus came to it while it was a task
    const Node* m_scene = nullptr; // the root the focus was found in
    std::optional<Vec2> m_lastCentre;
    std::optional<Vec2> m_pickedAt; // where the carried piece was picked up
    Vec2 m_fingerAt;
    bool m_ringShown = false;
    int m_scanMillis = 0;
    bool m_twoSwitches = false;
    bool m_tapsAreSwitch = true;
    double m_sinceStep = 0;
    int m_ringPercent = 100;
    std::optional<ScanRequest> m_requested;
    bool m_dirty = false;
    std::string m_ringPicture;
    // The front-most screen the focus was last in, and where it was in the ones it left.
    const Node* m_scope = nullptr;
    struct Left {
        const Node* scope;
        const Node* focused;
        std::optional<Vec2> centre;
    };
    std::vector<Left> m_left;
    double m_clock = 0;      // seconds of scanning clock, for the names' quiet
    double m_quietUntil = 0; // no name before this
    double m_lastTaskAt = 0; // when a task was last on screen (the scanning clock)
    std::optional<bool> m_speakNames;
};

} // namespace vk
