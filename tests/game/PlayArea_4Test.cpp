/*
 * Plays PlayArea_4, a body puzzle of eight parts, on a simulated platform and checks the screen's
 * state after touches, key presses and waits. PuzzleFixture seeds the shared generator, opens the
 * screen and turns part numbers into drawn points, and each test then drives it through `platform`
 * and reads the result through `s`. A round runs from the pick-up in a panel box, through the drop
 * on a target place, to a 0.3 s pause with input off before the full part shows. Time moves with
 * the platform's clock, so the length and order of the waits decide what each check sees. Part,
 * slot and order indexes start at 1, and 0 stands for none.
 */
#include "game/bodygames/PlayArea_4.hpp"
#include "BodyGameFixture.hpp"
#include "engine/fx/ParticleSystem.hpp"
#include "engine/input/Keys.hpp"
#include "engine/scene/KeyFocus.hpp"
#include "game/feedback/Hand_Indication.hpp"

#include <gtest/gtest.h>

namespace {
struct PuzzleFixture : BodyGameFixture {
    PlayArea_4* s = nullptr;
    explicit PuzzleFixture(int character = 1, vk::Size frame = {1080, 2340}, std::uint32_t seed = 1)
        : BodyGameFixture(frame) {
        // The character and the seed must both be set before `open`, because the screen reads the
        // character for its textures and draws its piece order while opening.
        SelectedCharcter = character;
        vk::Random::seed(seed);
        s = &open<PlayArea_4>();
        platform.wait(1.0);
    }
    // Touches are given in drawn coordinates while node positions belong to their layer, so both
    // helpers return the drawn centre, ready to pass to the platform.
    vk::Vec2 box(int n) const { return drawnCentre(*s->panelBox[n]); }
    vk::Vec2 place(int n) const { return drawnCentre(*s->targetPart[n]); }
    // The parts whose boxes are in the panel, by slot (0 for an empty slot).
    std::vector<int> panel() const {
        // Five entries let slots 1 to 4 be used as indexes directly; entry 0 stays 0. A box parked
        // off the canvas matches no slot position and so is left out.
        std::vector<int> bySlot(5, 0);
        for (int n = 1; n <= 8; ++n)
            for (int k = 1; k <= 4; ++k)
                if (s->panelBox[n]->position() == s->slotPosition[k]) bySlot[k] = n;
        return bySlot;
    }
    // Picks part n's piece up with finger `id` and carries it to a drawn point, not lifted.
    void carry(int n, vk::Vec2 to, int id = 1) {
        platform.touchDown(box(n), id);
        platform.stepFrame();
        platform.touchMove(to, id);
    }
    void dropAt(int n, vk::Vec2 to, int id = 1) {
        // The release comes at the very point the finger was carried to, so `to` alone decides
        // whether the drop is right.
        carry(n, to, id);
        platform.touchUp(to, id);
    }
    // Places every part, the first box of the panel each time, waiting out each pause.
    void placeAll() {
        for (int placed = 0; placed < 8; ++placed) {
            const std::vector<int> p = panel();
            // The search skips the unused entry 0. Its result is read without an end check, which
            // holds because before each of the eight drops at least one box is still in the panel.
            const int n = *std::find_if(p.begin() + 1, p.end(), [](int v) { return v != 0; });
            dropAt(n, place(n));
            // A correct drop turns input off for 0.3 s, so the next pick-up would be lost without
            // this wait; the extra frame steps past the unlock. No wait follows the eighth drop,
            // so callers can time what comes next from that drop.
            if (placed < 7) platform.wait(0.3 + kFrame);
        }
    }
    // A part's place that part n's piece, centred on it, does not overlap.
    int placeApartFrom(int n) const {
        for (int m = 1; m <= 8; ++m) {
            // The box is taken afresh for each m, then moved so that its centre lies on m's place.
            // Only its size matters, so it makes no difference that the piece itself is parked off
            // the canvas.
            vk::Rect r = s->dragPiece[n]->boundingBox();
            r.x = s->targetPart[m]->position().x - r.w / 2;
            r.y = s->targetPart[m]->position().y - r.h / 2;
            if (m != n && !r.intersects(s->targetPart[n]->boundingBox())) return m;
        }
        // Reached only when each other place would make the piece overlap its own.
        return 0;
    }
};
} // namespace

