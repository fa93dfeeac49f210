#pragma once

#include "game/app/Globals.hpp"
#include "game/app/OneFingerDrag.hpp"
#include "game/app/ScreenLayer.hpp"

#include <cstdint>

namespace vk {
class Label;
class Sprite;
} // namespace vk

// The alphabet board of the level stored in "PA8_Open_Level": the letter pair, the body
// part's picture and its word as a row of boxes with a pale guide letter in each, the level's
// own letter already coloured in. The child drags the other letters onto boxes of the same
// letter; a right drop jumps into its box, a wrong one goes back home. A full word hops,
// is spoken and stored, and the next board (or, after every fourth word and after Z, the
// alphabet's popup) follows. Reset starts the alphabet over, back returns to the menu.
//
// Everything but the background and the board lives in contentLayer, drawn 1.1 times larger
// about the middle of the screen (and Scale_XY times flatter); touches are converted into it.
class PlayArea8_ABCD : public ScreenLayer {
public:
    static constexpr int kFilledTag = 10; // a guide letter whose box a drop has filled
    static constexpr int kSlots = 30;     // letters 1 to 29 at most; the longest word has 19
    static constexpr vk::Color3 kEmptyBox{113, 139, 172};
    static constexpr vk::Color3 kDraggable{148, 41, 30};
    static constexpr vk::Color3 kFilledBox{255, 152, 121};
    static constexpr const char* kLetterFont = "Cocogoose Pro-trial.ttf";

    PlayArea8_ABCD() : ScreenLayer("PlayArea8_ABCD", SharedSound::Tap20) {}
    static std::unique_ptr<vk::Scene> createScene();
    // A stored level outside 1 to 26 (27 left by a closed popup, 0 for a missing key, or
    // anything a damaged file holds) opens level 1 and stores 1, with one log line.
    bool init() override;
    // Back and reset; otherwise picks up a letter, unless one is already held.
    bool onTouchesBegan(const vk::Touch& touch) override;
    // The back key answers the keys' reset question with no; otherwise the common rule.
    void onKeyReleased(int keyCode) override;
    // The finger that holds a letter carries it; every other finger is ignored.
    void onTouchesMoved(const vk::Touch& touch) override;
    // Drops the held letter into the first box that it overlaps, that shows the same letter
    // and that is still empty; with no such box it goes back home.
    void onTouchesEnded(const vk::Touch& touch) override;
    // A held letter whose touch is lost goes back home, like a wrong drop.
    void onTouchesCancelled(const vk::Touch& touch) override;

    // 0.6 s after every right drop: a full word hops, is spoken and stored, and the board is
    // left 2.0 s after the hops began.
    void CheckLevelComplete();
    // The next board, or the popup after every fourth word and after the last.
    void CallLevelComplete();

    vk::Layer* contentLayer = nullptr;
    vk::Sprite* resetButton = nullptr;
    vk::Sprite* background = nullptr;
    vk::Sprite* partPicture = nullptr;
    vk::Label* pairLabel = nullptr;
    vk::Sprite* textBox = nullptr;
    vk::Sprite* board = nullptr;
    vk::Sprite* backButton = nullptr;
    // The question the keys' reset asks (built when first asked; a touch never sees it).
    vk::Layer* resetQuestion = nullptr;
    vk::Sprite* resetNo = nullptr;
    vk::Sprite* resetYes = nullptr;
    // Letter k of the word at index k, from 1.
    vk::Label* boxLetters[kSlots] = {};
    vk::Label* dragLetters[kSlots] = {};
    vk::Vec2 boxPos[kSlots] = {};
    vk::Vec2 homePos[kSlots] = {};
    int lastFilledBox = 0;
    int wordLength = 0;
    int selectedLetter = 0;
    int filledCount = 1; // the given letter counts as placed
    bool isDragging = false;
    int boxFontSize = 0;
    int letterFontSize = 0;

private:
    void rightDrop(int box);
    // The keys and switches reach the reset last and never by scanning, and it asks first:
    // No keeps the level; Yes leads through the grown-ups' gate to the corner's own question.
    void askReset();
    // True when the touch answered the open question (or the question swallowed it).
    bool answerReset(const vk::Touch& touch);
    void sendHome(int letter);
    // Back and reset: the squeeze, then `next` at once. The word's pending steps stop first.
    void press(vk::Sprite& button, std::unique_ptr<vk::Scene> (*next)());
    // `step` runs after `delay` unless the board has been left by then.
    void afterDelay(float delay, void (PlayArea8_ABCD::*step)());

    OneFingerDrag m_drag;
    // Bumped when a button leaves the board: steps scheduled before then do nothing.
    std::uint32_t m_stepsGeneration = 0;
};
