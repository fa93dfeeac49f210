#pragma once

#include "engine/core/Application.hpp"

#include <functional>

namespace vk {

class Button;
class Label;
class Layer;
class Node;
class Sprite;
class Stage;

// The exit question of a player that has no dialog of its own (the desktop window, the browser
// page, the driver), drawn in the game's look over the screen that asked: a shade over the
// whole screen and two large buttons with a picture and words each, stay above leave.
//
// Stay is focused and is the answer to everything quick: a tap on it, Enter or a switch press
// on it, Escape, the back key and the gamepad's B (the screen beneath asks again, and a second
// asking closes the question). Leave asks for a deliberate choice: it has to be held for
// kHoldSeconds (a finger on it, Enter, the switch or the gamepad's A held while it is focused),
// so no run of quick presses, however long, ends the game. The question is a screen of its
// own for the keys' focus: the arrows, Tab and the scan move between its two buttons only.
class ExitQuestion {
public:
    static constexpr float kHoldSeconds = 1.5f;
    // The finger that a held key or switch lends the leave button.
    static constexpr int kHoldFinger = (1 << 30) + 1;

    // Shows the question over the running scene, stay focused; `leave` runs once leave has
    // been held long enough. Asked again while it shows, it goes (the game stays).
    void ask(Stage& stage, const ExitQuestionLook& look, std::function<void()> leave);
    // True while the question shows over the running scene (forgets it once it has gone
    // with the screen beneath).
    bool isOpen(const Stage& stage);
    bool shows(const Stage& stage) const;
    // Takes the question away (the game stays).
    void close(Stage& stage);
    // Enter, Space or a switch went down while the question shows: leave focused starts the
    // hold, anything else keeps the game.
    void press(Stage& stage);
    // ... and came up: a hold that has not lasted long enough ends without leaving.
    void lift(Stage& stage);

private:
    void holdLeave(bool on);

    Layer* m_layer = nullptr;
    Button* m_stay = nullptr;
    Button* m_leave = nullptr;
    Sprite* m_fill = nullptr;
    Label* m_hint = nullptr;
    float m_fillScaleX = 0;
    bool m_keyHolds = false; // the hold finger is down on the leave button
    std::function<void()> m_onLeave;
};

} // namespace vk