TEST(PlayArea_4, TheOrderIsAPermutationOfTheSameDrawsAndItsFirstFourFillTheSlots) {
    struct Case {
        int character;
        vk::Size frame;
        std::uint32_t seed;
    };
    for (const Case& c : {Case{1, {1080, 2340}, 1}, Case{2, {1536, 2048}, 2},
                          Case{2, {720, 1280}, 3}, Case{1, {720, 1280}, 4}}) {
        SCOPED_TRACE(c.seed);
        vk::Random::seed(c.seed);
        // Drawn before the screen exists. The fixture seeds again with the same number, so both
        // runs start from the same generator state and must agree draw for draw.
        const std::vector<int> expected = BodyGameFixture::nestedRedraw(8, 8);
        PuzzleFixture f(c.character, c.frame, c.seed);
        PlayArea_4& s = *f.s;
        EXPECT_TRUE(BodyGameFixture::isPermutation(s.pieceOrder + 1, 8));
        // The end pointer is one past the last entry, so this copies pieceOrder[1] to
        // pieceOrder[8].
        EXPECT_EQ(std::vector<int>(s.pieceOrder + 1, s.pieceOrder + 9), expected);
        EXPECT_EQ(s.panelShown, 4);
        EXPECT_EQ(f.panel(), (std::vector<int>{0, s.pieceOrder[1], s.pieceOrder[2], s.pieceOrder[3],
                                               s.pieceOrder[4]}));
        // Slots stand 160 apart on one row: k = 3 gives x = 143 + 320 = 463.
        for (int k = 1; k <= 4; ++k)
            EXPECT_EQ(s.slotPosition[k], (vk::Vec2{143.0f + 160 * (k - 1), 184}));
        // The last four parts of the order wait off the canvas until a slot becomes free.
        for (int k = 5; k <= 8; ++k)
            EXPECT_EQ(s.panelBox[s.pieceOrder[k]]->position(), BodyGameFixture::kOff);
        EXPECT_FLOAT_EQ(s.contentLayer->scaleX(), 1.2f);
        // Scale_XY stretches the height only, so content is not scaled evenly and drawn points
        // can't be worked out from 1.2 alone.
        EXPECT_FLOAT_EQ(s.contentLayer->scaleY(), 1.2f * Scale_XY);
        EXPECT_EQ(s.bodyShadow->texture(),
                  "PA4_FullBody_Shadow_" + std::to_string(c.character) + ".png");
        for (int n = 1; n <= 8; ++n) {
            EXPECT_FALSE(s.targetPart[n]->isVisible());
            EXPECT_FALSE(s.fullPart[n]->isVisible());
            EXPECT_EQ(s.dragPiece[n]->position(), BodyGameFixture::kOff);
            EXPECT_EQ(s.panelIcon[n]->parent(), s.panelBox[n]);
        }
        EXPECT_EQ(s.placedCount(), 0);
        EXPECT_EQ(_hndL4->parent(), s.contentLayer);
    }
}

