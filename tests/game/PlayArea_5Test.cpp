/*
 * Plays the missing-part game: one body part is hidden, four boxes are offered, and the right one
 * fills the gap before a new scene opens for the next turn. HidePart carries the turn number from
 * scene to scene, so the fixture sets it, with the character and the seed, before opening the
 * screen. The tests follow the turn's timetable up to the popup after turn eight. They also cover
 * a turn number out of range and a back press just before the scene would change.
 */
#include "game/bodygames/PlayArea_5.hpp"
#include "BodyGameFixture.hpp"
#include "engine/fx/ParticleSystem.hpp"
#include "game/feedback/Hand_Indication.hpp"

#include <gtest/gtest.h>

namespace {
const vk::Vec2 kBack{70, 956};

struct MissingFixture : BodyGameFixture {
    explicit MissingFixture(int turn = 1, int character = 1, vk::Size frame = {1080, 2340},
                            std::uint32_t seed = 1, bool throughFade = false)
        : BodyGameFixture(frame) {
        SelectedCharcter = character;
        HidePart = turn;
        vk::Random::seed(seed);
        // Taken before the screen is built, so that the prompt's 0.5 s can be measured from the
        // opening.
        opened = platform.time();
        if (throughFade)
            openThroughFade<PlayArea_5>();
        else
            open<PlayArea_5>();
    }
    // Looked up on every call because the end of a turn puts a new PlayArea_5 in place; a stored
    // reference would stay with the old scene.
    PlayArea_5& s() { return *screen<PlayArea_5>(); }
    // Good only while HidePart is 1 to 8. Tests that go on past the answer fetch the part first,
    // since the number moves on with the turn.
    int missing() { return s().partOrder[HidePart]; }
    // The parts whose boxes are in the panel, by slot (0 for an empty slot).
    std::vector<int> panel() {
        std::vector<int> bySlot(5, 0);
        for (int n = 1; n <= 8; ++n)
            for (int k = 1; k <= 4; ++k)
                if (s().panelBox[n]->position() == s().slotPosition[k]) bySlot[k] = n;
        return bySlot;
    }
    // Any part on offer except the right one; 0 if there is none.
    int wrongCandidate() {
        for (int n : panel())
            if (n != 0 && n != missing()) return n;
        return 0;
    }
    vk::Vec2 box(int n) { return drawnCentre(*s().panelBox[n]); }
    double opened = 0;
};
} // namespace

TEST(PlayArea_5, EachTurnHidesItsPartAndOffersTheCandidatesOfItsRow) {
    for (int turn = 1; turn <= 8; ++turn) {
        SCOPED_TRACE(turn);
        const std::uint32_t seed = 10 + turn;
        vk::Random::seed(seed);
        const std::vector<int> parts = BodyGameFixture::nestedRedraw(8, 8);
        // Must come after the draw of the parts: the screen draws in the same sequence, and
        // swapping the two would give different numbers from the same seed.
        const std::vector<int> slots = BodyGameFixture::nestedRedraw(4, 4);
        const int character = turn % 2 + 1;
        // Turns 1 to 3 use the first frame, 4 to 6 the second, 7 and 8 the third, while the
        // character alternates, beginning with 2.
        const vk::Size frame = turn < 4   ? vk::Size{1080, 2340}
                               : turn < 7 ? vk::Size{1536, 2048}
                                          : vk::Size{720, 1280};
        MissingFixture f(turn, character, frame, seed);
        PlayArea_5& s = f.s();
        EXPECT_EQ(std::vector<int>(s.partOrder + 1, s.partOrder + 9), parts);
        EXPECT_EQ(std::vector<int>(s.slotOrder + 1, s.slotOrder + 5), slots);
        EXPECT_TRUE(BodyGameFixture::isPermutation(s.slotOrder + 1, 4));
        for (int n = 1; n <= 8; ++n)
            EXPECT_EQ(s.fullPart[n]->isVisible(), n != parts[turn - 1]) << n;
        std::vector<int> expected(5, 0);
        // The row of the turn names places in the part order, not parts. If candidate 1 is 5 and
        // the first slot drawn is 3, slot 3 must hold the fifth part, parts[4], as the copies here
        // count from 0.
        for (int i = 1; i <= 4; ++i)
            expected[slots[i - 1]] = parts[PlayArea_5::kCandidates[turn][i] - 1];
        EXPECT_EQ(f.panel(), expected);
        // Without the hidden part among the four boxes the turn could not be answered.
        EXPECT_NE(std::find(expected.begin(), expected.end(), parts[turn - 1]), expected.end());
        int offScreen = 0;
        for (int n = 1; n <= 8; ++n)
            offScreen += s.panelBox[n]->position() == BodyGameFixture::kOff;
        EXPECT_EQ(offScreen, 4);
        EXPECT_EQ(s.bodyShadow->texture(),
                  "PA4_FullBody_Shadow_" + std::to_string(character) + ".png");
        EXPECT_FLOAT_EQ(s.contentLayer->scaleY(), 1.2f * Scale_XY);
        EXPECT_EQ(_hndL5->parent(), s.contentLayer);
        // The prompt, half a second into the turn.
        f.platform.wait(0.5);
        const auto sounds = f.soundsSince(f.opened);
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_EQ(sounds[0].file, "Let's find the Missing Part.mp3");
        EXPECT_NEAR(sounds[0].time, f.opened + 0.5, 1e-6);
    }
}

