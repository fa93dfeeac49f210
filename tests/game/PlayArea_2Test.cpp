/*
 * Drives the five-card senses screen through its next, previous, play and back buttons and checks
 * cards, labels, sounds and input against a simulated clock. SensesFixture opens the screen and
 * holds the two shared checks: expectRow for where the cards rest, and tapAndHear for one tap with
 * its sounds and its hold. Since tapAndHear waits until input is back on, calls can follow one
 * another directly. A test that looks into the middle of a slide or a hold taps and waits by
 * itself instead.
 */
#include "game/learning/PlayArea_2.hpp"
#include "CardScreenFixture.hpp"
#include "engine/scene/Label.hpp"

#include <gtest/gtest.h>

namespace {
constexpr double kFrame = 1.0 / 60.0;
const vk::Vec2 kBack{54, 961};

// The card area is drawn 1.2 times larger about the middle of the screen.
vk::Vec2 next() {
    return CardScreenFixture::drawn(1.2f, {502, 179});
}
vk::Vec2 previous() {
    return CardScreenFixture::drawn(1.2f, {269, 178});
}
vk::Vec2 play() {
    return CardScreenFixture::drawn(1.2f, {383, 181});
}

// Entry 0 is a filler, so that a card number from 1 to 5 picks its own sentence.
const char* const kSentence[] = {"",
                                 "We Taste With Our Tongue",
                                 "We Smell With Our Nose",
                                 "We Hear With Our Ears",
                                 "We Feel With Our Skin",
                                 "We See With Our Eyes"};

constexpr float kLeft = -356, kInView = 356, kRight = 1000;

// The inherited constructors let a test choose the frame size, as the title test does.
struct SensesFixture : CardScreenFixture {
    using CardScreenFixture::CardScreenFixture;
    PlayArea_2& s = open<PlayArea_2>();

    // Cards before the current one wait off the left edge, later ones off the right.
    void expectRow(int current) const {
        // With current = 3, cards 1 and 2 rest at -356, card 3 at 356, cards 4 and 5 at 1000. The
        // comparison is exact, so call this only when the slide is over.
        for (int i = 1; i <= 5; ++i) {
            SCOPED_TRACE(i);
            const float x = i < current ? kLeft : i == current ? kInView : kRight;
            EXPECT_EQ(s.cards[i]->position(), (vk::Vec2{x, 646}));
        }
        // Only the current card has a fixed visibility: later cards start hidden, but one that has
        // been visited stays visible after the row goes back past it.
        EXPECT_TRUE(s.cards[current]->isVisible());
    }
    // Taps a button and checks what is heard: its tap sound (none for play), then the
    // sentence of `card` 0.5 s later; then waits out the 1.5 s hold.
    void tapAndHear(vk::Vec2 at, int card, bool tapSound = true) {
        platform.tap(at);
        const double t = platform.time(); // the tap acts when the finger lifts
        platform.wait(1.5);
        const auto sounds = soundsSince(t);
        // A failed ASSERT leaves the function, so front and back below are not called on an empty
        // list.
        ASSERT_EQ(sounds.size(), tapSound ? 2u : 1u);
        if (tapSound) {
            EXPECT_EQ(sounds.front().file, "tap button (20).mp3");
        }
        EXPECT_EQ(sounds.back().file, "PA2_Sound_" + std::to_string(card) + ".mp3");
        EXPECT_NEAR(sounds.back().time, t + 0.5, 1e-6);
    }
};
} // namespace

TEST(PlayArea_2, TheRowSlidesThroughTheFiveSensesAndBack) {
    SensesFixture f;
    EXPECT_EQ(f.s.counterLabel->text(), "1/5");
    EXPECT_EQ(f.s.sentenceLabel->text(), kSentence[1]);
    EXPECT_EQ(f.s.previousButton->opacity(), 180);
    EXPECT_EQ(f.s.nextButton->opacity(), 255);
    for (int i = 2; i <= 5; ++i)
        EXPECT_FALSE(f.s.cards[i]->isVisible());
    f.expectRow(1);
    f.platform.wait(0.5);
    // Counting from time 0 shows that the opening sentence plays by itself, without a tap or a tap
    // sound.
    EXPECT_EQ(f.effectsSince(0), std::vector<std::string>{"PA2_Sound_1.mp3"});
    f.platform.wait(0.5);

    for (int i = 2; i <= 5; ++i) {
        SCOPED_TRACE(i);
        f.tapAndHear(next(), i);
        EXPECT_EQ(f.s.counterLabel->text(), std::to_string(i) + "/5");
        EXPECT_EQ(f.s.sentenceLabel->text(), kSentence[i]);
        EXPECT_EQ(f.s.previousButton->opacity(), 255);
        f.expectRow(i);
    }
    EXPECT_EQ(f.s.nextButton->opacity(), 180);
    const double t = f.platform.time();
    f.platform.tap(next()); // dimmed at the end: nothing
    EXPECT_TRUE(f.effectsSince(t).empty());
    // A tap that counted would have held input off for 1.5 s, so input still being on shows the
    // button is dead, not just silent.
    EXPECT_TRUE(f.inputOn());

    for (int i = 4; i >= 1; --i) {
        SCOPED_TRACE(i);
        f.tapAndHear(previous(), i);
        EXPECT_EQ(f.s.sentenceLabel->text(), kSentence[i]);
        EXPECT_EQ(f.s.nextButton->opacity(), 255);
        f.expectRow(i);
    }
    EXPECT_EQ(f.s.previousButton->opacity(), 180);
    EXPECT_TRUE(f.s.cards[2]->isVisible()); // shown, but waiting off the right edge

    // Card 2 comes back in from the right.
    f.platform.tap(next());
    // Half of the 0.5 s slide. Card 2 must be between 456 and 900 and card 1 left of 256, which
    // shows both moving together while leaving the exact speed curve open.
    f.platform.wait(0.25);
    EXPECT_GT(f.s.cards[2]->position().x, kInView + 100);
    EXPECT_LT(f.s.cards[2]->position().x, kRight - 100);
    EXPECT_LT(f.s.cards[1]->position().x, kInView - 100);
    f.platform.wait(0.25);
    f.expectRow(2);
}

