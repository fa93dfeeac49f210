#include "game/bodygames/PlayArea_7.hpp"
#include "CardScreenFixture.hpp"
#include "engine/core/Random.hpp"
#include "engine/fx/ParticleSystem.hpp"
#include "game/feedback/Hand_Indication.hpp"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

namespace {
constexpr double kFrame = 1.0 / 60.0;
constexpr int kCards = PlayArea_7::kCards;

struct MemoryFixture : CardScreenFixture {
    PlayArea_7& s;
    // The deal drawn after seeding the arc4random-style source with `seed`.
    explicit MemoryFixture(std::uint32_t seed = 1)
        : s((vk::Arc4Source::seed(seed), open<PlayArea_7>())) {
        platform.wait(1.0);
    }
    // Where card i lies, on the canvas (the screen has no content layer).
    vk::Vec2 at(int card) const { return s.closeCard[card]->position(); }
    void tapCard(int card) { platform.tap(at(card)); }
    int partnerOf(int card) const { return card <= PlayArea_7::kPairs ? card + 12 : card - 12; }
    // A card whose picture differs from card 1's.
    int otherThan(int card) const {
        for (int i = 1; i <= kCards; ++i)
            if (s.pictureOf(i) != s.pictureOf(card)) return i;
        return 0;
    }
    bool faceDownAtRest(int card) const {
        const vk::Sprite& back = *s.closeCard[card];
        return back.isVisible() && back.runningActionCount() == 0 && back.scaleX() == 1.0f &&
               !s.openCard[card]->isVisible();
    }
    bool faceUpAtRest(int card) const {
        return !s.closeCard[card]->isVisible() && s.openCard[card]->isVisible() &&
               s.openCard[card]->runningActionCount() == 0 && s.openCard[card]->scaleX() == 1.0f;
    }
    int taps(double since) const {
        int n = 0;
        for (const auto& e : effectsSince(since))
            n += e == "tap button (20).mp3";
        return n;
    }
};

// The nested redraw the deal is defined by: on the first equal pair of an entry i, redraw the
// later one and start the whole check again from inside the check, then skip the rest of i.
void nestedRedraw(int* a, int n, std::uint32_t modulo) {
    for (int i = 1; i < n; ++i)
        for (int j = i + 1; j <= n; ++j)
            if (a[i] == a[j]) {
                a[j] = int(vk::Arc4Source::next() % modulo) + 1;
                nestedRedraw(a, n, modulo);
                break;
            }
}
} // namespace

TEST(PlayArea_7, EveryDealPutsTwelvePicturesOnTwoCardsEachInTwentyFourSlots) {
    for (std::uint32_t seed : {1u, 2u, 3u, 40u, 12345u}) {
        SCOPED_TRACE(seed);
        MemoryFixture f(seed);
        std::map<int, int> cardsOfPicture;
        std::set<int> slots;
        for (int i = 1; i <= kCards; ++i) {
            const int picture = f.s.cardObject[i]->tag();
            EXPECT_GE(picture, 1);
            EXPECT_LE(picture, PlayArea_7::kPictures);
            EXPECT_EQ(f.s.cardObject[i]->texture(),
                      "PA7_Object_" + std::to_string(picture) + ".png");
            EXPECT_EQ(f.s.cardObject[i]->parent(), f.s.openCard[i]);
            ++cardsOfPicture[picture];
            slots.insert(f.s.cardSlot[i]);
            const vk::Vec2 slot = PlayArea_7::slotCentre(f.s.cardSlot[i]);
            EXPECT_EQ(f.s.closeCard[i]->position(), slot);
            EXPECT_EQ(f.s.openCard[i]->position(), slot);
            EXPECT_TRUE(f.faceDownAtRest(i));
        }
        EXPECT_EQ(cardsOfPicture.size(), 12u);
        for (const auto& [picture, cards] : cardsOfPicture)
            EXPECT_EQ(cards, 2) << picture;
        EXPECT_EQ(slots.size(), 24u);
        EXPECT_EQ(*slots.begin(), 1);
        EXPECT_EQ(*slots.rbegin(), 24);

        // Draw for draw the nested redraw's deal: pictures and slots drawn in turn, then the
        // pictures checked, then the slots.
        vk::Arc4Source::seed(seed);
        int pictures[13], cardSlots[25];
        for (int i = 1; i <= kCards; ++i) {
            if (i <= 12) pictures[i] = int(vk::Arc4Source::next() % 36) + 1;
            cardSlots[i] = int(vk::Arc4Source::next() % 24) + 1;
        }
        nestedRedraw(pictures, 12, 36);
        nestedRedraw(cardSlots, 24, 24);
        for (int i = 1; i <= 12; ++i)
            EXPECT_EQ(f.s.pairPicture[i], pictures[i]) << i;
        for (int i = 1; i <= kCards; ++i)
            EXPECT_EQ(f.s.cardSlot[i], cardSlots[i]) << i;
    }
    // The grid: four columns from 137, 165 apart; six rows from 860 down, 135 apart.
    EXPECT_EQ(PlayArea_7::slotCentre(1), (vk::Vec2{137, 860}));
    EXPECT_EQ(PlayArea_7::slotCentre(4), (vk::Vec2{632, 860}));
    EXPECT_EQ(PlayArea_7::slotCentre(5), (vk::Vec2{137, 725}));
    EXPECT_EQ(PlayArea_7::slotCentre(24), (vk::Vec2{632, 185}));
}

