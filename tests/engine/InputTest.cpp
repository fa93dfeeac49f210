#include "TestSupport.hpp"
#include "engine/scene/EventDispatcher.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Menu.hpp"
#include "engine/ui/ScrollView.hpp"

#include <gtest/gtest.h>

using namespace vk;

namespace {
// A layer that records which of its touch callbacks ran.
struct Recorder : Layer {
    std::string log;
    std::string id;
    // claim is what onBegan answers, and decides whether this layer hears the rest of the touch;
    // swallow decides whether listeners behind it hear the touch at all. The callbacks capture
    // this, so the listener must not be used after the recorder is gone.
    Recorder(std::string name, bool claim, bool swallow) : id(std::move(name)) {
        auto l = std::make_unique<TouchListener>();
        l->swallow = swallow;
        l->onBegan = [this, claim](const Touch&) {
            log += id + "b ";
            return claim;
        };
        l->onMoved = [this](const Touch&) { log += id + "m "; };
        l->onEnded = [this](const Touch&) { log += id + "e "; };
        setTouchListener(std::move(l));
    }
    void onKeyReleased(int code) override { log += id + "k" + std::to_string(code) + " "; }
};

// A button of `parent` at `at` that writes each of its events, as its number, into `events`.
template <class Parent> Button* recordingButton(Parent& parent, Vec2 at, std::string& events) {
    auto* button = parent.addChild(Button::create("box100x50.png"));
    button->setPosition(at);
    button->addTouchEventListener(
        [&events](Button&, TouchEventType t) { events += std::to_string(int(t)); });
    return button;
}

struct InputFixture : test::StageFixture {
    Scene* scene = nullptr;
    InputFixture() {
        auto s = std::make_unique<Scene>();
        // Taken before the move below empties s. The stage owns the scene, so this pointer is good
        // only while the stage keeps it.
        scene = s.get();
        stage.runWithScene(std::move(s));
    }
};
} // namespace

TEST(Dispatch, FrontMostFirstClaimsGetTheRestAndSwallowingStops) {
    InputFixture f;
    auto* back = f.scene->addChild(std::make_unique<Recorder>("B", true, false), 0);
    auto* front = back->addChild(std::make_unique<Recorder>("F", true, false), 1);
    // In front of the other two by its order of 5, but it refuses the touch: it hears the
    // beginning and nothing more, and those behind still get their turn.
    auto* skip = f.scene->addChild(std::make_unique<Recorder>("S", false, false), 5);
    f.touch(TouchPhase::Began, {10, 10});
    f.touch(TouchPhase::Moved, {12, 10});
    f.touch(TouchPhase::Ended, {12, 10});
    EXPECT_EQ(skip->log, "Sb ");
    EXPECT_EQ(front->log, "Fb Fm Fe ");
    // F is in front and claims the touch without swallowing it, so B hears the whole of it too.
    EXPECT_EQ(back->log, "Bb Bm Be ");

    auto* top = f.scene->addChild(std::make_unique<Recorder>("T", true, true), 9);
    back->log.clear();
    f.touch(TouchPhase::Began, {10, 10});
    f.touch(TouchPhase::Ended, {10, 10});
    EXPECT_EQ(top->log, "Tb Te ");
    EXPECT_EQ(back->log, ""); // swallowed above it
}

TEST(Dispatch, TheSwitchDropsTouchesAndKeysForEveryLayer) {
    InputFixture f;
    auto* a = f.scene->addChild(std::make_unique<Recorder>("A", true, false));
    a->setKeyboardEnabled(true);
    f.stage.events().setEnabled(false);
    f.touch(TouchPhase::Began, {1, 1});
    f.stage.queueKeyReleased(kKeyBack);
    f.stage.dispatchInput();
    // Empty for both kinds of input: the touch and the key release met the closed switch.
    EXPECT_EQ(a->log, "");
    f.stage.events().setEnabled(true);
    f.stage.queueKeyReleased(kKeyBack);
    f.stage.dispatchInput();
    a->setKeyboardEnabled(false);
    f.stage.queueKeyReleased(kKeyBack);
    f.stage.dispatchInput();
    // Three releases, one entry. The first was dropped by the switch and not kept for later, the
    // third came after the layer's own keyboard flag went off.
    EXPECT_EQ(a->log, "Ak6 ");
}

