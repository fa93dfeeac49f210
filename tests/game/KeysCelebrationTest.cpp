// The end of each game played by the keys, and by one scanning switch: after the last letter,
// piece, pair, picture or answer, Enter (the switch) pressed every 0.1 s through the celebration
// never takes the way back; the game goes on to what follows and its finish is counted.
#include "BodyGameFixture.hpp"
#include "engine/input/Keys.hpp"
#include "engine/scene/Label.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/alphabet/PlayArea8_ABCD.hpp"
#include "game/bodygames/PlayArea_4.hpp"
#include "game/bodygames/PlayArea_5.hpp"
#include "game/bodygames/PlayArea_6.hpp"
#include "game/bodygames/PlayArea_7.hpp"
#include "game/tables/AlphabetLevels.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {
constexpr vk::Vec2 kOff = BodyGameFixture::kOff;

struct KeysGame : BodyGameFixture {
    explicit KeysGame(bool scanning) {
        if (scanning) platform.stage().focus().setScan(1000, false);
    }
    vk::KeyFocus& focus() { return platform.stage().focus(); }
    bool carrying() { return focus().carrying(platform.stage().events()); }
    void key(int code) { platform.keyPressed(code); }
    // Tabs until the node has the focus (the scan, if on, is held still meanwhile by the keys).
    void focusOn(const vk::Node& node) {
        for (int i = 0; i < 80 && focus().focused() != &node; ++i)
            key(vk::kKeyTab);
        ASSERT_EQ(focus().focused(), &node);
    }
    void waitForInput() {
        for (int i = 0; i < 400 && !inputOn(); ++i)
            platform.stepFrame();
    }
    int finished(int activity) {
        return platform.stage().settings().getInt("GC_Finished_" + std::to_string(activity));
    }
    // Enter every 0.1 s until another scene is up (or 10 s); then what shows.
    std::string hammerUntilNextScreen() {
        const vk::Scene* here = platform.stage().runningScene();
        for (int i = 0; i < 100 && platform.stage().runningScene() == here; ++i) {
            key(vk::kKeyEnter);
            platform.wait(0.1);
        }
        platform.wait(0.6); // the fade, if any
        return platform.screenName();
    }
};

struct Case {
    const char* name;
    int activity;
    const char* next;
    // Plays the game up to its last move by the keys and makes it; returns its screen's name.
    std::function<std::string(KeysGame&)> playToTheEnd;
};

std::string lastLetterOfEar(KeysGame& f) {
    int level = 0;
    for (int l = 1; l <= 26 && !level; ++l)
        if (Alphabet::level(l)->word.size() == 3) level = l;
    f.platform.stage().settings().setInt(SettingsKey::PA8_Open_Level, level);
    auto& s = f.open<PlayArea8_ABCD>();
    f.platform.wait(1.1);
    // Spelt from the left: each letter pressed goes to the first open box.
    for (int k = 1; k <= s.wordLength; ++k) {
        if (s.dragLetters[k]->position().x >= kOff.x) continue; // the given letter
        f.focusOn(*s.dragLetters[k]);
        f.key(vk::kKeyEnter);
        EXPECT_FALSE(f.carrying());
        if (k < s.wordLength) f.platform.wait(0.7);
    }
    return "PlayArea8_ABCD";
}

std::string lastPuzzlePiece(KeysGame& f) {
    SelectedCharcter = 1;
    auto& s = f.open<PlayArea_4>();
    f.platform.wait(1.1);
    for (int placed = 0; placed < 8; ++placed) {
        // The box of the lit place's part: pressed, its piece goes there.
        const vk::Node* lit = f.focus().placeInTurn(*f.platform.stage().runningScene());
        int n = 0;
        for (int m = 1; m <= 8 && !n; ++m)
            if (s.targetPart[m] == lit) n = m;
        EXPECT_NE(n, 0);
        if (!n) break;
        f.focusOn(*s.panelBox[n]);
        f.key(vk::kKeyEnter);
        if (placed < 7) f.platform.wait(0.4);
    }
    return "PlayArea_4";
}

std::string lastMemoryPair(KeysGame& f) {
    auto& s = f.open<PlayArea_7>();
    f.platform.wait(1.1);
    for (int a = 1; a <= PlayArea_7::kPairs; ++a) {
        const int b = a + PlayArea_7::kPairs; // the two cards of a picture
        f.focusOn(*s.closeCard[a]);
        f.key(vk::kKeyEnter);
        f.platform.wait(0.5);
        f.focusOn(*s.closeCard[b]);
        f.key(vk::kKeyEnter);
        if (s.pairsFound < PlayArea_7::kPairs) f.platform.wait(0.5);
    }
    return "PlayArea_7";
}

std::string lastSortedPicture(KeysGame& f) {
    auto& s = f.open<PlayArea_6>();
    f.platform.wait(1.1);
    for (int i = 1; i <= PlayArea_6::kItems; ++i) {
        const bool paired = PlayArea_6::kindOf(s.partPicture->tag()) == PlayArea_6::Kind::Paired;
        f.focusOn(*s.partPicture);
        f.key(vk::kKeyEnter);
        f.focusOn(paired ? *s.pairedBoard : *s.singleBoard);
        f.key(vk::kKeyEnter);
        if (i < PlayArea_6::kItems) {
            f.platform.wait(0.2);
            f.waitForInput();
        }
    }
    return "PlayArea_6";
}

std::string lastMissingPart(KeysGame& f) {
    HidePart = 8;
    auto& s = f.open<PlayArea_5>();
    f.platform.wait(1.1);
    f.focusOn(*s.panelBox[s.partOrder[8]]);
    f.key(vk::kKeyEnter);
    return "PlayArea_5";
}

TEST(KeysCelebration, PressesThroughEachCelebrationNeverLeaveAndTheFinishCounts) {
    const Case cases[] = {
        {"alphabet", 3, "PlayArea8_ABCD", lastLetterOfEar},
        {"puzzle", 6, "WellDone_Popup", lastPuzzlePiece},
        {"memory", 7, "WellDone_Popup", lastMemoryPair},
        {"sorting", 4, "WellDone_Popup", lastSortedPicture},
        {"missing part", 5, "WellDone_Popup", lastMissingPart},
    };
    for (const Case& c : cases)
        for (const bool scanning : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (scanning ? ", one switch" : ", keys"));
            KeysGame f(scanning);
            c.playToTheEnd(f);
            if (testing::Test::HasFailure()) return;
            EXPECT_EQ(f.hammerUntilNextScreen(), c.next);
            EXPECT_EQ(f.finished(c.activity), 1);
        }
}

} // namespace