TEST(PlayArea_7, ACardTurnsInPointFourSecondsAndIgnoresTapsFaceUpOrTurning) {
    MemoryFixture f;
    const double t = f.platform.time();
    f.tapCard(3);
    EXPECT_EQ(f.taps(t), 1);
    EXPECT_EQ(f.s.firstPick, 3);
    f.tapCard(3); // turning
    EXPECT_EQ(f.taps(t), 1);
    f.platform.wait(0.1 - 2 * kFrame); // each tap takes a frame
    EXPECT_NEAR(f.s.closeCard[3]->scaleX(), 0.5f, 0.1f);
    f.platform.wait(0.1);
    EXPECT_FALSE(f.s.closeCard[3]->isVisible());
    EXPECT_TRUE(f.s.openCard[3]->isVisible());
    f.platform.wait(0.1);
    EXPECT_GT(f.s.openCard[3]->scaleX(), 0.9f); // the back-out overshoot
    f.platform.wait(0.1);
    EXPECT_TRUE(f.faceUpAtRest(3));
    EXPECT_FLOAT_EQ(f.s.openCard[3]->scaleY(), Scale_XY);
    f.tapCard(3); // face up
    EXPECT_EQ(f.taps(t), 1);
    EXPECT_EQ(f.s.firstPick, 3);
    EXPECT_EQ(f.s.secondPick, 0);
}

TEST(PlayArea_7, APairStaysUpWithASparkleOnEachCard) {
    MemoryFixture f;
    const int a = 5, b = f.partnerOf(5);
    const double t = f.platform.time();
    // Both taps within 0.2 s are taken; the pair is judged while the second still turns.
    f.tapCard(a);
    f.tapCard(b);
    EXPECT_EQ(f.taps(t), 2);
    EXPECT_EQ(f.s.pairsFound, 1);
    EXPECT_EQ(f.s.firstPick + f.s.secondPick, 0);
    EXPECT_TRUE(f.inputOn());
    ASSERT_NE(f.s.hint[1]->smallBurst, nullptr);
    ASSERT_NE(f.s.hint[2]->smallBurst, nullptr);
    EXPECT_EQ(f.s.hint[1]->smallBurst->position(), f.at(a));
    EXPECT_EQ(f.s.hint[2]->smallBurst->position(), f.at(b));
    EXPECT_EQ(hnd_Level8MatchCrad[1], f.s.hint[1]);
    EXPECT_EQ(hnd_Level8MatchCrad[2], f.s.hint[2]);
    f.platform.wait(0.1);
    const auto sounds = f.soundsSince(t);
    ASSERT_EQ(sounds.size(), 4u);
    EXPECT_EQ(sounds[2].file, "tool_particle.mp3");
    EXPECT_EQ(sounds[3].file, "tool_particle.mp3");
    EXPECT_TRUE(f.s.hint[1]->smallBurst->isActive());
    EXPECT_TRUE(f.s.hint[2]->smallBurst->isActive());
    f.platform.wait(1.0);
    EXPECT_TRUE(f.faceUpAtRest(a));
    EXPECT_TRUE(f.faceUpAtRest(b));
    const double later = f.platform.time();
    f.tapCard(a); // matched: taps are ignored
    f.tapCard(b);
    EXPECT_EQ(f.taps(later), 0);
    EXPECT_EQ(f.s.firstPick, 0);
}