TEST(Dispatch, ViewPixelsBecomeCanvasPointsWithExactFit) {
    test::StageFixture f;
    f.stage.setFrameSize({1080, 2340});
    // Each axis is scaled on its own, and y turns over: half of the 1080 pixels across is canvas x
    // 384, while pixel row 0 is canvas y 1024.
    const Vec2 canvas = f.stage.viewToCanvas({540, 0}); // top middle of the screen
    EXPECT_NEAR(canvas.x, 384, 1e-3);
    EXPECT_NEAR(canvas.y, 1024, 1e-3);
    const Vec2 back = f.stage.canvasToView({70, 960});
    const Vec2 again = f.stage.viewToCanvas(back);
    EXPECT_NEAR(again.x, 70, 1e-3);
    EXPECT_NEAR(again.y, 960, 1e-3);
}

TEST(Menu, FiresOnlyWhenTheTouchEndsOnTheItemItBeganOn) {
    InputFixture f;
    int fired = 0;
    auto* menu = f.scene->addChild(Menu::create());
    auto* item =
        menu->addChild(MenuItemImage::create("box100x50.png", "box40x40.png", [&] { ++fired; }));
    item->setPosition(200, 200); // covers 150..250 by 175..225
    auto* behind = f.scene->addChild(std::make_unique<Recorder>("L", true, false), -1);

    f.touch(TouchPhase::Began, {200, 200});
    EXPECT_EQ(item->texture(), "box40x40.png"); // the pressed picture while held
    // Leaves the item and lifts outside it, which must not fire even though the press began on it.
    f.touch(TouchPhase::Moved, {400, 400});
    f.touch(TouchPhase::Ended, {400, 400});
    EXPECT_EQ(fired, 0);
    // Begins and ends at different points, 80 apart in x and 40 in y, but both are inside the
    // item, so this counts as a tap.
    f.touch(TouchPhase::Began, {160, 180});
    f.touch(TouchPhase::Ended, {240, 220});
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(behind->log, "");             // touches on items are swallowed
    f.touch(TouchPhase::Began, {600, 600}); // off the items: the layer behind hears it
    EXPECT_EQ(behind->log, "Lb ");
}

TEST(ButtonInList, ADragScrollsTheListAndCancelsThePress) {
    InputFixture f;
    auto* list = f.scene->addChild(ScrollView::create());
    list->setViewSize({400, 300});
    list->setBounceEnabled(true);
    list->setInnerContainerSize({400, 900});
    std::string events;
    // Near the top of the content, visible at the start.
    recordingButton(*list, {200, 850}, events);

    const float top = list->inner().position().y;
    EXPECT_FLOAT_EQ(top, -600); // the list starts at its top
    const Vec2 onButton = list->inner().convertToWorldSpace({200, 850});
    f.touch(TouchPhase::Began, onButton);
    f.touch(TouchPhase::Ended, onButton);
    EXPECT_EQ(events, "02");

    events.clear();
    f.touch(TouchPhase::Began, onButton);
    for (int i = 1; i <= 10; ++i) {
        f.stage.frame(1.0f / 60);
        f.touch(TouchPhase::Moved, onButton + Vec2{0, 8.0f * i});
    }
    f.touch(TouchPhase::Ended, onButton + Vec2{0, 80});
    EXPECT_EQ(events.substr(0, 2), "01");
    EXPECT_EQ(events.back(), '3'); // cancelled, never ended
    EXPECT_EQ(events.find('2'), std::string::npos);
    EXPECT_GT(list->inner().position().y, top + 50); // the content moved up with the finger

    // Pulled past the top end, the list springs back.
    f.frames(60);
    list->jumpToPercentVertical(0);
    f.touch(TouchPhase::Began, {100, 280});
    for (int i = 1; i <= 10; ++i) {
        f.stage.frame(1.0f / 60);
        f.touch(TouchPhase::Moved, {100, 280.0f - 25.0f * i});
    }
    f.touch(TouchPhase::Ended, {100, 30});
    EXPECT_LT(list->inner().position().y, top - 60); // followed, at half the finger's travel
    EXPECT_GT(list->inner().position().y, top - 200);
    f.frames(60);
    EXPECT_NEAR(list->inner().position().y, top, 0.5);
}

TEST(ButtonInList, ButtonsScrolledOutOfTheViewCannotBePressed) {
    InputFixture f;
    auto* list = f.scene->addChild(ScrollView::create());
    list->setViewSize({400, 300});
    list->setInnerContainerSize({400, 900});
    auto* hidden = list->addChild(Button::create("box100x50.png"));
    hidden->setPosition(200, 100); // far below the view at the start
    int events = 0;
    hidden->addTouchEventListener([&](Button&, TouchEventType) { ++events; });
    // The content starts at -600, so this point is at y -500 on the canvas, outside the view's 0
    // to 300. The button is there by its geometry, and only the list's clipping keeps the touch
    // from it.
    const Vec2 at = list->inner().convertToWorldSpace({200, 100});
    f.touch(TouchPhase::Began, at);
    f.touch(TouchPhase::Ended, at);
    EXPECT_EQ(events, 0);
    list->jumpToPercentVertical(100);
    EXPECT_FLOAT_EQ(list->scrolledPercentVertical(), 100);
}

