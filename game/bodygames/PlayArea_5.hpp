#pragma once

#include "game/app/ScreenLayer.hpp"
#include "game/bodygames/BodyBoard.hpp"

namespace vk {
class Sprite;
}

// Find the missing part: the chosen character's body with one part left out, and four
// boxes in the panel below, one of them the missing part's. Tapping that box (on release)
// flies its piece onto the body with a small burst and speaks the part's name; 2.3 s after
// the tap the next turn starts as a new scene, and after the eighth turn the level-complete
// popup follows. Taps on the other boxes do nothing. The turn is HidePart, 1 to 8. The back
// button answers as soon as it is touched and returns to the activity menu.
//
// The game elements live in contentLayer, drawn 1.2 times larger on tall screens.
class PlayArea_5 : public ScreenLayer {
public:
    static constexpr int kParts = BodyBoard::kParts;
    static constexpr int kTurns = 8;
    // The four candidates of each turn, as entries of partOrder (row r always holds r, the
    // missing part's entry); they go to the slots slotOrder[1..4] in this order.
    static constexpr int kCandidates[kTurns + 1][5] = {
        {},
        {0, 1, 2, 3, 4},
        {0, 1, 2, 6, 4},
        {0, 3, 2, 5, 8},
        {0, 4, 1, 5, 7},
        {0, 5, 6, 8, 7},
        {0, 5, 6, 2, 7},
        {0, 4, 1, 2, 7},
        {0, 8, 4, 6, 3},
    };

    PlayArea_5() : ScreenLayer("PlayArea_5") {}
    // HidePart should be 1 to 8; any other value is taken as 1 (and logged).
    static std::unique_ptr<vk::Scene> createScene();
    bool init() override;
    // The back button, on touch down.
    bool onTouchesBegan(const vk::Touch& touch) override;
    void onTouchesMoved(const vk::Touch& touch) override;
    // The missing part's box, on release.
    void onTouchesEnded(const vk::Touch& touch) override;

    // Sets up turn r: the missing part hidden, its box and three others in the panel.
    void PartHide(int turn);
    // Draws partOrder, a random order of the parts 1 to 8, each once.
    void CheckDUPVal();
    // Draws slotOrder, a random order of the slots 1 to 4, each once.
    void CheckDUPVal2();
    void SpeakSounds();
    void SpeakVocals(int partNumber);
    // The popup, through a 0.5 s fade (unless the screen is already leaving).
    void LevelComplete();
    // 2.3 s after the right tap: the next turn, or after the last the popup 0.5 s later.
    void NextTurn();

    vk::Layer* contentLayer = nullptr;
    int slotOrder[BodyBoard::kPanelSlots + 1] = {};
    int partOrder[kParts + 1] = {};
    vk::Vec2 slotPosition[kParts + 1] = {};
    int answerIndex = 0; // the part whose box was tapped rightly in this turn
    vk::Sprite* background = nullptr;
    vk::Sprite* backButton = nullptr;
    vk::Sprite* bodyShadow = nullptr;
    vk::Sprite* targetPart[kParts + 1] = {};
    vk::Sprite* fullPart[kParts + 1] = {};
    vk::Sprite* panelBox[kParts + 1] = {};
    vk::Sprite* panelIcon[kParts + 1] = {};
    vk::Sprite* jumpPiece[kParts + 1] = {};
    // The back button or the end of the turn has replaced the scene: the other one keeps still.
    bool leaving = false;
};
