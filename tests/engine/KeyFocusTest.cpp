#include "TestSupport.hpp"
#include "engine/input/Keys.hpp"
#include "engine/scene/DrawList.hpp"
#include "engine/scene/FocusRing.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/ui/Menu.hpp"
#include "engine/ui/ScrollView.hpp"

#include <gtest/gtest.h>

#include <span>

using namespace vk;

namespace {
// A screen of its own for the focus: it hears every touch, as the game's screens do, and
// carries a piece the way their drags do (the touch that began on it moves it).
struct Screen : Layer {
    std::string log;
    Node* piece = nullptr;
    // Id of the touch that holds the piece, or -1 while none does. It is set only when piece is
    // set, so onMoved can use piece without checking it.
    int carrier = -1;
    bool isFocusScope() const override { return true; }
    Screen() {
        auto l = std::make_unique<TouchListener>();
        l->onBegan = [this](const Touch& t) {
            log += "b ";
            // The box is in the screen's own space and the touch is compared with it unconverted,
            // so this works while the screen sits unmoved and unscaled at the origin.
            if (piece && piece->boundingBox().contains(t.location)) {
                carrier = t.id;
                // The hold is reported to the stage's events, the same object a test hands to
                // carrying() when it asks whether a piece is held. letGo takes the report back
                // with a null node.
                Stage::current()->events().noteHeld(t.id, piece);
            }
            return true;
        };
        l->onMoved = [this](const Touch& t) {
            if (t.id == carrier) piece->setPosition(t.location);
        };
        l->onEnded = [this](const Touch& t) {
            // Appended piece by piece (GCC 12 warns wrongly about one long concatenation).
            log += 'e';
            // Coordinates are cut to whole numbers, so a touch that ends at (200, 300) adds
            // "e200,300 ".
            log += std::to_string(int(t.location.x));
            log += ',';
            log += std::to_string(int(t.location.y));
            log += ' ';
            letGo(t);
        };
        l->onCancelled = [this](const Touch& t) {
            log += "c ";
            letGo(t);
        };
        setTouchListener(std::move(l));
    }
    void letGo(const Touch& t) {
        // Touches other than the carrying one must not end the carry. The piece stays where the
        // last move left it, after a cancel too; this screen does not send it home.
        if (t.id != carrier) return;
        carrier = -1;
        Stage::current()->events().noteHeld(t.id, nullptr);
    }
    // The position is the picture's centre: an item at (200, 300) with the 40 by 40 box covers
    // (180, 280) to (220, 320). The screen owns the sprite and the returned pointer only borrows
    // it.
    Sprite* item(Vec2 at, FocusRole role, const char* picture = "box40x40.png") {
        Sprite* s = addChild(Sprite::create(picture));
        s->setPosition(at);
        s->setFocusRole(role);
        return s;
    }
};

struct FocusFixture : test::StageFixture {
    Scene* scene = nullptr;
    Screen* screen = nullptr;
    FocusFixture() {
        auto s = std::make_unique<Scene>();
        scene = s.get();
        screen = scene->addChild(std::make_unique<Screen>());
        stage.runWithScene(std::move(s));
        stage.focus().setRingPicture("box40x40.png");
    }
    void key(int code) {
        stage.queueKey(code);
        stage.dispatchInput();
    }
    const Node* focused() const { return stage.focus().focused(); }
    // Each key in turn, and where the focus must be after it.
    struct Step {
        int key;
        const Node* expected;
    };
    void expectSteps(std::span<const Step> steps) {
        int n = 0;
        for (const Step& s : steps) {
            key(s.key);
            EXPECT_EQ(focused(), s.expected) << "after step " << n << ", key " << s.key;
            ++n;
        }
    }
    // A vertical list on the screen whose view (300 high, at the bottom) shows a third of its
    // six rows, 150 apart from the top: the lower rows start hidden.
    struct List {
        ScrollView* view;
        std::vector<Sprite*> rows;
    };
    List addList() {
        auto list = ScrollView::create();
        list->setDirection(ScrollView::Direction::Vertical);
        list->setPosition({0, 0});
        list->setViewSize({768, 300});
        List made{screen->addChild(std::move(list)), {}};
        made.view->setInnerContainerSize({768, 900});
        for (int k = 0; k < 6; ++k) {
            Sprite* s = made.view->addChild(Sprite::create("box100x50.png"));
            s->setPosition({384, 850.0f - 150.0f * float(k)});
            s->setFocusRole(FocusRole::Press);
            made.rows.push_back(s);
        }
        return made;
    }
    const FocusRing* ring() const {
        for (const auto& c : stage.runningScene()->children())
            if (auto* r = dynamic_cast<const FocusRing*>(c.get()); r && !r->isDetached()) return r;
        return nullptr;
    }
};

TEST(KeyFocus, TabFollowsReadingOrderAndArrowsTheNearestItemThatWay) {
    FocusFixture f;
    // Two rows: a, b, c across the top (c a little lower, still the same row), d below.
    Sprite* c = f.screen->item({500, 790}, FocusRole::Press);
    Sprite* a = f.screen->item({100, 800}, FocusRole::Press);
    Sprite* d = f.screen->item({320, 400}, FocusRole::Press);
    Sprite* b = f.screen->item({300, 800}, FocusRole::Press);
    f.screen->item({300, 600}, FocusRole::None); // no role: never focused
    const FocusFixture::Step steps[] = {
        {kKeyTab, a},      {kKeyTab, b},  {kKeyTab, c},   {kKeyTab, d},   {kKeyTab, a},
        {kKeyShiftTab, d}, {kKeyUp, b},   {kKeyRight, c}, {kKeyRight, c}, {kKeyLeft, b},
        {kKeyLeft, a},     {kKeyDown, d}, {kKeyDown, d},
    };
    f.expectSteps(steps);
}

TEST(KeyFocus, EnterAndSpacePressAsATapAtTheItemsCentreAndOnlyWhileInputIsOn) {
    FocusFixture f;
    f.screen->item({200, 300}, FocusRole::Press);
    f.key(kKeyEnter); // the first key only shows where the focus is
    EXPECT_EQ(f.screen->log, "");
    f.key(kKeyEnter);
    f.key(kKeySpace);
    EXPECT_EQ(f.screen->log, "b e200,300 b e200,300 ");
    // With the events switched off the log must keep exactly its two presses.
    f.stage.events().setEnabled(false);
    f.key(kKeyEnter);
    f.key(kKeySpace);
    EXPECT_EQ(f.screen->log, "b e200,300 b e200,300 ") << "a key pressed while input is off";
}

TEST(KeyFocus, APieceTravelsWithTheFocusToAPlaceAndEscapeCancelsTheCarry) {
    FocusFixture f;
    Sprite* piece = f.screen->item({100, 100}, FocusRole::Piece);
    f.screen->piece = piece;
    Sprite* left = f.screen->item({200, 700}, FocusRole::Place);
    Sprite* right = f.screen->item({600, 700}, FocusRole::Place);
    right->setVisible(false); // a place may be an invisible drop marker
    f.key(kKeyTab);
    f.key(kKeyTab); // the one piece's places come first in reading order, and can be pressed
    ASSERT_EQ(f.focused(), piece);
    f.key(kKeyEnter);
    EXPECT_TRUE(f.stage.focus().carrying(f.stage.events()));
    EXPECT_EQ(f.focused(), left) << "the first place takes the focus";
    EXPECT_EQ(piece->position(), (Vec2{200, 700})) << "the piece moves with the focus";
    f.key(kKeyRight);
    EXPECT_EQ(f.focused(), right);
    EXPECT_EQ(piece->position(), (Vec2{600, 700}));
    f.stage.events().setEnabled(false);
    f.key(kKeyLeft);
    EXPECT_EQ(piece->position(), (Vec2{600, 700})) << "carried while input is off";
    f.key(kKeyEnter);
    EXPECT_TRUE(f.stage.focus().carrying(f.stage.events())) << "dropped while input is off";
    f.stage.events().setEnabled(true);
    f.key(kKeyEnter);
    EXPECT_FALSE(f.stage.focus().carrying(f.stage.events()));
    EXPECT_EQ(f.screen->log, "b e600,700 ") << "the drop is a touch that ends on the place";

    piece->setPosition({100, 100});
    f.screen->log.clear();
    while (f.focused() != piece)
        f.key(kKeyTab);
    f.key(kKeyEnter);
    f.key(kKeyEscape);
    EXPECT_FALSE(f.stage.focus().carrying(f.stage.events()));
    EXPECT_EQ(f.screen->log, "b c ") << "Escape cancels the touch: the screen puts it home";
}

// Where a screen offers one piece, a place can be pressed as it is: the piece is taken there,
// a pick-up and a drop in one press, and the focus stays on the place for the next piece.
TEST(KeyFocus, PressingAPlaceBringsTheOnlyPieceThere) {
    FocusFixture f;
    Sprite* piece = f.screen->item({400, 500}, FocusRole::Piece);
    f.screen->piece = piece;
    Sprite* board = f.screen->item({200, 800}, FocusRole::Place);
    f.key(kKeyTab);
    ASSERT_EQ(f.focused(), board);
    f.key(kKeyEnter);
    EXPECT_EQ(f.screen->log, "b e200,800 ");
    EXPECT_EQ(piece->position(), (Vec2{200, 800}));
    EXPECT_FALSE(f.stage.focus().carrying(f.stage.events()));
    EXPECT_EQ(f.focused(), board);
    // With two pieces a place waits for one to be carried to it.
    f.screen->item({600, 500}, FocusRole::Piece);
    f.screen->log.clear();
    for (int i = 0; i < 3; ++i) {
        f.key(kKeyTab);
        EXPECT_NE(f.focused(), board);
    }
}

// No press is spent where nothing is to be chosen: a piece with a single place on offer (the
// last one left, or the first open one of places filled in turn) goes there in the press that
// takes it; a piece that does not ask for it is carried as before (the gate holds its shapes).
TEST(KeyFocus, APiecePressedWhereOnePlaceIsOfferedGoesStraightThere) {
    {
        FocusFixture f;
        Sprite* first = f.screen->item({100, 300}, FocusRole::Piece);
        Sprite* second = f.screen->item({300, 300}, FocusRole::Piece);
        std::vector<Sprite*> boxes;
        for (float x : {200.0f, 400.0f, 600.0f}) {
            boxes.push_back(f.screen->item({x, 700}, FocusRole::Place));
            boxes.back()->setPlaceInTurn(true);
        }
        for (Sprite* p : {first, second})
            p->setDropsOnOnlyPlace(true);
        f.key(kKeyTab);
        ASSERT_EQ(f.focused(), first);
        f.screen->piece = first;
        f.key(kKeyEnter);
        EXPECT_EQ(f.screen->log, "b e200,700 ") << "not to the first open box";
        EXPECT_FALSE(f.stage.focus().carrying(f.stage.events()));
        boxes[0]->setFocusRole(FocusRole::None); // the screen filled it
        f.screen->log.clear();
        while (f.focused() != second)
            f.key(kKeyTab);
        f.screen->piece = second;
        f.key(kKeyEnter);
        EXPECT_EQ(f.screen->log, "b e400,700 ") << "not to the next open box";
    }
    // One place and a piece that does not ask for it: carried, and left on the place.
    FocusFixture g;
    Sprite* shape = g.screen->item({100, 300}, FocusRole::Piece);
    g.screen->item({400, 700}, FocusRole::Place);
    g.screen->item({600, 300}, FocusRole::Piece);
    g.screen->piece = shape;
    g.key(kKeyTab);
    ASSERT_EQ(g.focused(), shape);
    g.key(kKeyEnter);
    EXPECT_TRUE(g.stage.focus().carrying(g.stage.events()));
    EXPECT_EQ(g.screen->log, "b ");
}

// With one piece on offer every place brings it, so the arrows go from place to place over it.
TEST(KeyFocus, FromAPlaceThatBringsTheOnlyPieceTheArrowsPassOverIt) {
    FocusFixture f;
    Sprite* top = f.screen->item({384, 800}, FocusRole::Place);
    Sprite* piece = f.screen->item({384, 500}, FocusRole::Piece);
    Sprite* bottom = f.screen->item({384, 200}, FocusRole::Place);
    // Tab still comes round to the piece.
    const FocusFixture::Step steps[] = {
        {kKeyTab, top}, {kKeyDown, bottom}, {kKeyUp, top}, {kKeyTab, piece}, {kKeyDown, bottom},
    };
    f.expectSteps(steps);
}

// Once the keys have shown the ring, a new screen shows it at once on its first task (the one
// that asks to be first), and an item that stops being a task under the focus hands it on.
TEST(KeyFocus, TheRingComesToEachNewScreenOnItsFirstTask) {
    FocusFixture f;
    f.screen->item({200, 300}, FocusRole::Press);
    f.key(kKeyTab);
    auto next = std::make_unique<Scene>();
    Screen* screen = next->addChild(std::make_unique<Screen>());
    Sprite* back = screen->item({50, 950}, FocusRole::Press);
    back->setFocusOrder(FocusOrder::Back);
    Sprite* previous = screen->item({200, 200}, FocusRole::Press);
    Sprite* play = screen->item({400, 200}, FocusRole::Press);
    Sprite* onward = screen->item({600, 200}, FocusRole::Press);
    onward->setFocusFirst(true);
    f.stage.replaceScene(std::move(next));
    f.stage.applyFrameBoundary();
    f.frames(1);
    EXPECT_EQ(f.focused(), onward) << "the ring did not come on the way on";
    ASSERT_NE(f.ring(), nullptr);
    f.key(kKeyEnter);
    EXPECT_EQ(screen->log, "b e600,200 ") << "the first Enter on the new screen presses";
    onward->setFocusOrder(FocusOrder::Last); // the last card: the arrow dims
    f.frames(1);
    EXPECT_EQ(f.focused(), play) << "the nearest task did not take over";
    f.key(kKeyLeft);
    EXPECT_EQ(f.focused(), previous);

    // A touch hides the ring: the next screen waits for a key again.
    f.touch(TouchPhase::Began, {700, 900});
    f.touch(TouchPhase::Ended, {700, 900});
    auto third = std::make_unique<Scene>();
    third->addChild(std::make_unique<Screen>())->item({300, 300}, FocusRole::Press);
    f.stage.replaceScene(std::move(third));
    f.stage.applyFrameBoundary();
    f.frames(1);
    EXPECT_EQ(f.ring(), nullptr);
}

TEST(KeyFocus, EscapeAndBackspaceAreTheBackKeyWhenNothingIsCarried) {
    struct Keyed : Screen {
        std::string keys;
        void onKeyReleased(int code) override { keys += std::to_string(code) + " "; }
    };
    FocusFixture f;
    auto* keyed = f.scene->addChild(std::make_unique<Keyed>());
    keyed->setKeyboardEnabled(true);
    f.key(kKeyEscape);
    f.key(kKeyBackspace);
    // Both keys reach the screen as the same code, 6, so a screen has one back key to handle.
    EXPECT_EQ(keyed->keys, "6 6 ");
}

TEST(KeyFocus, TheFrontMostScreenWithItemsHoldsTheFocus) {
    FocusFixture f;
    f.screen->item({100, 100}, FocusRole::Press);
    // The overlay is a child of the first screen and a focus scope itself, so the scopes are
    // nested and the inner one must win.
    auto* overlay = f.screen->addChild(std::make_unique<Screen>(), 100);
    Sprite* card = overlay->item({400, 500}, FocusRole::Press);
    // One item means Tab wraps onto itself; the item on the screen behind must not turn up in any
    // round.
    for (int i = 0; i < 3; ++i) {
        f.key(kKeyTab);
        EXPECT_EQ(f.focused(), card);
    }
    // A menu item with an action is pressable on its own; one without is only a backdrop.
    auto* menu = overlay->addChild(Menu::create());
    menu->addChild(MenuItemImage::create("box40x40.png", "box40x40.png"));
    MenuItemImage* go =
        menu->addChild(MenuItemImage::create("box40x40.png", "box40x40.png", [] {}));
    go->setPosition({400, 200});
    f.key(kKeyTab);
    // Two Tabs lead from card to go and back, which leaves no room for a third stop: the item
    // without an action is skipped.
    EXPECT_EQ(f.focused(), go);
    f.key(kKeyTab);
    EXPECT_EQ(f.focused(), card);
}

// A question opening with its default focused (the exit question's Stay) keeps it, however
// soon the next key comes: no frame between is needed for the focus to find it there.
TEST(KeyFocus, AQuestionsDefaultHoldsTheFocusFromTheFirstKey) {
    FocusFixture f;
    f.screen->item({100, 100}, FocusRole::Press);
    f.key(kKeyTab);
    auto* question = f.screen->addChild(std::make_unique<Screen>(), 100);
    question->item({384, 700}, FocusRole::Press);
    Sprite* stay = question->item({384, 400}, FocusRole::Press);
    f.stage.focus().moveFocusTo(*stay);
    f.key(kKeyEnter);
    EXPECT_EQ(question->log, "b e384,400 ");
    EXPECT_EQ(f.focused(), stay);
}

TEST(KeyFocus, AListScrollsAFocusedItemItHidesIntoView) {
    FocusFixture f;
    for (Sprite* s : f.addList().rows) {
        f.key(kKeyTab);
        ASSERT_EQ(f.focused(), s);
        const Vec2 c = s->convertToWorldSpace({50, 25});
        EXPECT_TRUE(c.y > 0 && c.y < 300) << "row at " << c.y << " is not in the list's view";
    }
}

TEST(KeyFocus, TheRingShowsOnceAKeyIsUsedIsDrawnAndATouchHidesIt) {
    FocusFixture f;
    f.screen->item({200, 300}, FocusRole::Press);
    f.frames(1);
    EXPECT_EQ(f.ring(), nullptr);
    f.key(kKeyTab);
    f.frames(1);
    ASSERT_NE(f.ring(), nullptr);
    EXPECT_TRUE(f.stage.lastFrameChanged());
    // The ring reports the item's box, not its own outer edge: 200 - 20 and 300 - 20 give the
    // corner (180, 280).
    EXPECT_EQ(f.ring()->around(), (Rect{180, 280, 40, 40}));
    DrawList list;
    list.build(*f.scene);
    const auto ringQuads = std::count_if(list.quads().begin(), list.quads().end(),
                                         [&](const Quad& q) { return q.source == f.ring(); });
    EXPECT_EQ(ringQuads, 12) << "an edge, a band and an edge, four bars each";
    f.frames(1);
    EXPECT_FALSE(f.stage.lastFrameChanged()) << "a ring that stands still costs no frame";

    // The touch is far from the item, so it is the touch itself that hides the ring, wherever it
    // falls.
    f.touch(TouchPhase::Began, {700, 900});
    f.touch(TouchPhase::Ended, {700, 900});
    f.frames(1);
    EXPECT_EQ(f.ring(), nullptr);
}

TEST(KeyFocus, ScanningStepsAtItsPaceAndATapIsTheSwitch) {
    FocusFixture f;
    Sprite* a = f.screen->item({100, 800}, FocusRole::Press);
    Sprite* b = f.screen->item({300, 800}, FocusRole::Press);
    // The first value is the time between steps in milliseconds, the second chooses two switches;
    // a step of 0 below turns the stepping off.
    f.stage.focus().setScan(500, false);
    f.frames(1);
    EXPECT_EQ(f.focused(), a) << "scanning shows the first item at once";
    EXPECT_NE(f.ring(), nullptr);
    // One frame has run already, so this makes 29; the next is the 30th, which is 0.5 s at 60
    // frames a second.
    f.frames(28);
    EXPECT_EQ(f.focused(), a);
    f.frames(1); // half a second: the first step
    EXPECT_EQ(f.focused(), b);
    EXPECT_NEAR(*f.stage.nextChange(), 0.5, 0.02) << "a player may sleep until the next step";
    // A tap anywhere acts on the focused item; no screen hears it as a touch.
    f.touch(TouchPhase::Began, {700, 100});
    // The finger drifts and lifts at (710, 110), but the log shows only a press at b's centre,
    // (300, 800).
    f.touch(TouchPhase::Moved, {710, 110});
    f.touch(TouchPhase::Ended, {710, 110});
    EXPECT_EQ(f.screen->log, "b e300,800 ");

    // Two switches: nothing steps by itself, Space steps, Enter acts.
    f.stage.focus().setScan(0, true);
    // Two seconds, which at the earlier pace would have been four steps.
    f.frames(120);
    EXPECT_EQ(f.focused(), b);
    EXPECT_FALSE(f.stage.nextChange().has_value());
    f.key(kKeySpace);
    EXPECT_EQ(f.focused(), a);
    f.key(kKeyEnter);
    EXPECT_EQ(f.screen->log, "b e300,800 b e100,800 ");
}

TEST(KeyFocus, PageUpAndPageDownStepTheScanBackAndOnAndItsPaceStartsAgain) {
    FocusFixture f;
    Sprite* a = f.screen->item({100, 800}, FocusRole::Press);
    Sprite* b = f.screen->item({300, 800}, FocusRole::Press);
    Sprite* c = f.screen->item({500, 800}, FocusRole::Press);
    f.stage.focus().setScan(500, false);
    f.frames(1);
    f.frames(29); // the scan's first step
    ASSERT_EQ(f.focused(), b);
    f.frames(25);
    f.key(kKeyPageUp); // the child missed it: one back
    EXPECT_EQ(f.focused(), a);
    f.frames(25); // the scan's next step would have been due by now
    EXPECT_EQ(f.focused(), a) << "the pace starts again at the key";
    f.key(kKeyPageDown);
    f.key(kKeyPageDown);
    EXPECT_EQ(f.focused(), c);
    f.key(kKeyPageDown);
    EXPECT_EQ(f.focused(), a) << "round to the first item, as the scan goes";
    EXPECT_EQ(f.screen->log, "") << "stepping presses nothing";
}

} // namespace