TEST(Dispatch, ATouchWhoseEndIsLostDoesNotLeaveAWidgetPressed) {
    InputFixture f;
    std::string events;
    auto* button = recordingButton(*f.scene, {200, 200}, events);
    // Lifted while dispatch is off: the press is cancelled, not left hanging.
    f.touch(TouchPhase::Began, {200, 200});
    f.stage.events().setEnabled(false);
    f.touch(TouchPhase::Ended, {200, 200});
    EXPECT_EQ(events, "03");
    EXPECT_FALSE(button->isHighlighted());
    f.stage.events().setEnabled(true);
    // A finger that comes down again without an end in between.
    events.clear();
    f.touch(TouchPhase::Began, {200, 200});
    f.touch(TouchPhase::Began, {200, 200});
    f.touch(TouchPhase::Ended, {200, 200});
    EXPECT_EQ(events, "0302");
}

TEST(Dispatch, AHandlerMayReplaceItsOwnListener) {
    InputFixture f;
    auto* layer = f.scene->addChild(std::make_unique<Layer>());
    int began = 0;
    auto listener = std::make_shared<TouchListener>();
    listener->swallow = true;
    listener->onBegan = [&, layer](const Touch&) {
        ++began;
        // From here on the layer no longer holds the listener whose callback is still running, so
        // the dispatcher has to keep it alive until the call returns.
        layer->setTouchListener(std::make_shared<TouchListener>()); // frees the running one
        return true;
    };
    layer->setTouchListener(listener);
    // Gives up the test's own reference. With it still held, the replacement could not free the
    // running callback and the test would prove nothing.
    listener.reset();
    f.touch(TouchPhase::Began, {5, 5}); // the sanitizer build catches a use after free here
    f.touch(TouchPhase::Ended, {5, 5});
    EXPECT_EQ(began, 1);
}

// A second finger on a widget that a first finger holds is taken and ignored: it reaches
// neither the widget nor anything behind it.
TEST(Dispatch, ASecondFingerOnAHeldWidgetReachesNothingBehind) {
    InputFixture f;
    auto* behind = f.scene->addChild(std::make_unique<Recorder>("L", true, false), -1);
    auto* menu = f.scene->addChild(Menu::create());
    int fired = 0;
    menu->addChild(MenuItemImage::create("box100x50.png", "", [&] { ++fired; }))
        ->setPosition(200, 200);
    std::string events;
    recordingButton(*f.scene, {500, 500}, events);

    f.touch(TouchPhase::Began, {200, 200}, 1);
    f.touch(TouchPhase::Began, {210, 200}, 2);
    f.touch(TouchPhase::Ended, {210, 200}, 2);
    f.touch(TouchPhase::Ended, {200, 200}, 1);
    EXPECT_EQ(fired, 1); // the first finger's tap, once

    f.touch(TouchPhase::Began, {500, 500}, 1);
    f.touch(TouchPhase::Began, {510, 500}, 2);
    f.touch(TouchPhase::Ended, {510, 500}, 2);
    f.touch(TouchPhase::Ended, {500, 500}, 1);
    EXPECT_EQ(events, "02");
    EXPECT_EQ(behind->log, "");
}

TEST(Dispatch, ANodeScaledToNothingCatchesNoTouch) {
    InputFixture f;
    auto* button = f.scene->addChild(Button::create("box100x50.png"));
    button->setPosition(600, 900);
    // A scale of zero has no inverse, so a canvas point cannot be turned into a point of the node.
    // The list below is flat in x only, which is enough for the same problem.
    button->setScale(0);
    int events = 0;
    button->addTouchEventListener([&](Button&, TouchEventType) { ++events; });
    auto* list = f.scene->addChild(ScrollView::create());
    list->setViewSize({400, 300});
    list->setScale(0, 1);
    auto* behind = f.scene->addChild(std::make_unique<Recorder>("L", true, false), -1);
    // Inside the area the list would cover at full scale, so the layer behind hears this only if
    // the flat list lets it through.
    f.touch(TouchPhase::Began, {10, 10});
    f.touch(TouchPhase::Ended, {10, 10});
    EXPECT_EQ(events, 0);
    EXPECT_EQ(behind->log, "Lb Le ");
}