TEST(PlayArea_4, ACorrectDropShowsThePartAfterTheJumpAndRefillsExactlyTheSlotLeft) {
    PuzzleFixture f(2);
    PlayArea_4& s = *f.s;
    const std::vector<int> before = f.panel();
    // The second slot is used so that a refill that shifted the boxes along, or filled the first
    // or last slot, would show up in the panel check.
    const int n = before[2];
    // Taken before the pick-up so that its sound is part of the list checked at the end.
    const double t = f.platform.time();
    f.carry(n, f.place(n));
    EXPECT_TRUE(s.isDragging());
    // While a piece is carried its icon is hidden in the box and the separate drag piece follows
    // the finger.
    EXPECT_FALSE(s.panelIcon[n]->isVisible());
    EXPECT_EQ(s.dragPiece[n]->zOrder(), 10);
    EXPECT_NEAR(f.drawnCentre(*s.dragPiece[n]).x, f.place(n).x, 0.01);
    f.platform.touchUp(f.place(n), 1);
    const double dropped = f.platform.time();

    EXPECT_EQ(s.dragPiece[n]->name(), "Done");
    EXPECT_EQ(s.placedCount(), 1);
    EXPECT_FALSE(f.inputOn());
    // The fifth part of the order takes slot 2 at the moment of the drop, without waiting for the
    // pause, and the other three boxes stay where they were.
    EXPECT_EQ(f.panel(), (std::vector<int>{0, before[1], s.pieceOrder[5], before[3], before[4]}));
    EXPECT_EQ(s.panelBox[n]->position(), BodyGameFixture::kOff);
    EXPECT_EQ(s.panelShown, 5);
    ASSERT_NE(_hndL4->smallBurst, nullptr);
    EXPECT_EQ(_hndL4->smallBurst->position(), s.targetPart[n]->position());

    // Stops two frames short of the 0.3 s, to show that the part and the input are both still held
    // back.
    f.platform.wait(0.3 - 2 * BodyGameFixture::kFrame);
    EXPECT_FALSE(s.fullPart[n]->isVisible());
    EXPECT_FALSE(f.inputOn());
    f.platform.touchDown(f.box(before[1]), 2); // not delivered
    f.platform.touchUp(f.box(before[1]), 2);
    // A touch that got through would have picked this part up and hidden its icon.
    EXPECT_TRUE(s.panelIcon[before[1]]->isVisible());
    f.platform.wait(2 * BodyGameFixture::kFrame);
    EXPECT_TRUE(s.fullPart[n]->isVisible());
    EXPECT_TRUE(f.inputOn());
    EXPECT_FALSE(s.dragPiece[n]->isVisible());
    EXPECT_EQ(s.dragPiece[n]->position(), s.targetPart[n]->position());
    const auto sounds = f.soundsSince(t);
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].file, "tap button (20).mp3"); // the pick-up
    EXPECT_EQ(sounds[1].file, "tool_particle.mp3");
    // The sound is timed from the release, so it belongs to the reveal and not to the drop itself.
    EXPECT_NEAR(sounds[1].time, dropped + 0.3, 1e-6);
}

TEST(PlayArea_4, WrongDropsPutThePieceBackInItsBoxSilently) {
    enum class Where {
        BlankCorner,
        AnotherPartsPlace,
        JustApartFromItsPlace,
        JustOverlappingItsPlace
    };
    for (Where where : {Where::BlankCorner, Where::AnotherPartsPlace, Where::JustApartFromItsPlace,
                        Where::JustOverlappingItsPlace}) {
        SCOPED_TRACE(int(where));
        PuzzleFixture f(1);
        PlayArea_4& s = *f.s;
        const std::vector<int> before = f.panel();
        const int n = before[1];
        // Beside its place, the piece's edge a little short of (or past) the place's edge.
        const vk::Rect own = s.targetPart[n]->boundingBox();
        // Worked example: a place from x = 100 to 200 and a piece 80 wide give a half width of 40.
        // The place's centre, 150, is left of 384, so the piece goes to its right and `apart` is
        // 200 + 40 = 240, where the edges just meet. A centre at 242 leaves a gap of 2, and one at
        // 238 overlaps by 2.
        const float halfWidth = s.dragPiece[n]->boundingBox().w / 2;
        const float y = own.y + own.h / 2;
        // On the side with room for it on the canvas.
        const bool right = own.x + own.w / 2 < 384;
        const float apart = right ? own.maxX() + halfWidth : own.minX() - halfWidth;
        const float outward = right ? 1.0f : -1.0f;
        vk::Vec2 at;
        switch (where) {
        case Where::BlankCorner:
            at = {740, 1000};
            break;
        case Where::AnotherPartsPlace:
            // Any overlap with its own place counts as correct, so a neighbouring place could turn
            // this into a right drop; hence the search for one far enough away.
            at = f.place(f.placeApartFrom(n));
            break;
        case Where::JustApartFromItsPlace:
            // The offsets are in the content layer's units, so they are converted to a drawn point
            // before the finger goes there.
            at = f.drawnPoint(*s.contentLayer, {apart + 2 * outward, y});
            break;
        case Where::JustOverlappingItsPlace:
            at = f.drawnPoint(*s.contentLayer, {apart - 2 * outward, y});
            break;
        }
        const double t = f.platform.time();
        f.dropAt(n, at);
        // This case is the correct drop that marks the limit, so the put-back checks below don't
        // apply to it.
        if (where == Where::JustOverlappingItsPlace) { // any overlap counts
            EXPECT_EQ(s.placedCount(), 1);
            continue;
        }
        // The one sound is the pick-up's; the return to the box adds none.
        EXPECT_EQ(f.effectsSince(t), std::vector<std::string>{"tap button (20).mp3"});
        EXPECT_TRUE(s.panelIcon[n]->isVisible());
        EXPECT_EQ(s.dragPiece[n]->position(), BodyGameFixture::kOff);
        EXPECT_EQ(f.panel(), before);
        EXPECT_EQ(s.placedCount(), 0);
        EXPECT_TRUE(f.inputOn());
        // Well past the 0.3 s of a correct drop, so a reveal wrongly scheduled by this one would
        // have shown by now.
        f.platform.wait(1.0);
        EXPECT_FALSE(s.fullPart[n]->isVisible());
        // And it can be placed after all.
        f.dropAt(n, f.place(n));
        EXPECT_EQ(s.placedCount(), 1);
    }
}

