/*
 * Steps through the card deck with simulated taps and time, checking the card, counter, name,
 * sounds, button states and board swing after each action. DeckFixture opens the screen for a
 * category, and the tests then read the screen's own fields. Many checks depend on simulated time:
 * a name is spoken 0.5 s after its card appears, and input stays off for a while after a button. A
 * test must therefore wait out the pause before its next tap counts.
 */
#include "game/learning/PlayArea_1.hpp"
#include "CardScreenFixture.hpp"
#include "engine/scene/Label.hpp"
#include "game/learning/PlayArea_1_LevelScreen.hpp"

#include <gtest/gtest.h>

namespace {
// One frame at 60 frames a second, used to check just before and just after a timed event.
constexpr double kFrame = 1.0 / 60.0;
// Used as it stands: the back button is not part of the enlarged card area, so this point does not
// go through drawn().
const vk::Vec2 kBack{67, 958};

// The card area is drawn 1.25 times larger about the middle of the screen.
vk::Vec2 next() {
    return CardScreenFixture::drawn(1.25f, {520, 240});
}
vk::Vec2 previous() {
    return CardScreenFixture::drawn(1.25f, {254, 241});
}
vk::Vec2 play() {
    return CardScreenFixture::drawn(1.25f, {380, 242});
}

struct DeckFixture : CardScreenFixture {
    PlayArea_1& s;
    // The comma expression sets the global category before the screen opens, because the screen
    // reads it while it is being built. It sits in the initializer list because the reference s
    // has to be bound there.
    explicit DeckFixture(int category, vk::Size frame = {1080, 2340})
        : CardScreenFixture(frame), s((SelectedPlayarea = category, open<PlayArea_1>())) {}

    // The one card on show (null when none or more than one is).
    const vk::Sprite* shownCard() const {
        // Cards are numbered from 1. A second visible card gives null, so an old card left on show
        // fails expectCard just as a missing one does.
        const vk::Sprite* shown = nullptr;
        for (int i = 1; i <= s.cardCount; ++i)
            if (s.cards[i]->isVisible()) {
                if (shown) return nullptr;
                shown = s.cards[i];
            }
        return shown;
    }
    void expectCard(int index, const std::string& name) const {
        SCOPED_TRACE(name);
        EXPECT_EQ(s.currentIndex, index);
        EXPECT_EQ(s.counterLabel->text(),
                  std::to_string(index) + "/" + std::to_string(s.cardCount));
        EXPECT_EQ(s.nameLabel->text(), name);
        // Guards the dereference below. A failed ASSERT leaves this helper but not the calling
        // test, which carries on.
        ASSERT_NE(shownCard(), nullptr);
        EXPECT_EQ(shownCard()->texture(), "PA1_Parts_" + std::to_string(SelectedPlayarea) + "_" +
                                              std::to_string(index) + ".png");
    }
    // Taps next (or previous) and waits out the pause that follows.
    void stepNext() {
        platform.tap(next());
        // Next keeps input off for 1.0 s, twice as long as previous; the wait also lets the new
        // card's name be spoken.
        platform.wait(1.0);
    }
    void stepBack() {
        platform.tap(previous());
        platform.wait(0.5);
    }
};
} // namespace

