#pragma once

#include "game/app/ScreenLayer.hpp"
#include "game/tables/CardSets.hpp"

#include <cstdint>

namespace vk {
class Label;
class Sprite;
} // namespace vk

// The flash cards of the category in SelectedPlayarea: one picture at a time, its name on a
// hanging board, a counter, and the name spoken half a second after the card shows. Next and
// previous step through the deck and dim at its ends; play says the name again. The back
// button answers as soon as it is touched and returns to the category menu.
//
// The card area (board, backdrop, arrows, play button, cards) lives in contentLayer, drawn
// 1.25 times larger about the middle of the screen; touches on it are converted into it.
class PlayArea_1 : public ScreenLayer {
public:
    static constexpr std::uint8_t kEnabled = 255; // an arrow's opacity is its only state
    static constexpr std::uint8_t kDimmed = 180;

    PlayArea_1() : ScreenLayer("PlayArea_1") {}
    // SelectedPlayarea should be 1 to 5; any other value shows the first category.
    static std::unique_ptr<vk::Scene> createScene();
    bool init() override;
    // The back button, on touch down.
    bool onTouchesBegan(const vk::Touch& touch) override;
    void onTouchesMoved(const vk::Touch& touch) override;
    // Next, previous or play, whichever is hit first in that order.
    void onTouchesEnded(const vk::Touch& touch) override;

    // Shows the card's counter and name and speaks the name 0.5 s later.
    void CheakName(int index);
    // Plays the spoken name of card `index` of the category.
    void CallVocal(int index);

    int currentIndex = 1;
    int cardCount = 0;
    bool deckFinished = false; // its last card has shown
    vk::Sprite* background = nullptr;
    vk::Sprite* backButton = nullptr;
    vk::Sprite* backdrop = nullptr;
    vk::Sprite* previousButton = nullptr;
    vk::Sprite* nextButton = nullptr;
    vk::Sprite* playButton = nullptr;
    vk::Sprite* board = nullptr;
    vk::Sprite* cards[CardSets::kMaxCards + 1] = {}; // by card index, 1 to cardCount
    // The card whose name the pending voice plays: read when the wait ends, so a voice that
    // is still waiting when another card shows speaks the newer card.
    int spokenIndex = 1;
    vk::Label* counterLabel = nullptr;
    vk::Layer* contentLayer = nullptr;
    vk::Label* nameLabel = nullptr;

private:
    void step(int delta);
    void pulse(vk::Sprite& button);
    void swingBoard();
};
