#include "game/alphabet/PlayArea8_ABCD.hpp"
#include "../engine/TestSupport.hpp"
#include "CardScreenFixture.hpp"
#include "engine/fx/ParticleSystem.hpp"
#include "engine/scene/Label.hpp"
#include "engine/store/FileStore.hpp"
#include "game/alphabet/PA8_WellDone_Popup.hpp"
#include "game/feedback/Hand_Indication.hpp"
#include "game/menus/LevelScreen.hpp"
#include "game/tables/AlphabetLevels.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <fstream>

namespace {
constexpr double kFrame = 1.0 / 60.0;
const vk::Vec2 kBack{96, 1019}; // content points, where they are on the tall layout
const vk::Vec2 kReset{634, 1022};

struct BoardFixture : CardScreenFixture {
    // The board of `level`, input open; the first-time hint already seen unless `hint`.
    explicit BoardFixture(int level, bool hint = false) {
        platform.settings().setInt(SettingsKey::PA8_Open_Level, level);
        platform.settings().setBool(SettingsKey::PA15Indication, !hint);
        open<PlayArea8_ABCD>();
        platform.wait(1.0);
    }
    PlayArea8_ABCD& b() { return *screen<PlayArea8_ABCD>(); }
    int stored() { return platform.settings().getInt(SettingsKey::PA8_Open_Level); }

    // Where a content point is drawn: 1.1 times larger about the middle, Scale_XY flatter.
    static vk::Vec2 at(vk::Vec2 content) { return drawn(1.1f, content); }
    // Picks up letter k where it lies, carries it to a content point and lets go there.
    void carry(int k, vk::Vec2 to, int finger = 0) {
        platform.touchDown(at(b().dragLetters[k]->position()), finger);
        platform.stepFrame();
        platform.touchMove(at(to), finger);
        platform.stepFrame();
        platform.touchUp(at(to), finger);
    }
    // Every letter still to place onto its own box, the drop pause waited out after each.
    void fillWord() {
        for (int k = 1; k <= b().wordLength; ++k) {
            if (!b().dragLetters[k]->isVisible() || b().boxLetters[k]->tag() == 10) continue;
            if (b().dragLetters[k]->position() == Alphabet::kGiven) continue;
            carry(k, b().boxPos[k]);
            if (b().filledCount < b().wordLength) platform.wait(0.6);
        }
    }
    std::string word() {
        std::string w;
        for (int k = 1; k <= b().wordLength; ++k)
            w += b().boxLetters[k]->text();
        return w;
    }
    bool atHome(int k) { return b().dragLetters[k]->position() == b().homePos[k]; }
};
} // namespace

TEST(PlayArea8_ABCD, TheBoardShowsTheStoredLevel) {
    {
        BoardFixture f(21);
        PlayArea8_ABCD& b = f.b();
        EXPECT_EQ(SelectedPart, 21);
        EXPECT_EQ(f.word(), "knUckle");
        EXPECT_EQ(b.pairLabel->text(), "Uu");
        EXPECT_EQ(b.partPicture->texture(), "PA_8_Obj_21.png");
        EXPECT_EQ(b.partPicture->position(), (vk::Vec2{571, 637}));
        EXPECT_EQ(b.boxFontSize, 112);
        for (int k = 1; k <= 7; ++k) {
            SCOPED_TRACE(k);
            const bool given = k == 3;
            EXPECT_EQ(b.boxLetters[k]->name(), b.boxLetters[k]->text());
            EXPECT_EQ(b.dragLetters[k]->text(), b.boxLetters[k]->text());
            EXPECT_EQ(b.boxLetters[k]->style().font, "Cocogoose Pro-trial.ttf");
            EXPECT_FLOAT_EQ(b.boxLetters[k]->style().outlineWidth, 3);
            EXPECT_EQ(b.boxLetters[k]->style().color,
                      given ? PlayArea8_ABCD::kFilledBox : PlayArea8_ABCD::kEmptyBox);
            EXPECT_EQ(b.dragLetters[k]->style().color, PlayArea8_ABCD::kDraggable);
            EXPECT_EQ(b.dragLetters[k]->position(), given ? Alphabet::kGiven : b.homePos[k]);
        }
        EXPECT_EQ(b.filledCount, 1);
    }
    // The two long words keep their two rows, in their own font sizes.
    BoardFixture d(4);
    EXPECT_EQ(d.b().boxFontSize, 68);
    EXPECT_EQ(d.b().boxLetters[9]->position(), (vk::Vec2{558, 263}));
    EXPECT_EQ(d.b().boxLetters[10]->position(), (vk::Vec2{254, 190}));
}