TEST(PlayArea_1, EachCategoryFromItsFirstToItsLastCard) {
    struct Case {
        int category, count;
        const char* first;
        const char* last;
        float nameSize;
    };
    const Case cases[] = {
        {1, 9, "Nostril", "Ear", 40},   {2, 8, "Heel", "Toe", 40},
        {3, 10, "Hand", "Palm", 40},    {4, 14, "Muscles", "Heart", 40},
        {5, 7, "Thumb", "Knuckle", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        DeckFixture f(c.category);
        // Taken before the first voice, so the count at the end covers the whole deck: 9 cards
        // give 9 voices and 8 tap sounds, 17 in all.
        const double start = f.platform.time();
        EXPECT_EQ(f.s.cardCount, c.count);
        f.expectCard(1, c.first);
        EXPECT_FLOAT_EQ(f.s.nameLabel->style().size, c.nameSize);
        EXPECT_EQ(f.s.previousButton->opacity(), 180);
        EXPECT_EQ(f.s.nextButton->opacity(), 255);

        f.platform.wait(1.0);
        // Stops one card short of the end, so that the last step can be timed by itself. With 9
        // cards, seven steps lead from card 1 to card 8.
        for (int i = 2; i < c.count; ++i)
            f.stepNext();
        const double t = f.platform.time();
        f.platform.tap(next());
        f.platform.wait(1.0);
        f.expectCard(c.count, c.last);
        EXPECT_EQ(f.s.nextButton->opacity(), 180);
        EXPECT_EQ(f.s.previousButton->opacity(), 255);
        const auto sounds = f.soundsSince(t);
        ASSERT_EQ(sounds.size(), 2u);
        EXPECT_EQ(sounds[0].file, "tap button (20).mp3");
        EXPECT_EQ(sounds[1].file, "PA1_Sound_" + std::to_string(c.category) + "_" +
                                      std::to_string(c.count) + ".mp3");
        // One voice per card shown, the first one's included.
        EXPECT_EQ(f.soundsSince(start).size(), size_t(2 * c.count - 1));
    }
}

TEST(PlayArea_1, TheArrowsDimAtTheEndsAndIgnoreTapsThere) {
    DeckFixture f(4);
    // Lets the first card's name be spoken at 0.5 s; otherwise it would show up in the silence
    // check below.
    f.platform.wait(1.0);
    double t = f.platform.time();
    f.platform.tap(previous());
    EXPECT_TRUE(f.soundsSince(t).empty()); // no sound, no change, input stays on
    EXPECT_EQ(f.s.currentIndex, 1);
    EXPECT_TRUE(f.inputOn());

    f.stepNext();
    f.expectCard(2, "Veins");
    EXPECT_EQ(f.s.previousButton->opacity(), 255);
    f.stepBack();
    f.expectCard(1, "Muscles");
    EXPECT_EQ(f.s.previousButton->opacity(), 180);
    EXPECT_EQ(f.s.nextButton->opacity(), 255);

    // Thirteen steps, from card 1 to card 14.
    for (int i = 2; i <= 14; ++i)
        f.stepNext();
    f.expectCard(14, "Heart");
    t = f.platform.time();
    f.platform.tap(next());
    EXPECT_TRUE(f.soundsSince(t).empty());
    EXPECT_EQ(f.s.currentIndex, 14);
    EXPECT_TRUE(f.inputOn());

    // One step back from the end must light next again, while previous stays lit because card 13
    // is not the first.
    f.stepBack();
    f.expectCard(13, "Lungs");
    EXPECT_EQ(f.s.nextButton->opacity(), 255);
    EXPECT_EQ(f.s.previousButton->opacity(), 255);
}

TEST(PlayArea_1, TheNameIsSpokenHalfASecondLaterForTheCardShownThen) {
    DeckFixture f(2);
    const double start = f.platform.time();
    // Stops one frame before the voice is due, so the next single frame has to bring it.
    f.platform.wait(0.5 - kFrame);
    EXPECT_TRUE(f.soundsSince(start).empty());
    f.platform.wait(kFrame);
    auto sounds = f.soundsSince(start);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].file, "PA1_Sound_2_1.mp3");
    EXPECT_NEAR(sounds[0].time, start + 0.5, 1e-6);

    // A voice still waiting when another card is shown speaks the newer card.
    f.platform.wait(0.1);
    const double t = f.platform.time();
    // Called directly, because the pause after a real tap would block a second one 0.2 s later.
    // The two voices fall due at t + 0.5 and t + 0.7, and both speak card 3, since the card is
    // looked up when the voice plays.
    f.s.CheakName(2);
    f.platform.wait(0.2);
    f.s.CheakName(3);
    f.platform.wait(0.5);
    sounds = f.soundsSince(t);
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].file, "PA1_Sound_2_3.mp3");
    EXPECT_EQ(sounds[1].file, "PA1_Sound_2_3.mp3");
    EXPECT_NEAR(sounds[0].time, t + 0.5, 1e-6);
}