TEST(PlayArea_7, AWrongPairWigglesTurnsBackAndLocksInputForOnePointTwoSeconds) {
    MemoryFixture f;
    const int a = 1, b = f.otherThan(1);
    const int third = f.partnerOf(a) == b ? 2 : f.partnerOf(a);
    f.tapCard(a);
    f.platform.wait(0.5);
    const double t = f.platform.time(); // the card turns as the finger touches it
    f.tapCard(b);
    EXPECT_FALSE(f.inputOn());
    EXPECT_EQ(f.s.firstPick + f.s.secondPick, 0);
    EXPECT_EQ(f.s.pairsFound, 0);
    f.platform.wait(0.05);
    EXPECT_LT(f.s.openCard[a]->rotation(), 0); // the wiggle starts to the left
    f.platform.wait(1.2 - 0.05 - 3 * kFrame);
    f.tapCard(third); // still locked
    EXPECT_EQ(f.taps(t + kFrame / 2), 0);
    EXPECT_FALSE(f.inputOn());
    f.platform.wait(kFrame);
    EXPECT_TRUE(f.inputOn());
    EXPECT_TRUE(f.s.isKeyboardEnabled());
    for (int card : {a, b}) {
        EXPECT_TRUE(f.faceDownAtRest(card)) << card;
        EXPECT_FLOAT_EQ(f.s.openCard[card]->rotation(), 0);
        EXPECT_FLOAT_EQ(f.s.closeCard[card]->rotation(), 0);
    }
    // Both can be chosen again.
    f.tapCard(b);
    EXPECT_EQ(f.s.firstPick, b);
}

TEST(PlayArea_7, TheTwelfthPairLocksInputAndThePopupFollowsOneSecondLaterWithoutAFade) {
    MemoryFixture f;
    for (int card = 1; card <= PlayArea_7::kPairs; ++card) {
        f.tapCard(card);
        f.tapCard(f.partnerOf(card));
        EXPECT_EQ(f.s.pairsFound, card);
        if (card < PlayArea_7::kPairs) {
            EXPECT_TRUE(f.inputOn());
        }
    }
    EXPECT_FALSE(f.inputOn());
    f.platform.wait(1.0 - 2 * kFrame);
    EXPECT_EQ(f.platform.screenName(), "PlayArea_7");
    f.platform.wait(kFrame);
    EXPECT_EQ(f.platform.screenName(), "WellDone_Popup");
    EXPECT_FALSE(f.platform.stage().inTransition());
}

// A child hammering the board with one and two fingers: after every burst, once the cards
// have settled, each card lies face down or face up at rest, the face-up ones are the pairs
// found and at most one card waiting for its partner, and no card was turned while input was
// off or while it was up.
TEST(PlayArea_7, TheRulesHoldUnderATapStorm) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        MemoryFixture f(seed);
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> card(1, kCards), what(0, 9), frames(0, 8);
        for (int burst = 0; burst < 60 && f.platform.screenName() == "PlayArea_7"; ++burst) {
            for (int step = 0; step < 8; ++step) {
                const int w = what(random);
                if (w < 6) {
                    f.tapCard(card(random));
                } else if (w < 9) { // two fingers at once
                    f.platform.touchDown(f.at(card(random)), 1);
                    f.platform.touchDown(f.at(card(random)), 2);
                    f.platform.stepFrame();
                    f.platform.touchUp({0, 0}, 2);
                    f.platform.touchUp({0, 0}, 1);
                } else {
                    f.tapCard(f.s.firstPick ? f.s.firstPick : 1); // the waiting card again
                }
                // Never more than one card waits for a partner, and a pair is judged at once.
                EXPECT_EQ(f.s.secondPick, 0);
                f.platform.wait(frames(random) * kFrame);
            }
            f.platform.wait(1.3);
            if (f.platform.screenName() != "PlayArea_7") break;
            int up = 0;
            for (int i = 1; i <= kCards; ++i) {
                EXPECT_TRUE(f.faceDownAtRest(i) || f.faceUpAtRest(i)) << "card " << i;
                up += f.faceUpAtRest(i);
            }
            EXPECT_EQ(up, 2 * f.s.pairsFound + (f.s.firstPick ? 1 : 0));
            if (f.s.firstPick) {
                EXPECT_TRUE(f.faceUpAtRest(f.s.firstPick));
            }
        }
    }
}

TEST(PlayArea_7, TheBackButtonFadesToTheMenu) {
    MemoryFixture f;
    f.tapCard(2);
    const double t = f.platform.time();
    f.platform.touchDown({54, 973});
    EXPECT_EQ(f.effectsSince(t), std::vector<std::string>{"tap button (20).mp3"});
    EXPECT_FALSE(f.inputOn());
    EXPECT_EQ(f.s.firstPick, 2); // nothing else happens on that touch
    f.platform.wait(0.2);
    const auto fade = f.platform.stage().transition();
    ASSERT_TRUE(fade.has_value());
    EXPECT_EQ(fade->kind, vk::TransitionKind::Fade);
    EXPECT_EQ(f.platform.screenName(), "LevelScreen");
}