TEST(PlayArea8_ABCD, ARightDropJumpsIntoItsBoxAndColoursIt) {
    BoardFixture f(1); // "Arms"
    // The boxes still to do are striped too, not only paler: the given letter's is not.
    for (int k = 1; k <= f.b().wordLength; ++k)
        EXPECT_EQ(f.b().boxLetters[k]->style().hatched, k != 1) << "box " << k;
    const double t = f.platform.time();
    f.carry(2, f.b().boxPos[2]);
    PlayArea8_ABCD& b = f.b();
    EXPECT_EQ(b.boxLetters[2]->tag(), PlayArea8_ABCD::kFilledTag);
    EXPECT_EQ(b.filledCount, 2);
    EXPECT_FALSE(f.inputOn());
    EXPECT_EQ(b.boxLetters[2]->style().color, PlayArea8_ABCD::kEmptyBox); // until it lands
    f.platform.wait(0.5);
    EXPECT_FALSE(b.dragLetters[2]->isVisible());
    EXPECT_EQ(b.dragLetters[2]->position(), b.boxPos[2]);
    EXPECT_EQ(b.boxLetters[2]->style().color, PlayArea8_ABCD::kFilledBox);
    EXPECT_FALSE(b.boxLetters[2]->style().hatched);
    ASSERT_NE(_hnd15, nullptr);
    ASSERT_NE(_hnd15->smallBurst, nullptr);
    EXPECT_EQ(_hnd15->smallBurst->position(), b.boxPos[2]);
    const auto sounds = f.soundsSince(t);
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].file, "tap button (20).mp3"); // the pick-up
    EXPECT_EQ(sounds[1].file, "tool_particle.mp3");
    EXPECT_NEAR(sounds[1].time - t, 0.5 + 2 * kFrame, 1e-6);
    f.platform.wait(0.1);
    EXPECT_TRUE(f.inputOn());
    // A placed letter is gone for good: touching where it was picks nothing up.
    const double t2 = f.platform.time();
    f.platform.tap(BoardFixture::at(b.boxPos[2]));
    EXPECT_TRUE(f.soundsSince(t2).empty());
}