TEST(PlayArea_1, InputPausesAfterEachButton) {
    struct Case {
        const char* button;
        // A function and not a point, so the position is worked out after the fixture has set up
        // the screen's scale.
        vk::Vec2 (*at)();
        double pause;
    };
    for (const Case& c :
         {Case{"next", next, 1.0}, Case{"previous", previous, 0.5}, Case{"play", play, 0.5}}) {
        SCOPED_TRACE(c.button);
        DeckFixture f(3);
        f.platform.wait(1.0);
        f.stepNext(); // on card 2, so that previous is enabled
        f.platform.tap(c.at());
        // Read after the tap has acted: 3 for next, 1 for previous, 2 for play. The dropped tap
        // further down must leave it unchanged.
        const int index = f.s.currentIndex;
        EXPECT_FALSE(f.inputOn());
        // Brackets the end of the pause. For next, a tap 0.95 s in is still dropped, and two
        // frames after that tap input is on again.
        f.platform.wait(c.pause - 3 * kFrame);
        f.platform.tap(next()); // dropped: input is still off
        EXPECT_EQ(f.s.currentIndex, index);
        EXPECT_FALSE(f.inputOn());
        f.platform.wait(2 * kFrame);
        EXPECT_TRUE(f.inputOn());
        EXPECT_TRUE(f.s.isKeyboardEnabled());
    }
}

TEST(PlayArea_1, PlayRepeatsTheNameAndChangesNothingElse) {
    DeckFixture f(1);
    f.platform.wait(1.0);
    f.stepNext();
    f.stepNext();
    // A swing takes 1.5 s and stepNext waits only 1.0 s, so without this the rotation read below
    // would still be changing.
    f.platform.wait(1.0); // the board has finished its swing
    const float rotation = f.s.board->rotation();
    f.platform.tap(play());
    const double t = f.platform.time(); // the tap acts when the finger lifts
    f.platform.wait(0.1);
    EXPECT_NEAR(f.s.playButton->scaleX(), 0.9f, 0.02f);
    f.platform.wait(0.5);
    const auto sounds = f.soundsSince(t);
    ASSERT_EQ(sounds.size(), 1u); // no tap sound for play
    EXPECT_EQ(sounds[0].file, "PA1_Sound_1_3.mp3");
    EXPECT_NEAR(sounds[0].time, t + 0.5, 1e-6);
    f.expectCard(3, "Chin");
    EXPECT_FLOAT_EQ(f.s.board->rotation(), rotation);
    EXPECT_FLOAT_EQ(f.s.playButton->scaleX(), 1.0f);
}

TEST(PlayArea_1, ANewCardGrowsInAndTheBoardSwingsAndStaysTilted) {
    DeckFixture f(5);
    f.platform.wait(1.0);
    f.platform.tap(next());
    const vk::Sprite* card = f.s.cards[2];
    EXPECT_FALSE(f.s.cards[1]->isVisible());
    EXPECT_TRUE(card->isVisible());
    // The card starts at almost no size and reaches full size within 0.5 s.
    EXPECT_LT(card->scaleX(), 0.1f);
    f.platform.wait(0.1);
    EXPECT_NEAR(f.s.nextButton->scaleX(), 0.9f, 0.02f);
    f.platform.wait(0.4);
    EXPECT_FLOAT_EQ(card->scaleX(), 1.0f);
    EXPECT_FLOAT_EQ(card->scaleY(), 1.0f);
    EXPECT_FLOAT_EQ(f.s.nextButton->scaleX(), 1.0f);
    // The swing passes 2 degrees at 0.5 s, 0 at 1.0 s and -2 at 1.5 s, where it stays.
    EXPECT_NEAR(f.s.board->rotation(), 2, 1e-4); // clockwise first
    f.platform.wait(0.5);
    EXPECT_NEAR(f.s.board->rotation(), 0, 1e-4);
    f.platform.wait(0.5);
    EXPECT_NEAR(f.s.board->rotation(), -2, 1e-4);
    f.platform.wait(2.0);
    EXPECT_NEAR(f.s.board->rotation(), -2, 1e-4);
    // The name label hangs on the board and turns with it.
    EXPECT_EQ(f.s.nameLabel->parent(), f.s.board);

    // The next swing starts from the tilt; one that starts before the last has ended
    // takes over from wherever the board is.
    f.platform.tap(next());
    // The first leg runs from -2 to 2 in 0.5 s, so halfway through it the board is level.
    f.platform.wait(0.25);
    EXPECT_NEAR(f.s.board->rotation(), 0, 0.1);
    f.platform.wait(0.75);
    f.platform.tap(next()); // 1.0 s later, the first swing still has 0.5 s to go
    f.platform.wait(0.5);
    // The old swing would be at -2 by now. Reaching 2 shows that the new one took over, and the
    // single running action shows that the old one was stopped.
    EXPECT_NEAR(f.s.board->rotation(), 2, 1e-4);
    EXPECT_EQ(f.s.board->runningActionCount(), 1);
}

