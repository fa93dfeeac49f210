/*
 * Sends scripted touches to a one-piece board to check that a drag belongs to the touch id that
 * started it. DragBoard passes its touch events on to a OneFingerDrag and sends the piece home
 * when a drop or a cancel hands the node back. Both endings leave the piece at home, so the drops
 * counter is what tells them apart. DragFixture puts the board on stage before a test sends its
 * first touch.
 */
#include "game/app/OneFingerDrag.hpp"
#include "GameFixture.hpp"
#include "game/app/ScreenLayer.hpp"

#include <gtest/gtest.h>

// A board with one piece, handled the way the drag games handle theirs: any drop puts the
// piece back home (a wrong drop), and so does a cancelled touch.
namespace {
const vk::Vec2 kHome{200, 300};

class DragBoard : public ScreenLayer {
public:
    DragBoard() : ScreenLayer("DragBoard") {}
    bool init() override {
        piece = addPicture(*this, "arrow.png", kHome, 1, 1);
        installTouchAndLock();
        return true;
    }
    bool onTouchesBegan(const vk::Touch& t) override {
        storeTouch(t);
        // The isHolding() check keeps a later finger from taking over a held piece. The 7 is an
        // arbitrary marker that the first test reads back through lastWhich().
        if (!drag.isHolding() && touched(*piece)) drag.pickUp(t, *piece, 7);
        return true;
    }
    void onTouchesMoved(const vk::Touch& t) override {
        storeTouch(t);
        drag.follow(t, touchPoint);
    }
    void onTouchesEnded(const vk::Touch& t) override {
        storeTouch(t);
        // A finger that does not hold the piece gets null here, so its lift neither counts as a
        // drop nor moves the piece.
        if (vk::Node* p = drag.drop(t)) {
            ++drops;
            p->setPosition(drag.home());
        }
    }
    void onTouchesCancelled(const vk::Touch& t) override {
        if (vk::Node* p = drag.cancel(t)) p->setPosition(drag.home());
    }

    vk::Sprite* piece = nullptr;
    OneFingerDrag drag;
    int drops = 0;
};

struct DragFixture : GameFixture {
    DragBoard* board = nullptr;
    DragFixture() {
        auto scene = std::make_unique<vk::Scene>();
        auto layer = std::make_unique<DragBoard>();
        layer->init();
        // The scene takes ownership of the layer, so board is a borrowed pointer, valid while the
        // stage keeps this scene.
        board = scene->addChild(std::move(layer));
        platform.stage().replaceScene(std::move(scene));
        platform.stage().applyFrameBoundary();
        platform.wait(1.1);
    }
    // The piece must be at home when this is called. Finger 1 stays down afterwards, so the caller
    // decides how the touch ends.
    void pickUpAndCarry(vk::Vec2 to) {
        platform.touchDown(kHome, 1);
        platform.stepFrame();
        platform.touchMove(to, 1);
    }
};
} // namespace

TEST(OneFingerDrag, ASecondFingerNeitherMovesNorDropsTheHeldPiece) {
    DragFixture f;
    f.pickUpAndCarry({400, 500});
    f.platform.touchDown({600, 700}, 2);
    f.platform.touchMove({650, 750}, 2);
    f.platform.touchUp({650, 750}, 2);
    EXPECT_EQ(f.board->piece->position(), (vk::Vec2{400, 500}));
    EXPECT_TRUE(f.board->drag.isHolding());
    EXPECT_EQ(f.board->drops, 0);
    // A second finger on the piece itself does not take it over either.
    f.platform.touchDown({400, 500}, 3);
    f.platform.touchMove({100, 100}, 3);
    EXPECT_EQ(f.board->piece->position(), (vk::Vec2{400, 500}));
    f.platform.touchUp({100, 100}, 3);

    // Finger 1 still holds the piece after the two other fingers have come and gone, and its lift
    // is the one drop counted.
    f.platform.touchMove({450, 520}, 1);
    EXPECT_EQ(f.board->piece->position(), (vk::Vec2{450, 520}));
    f.platform.touchUp({450, 520}, 1);
    EXPECT_EQ(f.board->drops, 1);
    EXPECT_EQ(f.board->drag.lastWhich(), 7);
    EXPECT_FALSE(f.board->drag.isHolding());
}

TEST(OneFingerDrag, ACancelledTouchPutsThePieceBackAndTheBoardPlaysOn) {
    enum class Cancel { InputOff, Background, NewFingerWithSameId };
    for (Cancel how : {Cancel::InputOff, Cancel::Background, Cancel::NewFingerWithSameId}) {
        SCOPED_TRACE(int(how));
        DragFixture f;
        f.pickUpAndCarry({400, 500});
        switch (how) {
        case Cancel::InputOff: // the end arrives while input is off
            // Input is held for 0.5 s and the lift comes at once, so it falls inside that time;
            // the 0.6 s wait outlasts it.
            f.board->holdInput(0.5f);
            f.platform.touchUp({400, 500}, 1);
            f.platform.wait(0.6);
            break;
        case Cancel::Background:
            f.platform.enterBackground();
            f.platform.enterForeground();
            f.platform.touchUp({400, 500}, 1); // too late: that touch is over
            break;
        case Cancel::NewFingerWithSameId: // its end was lost on the way
            // The new touch lands away from the piece, so it ends the old drag without picking
            // anything up, and its own lift is no drop.
            f.platform.touchDown({700, 900}, 1);
            f.platform.touchUp({700, 900}, 1);
            break;
        }
        EXPECT_EQ(f.board->piece->position(), kHome);
        EXPECT_FALSE(f.board->drag.isHolding());
        EXPECT_EQ(f.board->drops, 0);
        // The piece can be picked up again.
        f.pickUpAndCarry({300, 300});
        EXPECT_EQ(f.board->piece->position(), (vk::Vec2{300, 300}));
        EXPECT_TRUE(f.board->drag.isHolding());
    }
}