// Every drop that finds no empty box of its own letter under it sends the letter home.
TEST(PlayArea8_ABCD, AWrongDropGoesHomeWithoutASound) {
    struct Case {
        const char* what;
        int level, fillFirst, letter, box; // box 0: empty space
    };
    const Case cases[] = {
        {"on another letter's box", 1, 0, 2, 3},
        {"on empty space", 1, 0, 2, 0},
        {"a small t on the capital T", 20, 0, 5, 1},
        {"on a box already filled with its letter", 21, 1, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoardFixture f(c.level);
        if (c.fillFirst) {
            f.carry(c.fillFirst, f.b().boxPos[c.fillFirst]);
            f.platform.wait(0.6);
        }
        PlayArea8_ABCD& b = f.b();
        const int filled = b.filledCount;
        const double t = f.platform.time();
        f.carry(c.letter, c.box ? b.boxPos[c.box] : vk::Vec2{250, 800});
        EXPECT_EQ(b.filledCount, filled);
        EXPECT_FALSE(f.inputOn());
        EXPECT_EQ(b.dragLetters[c.letter]->zOrder(), 1);
        f.platform.wait(0.5);
        EXPECT_TRUE(f.atHome(c.letter));
        EXPECT_TRUE(b.dragLetters[c.letter]->isVisible());
        EXPECT_EQ(f.effectsSince(t), std::vector<std::string>{"tap button (20).mp3"});
        f.platform.wait(0.1);
        EXPECT_TRUE(f.inputOn());
        // And its own box still takes it.
        f.carry(c.letter, b.boxPos[c.letter]);
        EXPECT_EQ(b.filledCount, filled + 1);
    }
}

TEST(PlayArea8_ABCD, TheSameLetterFitsAnyOfItsBoxesTheEarliestFirst) {
    {
        // The two "k"s of "knUckle" are interchangeable.
        BoardFixture f(21);
        PlayArea8_ABCD& b = f.b();
        f.carry(5, b.boxPos[1]);
        EXPECT_EQ(b.boxLetters[1]->tag(), PlayArea8_ABCD::kFilledTag);
        f.platform.wait(0.6);
        f.carry(1, b.boxPos[5]);
        EXPECT_EQ(b.boxLetters[5]->tag(), PlayArea8_ABCD::kFilledTag);
        EXPECT_EQ(b.filledCount, 3);
    }
    {
        // A letter over both "e" boxes of "Teeth" fills the earlier, whichever "e" it is.
        BoardFixture f(20);
        PlayArea8_ABCD& b = f.b();
        const vk::Vec2 between = (b.boxPos[2] + b.boxPos[3]) * 0.5f;
        f.carry(3, between);
        EXPECT_EQ(b.boxLetters[2]->tag(), PlayArea8_ABCD::kFilledTag);
        EXPECT_NE(b.boxLetters[3]->tag(), PlayArea8_ABCD::kFilledTag);
        f.platform.wait(0.6);
        f.carry(2, between); // the earlier box is taken now
        EXPECT_EQ(b.boxLetters[3]->tag(), PlayArea8_ABCD::kFilledTag);
    }
}

// The whole alphabet, one board after the other: each full word hops, is spoken and stored,
// and the popup follows after every fourth word and after Z, the next board after the others.
TEST(PlayArea8_ABCD, EveryWordIsSpokenStoredAndLeadsOn) {
    for (int n = 1; n <= Alphabet::kLevels; ++n) {
        SCOPED_TRACE(n);
        BoardFixture f(n);
        const int length = f.b().wordLength;
        const auto* store = dynamic_cast<vk::MemoryStore*>(&f.platform.settings());
        ASSERT_NE(store, nullptr);
        f.fillWord();
        const double last = f.platform.time(); // the last right drop
        const int flushes = store->flushCount();
        ASSERT_EQ(f.b().filledCount, length);

        // The wave starts at 0.6 s: letter k hops 0.1 s after letter k - 1.
        f.platform.wait(0.6 + kFrame);
        EXPECT_GT(f.b().boxLetters[1]->runningActionCount(), 0);
        const float d = 0.1f * float(length);
        const double spoken = last + 0.6 + d + 0.5;
        f.platform.wait(spoken - f.platform.time() - 2 * kFrame);
        EXPECT_EQ(f.stored(), n);
        f.platform.wait(3 * kFrame);
        const auto sounds = f.soundsSince(spoken - 2 * kFrame);
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_EQ(sounds[0].file, Alphabet::wordSound(n));
        EXPECT_NEAR(sounds[0].time, spoken, 1.5 * kFrame);
        EXPECT_EQ(f.stored(), n + 1);
        EXPECT_EQ(SelectedPart, n + 1);
        EXPECT_EQ(store->flushCount(), flushes + 1);

        const double leave = last + 0.6 + d + 2.0;
        f.platform.wait(leave - f.platform.time() - 2 * kFrame);
        EXPECT_FALSE(f.platform.stage().inTransition());
        f.platform.wait(3 * kFrame);
        ASSERT_TRUE(f.platform.stage().inTransition());
        EXPECT_EQ(f.platform.stage().transition()->kind, vk::TransitionKind::Fade);
        const bool popup = n % 4 == 3 || n == 26;
        EXPECT_EQ(f.platform.screenName(), popup ? "PA8_WellDone_Popup" : "PlayArea8_ABCD");
        if (!popup) {
            f.platform.wait(0.6);
            EXPECT_EQ(f.word(), std::string(_partsName[n]));
        }
    }
}

// A button pressed during a word's celebration stops the board's own pending steps: the
// board is left once, by the button, and the level is the one the button says.
TEST(PlayArea8_ABCD, ResetOrBackDuringTheCelebrationWins) {
    struct Case {
        const char* what;
        int level;
        bool reset;
        double after; // seconds after the last right drop
        const char* screen;
        int stored;
    };
    const Case cases[] = {
        {"reset before the advance", 1, true, 1.3, "PlayArea8_ABCD", 1},
        {"reset after the advance, before the popup", 3, true, 2.0, "PlayArea8_ABCD", 1},
        {"back before the advance", 2, false, 1.0, "LevelScreen", 2},
        {"back after the advance", 7, false, 2.5, "LevelScreen", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoardFixture f(c.level);
        f.fillWord();
        f.platform.wait(c.after);
        vk::Sprite* button = c.reset ? f.b().resetButton : f.b().backButton;
        const double t = f.platform.time();
        f.platform.tap(BoardFixture::at(c.reset ? kReset : kBack));
        EXPECT_EQ(f.effectsSince(t), std::vector<std::string>{"tap button (20).mp3"});
        f.platform.wait(0.1);
        EXPECT_NEAR(button->scaleX(), 0.9f, 0.02f); // its own squeeze still plays
        f.platform.wait(0.1);
        EXPECT_EQ(f.platform.screenName(), c.screen);
        EXPECT_FALSE(f.platform.stage().inTransition());
        // Long after the board's own steps would have run: nothing else happened.
        f.platform.wait(4.0);
        EXPECT_EQ(f.platform.screenName(), c.screen);
        EXPECT_EQ(f.stored(), c.stored);
        if (c.reset) {
            EXPECT_EQ(SelectedPart, 1);
            EXPECT_EQ(f.word(), "Arms");
        }
        EXPECT_TRUE(f.inputOn());
        for (const auto& s : f.soundsSince(t + kFrame))
            EXPECT_NE(s.file.rfind("PA15_Sound_", 0), 0u) << s.file;
    }
}

TEST(PlayArea8_ABCD, ResetStartsTheAlphabetOver) {
    BoardFixture f(12);
    f.platform.tap(BoardFixture::at(kReset));
    EXPECT_EQ(f.stored(), 1);
    f.platform.wait(0.2);
    EXPECT_FALSE(f.platform.stage().inTransition());
    EXPECT_EQ(f.word(), "Arms");
}

// A second finger neither moves nor drops the letter the first one holds; a lost touch sends
// the held letter home like a wrong drop, and it can be picked up again.
TEST(PlayArea8_ABCD, OneFingerCarriesALetterAndALostTouchSendsItHome) {
    BoardFixture f(1);
    PlayArea8_ABCD& b = f.b();
    const vk::Vec2 held{250, 600};
    f.platform.touchDown(BoardFixture::at(b.homePos[2]), 1);
    f.platform.touchMove(BoardFixture::at(held), 1);
    f.platform.touchDown(BoardFixture::at(b.homePos[3]), 2); // on another letter
    f.platform.touchMove(BoardFixture::at(b.boxPos[2]), 2);
    f.platform.touchUp(BoardFixture::at(b.boxPos[2]), 2); // over the held letter's box
    EXPECT_NEAR(b.dragLetters[2]->position().x, held.x, 0.5f);
    EXPECT_NEAR(b.dragLetters[2]->position().y, held.y, 0.5f);
    EXPECT_TRUE(f.atHome(3));
    EXPECT_TRUE(b.isDragging);
    EXPECT_EQ(b.filledCount, 1);
    EXPECT_TRUE(f.inputOn());

    f.platform.enterBackground(); // the held touch is lost
    f.platform.enterForeground();
    EXPECT_FALSE(b.isDragging);
    f.platform.wait(0.5);
    EXPECT_TRUE(f.atHome(2));
    EXPECT_EQ(b.dragLetters[2]->zOrder(), 1);
    f.platform.touchUp(BoardFixture::at(b.boxPos[2]), 1); // too late: nothing is dropped
    EXPECT_EQ(b.filledCount, 1);
    f.platform.wait(0.2);
    f.carry(2, b.boxPos[2]);
    EXPECT_EQ(b.filledCount, 2);
}

TEST(PlayArea8_ABCD, TheHandShowsOnTheFirstBoardEverOnly) {
    BoardFixture f(1, /*hint=*/true);
    EXPECT_TRUE(f.platform.settings().getBool(SettingsKey::PA15Indication));
    ASSERT_NE(_hnd15, nullptr);
    vk::Sprite* hand = _hnd15->hand;
    // One cycle is 1.5 s: it started at the board's creation, one second ago.
    f.platform.wait(0.5 + kFrame);
    EXPECT_EQ(hand->opacity(), 255);
    EXPECT_NEAR(hand->position().x, f.b().homePos[2].x, 1.0f);
    f.platform.wait(1.0 - kFrame);
    EXPECT_NEAR(hand->position().x, f.b().boxPos[2].x, 1.0f);
    EXPECT_NEAR(hand->position().y, f.b().boxPos[2].y, 1.0f);
    // Picking a letter up hides it at once.
    f.platform.touchDown(BoardFixture::at(f.b().homePos[3]));
    EXPECT_EQ(hand->opacity(), 0);
    f.platform.touchUp(BoardFixture::at(f.b().homePos[3]));
    f.platform.wait(0.6);

    // Not after the reset, nor on any later board.
    f.platform.tap(BoardFixture::at(kReset));
    f.platform.wait(1.5);
    EXPECT_EQ(_hnd15->hand->opacity(), 0);
    EXPECT_EQ(_hnd15->hand->runningActionCount(), 0);
}

// A stored level outside the alphabet opens "Arms", stores 1 and says so once in the log.
TEST(PlayArea8_ABCD, AStoredLevelOutsideTheAlphabetStartsItOver) {
    const vk::test::TempDir dir;
    const std::string file = dir.file("settings");
    struct Case {
        const char* line; // the level as the settings file holds it; empty: no such key
        int opens;
    };
    const Case cases[] = {{"int PA8_Open_Level 27", 1},
                          {"int PA8_Open_Level 0", 1},
                          {"int PA8_Open_Level -3", 1},
                          {"int PA8_Open_Level 999", 1},
                          {"", 1},
                          {"int PA8_Open_Level 2147483647", 1},
                          {"int PA8_Open_Level -2147483648", 1},
                          {"int PA8_Open_Level 13", 13},
                          {"bool PA8_Open_Level true", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        {
            std::ofstream out(file, std::ios::trunc);
            out << "vantorik-settings 1\nbool PG_FirstTimeLaunch true\n"
                << "bool PG_FirstTimeLaunch2 true\nbool PA15Indication true\n"
                << c.line << (*c.line ? "\n" : "") << "end\n";
        }
        CardScreenFixture f({1080, 2340}, file);
        f.open<PlayArea8_ABCD>();
        EXPECT_EQ(SelectedPart, c.opens);
        EXPECT_EQ(f.screen<PlayArea8_ABCD>()->boxLetters[1]->text(),
                  std::string(1, char('A' + c.opens - 1)));
        const bool mended = c.opens == 1 && std::string(c.line).find("true") == std::string::npos;
        int lines = 0;
        for (const auto& l : f.platform.logLines())
            lines += l.tag == "PlayArea8_ABCD" ? 1 : 0;
        EXPECT_EQ(lines, mended ? 1 : 0);
        // Written back at once: a new launch reads it from the file.
        vk::FileStore reread(file);
        EXPECT_EQ(reread.getInt(SettingsKey::PA8_Open_Level), c.opens);
    }
}

TEST(PlayArea8_ABCD, ActivityThreeOfTheMenuOpensTheStoredLevel) {
    GameFixture f;
    f.platform.settings().setInt(SettingsKey::PA8_Open_Level, 9);
    f.toMenu();
    LevelScreen& menu = *f.screen<LevelScreen>();
    const vk::Node& button = *menu.activityButtons[3];
    const vk::Size s = button.contentSize();
    f.platform.tap(button.convertToWorldSpace({s.width / 2, s.height / 2}));
    f.platform.wait(0.2 + kFrame);
    ASSERT_TRUE(f.platform.stage().inTransition());
    EXPECT_EQ(f.platform.stage().transition()->kind, vk::TransitionKind::Fade);
    EXPECT_EQ(f.platform.screenName(), "PlayArea8_ABCD");
    EXPECT_EQ(SelectedPart, 9);
    EXPECT_EQ(f.screen<PlayArea8_ABCD>()->pairLabel->text(), "Ii");
}