TEST(PlayArea_5, OnlyTheMissingPartsBoxAnswersOnReleaseAndTheTurnEndsAfterTwoPointThreeSeconds) {
    MissingFixture f(3, 2);
    f.platform.wait(1.0);
    PlayArea_5& s = f.s();
    const int n = f.missing();
    double t = f.platform.time();
    f.platform.tap(f.box(f.wrongCandidate()));
    EXPECT_TRUE(f.soundsSince(t).empty());
    // A wrong box costs nothing: no sound and no hold, so the child can try again at once.
    EXPECT_TRUE(f.inputOn());

    const int stops = f.platform.audio().stopAllCount();
    f.platform.touchDown(f.box(n));
    f.platform.wait(0.2);
    EXPECT_TRUE(s.panelIcon[n]->isVisible()); // not on press
    // Taken again at the release, from which the rest of the turn is timed: sounds at 0, 0.3 and
    // 0.5 s, and the next scene at 2.3 s.
    t = f.platform.time();
    f.platform.touchUp(f.box(n));
    EXPECT_EQ(f.platform.audio().stopAllCount(), stops + 1); // the prompt is cut off
    EXPECT_EQ(f.effectsSince(t), std::vector<std::string>{"tap button (20).mp3"});
    EXPECT_FALSE(f.inputOn());
    EXPECT_FALSE(s.panelIcon[n]->isVisible());
    EXPECT_EQ(s.answerIndex, n);
    EXPECT_EQ(s.jumpPiece[n]->zOrder(), 10);
    // The jump starts from the panel box; 0.3 s later the piece is at its place on the body and
    // hidden behind the full part.
    EXPECT_EQ(s.jumpPiece[n]->position(), s.panelBox[n]->position());
    ASSERT_NE(_hndL5->smallBurst, nullptr);
    EXPECT_EQ(_hndL5->smallBurst->position(), s.targetPart[n]->position());

    f.platform.wait(0.3);
    EXPECT_TRUE(s.fullPart[n]->isVisible());
    EXPECT_FALSE(s.jumpPiece[n]->isVisible());
    EXPECT_EQ(s.jumpPiece[n]->position(), s.targetPart[n]->position());
    f.platform.wait(0.2);
    // The tiny offset leaves out the tap sound, which plays at t itself.
    const auto sounds = f.soundsSince(t + 1e-6);
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].file, "tool_particle.mp3");
    EXPECT_EQ(sounds[1].file, "PA4_Sound_" + std::to_string(n) + ".mp3");
    EXPECT_NEAR(sounds[1].time, t + 0.5, 1e-6);

    // 0.3 + 0.2 + 1.8 makes 2.3 s, less two frames, so the turn must not have changed yet.
    f.platform.wait(1.8 - 2 * BodyGameFixture::kFrame);
    EXPECT_EQ(HidePart, 3);
    EXPECT_FALSE(f.platform.stage().inTransition());
    f.platform.wait(2 * BodyGameFixture::kFrame);
    EXPECT_EQ(HidePart, 4);
    const auto fade = f.platform.stage().transition();
    ASSERT_TRUE(fade.has_value());
    EXPECT_EQ(fade->kind, vk::TransitionKind::Fade);
    ASSERT_NE(fade->incoming, nullptr);
    // Only the address of s is compared here. From now on f.s() gives the incoming scene, which
    // has an order of its own and hides its fourth entry.
    EXPECT_NE(&f.s(), &s); // a new scene for the next turn
    EXPECT_FALSE(f.s().fullPart[f.s().partOrder[4]]->isVisible());
}

