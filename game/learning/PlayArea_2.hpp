#pragma once

#include "game/app/ScreenLayer.hpp"
#include "game/tables/CardSets.hpp"

#include <cstdint>

namespace vk {
class Label;
class Sprite;
} // namespace vk

// The five senses: a row of five picture cards, one in view at a time, each with a sentence
// on the board below that is spoken half a second after it shows. Next and previous slide
// the row and dim at its ends; play says the sentence again. Every one of them holds all
// input for 1.5 s. The back button answers as soon as it is touched and returns to the
// activity menu.
//
// The arrows, play button, board and cards live in contentLayer, drawn 1.2 times larger
// about the middle of the screen; touches on them are converted into it.
class PlayArea_2 : public ScreenLayer {
public:
    static constexpr std::uint8_t kEnabled = 255; // an arrow's opacity is its only state
    static constexpr std::uint8_t kDimmed = 180;

    PlayArea_2() : ScreenLayer("PlayArea_2") {}
    static std::unique_ptr<vk::Scene> createScene();
    bool init() override;
    // The back button, on touch down.
    bool onTouchesBegan(const vk::Touch& touch) override;
    void onTouchesMoved(const vk::Touch& touch) override;
    // Next, previous or play, whichever is hit first in that order.
    void onTouchesEnded(const vk::Touch& touch) override;

    // Shows the card's counter and sentence and speaks the sentence 0.5 s later.
    void ChangeName(int card);
    void CallVocal(int card);

    vk::Label* counterLabel = nullptr;
    // The card whose sentence the pending voice plays, read when the wait ends.
    int spokenIndex = 1;
    int currentIndex = 1;
    bool cardsFinished = false; // the last card has shown
    vk::Label* sentenceLabel = nullptr;
    vk::Layer* contentLayer = nullptr;
    vk::Sprite* background = nullptr;
    vk::Sprite* backButton = nullptr;
    vk::Sprite* nextButton = nullptr;
    vk::Sprite* previousButton = nullptr;
    vk::Sprite* board = nullptr;
    vk::Sprite* playButton = nullptr;
    vk::Sprite* title = nullptr;
    vk::Sprite* cards[CardSets::kSenses + 1] = {}; // by card, 1 to 5
    vk::Vec2 startPositions[CardSets::kSenses + 1];

private:
    void slide(int delta);
    void pulse(vk::Sprite& button);
};