TEST(PlayArea_4, TheEighthPartBringsTheBigBurstAndThePopupOneAndAHalfSecondsLater) {
    PuzzleFixture f(2, {1536, 2048});
    PlayArea_4& s = *f.s;
    f.placeAll();
    // placeAll does not wait after the last part, so this is the time of the eighth drop.
    const double last = f.platform.time();
    EXPECT_EQ(s.placedCount(), 8);
    EXPECT_EQ(f.panel(), std::vector<int>(5, 0));
    // The count rises with each correct drop even when no part is left to bring in: 4 + 8 = 12. It
    // is therefore not a safe index into the order near the end.
    EXPECT_EQ(s.panelShown, 12); // counted on past the order; nothing entered
    ASSERT_NE(_hndL4->bigBurst, nullptr);
    EXPECT_EQ(_hndL4->bigBurst->position(), (vk::Vec2{384, 512}));
    f.platform.wait(0.5);
    // The window opens a millisecond early so that rounding in the clock can't leave the cheer
    // out.
    EXPECT_EQ(f.soundsSince(last + 0.5 - 1e-3).back().file, "cheer.mp3");
    // Together with the 0.5 s above this ends two frames before 1.5 s, and the next wait crosses
    // that mark.
    f.platform.wait(1.0 - 2 * BodyGameFixture::kFrame);
    EXPECT_EQ(f.platform.screenName(), "PlayArea_4");
    EXPECT_FALSE(f.platform.stage().inTransition());
    f.platform.wait(2 * BodyGameFixture::kFrame);
    const auto fade = f.platform.stage().transition();
    ASSERT_TRUE(fade.has_value());
    EXPECT_EQ(fade->kind, vk::TransitionKind::Fade);
    // The platform already gives the popup's name while the fade is still running.
    EXPECT_EQ(f.platform.screenName(), "WellDone_Popup");
    for (int n = 1; n <= 8; ++n)
        EXPECT_TRUE(s.fullPart[n]->isVisible()); // the puzzle fades out complete
}

TEST(PlayArea_4, TheBackButtonLeavesOnReleaseEvenWhileAPieceIsHeld) {
    const vk::Vec2 back{70, 956};
    for (bool holding : {false, true}) {
        SCOPED_TRACE(holding);
        PuzzleFixture f;
        if (holding) f.carry(f.panel()[3], {400, 600}, 1);
        const double t = f.platform.time();
        // Finger 2 presses the button because finger 1 may be holding a piece, and the button must
        // answer all the same.
        f.platform.touchDown(back, 2);
        f.platform.wait(0.3);
        EXPECT_EQ(f.platform.screenName(), "PlayArea_4"); // not on press
        f.platform.touchUp(back, 2);
        EXPECT_EQ(f.effectsSince(t).back(), "tap button (20).mp3");
        EXPECT_FALSE(f.inputOn());
        f.platform.wait(0.2);
        EXPECT_EQ(f.platform.screenName(), "LevelScreen");
        EXPECT_FALSE(f.platform.stage().inTransition()); // at once
    }
}