TEST(Dispatch, ANewSceneCancelsWhatTheOldOneHeld) {
    InputFixture f;
    std::string events;
    auto* button = recordingButton(*f.scene, {200, 200}, events);
    f.touch(TouchPhase::Began, {200, 200});
    f.stage.replaceScene(std::make_unique<Scene>(), TransitionKind::Fade, 0.5f);
    f.frames(1);
    EXPECT_EQ(events, "03");
    EXPECT_FALSE(button->isHighlighted()); // not left pressed through the fade
}

TEST(ButtonInList, ASecondFingerDoesNotStopTheDrag) {
    InputFixture f;
    auto* list = f.scene->addChild(ScrollView::create());
    list->setViewSize({400, 300});
    list->setInnerContainerSize({400, 900});
    const float top = list->inner().position().y;
    f.touch(TouchPhase::Began, {100, 50}, 1);
    for (int i = 1; i <= 5; ++i) {
        f.stage.frame(1.0f / 60);
        f.touch(TouchPhase::Moved, {100, 50.0f + 20.0f * i}, 1);
    }
    f.touch(TouchPhase::Began, {300, 150}, 2); // a tap with another finger
    f.touch(TouchPhase::Ended, {300, 150}, 2);
    // Measured after the other finger's tap, so the second half of the drag is judged by itself.
    const float mid = list->inner().position().y;
    for (int i = 6; i <= 10; ++i) {
        f.stage.frame(1.0f / 60);
        f.touch(TouchPhase::Moved, {100, 50.0f + 20.0f * i}, 1);
    }
    f.touch(TouchPhase::Ended, {100, 250}, 1);
    EXPECT_GT(mid, top + 50);
    // The last five moves carry the finger 100 points further; a drag stopped by the tap would
    // leave the content at mid.
    EXPECT_GT(list->inner().position().y, mid + 80); // still following the first finger
}

// The wheel moves a list the way a finger would: on towards the end for positive notches,
// never past either end, and only the list under the pointer.
TEST(WheelInList, NotchesScrollTheListUnderThePointerWithinItsEnds) {
    InputFixture f;
    auto* list = f.scene->addChild(ScrollView::create());
    list->setViewSize({400, 300});
    list->setInnerContainerSize({400, 900});
    auto* other = f.scene->addChild(ScrollView::create());
    other->setPosition(400, 0);
    other->setViewSize({300, 300});
    other->setInnerContainerSize({300, 900});
    const float top = list->inner().position().y; // -600
    auto wheel = [&](Vec2 at, float notches) {
        // Wheel events carry view pixels, so the canvas point is converted first. The event is
        // only queued, and the frame after it applies the scroll.
        f.stage.queueWheel({f.stage.canvasToView(at), notches});
        f.frames(1);
    };
    struct Case {
        const char* what;
        Vec2 at;
        float notches;
        float expected; // the first list's inner y afterwards
    };
    // The cases build on each other, each starting where the last one left the list, so their
    // order matters. One notch is 80 points: -600 goes to -520, a quarter notch adds 20 to make
    // -500, and five notches back would give -900 but stop at -600.
    const Case cases[] = {
        {"one notch down the list", {200, 150}, 1, top + 80},
        {"a touchpad's fraction", {200, 150}, 0.25f, top + 100},
        {"back up, stopped at the top", {200, 150}, -5, top},
        {"outside the list", {200, 350}, 3, top},
        {"over the other list", {500, 150}, 3, top},
        {"far down, stopped at the end", {200, 150}, 40, 0},
    };
    for (const Case& c : cases) {
        wheel(c.at, c.notches);
        EXPECT_FLOAT_EQ(list->inner().position().y, c.expected) << c.what;
    }
    EXPECT_FLOAT_EQ(other->inner().position().y, -600 + 240); // only its own three notches

    // While the switch is off, and while a finger holds the list, the wheel does nothing.
    list->jumpToPercentVertical(0);
    f.stage.events().setEnabled(false);
    wheel({200, 150}, 2);
    EXPECT_FLOAT_EQ(list->inner().position().y, top);
    f.stage.events().setEnabled(true);
    f.touch(TouchPhase::Began, {200, 150});
    wheel({200, 150}, 2);
    EXPECT_FLOAT_EQ(list->inner().position().y, top);
    f.touch(TouchPhase::Ended, {200, 150});
    wheel({200, 150}, 2);
    // Two notches from the top, 160 points. The notches turned away earlier were not saved up, or
    // the list would have gone further.
    EXPECT_FLOAT_EQ(list->inner().position().y, top + 160);
}
