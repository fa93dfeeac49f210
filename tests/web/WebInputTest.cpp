// The web player's input translation and settings text, natively: what the browser tests
// cannot reach one case at a time.
#include "platform/web/WebInput.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

using namespace vk;

namespace {
// A phone's canvas, 390 by 844 CSS pixels, 100 and 50 pixels into the page; its frame at a
// device pixel ratio of 2.
const CanvasBox kBox{100, 50, 390, 844};
const Size kFrame{780, 1688};

// The four touch fields these tests check, copied out of TouchInput so that whole lists compare
// with one EXPECT_EQ. Coordinates compare exactly, without a tolerance, so the inputs are chosen
// to map onto whole numbers.
struct Seen {
    TouchPhase phase;
    int id;
    float x, y;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> seen(const std::vector<TouchInput>& touches) {
    std::vector<Seen> out;
    for (const TouchInput& t : touches)
        out.push_back({t.phase, t.id, t.viewPoint.x, t.viewPoint.y});
    return out;
}
} // namespace

// The box's corner is subtracted first, then each axis is scaled by frame size over box size. For
// (295, 472) that is 195 * 780 / 390 = 390 and 422 * 1688 / 844 = 844. Points outside the box are
// not clamped: (90, 40) lies 10 pixels before the corner on both axes and gives (-20, -20).
TEST(WebInput, PagePixelsMapOntoTheFrameAndTheFrameIsInDevicePixels) {
    struct Case {
        double x, y;
        Vec2 view;
    } cases[] = {
        {100, 50, {0, 0}}, {295, 472, {390, 844}}, {490, 894, {780, 1688}}, {90, 40, {-20, -20}}};
    for (const Case& c : cases)
        EXPECT_EQ(pageToView(c.x, c.y, kBox, kFrame), c.view) << c.x << "," << c.y;
    // A width of zero leaves no scale to divide by, so the answer is the origin rather than an
    // infinity or a NaN.
    EXPECT_EQ(pageToView(200, 200, {0, 0, 0, 10}, kFrame), Vec2{}) << "a box without area";

    EXPECT_EQ(frameFor(390, 844, 2), kFrame);
    // 390.5 * 3 is 1171.5, which goes up to 1172; 844 * 3 is exactly 2532.
    EXPECT_EQ(frameFor(390.5, 844, 3), (Size{1172, 2532})) << "rounded";
    EXPECT_EQ(frameFor(600, 800, 0), (Size{600, 800})) << "no ratio reads as 1";
    EXPECT_EQ(frameFor(600, 800, std::numeric_limits<double>::quiet_NaN()), (Size{600, 800}));
    // Both the zero width and the negative height are raised to 1.
    EXPECT_EQ(frameFor(0, -5, 2), (Size{1, 1})) << "never empty";
}

TEST(WebInput, TheLeftMouseButtonIsTouchZero) {
    WebInput input(kFrame);
    EXPECT_TRUE(input.mouseMove(200, 200, kBox).empty()) << "a move with no button down";
    EXPECT_TRUE(input.mouseDown(2, 200, 200, kBox).empty()) << "the right button";
    EXPECT_EQ(seen(input.mouseDown(0, 100, 50, kBox)),
              (std::vector<Seen>{{TouchPhase::Began, 0, 0, 0}}));
    // A repeated press must not begin touch 0 again while it is held, or one release would have
    // two beginnings to answer.
    EXPECT_TRUE(input.mouseDown(0, 120, 60, kBox).empty()) << "down twice";
    EXPECT_EQ(seen(input.mouseMove(295, 472, kBox)),
              (std::vector<Seen>{{TouchPhase::Moved, 0, 390, 844}}));
    EXPECT_TRUE(input.mouseUp(1, 295, 472, kBox).empty()) << "another button's release";
    // The release counts even outside the box, since otherwise the touch would stay held. Its
    // point is left unclamped: (600 - 100) * 2 = 1000 and (1000 - 50) * 2 = 1900, beyond the 780
    // by 1688 frame.
    EXPECT_EQ(seen(input.mouseUp(0, 600, 1000, kBox)),
              (std::vector<Seen>{{TouchPhase::Ended, 0, 1000, 1900}}))
        << "released off the canvas";
    EXPECT_EQ(input.held(), 0);
}

TEST(WebInput, EveryFingerIsATouchOfItsOwnAndOnlyChangedPointsCount) {
    using Kind = WebInput::TouchKind;
    WebInput input(kFrame);
    // The browser's identifiers 7 and 42 come out as touches 1 and 2, numbered in order of
    // arrival; 0 is the mouse's. The last field says whether the point changed in this event.
    const BrowserTouch a{7, 100, 50, true}, b{42, 295, 472, true};
    EXPECT_EQ(seen(input.touches(Kind::Start, std::vector{a, b}, kBox)),
              (std::vector<Seen>{{TouchPhase::Began, 1, 0, 0}, {TouchPhase::Began, 2, 390, 844}}));
    EXPECT_EQ(input.held(), 2);

    // The browser lists every finger on the screen; only the one that moved counts.
    const BrowserTouch still{7, 100, 50, false}, moved{42, 490, 894, true};
    EXPECT_EQ(seen(input.touches(Kind::Move, std::vector{still, moved}, kBox)),
              (std::vector<Seen>{{TouchPhase::Moved, 2, 780, 1688}}));
    EXPECT_EQ(seen(input.touches(Kind::End, std::vector{a, BrowserTouch{99, 0, 0, true}}, kBox)),
              (std::vector<Seen>{{TouchPhase::Ended, 1, 0, 0}}))
        << "a finger never seen beginning is ignored";
    EXPECT_EQ(seen(input.touches(Kind::Cancel, std::vector{moved}, kBox)),
              (std::vector<Seen>{{TouchPhase::Cancelled, 2, 780, 1688}}));
    EXPECT_EQ(input.held(), 0);
    // Finger 42 was let go by the cancel, so a late move for it finds no touch and yields nothing.
    EXPECT_TRUE(input.touches(Kind::Move, std::vector{moved}, kBox).empty());

    // A browser that reuses an identifier still makes a new touch of it.
    EXPECT_EQ(seen(input.touches(Kind::Start, std::vector{a}, kBox)),
              (std::vector<Seen>{{TouchPhase::Began, 3, 0, 0}}));
}

TEST(WebInput, CancellingLetsGoOfEverythingHeld) {
    WebInput input(kFrame);
    input.mouseDown(0, 295, 472, kBox);
    input.touches(WebInput::TouchKind::Start, std::vector{BrowserTouch{5, 100, 50, true}}, kBox);
    // No point is passed in, so each touch is cancelled at the last place it was reported, the
    // mouse before the finger.
    EXPECT_EQ(seen(input.cancelAll()), (std::vector<Seen>{{TouchPhase::Cancelled, 0, 390, 844},
                                                          {TouchPhase::Cancelled, 1, 0, 0}}));
    EXPECT_EQ(input.held(), 0);
    // The button's real release may still arrive after a cancel; it must not end the same touch
    // twice.
    EXPECT_TRUE(input.mouseUp(0, 295, 472, kBox).empty());
    EXPECT_TRUE(input.cancelAll().empty());
}

TEST(WebInput, TheWheelScrollsInNotchesWhereThePointerIs) {
    struct Case {
        const char* what;
        double deltaY;
        int mode;
        std::optional<float> notches;
    };
    // Mode 0 counts pixels, 100 to a notch, so -25 gives -0.25. Mode 1 counts lines, three to a
    // notch, and mode 2 counts pages, each worth eight notches. A zero or NaN delta gives no value
    // at all, not a scroll of zero.
    const Case cases[] = {
        {"a mouse notch down, in pixels", 100, 0, 1.0f},
        {"a touchpad's small push up", -25, 0, -0.25f},
        {"three lines", 3, 1, 1.0f},
        {"a page", 1, 2, 8.0f},
        {"sideways only", 0, 0, std::nullopt},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wheelNotches(c.deltaY, c.mode), c.notches) << c.what;
    const WebInput in(kFrame);
    // The pointer goes through the same mapping as touches: 195 and 422 pixels into the box,
    // doubled.
    const auto w = in.wheel(100, 0, 100 + 195, 50 + 422, kBox);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->viewPoint, (Vec2{390, 844}));
}