// A finger that is not the carrier's is no part of the drag.
TEST(PlayArea_4, ASecondFingerNeitherMovesNorDropsTheHeldPiece) {
    PuzzleFixture f;
    PlayArea_4& s = *f.s;
    const std::vector<int> p = f.panel();
    const int n = p[1], other = p[2];
    f.carry(n, {300, 700}, 1);
    // Read after the carry, so any movement caused by the second finger shows as a difference.
    const vk::Vec2 held = s.dragPiece[n]->position();
    f.platform.touchDown(f.box(other), 2); // picks nothing up
    f.platform.touchMove(f.place(n), 2);
    f.platform.touchUp(f.place(n), 2); // over the place: would have been a correct drop
    EXPECT_EQ(s.dragPiece[n]->position(), held);
    EXPECT_TRUE(s.isDragging());
    EXPECT_TRUE(s.panelIcon[other]->isVisible());
    EXPECT_EQ(s.placedCount(), 0);

    // The first finger still owns the drag, and its own release over the place counts as usual.
    f.platform.touchMove(f.place(n), 1);
    f.platform.touchUp(f.place(n), 1);
    EXPECT_EQ(s.placedCount(), 1);
}

// A touch that will never end must not leave a piece in mid-air with its box empty.
TEST(PlayArea_4, ACancelledTouchPutsTheHeldPieceBackLikeAWrongDrop) {
    enum class Cancel { InputOffUnderIt, Background, SameFingerAgain };
    for (Cancel how : {Cancel::InputOffUnderIt, Cancel::Background, Cancel::SameFingerAgain}) {
        SCOPED_TRACE(int(how));
        PuzzleFixture f;
        PlayArea_4& s = *f.s;
        const int n = f.panel()[4];
        f.carry(n, {300, 700}, 1);
        switch (how) {
        case Cancel::InputOffUnderIt:
            // Input goes off with the finger down, so the release that follows is not delivered
            // and can't end the drag. The 0.6 s wait outlasts the 0.5 s hold, so the later drop is
            // accepted.
            s.holdInput(0.5f);
            f.platform.touchUp({300, 700}, 1);
            f.platform.wait(0.6);
            break;
        case Cancel::Background:
            // No release is sent here, so leaving the foreground has to end the drag by itself.
            f.platform.enterBackground();
            f.platform.enterForeground();
            break;
        case Cancel::SameFingerAgain: // its end was lost on the way
            // The same id goes down twice with no release between. The point is a blank corner, so
            // this touch picks up nothing new.
            f.platform.touchDown({740, 1000}, 1);
            f.platform.touchUp({740, 1000}, 1);
            break;
        }
        EXPECT_FALSE(s.isDragging());
        EXPECT_TRUE(s.panelIcon[n]->isVisible());
        EXPECT_EQ(s.dragPiece[n]->position(), BodyGameFixture::kOff);
        EXPECT_EQ(s.placedCount(), 0);
        // A finger id not used before shows that nothing of the old drag blocks the next one.
        f.dropAt(n, f.place(n), 3);
        EXPECT_EQ(s.placedCount(), 1);
    }
}

// After the eighth part the 0.3 s unlock opens input again during the wait for the popup;
// a back press then goes to the menu, and the popup does not replace it.
TEST(PlayArea_4, TheBackButtonDuringTheWaitForThePopupWins) {
    PuzzleFixture f;
    f.placeAll();
    // Between the unlock at 0.3 s and the popup at 1.5 s, so the button can be pressed.
    f.platform.wait(1.4);
    EXPECT_TRUE(f.inputOn());
    f.platform.tap({70, 956}); // the squeeze ends after the popup was due
    f.platform.wait(0.1);
    EXPECT_EQ(f.platform.screenName(), "PlayArea_4");
    EXPECT_FALSE(f.platform.stage().inTransition()) << "the popup opened over the back press";
    f.platform.wait(0.2);
    EXPECT_EQ(f.platform.screenName(), "LevelScreen");
    // Long enough for a popup that was only delayed to show itself over the menu.
    f.platform.wait(1.0);
    EXPECT_EQ(f.platform.screenName(), "LevelScreen");
}