TEST(PlayArea_1, TheBackButtonLeavesForTheCategoriesOnTouchDown) {
    DeckFixture f(2);
    f.platform.wait(1.5);
    f.platform.keyBack(); // only switches the keys off
    EXPECT_FALSE(f.s.isKeyboardEnabled());
    EXPECT_EQ(f.platform.screenName(), "PlayArea_1");

    const double t = f.platform.time();
    // A press without a lift, to show that this button acts on touch down, unlike play.
    f.platform.touchDown(kBack);
    EXPECT_EQ(f.effectsSince(t), std::vector<std::string>{"tap button (20).mp3"});
    EXPECT_FALSE(f.inputOn());
    f.platform.wait(0.1);
    // This button carries the vertical screen scale in its own scaleY, so the squeeze is 0.9 of
    // Scale_XY and not plain 0.9.
    EXPECT_NEAR(f.s.backButton->scaleY(), 0.9f * Scale_XY, 0.02f);
    f.platform.wait(0.1);
    const auto tiles = f.platform.stage().transition();
    ASSERT_TRUE(tiles.has_value());
    EXPECT_EQ(tiles->kind, vk::TransitionKind::TilesDownLeft);
    EXPECT_EQ(f.platform.screenName(), "PlayArea_1_LevelScreen");
    // This lift arrives after the screen has changed and must not trigger anything on the new one.
    f.platform.touchUp({384, 100}); // lifted elsewhere: nothing more happens
    f.platform.wait(0.5);
    EXPECT_FALSE(f.platform.stage().inTransition());
    EXPECT_TRUE(f.inputOn());
    EXPECT_EQ(f.platform.screenName(), "PlayArea_1_LevelScreen");
}

TEST(PlayArea_1, TheCardAreaIsDrawnLargerAndTapsHitWhereItIsDrawn) {
    struct Case {
        vk::Size frame;
        float scaleXY;
    };
    // Two screen shapes: the width factor stays 1.25, while the height factor becomes 0.8125 on
    // the first and 1.0 on the second.
    for (const Case& c : {Case{{1080, 2340}, 0.65f}, Case{{1536, 2048}, 0.8f}}) {
        DeckFixture f(1, c.frame);
        EXPECT_FLOAT_EQ(f.s.contentLayer->scaleX(), 1.25f);
        EXPECT_FLOAT_EQ(f.s.contentLayer->scaleY(), 1.25f * c.scaleXY);
        f.platform.wait(1.0);
        // Inside the next button as it stands in the layout, but outside where it is drawn.
        f.platform.tap({470, 190});
        // A miss starts no input pause, so the next tap can follow at once.
        EXPECT_EQ(f.s.currentIndex, 1);
        // Near the drawn button's top-right corner, well outside its place in the layout.
        f.platform.tap(CardScreenFixture::drawn(1.25f, {565, 285}));
        EXPECT_EQ(f.s.currentIndex, 2);
    }
}

TEST(PlayArea_1, ACategoryOutsideTheTableShowsTheFirstOne) {
    DeckFixture f(0);
    // The screen writes the corrected category back to the global, which expectCard needs to build
    // the right texture name.
    EXPECT_EQ(SelectedPlayarea, 1);
    EXPECT_EQ(f.s.cardCount, 9);
    f.expectCard(1, "Nostril");
    f.platform.wait(0.5);
    EXPECT_EQ(f.effectsSince(0).back(), "PA1_Sound_1_1.mp3");
}
