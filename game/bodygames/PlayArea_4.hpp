#pragma once

#include "game/app/OneFingerDrag.hpp"
#include "game/app/ScreenLayer.hpp"
#include "game/bodygames/BodyBoard.hpp"

namespace vk {
class Sprite;
}

// The body puzzle: the chosen character's shadow, and a panel of four boxes below it. The
// child drags each piece from its box onto its place on the body; a piece that overlaps
// its own place shows there with a small burst and the next piece of the order takes the
// box's slot, any other drop puts it back in its box. After the eighth part a big burst
// plays and the level-complete popup follows 1.5 s later. The back button answers when a
// touch ends on it and returns to the activity menu.
//
// One finger carries a piece at a time; other fingers do not move or drop it, and a touch
// that is cancelled under the piece puts it back like a wrong drop.
//
// The keys fill the places in turn: the first open place in reading order is lit (a pale
// picture of its part), and the piece pressed goes there if it is that part, else home.
//
// The game elements live in contentLayer, drawn 1.2 times larger on tall screens; touches
// are converted into it.
class PlayArea_4 : public ScreenLayer {
public:
    static constexpr int kParts = BodyBoard::kParts;

    PlayArea_4() : ScreenLayer("PlayArea_4") {}
    static std::unique_ptr<vk::Scene> createScene();
    bool init() override;
    // Picks up the piece of the box touched, unless a piece is already held.
    bool onTouchesBegan(const vk::Touch& touch) override;
    // The held piece follows the finger that holds it.
    void onTouchesMoved(const vk::Touch& touch) override;
    // The back button, then the drop of the held piece.
    void onTouchesEnded(const vk::Touch& touch) override;
    void onTouchesCancelled(const vk::Touch& touch) override;
    // While the keys' ring shows, lights the place a pressed piece would go to.
    void update(float dt) override;

    // Draws pieceOrder: a random order of the parts 1 to 8, each once.
    void CheckDUPVal();
    // The next piece of the order, if any is left, takes the slot of part n's box.
    void PanelObjChange(int partNumber);
    // The level-complete popup, through a 0.5 s fade (unless the screen is already leaving).
    void LevelComplete();

    bool isDragging() const { return drag.isHolding(); }
    // Parts placed so far: kept in the tag of box 1, wherever that box is.
    int placedCount() const;

    int pieceOrder[kParts + 1] = {}; // 1 to 8: the order in which pieces enter the panel
    int panelShown = 0;              // entries of pieceOrder that have entered the panel
    vk::Vec2 slotPosition[kParts + 1] = {};
    int dragIndex = 0; // the part being dragged or dragged last
    vk::Sprite* background = nullptr;
    vk::Sprite* backButton = nullptr;
    vk::Sprite* bodyShadow = nullptr;
    vk::Sprite* targetPart[kParts + 1] = {};
    vk::Sprite* fullPart[kParts + 1] = {};
    vk::Sprite* panelBox[kParts + 1] = {};
    vk::Sprite* panelIcon[kParts + 1] = {};
    vk::Sprite* dragPiece[kParts + 1] = {};
    vk::Layer* contentLayer = nullptr;
    OneFingerDrag drag;
    // The back button or the end of the game has replaced the scene: the other one keeps still.
    bool leaving = false;
    // The pale picture of the place the keys fill next; made when the keys first show.
    vk::Sprite* litPlace = nullptr;

private:
    // The open place nearest `at` (content coordinates), 0 when none is open.
    int nearestOpenPlace(vk::Vec2 at) const;
    // Only the places of the pieces in the panel are on offer to the keys.
    void markWaitingPlaces();
    void putBack(int n);
    void place(int n);
};