// By the keys the body is filled in turn: the lit place is the first open one of a piece in the
// panel, a pressed piece goes there if it is that part and home if not, and a finger's play
// never lights anything.
TEST(PlayArea_4, TheKeysSendThePressedPieceToTheLitPlaceOnlyIfItIsThatPart) {
    for (const int character : {1, 2}) {
        SCOPED_TRACE(character);
        PuzzleFixture f(character, character == 1 ? vk::Size{1080, 2340} : vk::Size{1536, 2048});
        PlayArea_4& s = *f.s;
        vk::KeyFocus& keys = f.platform.stage().focus();
        auto pressBox = [&](int n) {
            // Tab moves the focus one step at a time; the limit of 20 keeps the loop from running
            // on if the box can't be reached. A failed ASSERT inside a lambda leaves only the
            // lambda, so the test goes on from the call.
            for (int i = 0; i < 20 && keys.focused() != s.panelBox[n]; ++i)
                f.platform.keyPressed(vk::kKeyTab);
            ASSERT_EQ(keys.focused(), s.panelBox[n]);
            f.platform.keyPressed(vk::kKeyEnter);
            f.platform.stepFrame();
        };
        // The null check is needed because litPlace does not exist until keys are used. The tag is
        // the part's number, and 0 means that nothing is lit.
        auto lit = [&] { return s.litPlace && s.litPlace->isVisible() ? s.litPlace->tag() : 0; };
        f.platform.keyPressed(vk::kKeyTab); // shows the ring
        f.platform.stepFrame();
        for (int placed = 0; placed < 8; ++placed) {
            SCOPED_TRACE(placed);
            const std::vector<int> inPanel = f.panel();
            const int p = lit();
            // The search starts at slot 1 because the unused entry 0 holds 0 and would match an
            // unlit place.
            ASSERT_NE(std::find(inPanel.begin() + 1, inPanel.end(), p), inPanel.end());
            EXPECT_EQ(s.litPlace->position(), s.targetPart[p]->position());
            // A wrong piece, the one whose own place is nearest the lit one where there is a
            // choice (dropped there, it overlaps its own place most easily), goes home.
            int q = 0;
            for (int k = 1; k <= 4; ++k) {
                const int m = inPanel[k];
                // Empty slots and the right piece are passed over, so q stays 0 when the right
                // piece is the only one left.
                if (m == 0 || m == p) continue;
                const float dm =
                    (s.targetPart[m]->position() - s.targetPart[p]->position()).length();
                if (!q || dm < (s.targetPart[q]->position() - s.targetPart[p]->position()).length())
                    q = m;
            }
            if (q) {
                pressBox(q);
                // One press of Enter both picks the piece up and sends it off, so nothing is left
                // in the keys' hold, whether the piece fits or goes home.
                EXPECT_FALSE(keys.carrying(f.platform.stage().events()));
                EXPECT_TRUE(s.panelIcon[q]->isVisible());
                EXPECT_EQ(s.dragPiece[q]->position(), BodyGameFixture::kOff);
                EXPECT_EQ(s.placedCount(), placed);
                // A wrong piece does not move the light on to another place.
                EXPECT_EQ(lit(), p);
            }
            pressBox(p);
            EXPECT_FALSE(keys.carrying(f.platform.stage().events()));
            EXPECT_EQ(s.placedCount(), placed + 1);
            // Waits for the reveal and for input to come back; without it the next round's keys
            // would meet a locked screen.
            f.platform.wait(0.3 + BodyGameFixture::kFrame);
            EXPECT_TRUE(s.fullPart[p]->isVisible());
            if (q) {
                EXPECT_FALSE(s.fullPart[q]->isVisible());
            }
            // After the eighth part nothing is lit, which the check below the loop covers.
            if (placed < 7) {
                EXPECT_NE(lit(), p);
            }
        }
        EXPECT_EQ(lit(), 0);
    }
    PuzzleFixture touch(1);
    touch.placeAll();
    EXPECT_EQ(touch.s->placedCount(), 8);
    // Null, not just hidden: a game played by touch alone does not create the lit place.
    EXPECT_EQ(touch.s->litPlace, nullptr);
}
