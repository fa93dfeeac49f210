// Questions asked over a screen hold the keys' focus and the scan to their own buttons, start
// on No, and the alphabet's reset by keys or a switch only ever asks: its Yes leads to the
// grown-ups' gate, never straight to level 1.
#include "CardScreenFixture.hpp"
#include "engine/input/Keys.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/alphabet/PlayArea8_ABCD.hpp"
#include "game/app/Children.hpp"
#include "game/corner/GrownUpsCorner.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {
using NodeSet = std::set<const vk::Node*>;

struct Asked : CardScreenFixture {
    vk::KeyFocus& focus() { return platform.stage().focus(); }
    int level() { return platform.stage().settings().getInt(SettingsKey::PA8_Open_Level); }
    NodeSet visited(int steps, const std::function<void()>& step) {
        NodeSet seen;
        for (int i = 0; i < steps; ++i) {
            step();
            if (focus().focused()) seen.insert(focus().focused());
        }
        return seen;
    }
    // Tab and the scan stay on the question's two buttons, starting on No.
    void checkHeld(const vk::Node* no, const vk::Node* yes, const char* what) {
        // Asked by the keys the ring is up on the question at once; asked by a finger, the first
        // key shows it.
        platform.stepFrame();
        if (!focus().ringShown()) platform.keyPressed(vk::kKeyTab);
        platform.stepFrame();
        EXPECT_EQ(focus().focused(), no) << what << ": the question does not start on No";
        EXPECT_EQ(visited(12, [&] { platform.keyPressed(vk::kKeyTab); }), (NodeSet{no, yes}))
            << what << ": Tab left the question";
        focus().setScan(250, false);
        EXPECT_EQ(visited(12, [&] { platform.wait(0.25); }), (NodeSet{no, yes}))
            << what << ": the scan left the question";
        focus().setScan(0, false);
    }
    void tabTo(const vk::Node* node) {
        for (int i = 0; i < 10 && focus().focused() != node; ++i)
            platform.keyPressed(vk::kKeyTab);
        ASSERT_EQ(focus().focused(), node);
    }
    // The keys' way to the board's reset: last in the order, so Shift+Tab from the first letter.
    void keysOnReset(PlayArea8_ABCD& board) {
        platform.keyPressed(vk::kKeyTab);
        platform.keyPressed(vk::kKeyShiftTab);
        ASSERT_EQ(focus().focused(), board.resetButton);
        platform.keyPressed(vk::kKeyEnter);
        platform.wait(0.4);
        ASSERT_NE(board.resetQuestion, nullptr);
        ASSERT_TRUE(board.resetQuestion->isVisible());
    }
};

TEST(KeysQuestions, TheCornersQuestionHoldsTheFocusAndTheScan) {
    Asked f;
    auto& corner = f.open<GrownUpsCorner>();
    f.platform.wait(1.1);
    f.platform.tap(corner.alphabetReset->position());
    f.platform.wait(0.4);
    ASSERT_TRUE(corner.confirmLayer->isVisible());
    f.checkHeld(corner.confirmNo, corner.confirmYes, "the corner");
}

TEST(KeysQuestions, TheBoardsResetByKeysAsksAndNoKeepsTheLevel) {
    Asked f;
    f.platform.stage().settings().setInt(SettingsKey::PA8_Open_Level, 12);
    auto& board = f.open<PlayArea8_ABCD>();
    f.platform.wait(1.1);
    f.keysOnReset(board);
    EXPECT_EQ(f.level(), 12) << "the keys' reset acted before asking";
    f.checkHeld(board.resetNo, board.resetYes, "the board");

    // Enter on No, and the back key, answer no; the board plays on.
    for (const int answer : {vk::kKeyEnter, vk::kKeyEscape}) {
        f.tabTo(board.resetNo);
        f.platform.keyPressed(answer);
        f.platform.wait(0.4);
        EXPECT_FALSE(board.resetQuestion->isVisible()) << "key " << answer;
        EXPECT_EQ(f.level(), 12);
        EXPECT_EQ(f.platform.screenName(), "PlayArea8_ABCD");
        if (answer == vk::kKeyEnter) f.keysOnReset(board);
    }

    // Yes is a grown-up's: the gate, then the corner asking its own question.
    f.keysOnReset(board);
    f.tabTo(board.resetYes);
    f.platform.keyPressed(vk::kKeyEnter);
    f.platform.wait(1.0);
    EXPECT_EQ(f.platform.screenName(), "GrownUpsGate");
    EXPECT_EQ(f.level(), 12);
}

// The board's Yes counts the alphabet as left unfinished for the child who plays, not the first.
TEST(KeysQuestions, TheBoardsYesCountsTheAlphabetForTheChildWhoPlays) {
    Asked f;
    auto& store = f.platform.stage().settings();
    Children::add(store, 5, "Ben");
    ASSERT_TRUE(Children::pickAndApply(2));
    auto& board = f.open<PlayArea8_ABCD>();
    f.platform.wait(1.1);
    f.keysOnReset(board);
    f.tabTo(board.resetYes);
    f.platform.keyPressed(vk::kKeyEnter);
    f.platform.wait(1.0);
    EXPECT_EQ(f.platform.screenName(), "GrownUpsGate");
    EXPECT_NE(store.getInt("Child_2.GC_Last_Played_3"), 0) << "not counted for the child playing";
    EXPECT_EQ(store.getInt("GC_Last_Played_3"), 0) << "counted for the first child";
}

TEST(KeysQuestions, TheScanNeverLightsTheBoardsReset) {
    Asked f;
    f.platform.stage().settings().setInt(SettingsKey::PA8_Open_Level, 12);
    auto& board = f.open<PlayArea8_ABCD>();
    f.focus().setScan(250, false);
    for (int i = 0; i < 200; ++i) {
        f.platform.wait(0.25);
        ASSERT_NE(f.focus().focused(), board.resetButton) << "step " << i;
    }
}

TEST(KeysQuestions, TheCornerOpenedForTheResetAsksAtOnceAndStartsOnNo) {
    Asked f;
    AlphabetResetAsked = true; // as the board's Yes leaves it for the gate, and the gate after
    f.platform.stage().replaceScene(GrownUpsCorner::createScene());
    f.platform.stage().applyFrameBoundary();
    f.platform.wait(1.1);
    auto* corner = f.screen<GrownUpsCorner>();
    ASSERT_NE(corner, nullptr);
    EXPECT_TRUE(corner->confirmLayer->isVisible());
    f.checkHeld(corner->confirmNo, corner->confirmYes, "the corner asking");
}

} // namespace