TEST(PlayArea_2, EveryTapHoldsAllInputForOneAndAHalfSeconds) {
    struct Case {
        const char* button;
        vk::Vec2 (*at)();
    };
    for (const Case& c : {Case{"next", next}, Case{"previous", previous}, Case{"play", play}}) {
        SCOPED_TRACE(c.button);
        SensesFixture f;
        f.platform.wait(1.0);
        f.tapAndHear(next(), 2); // on card 2, so that previous is enabled
        f.platform.tap(c.at());
        // Read after the tap, so it is the card the button led to, and the comparison below
        // catches only a change made during the hold.
        const int card = f.s.currentIndex;
        // Three frames, 0.05 s, before the hold ends, so the press on the back button still falls
        // inside it.
        f.platform.wait(1.5 - 3 * kFrame);
        EXPECT_FALSE(f.inputOn());
        f.platform.touchDown(kBack); // not even the back button
        // Runs to about 1.65 s, past the end of the hold. The back button needs 0.2 s to change
        // the screen, so a press that was merely delayed or accepted would show here.
        f.platform.wait(0.2);
        f.platform.touchUp(kBack);
        EXPECT_EQ(f.platform.screenName(), "PlayArea_2");
        EXPECT_EQ(f.s.currentIndex, card);
        EXPECT_TRUE(f.inputOn()); // back on at 1.5 s
    }
}

TEST(PlayArea_2, PlayRepeatsTheSentenceAndMovesNothing) {
    SensesFixture f;
    f.platform.wait(1.0);
    f.tapAndHear(next(), 2);
    f.tapAndHear(next(), 3);
    // Play has no tap sound, so the sentence alone is expected.
    f.tapAndHear(play(), 3, false);
    EXPECT_EQ(f.s.counterLabel->text(), "3/5");
    EXPECT_EQ(f.s.sentenceLabel->text(), kSentence[3]);
    f.expectRow(3);
    EXPECT_FLOAT_EQ(f.s.playButton->scaleX(), 1.0f);
}

TEST(PlayArea_2, TheBackButtonLeavesForTheMenuOnTouchDown) {
    SensesFixture f;
    f.platform.wait(1.5);
    const double t = f.platform.time();
    f.platform.touchDown(kBack);
    EXPECT_EQ(f.effectsSince(t), std::vector<std::string>{"tap button (20).mp3"});
    EXPECT_FALSE(f.inputOn());
    f.platform.wait(0.2);
    const auto tiles = f.platform.stage().transition();
    ASSERT_TRUE(tiles.has_value());
    EXPECT_EQ(tiles->kind, vk::TransitionKind::TilesDownLeft);
    EXPECT_EQ(f.platform.screenName(), "LevelScreen");
    // The finger that pressed back is still down when the menu comes up; its lift must not set off
    // anything there.
    f.platform.touchUp({600, 300}); // lifted elsewhere
    f.platform.wait(0.5);
    EXPECT_EQ(f.platform.screenName(), "LevelScreen");
    EXPECT_TRUE(f.inputOn());
}

TEST(PlayArea_2, TheTitleShowsInTheTopRowOnEveryScreen) {
    for (vk::Size frame : {vk::Size{1080, 2340}, vk::Size{1536, 2048}, vk::Size{720, 1280}}) {
        SCOPED_TRACE(frame.height);
        SensesFixture f(frame);
        // The frames differ in shape, from 1080x2340 (width 0.46 of height) to 1536x2048 (0.75),
        // yet the title must keep within 900 to 1024 on all three.
        const vk::Rect box = f.s.title->boundingBox();
        EXPECT_GE(box.y, 900);
        EXPECT_LE(box.y + box.h, 1024);
        EXPECT_FLOAT_EQ(f.s.title->position().x, 382);
    }
}