TEST(PlayArea_5, AfterTheEighthTurnHidePartIsNineUntilThePopupOpensHalfASecondLater) {
    MissingFixture f(8);
    f.platform.wait(1.0);
    f.platform.tap(f.box(f.missing()));
    f.platform.wait(2.3);
    // 9 is not a turn but the sign that all eight are done; it holds for the 0.5 s until the
    // popup.
    EXPECT_EQ(HidePart, 9);
    EXPECT_EQ(f.platform.screenName(), "PlayArea_5");
    f.platform.wait(0.5 - 2 * BodyGameFixture::kFrame);
    EXPECT_EQ(HidePart, 9);
    EXPECT_FALSE(f.platform.stage().inTransition());
    f.platform.wait(2 * BodyGameFixture::kFrame);
    EXPECT_EQ(f.platform.screenName(), "WellDone_Popup");
    EXPECT_EQ(f.platform.stage().transition()->kind, vk::TransitionKind::Fade);
    // Back to 1 with the popup, so the next game begins at the first turn.
    EXPECT_EQ(HidePart, 1);
}

TEST(PlayArea_5, TheBackButtonLeavesOnPress) {
    MissingFixture f(5);
    f.platform.wait(1.0);
    const int stops = f.platform.audio().stopAllCount();
    const double t = f.platform.time();
    f.platform.touchDown(kBack);
    // The press itself cuts off what is playing, without waiting for the 0.2 s until the menu.
    EXPECT_EQ(f.platform.audio().stopAllCount(), stops + 1);
    EXPECT_EQ(f.effectsSince(t), std::vector<std::string>{"tap button (20).mp3"});
    EXPECT_FALSE(f.inputOn());
    f.platform.wait(0.2);
    EXPECT_EQ(f.platform.screenName(), "LevelScreen");
    EXPECT_FALSE(f.platform.stage().inTransition());
}

// A stale or made-up turn must not index past the order.
TEST(PlayArea_5, ATurnOutsideOneToEightIsPlayedAsTurnOneAndLogged) {
    // The nearest values on either side of the range, a negative one and one far beyond it.
    for (int turn : {0, 9, -4, 1000}) {
        SCOPED_TRACE(turn);
        MissingFixture f(turn);
        EXPECT_EQ(HidePart, 1);
        EXPECT_TRUE(f.logged("turn " + std::to_string(turn) + " is not 1 to 8"));
        const int n = f.missing();
        EXPECT_EQ(n, f.s().partOrder[1]);
        EXPECT_FALSE(f.s().fullPart[n]->isVisible());
        const std::vector<int> p = f.panel();
        EXPECT_NE(std::find(p.begin(), p.end(), n), p.end());
        f.platform.wait(1.0);
        f.platform.tap(f.box(n));
        f.platform.wait(2.3);
        // Moving on to 2 shows that the corrected turn was stored, not just used to build this
        // scene.
        EXPECT_EQ(HidePart, 2);
    }
}

// Entered through the fade, the screen takes touches at 0.5 s, and its own unlock at 1.0 s
// opens input again after a quick right answer. A back press during the wait for the next
// turn (or for the popup) goes to the menu; the turn's end does not replace it.
TEST(PlayArea_5, TheBackButtonDuringTheWaitAfterTheAnswerWins) {
    for (int turn : {3, 8}) {
        SCOPED_TRACE(turn);
        MissingFixture f(turn, 1, {1080, 2340}, 1, true);
        f.platform.wait(0.6);
        f.platform.tap(f.box(f.missing()));
        // 1.1 s after opening, so past the unlock at 1.0 s although the answer was given only 0.5
        // s ago.
        f.platform.wait(0.5);
        EXPECT_TRUE(f.inputOn());
        // Just before the next scene (or the popup) is due, still inside the squeeze.
        f.platform.wait(turn == 8 ? 2.2 : 1.7);
        f.platform.touchDown(kBack);
        // From the answer this reaches 2.35 s in turn 3, where the next scene is due at 2.3 s, and
        // 2.85 s in turn 8, where the popup is due at 2.8 s. The 0.2 s squeeze is still running in
        // both.
        f.platform.wait(0.15);
        EXPECT_EQ(f.platform.screenName(), "PlayArea_5");
        EXPECT_FALSE(f.platform.stage().inTransition()) << "the turn's end replaced the back press";
        f.platform.wait(0.1);
        EXPECT_EQ(f.platform.screenName(), "LevelScreen");
        f.platform.wait(1.0);
        EXPECT_EQ(f.platform.screenName(), "LevelScreen");
        // Neither 3 nor the 9 of a finished game is left behind, so the game would start afresh
        // from the menu.
        EXPECT_EQ(HidePart, 1);
    }
}
