// The input locks of the body games and the alphabet hold for the keys as for touches: Enter
// and Space pressed on every frame of each lock window take nothing early and nothing twice.
#include "BodyGameFixture.hpp"
#include "engine/input/Keys.hpp"
#include "engine/scene/Label.hpp"
#include "game/alphabet/PlayArea8_ABCD.hpp"
#include "game/bodygames/PlayArea_4.hpp"
#include "game/bodygames/PlayArea_5.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {
using vk::kKeyEnter;
using vk::kKeySpace;
using vk::kKeyTab;
// The tests cut their lock windows in whole frames of this length, so a press lands a known number
// of frames before or after a lock ends.
constexpr double kFrame = BodyGameFixture::kFrame;
// The searches below take only boxes and letters whose x is less than kOff.x; items at or beyond
// it are passed over.
constexpr vk::Vec2 kOff = BodyGameFixture::kOff;

struct KeysFixture : BodyGameFixture {
    using BodyGameFixture::BodyGameFixture;

    vk::KeyFocus& focus() { return platform.stage().focus(); }
    bool carrying() { return focus().carrying(platform.stage().events()); }
    void key(int code) { platform.keyPressed(code); }
    // Tabs until `node` has the focus (what a child sees with the ring).
    void focusOn(const vk::Node& node) {
        for (int i = 0; i < 40 && focus().focused() != &node; ++i)
            key(kKeyTab);
        ASSERT_EQ(focus().focused(), &node);
    }
    // The box of the puzzle's lit place: the piece a press sends onto the body.
    vk::Node& litBox(PlayArea_4& s) {
        const vk::Node* lit = focus().placeInTurn(*platform.stage().runningScene());
        for (int n = 1; n <= 8; ++n)
            if (s.targetPart[n] == lit) return *s.panelBox[n];
        return *s.backButton;
    }
    // Enter and Space on every frame for `seconds`, with `check` after each frame.
    void hammer(double seconds, const std::function<void()>& check) {
        const double until = platform.time() + seconds - 1e-6;
        bool space = false;
        while (platform.time() < until) {
            key(space ? kKeySpace : kKeyEnter);
            space = !space;
            platform.stepFrame();
            check();
        }
    }
};

TEST(KeyLocks, TheOpeningSecondOfEachGameTakesNoKey) {
    struct Case {
        const char* name;
        std::function<vk::Node&(KeysFixture&)> open; // the screen, and the item to press
        std::function<bool(KeysFixture&)> taken;
    };
    const Case cases[] = {
        {"puzzle",
         [](KeysFixture& f) -> vk::Node& {
             auto& s = f.open<PlayArea_4>();
             return f.litBox(s); // pressed, its piece goes onto the body
         },
         [](KeysFixture& f) { return f.screen<PlayArea_4>()->placedCount() > 0; }},
        {"missing part",
         [](KeysFixture& f) -> vk::Node& {
             HidePart = 1;
             auto& s = f.open<PlayArea_5>();
             return *s.panelBox[s.partOrder[1]];
         },
         [](KeysFixture& f) {
             return !f.screen<PlayArea_5>()
                         ->panelIcon[f.screen<PlayArea_5>()->partOrder[1]]
                         ->isVisible();
         }},
        {"alphabet",
         [](KeysFixture& f) -> vk::Node& {
             auto& s = f.open<PlayArea8_ABCD>();
             return *s.dragLetters[2]; // the first open box's letter: pressed, it goes there
         },
         [](KeysFixture& f) { return f.screen<PlayArea8_ABCD>()->filledCount > 1; }},
    };
    for (const Case& c : cases) {
        KeysFixture f;
        vk::Node& item = c.open(f);
        f.focusOn(item);
        f.hammer(1.0 - 2 * kFrame,
                 [&] { EXPECT_FALSE(c.taken(f)) << c.name << " took a key early"; });
        f.platform.wait(3 * kFrame);
        f.key(kKeyEnter);
        EXPECT_TRUE(c.taken(f)) << c.name << ": a key after the lock does nothing";
    }
}

TEST(KeyLocks, APlacedPuzzlePieceHoldsTheKeysForItsJumpAndCountsOnce) {
    KeysFixture f;
    SelectedCharcter = 1;
    vk::Random::seed(1);
    auto& s = f.open<PlayArea_4>();
    f.platform.wait(1.0);
    f.focusOn(f.litBox(s));
    f.key(kKeyEnter);
    EXPECT_FALSE(f.carrying());
    EXPECT_EQ(s.placedCount(), 1);
    // Enter on the next lit place's box during the 0.3 s jump sends nothing there.
    f.focusOn(f.litBox(s));
    f.hammer(0.3 - 2 * kFrame, [&] {
        EXPECT_FALSE(f.carrying()) << "picked up during the jump";
        EXPECT_EQ(s.placedCount(), 1);
    });
    f.platform.wait(3 * kFrame);
    f.key(kKeyEnter);
    EXPECT_EQ(s.placedCount(), 2) << "the keys did not come back after the jump";
}

TEST(KeyLocks, TheMissingPartsAnswerIsTakenOnceUntilTheNextTurn) {
    KeysFixture f;
    HidePart = 2;
    auto& s = f.open<PlayArea_5>();
    f.platform.wait(1.0);
    const int n = s.partOrder[2];
    f.focusOn(*s.panelBox[n]);
    // Taken before the press, so that the sound of the press itself is counted.
    const double t = f.platform.time();
    f.key(kKeyEnter);
    EXPECT_EQ(s.answerIndex, n);
    EXPECT_FALSE(f.inputOn());
    // Until the next turn fades in, no key answers again or plays the tap a second time.
    f.hammer(2.3 - 2 * kFrame, [&] { EXPECT_EQ(HidePart, 2); });
    const std::vector<std::string> heard = f.effectsSince(t);
    // Only the tap sound is counted, because other effects may play before the next turn.
    const auto taps = std::count(heard.begin(), heard.end(), std::string("tap button (20).mp3"));
    EXPECT_EQ(taps, 1);
    f.platform.wait(3 * kFrame);
    EXPECT_EQ(HidePart, 3);
}

TEST(KeyLocks, AnAlphabetLetterDroppedByTheKeysHoldsThemAndFillsItsBoxOnce) {
    KeysFixture f;
    f.platform.stage().settings().setInt(SettingsKey::PA8_Open_Level, 1);
    auto& s = f.open<PlayArea8_ABCD>();
    f.platform.wait(1.0);
    int letter = 0;
    for (int k = 1; k <= s.wordLength && !letter; ++k)
        if (s.dragLetters[k]->position().x < kOff.x) letter = k;
    ASSERT_NE(letter, 0);
    // The first open box's letter, pressed, goes straight there.
    f.focusOn(*s.dragLetters[letter]);
    f.key(kKeySpace);
    EXPECT_FALSE(f.carrying());
    EXPECT_EQ(s.filledCount, 2);
    f.hammer(0.6 - 2 * kFrame, [&] {
        EXPECT_FALSE(f.carrying()) << "a letter was picked up while the drop lands";
        EXPECT_EQ(s.filledCount, 2);
    });
    f.platform.wait(3 * kFrame);
    EXPECT_EQ(s.filledCount, 2);
}

} // namespace
