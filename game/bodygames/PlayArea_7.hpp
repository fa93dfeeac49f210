#pragma once

#include "game/app/ScreenLayer.hpp"

class Hand_Indication;

namespace vk {
class Sprite;
} // namespace vk

// Memory cards: 24 face-down cards in 4 columns and 6 rows, twelve pictures twice each. The
// child turns two cards; a matching pair stays face up with a sparkle on each card, any other
// pair wiggles and turns face down again while input waits 1.2 s. After the twelfth pair the
// level-complete popup replaces the screen 1.0 s later. The twelve pictures are drawn from 36
// and the cards dealt to random slots each time the screen is built.
//
// A card answers a tap only while it lies face down and still: a card that is turning, face
// up or matched ignores taps, and two turned cards are judged at once, so a third can never
// join them.
class PlayArea_7 : public ScreenLayer {
public:
    static constexpr int kCards = 24;
    static constexpr int kPairs = 12;
    static constexpr int kPictures = 36; // "PA7_Object_1.png" to "PA7_Object_36.png"
    static constexpr int kColumns = 4;

    PlayArea_7() : ScreenLayer("PlayArea_7") {}
    static std::unique_ptr<vk::Scene> createScene();
    bool init() override;
    // The back button, or turning the first still, face-down card under the finger.
    bool onTouchesBegan(const vk::Touch& touch) override;

    // The centre of grid slot k (1 to 24), row by row from the top left.
    static vk::Vec2 slotCentre(int k);
    // The picture on card i: cards i and i + 12 show the same one.
    int pictureOf(int card) const { return pairPicture[card <= kPairs ? card : card - kPairs]; }

    // Redraw the pictures, then the slots, until no two are the same.
    void Check_Arry_DUP();
    void Check_Arry_DUPPOS();
    // Judges the two turned cards: a pair stays up with its sparkles, anything else turns back.
    void Check_Same();
    // The popup, at once.
    void ReplaceScreen();

    vk::Sprite* background = nullptr;
    vk::Sprite* backButton = nullptr;
    vk::Sprite* openCard[kCards + 1] = {};   // face up, holding cardObject; hidden until turned
    vk::Sprite* cardObject[kCards + 1] = {}; // its tag is the picture number a match compares
    vk::Sprite* closeCard[kCards + 1] = {};
    vk::Vec2 slotPosition[kCards + 1] = {};
    int pairPicture[kPairs + 1] = {}; // twelve different pictures, 1 to 36
    int cardSlot[kCards + 1] = {};    // card i lies in slot cardSlot[i]; a permutation of 1..24
    int firstPick = 0;                // the cards turned in this try; 0 for none
    int secondPick = 0;
    int pairsFound = 0;
    Hand_Indication* hint[3] = {}; // 1 and 2, also in hnd_Level8MatchCrad: one per matched card

private:
    void deal();
    void turn(int card);
};