// A list whose arrows wrap: Up from its first item to its last (which it scrolls into view) and
// Down from its last to its first; a list that does not wrap stays put; Tab keeps its order.
TEST(KeyFocus, TheArrowsGoRoundAListThatWraps) {
    for (const bool wraps : {true, false}) {
        SCOPED_TRACE(wraps);
        FocusFixture f;
        const auto [view, rows] = f.addList();
        view->setArrowsWrap(wraps);
        Sprite* outside = f.screen->item({384, 600}, FocusRole::Press); // beside the list's view
        outside->setPosition({700, 150});
        f.key(kKeyTab);
        ASSERT_EQ(f.focused(), rows.front());
        f.key(kKeyUp);
        EXPECT_EQ(f.focused(), wraps ? rows.back() : rows.front());
        if (!wraps) continue;
        const Vec2 c = rows.back()->convertToWorldSpace({50, 25});
        EXPECT_TRUE(c.y > 0 && c.y < 300) << "the last row at " << c.y << " is not in view";
        f.key(kKeyDown);
        EXPECT_EQ(f.focused(), rows.front());
        f.key(kKeyDown);
        EXPECT_EQ(f.focused(), rows[1]);
        f.key(kKeyUp);
        f.key(kKeyShiftTab); // from the first row Shift+Tab goes round to the end, as ever
        EXPECT_EQ(f.focused(), outside);
    }
}
