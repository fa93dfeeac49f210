/*
 * Checks the grown-ups' corner from the stored figures up to the screen that shows them. Plain
 * stores and a replaced clock test the counting, date text and import rules without a game, while
 * the Corner fixture launches the whole game and drives the screen by taps and keys. Tests that
 * start the game twice on one settings file prove what survives a restart. The wall clock, the log
 * echo, the record of logged values and the sound switches outlive a single test, so a test that
 * changes one of them sets it again for the tests after it.
 */
#include "game/corner/GrownUpsCorner.hpp"
#include "../engine/TestSupport.hpp"
#include "GameFixture.hpp"
#include "engine/core/WallClock.hpp"
#include "engine/scene/Label.hpp"
#include "engine/store/FileStore.hpp"
#include "engine/store/SettingsImport.hpp"
#include "game/app/ActivityProgress.hpp"
#include "game/app/SettingsRules.hpp"
#include "game/app/SoundLevels.hpp"
#include "game/corner/CalendarText.hpp"
#include "game/corner/CornerOptions.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

// The corner's figures: kept under keys of their own, read forgivingly, shown as labels.
namespace {
using vk::test::TempDir;

// An empty settingsFile gives a game whose settings live in memory; a path gives one that can be
// closed and started again on the same file.
struct Corner : GameFixture {
    explicit Corner(std::string settingsFile = {}) : GameFixture({1080, 2340}, settingsFile) {
        platform.wait(0.5);
    }
    // Goes straight to the corner without passing through the menu. The new scene takes over at
    // the frame boundary, and the 1.1 s let the screen's opening pass before a test taps it. The
    // reference belongs to the running scene, so another open() or a change of screen ends its
    // use.
    GrownUpsCorner& open() {
        platform.stage().replaceScene(GrownUpsCorner::createScene());
        platform.stage().applyFrameBoundary();
        platform.wait(1.1);
        return *screen<GrownUpsCorner>();
    }
    vk::SettingsStore& store() { return platform.settings(); }
};
} // namespace

// Two ends of activity 1, one finished and one not, give two flushes but a count of one. The deck
// opened beforehand goes out with the first of them. Activity 8 adds neither a flush nor an entry.
TEST(ActivityProgress, AnActivityEndWritesItsFiguresInOneFlush) {
    vk::MemoryStore store;
    ActivityProgress progress(store);
    // The clock stands 75 s past a whole minute. Times are kept in whole minutes, so the last 15 s
    // are cut off and the figure reads back as 60 s past.
    vk::WallClock::setSource({[] { return std::int64_t(1798102800 + 75); }, {}});
    progress.categoryOpened(2);
    EXPECT_EQ(store.flushCount(), 0) << "opening a deck waits for its end";
    progress.activityEnded(1, true);
    progress.activityEnded(1, false);
    progress.activityEnded(8, true); // no such activity
    vk::WallClock::useSystem();
    EXPECT_EQ(store.flushCount(), 2);
    EXPECT_EQ(progress.figures(1).finished, 1);
    EXPECT_EQ(progress.figures(1).lastPlayed, 1798102800 + 60) << "whole minutes";
    EXPECT_EQ(progress.categoryOpens(2), 1);
    // Decks and activities are numbered separately: opening deck 2 must not make activity 2 look
    // played.
    EXPECT_EQ(progress.figures(2).lastPlayed, 0);
    // The three entries are the finished count and last-played minute of activity 1, and the open
    // count of deck 2.
    EXPECT_EQ(store.entries().size(), 3u);
}

TEST(ActivityProgress, OddStoredValuesReadSensiblyAndAreLoggedOnce) {
    struct Case {
        const char* key;
        vk::SettingsStore::Value stored;
        int finished;
        std::int64_t lastPlayed;
    };
    using T = vk::SettingsStore::Type;
    // Each row stores one key, so the other figure has to read 0. Last-played values are minutes
    // since 1970: 5 falls in 1970 and is refused, while 29968380 times 60 gives 1798102800 s. A
    // bool under a number's key reads as 0, even when it holds 1.
    const Case cases[] = {
        {"GC_Finished_4", {T::Int, -3}, 0, 0},
        {"GC_Finished_4", {T::Bool, 1}, 0, 0},
        {"GC_Finished_4", {T::Int, 2147483647}, 2147483647, 0},
        {"GC_Last_Played_4", {T::Int, 5}, 0, 0}, // before 2020
        {"GC_Last_Played_4", {T::Int, -40}, 0, 0},
        {"GC_Last_Played_4", {T::Bool, 1}, 0, 0},
        {"GC_Last_Played_4", {T::Int, 29968380}, 0, 29968380LL * 60}, // 2026-12-24 09:00
    };
    for (const Case& c : cases) {
        Corner s;
        // The record of what has been logged is kept outside the ActivityProgress object, and
        // several rows share a key. Without this reset a later row could find its key already
        // reported and count no line.
        ActivityProgress::forgetLoggedValues();
        std::map<std::string, vk::SettingsStore::Value> values{{c.key, c.stored}};
        s.store().replaceWith(values);
        const ActivityProgress progress(s.store());
        // Six reads of the same bad value, two in each round, may leave a single log line behind.
        for (int read = 0; read < 3; ++read) {
            EXPECT_EQ(progress.figures(4).finished, c.finished) << c.key << " " << c.stored.value;
            EXPECT_EQ(progress.figures(4).lastPlayed, c.lastPlayed) << c.key;
        }
        // No row stores a plain 0, so two zeros expected together mean that the stored value was
        // refused.
        const bool odd = c.finished == 0 && c.lastPlayed == 0;
        int lines = 0;
        for (const auto& l : s.platform.logLines())
            lines += l.tag == "ActivityProgress";
        EXPECT_EQ(lines, odd ? 1 : 0) << c.key << " " << c.stored.value;
        // The next finish starts the count over from what reads.
        ActivityProgress(s.store()).activityEnded(4, true);
        // A refused -3 counts as 0 and becomes 1, while 2147483647 stays where it is instead of
        // overflowing. The progress object was made before this write, so it must read the store
        // afresh on every call.
        EXPECT_EQ(progress.figures(4).finished,
                  c.finished == 2147483647 ? c.finished : c.finished + 1);
    }
}

TEST(CalendarText, ReadsAsAGrownUpWritesIt) {
    struct Case {
        std::int64_t at;
        int offset;
        const char* text;
    };
    // Offsets are seconds east of UTC. Ten hours back from 09:00 crosses midnight into 23
    // December, and the 2000 row needs the leap day of a century year. The last row is one second
    // before 2020, which shows that seconds are cut, not rounded up.
    const Case cases[] = {
        {1798102800, 0, "24 Dec 2026, 09:00"},          {1798102800, 3600, "24 Dec 2026, 10:00"},
        {1798102800, -10 * 3600, "23 Dec 2026, 23:00"}, {951782400, 0, "29 Feb 2000, 00:00"},
        {1577836799, 0, "31 Dec 2019, 23:59"},
    };
    for (const Case& c : cases) {
        // The time source stays empty because calendarText is given its time; the offset is what
        // varies. The lambda refers to the row itself, so the clock must be put back before the
        // table goes out of scope.
        vk::WallClock::setSource({{}, [&](std::int64_t) { return c.offset; }});
        EXPECT_EQ(calendarText(c.at), c.text);
    }
    vk::WallClock::useSystem();
}

// The three activity lines cover the three wordings: finished, played but not finished, and not
// played. The test sets no clock and relies on the launched game for the fixed date.
TEST(GrownUpsCorner, ShowsTheFiguresAsLabels) {
    Corner s;
    s.store().setInt(SettingsKey::PA8_Open_Level, 5);
    ActivityProgress progress(s.store());
    progress.activityEnded(3, true);
    progress.activityEnded(3, true);
    progress.activityEnded(6, false);
    progress.categoryOpened(4);
    GrownUpsCorner& corner = s.open();
    EXPECT_EQ(corner.activityLines[3]->text(),
              "Alphabet: 2 words finished, last played 24 Dec 2026, 09:00");
    EXPECT_EQ(corner.activityLines[6]->text(),
              "Body Puzzle: not finished yet, last played 24 Dec 2026, 09:00");
    EXPECT_EQ(corner.activityLines[7]->text(), "Memory: not played yet");
    // Deck numbers start at 1, so opening deck 4 shows up at Body, the fourth name in the line.
    EXPECT_EQ(corner.categoriesLabel->text(),
              "Flash-card decks opened: Face 0, Leg & Foot 0, Arm & Hand 0, Body 1, Fingers 0");
    EXPECT_EQ(corner.alphabetLevel->text(), "Alphabet: next word 5 of 26, \"Ear\"");
    EXPECT_EQ(corner.saveButton, nullptr) << "no file to save to in memory";
    // A level past the last of the 26 words wraps round to the first.
    EXPECT_EQ(GrownUpsCorner::alphabetLevelLine(27), "Alphabet: next word 1 of 26, \"Arms\"");
}

// Asks three times and answers with the no button, the back key and the yes button. The level may
// change on the last of these alone.
TEST(GrownUpsCorner, TheAlphabetResetAsksFirst) {
    Corner s;
    s.store().setInt(SettingsKey::PA8_Open_Level, 9);
    GrownUpsCorner& corner = s.open();
    const vk::Vec2 reset = corner.alphabetReset->position();
    s.platform.tap(reset);
    EXPECT_TRUE(corner.confirmLayer->isVisible());
    s.platform.wait(0.4);
    // The back button lies under the question. Had the tap reached it, the screen name would no
    // longer be GrownUpsCorner.
    s.platform.tap(corner.backButton->position()); // the question covers the screen
    EXPECT_EQ(s.platform.screenName(), "GrownUpsCorner");
    s.platform.tap(corner.confirmNo->position());
    EXPECT_FALSE(corner.confirmLayer->isVisible());
    EXPECT_EQ(s.store().getInt(SettingsKey::PA8_Open_Level), 9) << "no keeps the level";

    s.platform.wait(0.4);
    s.platform.tap(reset);
    s.platform.wait(0.4);
    s.platform.keyBack(); // back answers no
    EXPECT_FALSE(corner.confirmLayer->isVisible());
    EXPECT_EQ(s.store().getInt(SettingsKey::PA8_Open_Level), 9);

    s.platform.wait(0.4);
    s.platform.tap(reset);
    s.platform.wait(0.4);
    s.platform.tap(corner.confirmYes->position());
    // The reset stores level 1 instead of removing the key, and the label follows on the open
    // screen without a new open().
    EXPECT_EQ(s.store().getInt(SettingsKey::PA8_Open_Level), 1);
    EXPECT_EQ(corner.alphabetLevel->text(), "Alphabet: next word 1 of 26, \"Arms\"");
}

TEST(GrownUpsCorner, ShowsWhereTheSettingsFileIs) {
    const TempDir dir;
    const std::string file = dir.file("settings");
    {
        Corner s(file);
        GrownUpsCorner& corner = s.open();
        EXPECT_NE(corner.settingsPlace->text().find(file), std::string::npos)
            << corner.settingsPlace->text();
        EXPECT_NE(corner.settingsPlace->text().find("--import-settings"), std::string::npos);
    }
}

// A file brought from another device: a whole one replaces everything, anything else
// changes nothing, and the message says which line is wrong.
TEST(SettingsImport, TakesOnlyAWholeFileAndNamesTheLineItRefuses) {
    // No game is launched here, so the test registers the rules that say which keys hold numbers
    // and which hold flags.
    registerSettingsRules();
    const std::string head = "vantorik-settings 1\n";
    const std::string whole =
        vk::FileStore::serialize({{"PA8_Open_Level", {vk::SettingsStore::Type::Int, 7}},
                                  {"GC_Finished_7", {vk::SettingsStore::Type::Int, 3}}});
    struct Case {
        const char* what;
        std::string text;
        const char* said; // in the message of a refused file; nullptr: accepted
    };
    const Case cases[] = {
        {"a whole file", whole, nullptr},
        {"cut short", whole.substr(0, whole.size() - 5), "cut short"},
        {"a bad line", head + "int PA8_Open_Level x\nend\n", "line 2: not a 32-bit number"},
        {"not ours", "hello\n", "not a Vantorik progress file"},
        {"empty", "", "not a Vantorik progress file"},
        {"too large", whole + std::string(vk::SettingsImport::kMaxBytes, ' '), "too large"},
        {"a key twice",
         head + "int PA8_Open_Level 4\nint GC_Finished_7 1\nint PA8_Open_Level 9\nend\n",
         "line 4: PA8_Open_Level again, after line 2"},
        {"a level that is a bool", head + "bool PA8_Open_Level true\nend\n",
         "line 2: PA8_Open_Level must be a number"},
        {"a flag that is a number", head + "int GC_Finished_2 1\nint PG_FirstTimeLaunch2 1\nend\n",
         "line 3: PG_FirstTimeLaunch2 must be true or false"},
        {"a NUL after a number", head + "int PA8_Open_Level 4" + std::string(1, '\0') + "0\nend\n",
         "line 2: a NUL byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vk::MemoryStore store;
        store.setInt("PA8_Open_Level", 2);
        store.setBool("Kept_Flag", true);
        // This flush makes the count 1 before the import: a refused file must leave it there, and
        // an accepted one adds exactly one more.
        store.flush();
        const auto before = store.entries();
        const vk::SettingsImport::Result r = vk::SettingsImport::apply(store, c.text);
        EXPECT_EQ(r.accepted, c.said == nullptr) << r.message;
        if (c.said) {
            EXPECT_NE(r.message.find(c.said), std::string::npos) << r.message;
            EXPECT_NE(r.message.find("nothing was changed"), std::string::npos) << r.message;
            EXPECT_EQ(store.entries(), before);
            EXPECT_EQ(store.flushCount(), 1);
            continue;
        }
        // The accepted store is checked key by key, not against the file's entries, since an
        // import may add the first-launch flags to a file with progress.
        EXPECT_EQ(store.getInt("PA8_Open_Level"), 7);
        EXPECT_EQ(store.getInt("GC_Finished_7"), 3);
        EXPECT_FALSE(store.has("Kept_Flag")) << "replaced, not merged";
        EXPECT_EQ(store.flushCount(), 2);
    }
}

// A file with progress but none of the first-launch flags (written by hand, or before they
// were) is one that has been played: the next start keeps its level instead of starting the
// alphabet over. One with no progress at all is left to the first launch.
TEST(SettingsImport, AFileWithoutTheLaunchFlagsKeepsItsLevelAcrossARestart) {
    const TempDir dir;
    const std::string path = dir.file("settings");
    {
        // The import goes into a running game's store. The block closes that game before the next
        // one starts on the same path.
        Corner game(path);
        const std::string text = "vantorik-settings 1\nint PA8_Open_Level 9\nend\n";
        ASSERT_TRUE(vk::SettingsImport::apply(game.store(), text).accepted);
        EXPECT_TRUE(game.store().getBool("PG_FirstTimeLaunch2"));
        EXPECT_TRUE(game.store().getBool("PG_FirstTimeLaunch"));
        EXPECT_FALSE(game.store().getBool("FirstTimeCome"));
    }
    Corner again(path);
    EXPECT_EQ(again.store().getInt("PA8_Open_Level"), 9);
    EXPECT_EQ(again.open().alphabetLevel->text(), "Alphabet: next word 9 of 26, \"Indexfinger\"");

    // A header and an end line are a whole file, so it is accepted, but with no progress in it the
    // import adds no flags either.
    vk::MemoryStore bare;
    ASSERT_TRUE(vk::SettingsImport::apply(bare, "vantorik-settings 1\nend\n").accepted);
    EXPECT_TRUE(bare.entries().empty()) << "nothing played: the first launch sets it all";
}

// An import that cannot be kept (a full disk, a path that is a folder, no place at all) is
// refused in words, and the store and the disk keep what they had.
TEST(SettingsImport, OneThatCannotBeKeptIsRefusedAndChangesNothing) {
    registerSettingsRules();
    const std::string text = "vantorik-settings 1\nint PA8_Open_Level 9\nend\n";
    const TempDir dir;
    const std::string path = dir.file("settings");
    {
        // Puts level 3 on the disk, and the block closes this store before the one under test
        // opens the same file.
        vk::FileStore seed(path);
        seed.setInt("PA8_Open_Level", 3);
        seed.flush();
    }
    // The failures below are expected, so the log's echo is silenced until the last import is
    // done.
    vk::Log::setEcho(false);
    vk::FileStore store(path);
    // Stands in for the system's write on a full disk: -1 with errno set to ENOSPC, whose text the
    // message must carry. It is set on this store alone, so other stores still write normally.
    store.setWriteCall([](int, const void*, std::size_t) {
        errno = ENOSPC;
        return -1L;
    });
    const auto full = vk::SettingsImport::apply(store, text);
    EXPECT_FALSE(full.accepted);
    EXPECT_NE(full.message.find("could not be saved"), std::string::npos) << full.message;
    EXPECT_NE(full.message.find("No space left on device"), std::string::npos) << full.message;
    EXPECT_EQ(store.getInt("PA8_Open_Level"), 3) << "the game goes on with what it had";
    // A second store reads the file afresh, which checks the disk separately from the values held
    // in memory.
    EXPECT_EQ(vk::FileStore(path).getInt("PA8_Open_Level"), 3);

    // A folder now sits where the settings file would have to be written.
    std::filesystem::create_directory(dir.file("folder"));
    const std::string file = dir.file("from-the-tablet");
    // The unnamed stream is closed at the end of this statement, so the text is on disk before
    // importInto reads it.
    std::ofstream(file) << text;
    const auto folder = vk::SettingsImport::importInto(dir.file("folder"), file);
    const auto nowhere = vk::SettingsImport::importInto("", file);
    vk::Log::setEcho(true);
    EXPECT_FALSE(folder.accepted);
    EXPECT_NE(folder.message.find("is a directory"), std::string::npos) << folder.message;
    // The refusal must not also say that the file was loaded.
    EXPECT_EQ(folder.message.find("loaded"), std::string::npos) << folder.message;
    EXPECT_FALSE(nowhere.accepted);
    EXPECT_NE(nowhere.message.find("neither HOME nor XDG_DATA_HOME"), std::string::npos);
}

TEST(CornerOptions, EachRowStepsThroughItsChoicesAndRoundAgain) {
    struct Case {
        CornerOptions::Row row;
        std::vector<std::string> texts; // from the usual options on
    };
    // Each list ends with the text it began with, which proves that the row comes round. The ring
    // starts at 100 %, climbs to 300 % and then passes through 50 %, so its choices are not in
    // rising order from the usual one.
    const Case cases[] = {
        {CornerOptions::Scanning,
         {"Scanning: off", "Scanning: on, a step every 1.0 s", "Scanning: on, a step every 1.5 s",
          "Scanning: on, a step every 2.5 s", "Scanning: off"}},
        {CornerOptions::Switches,
         {"Switches: one (the scan moves, any switch chooses)",
          "Switches: two (Space moves, Enter chooses)",
          "Switches: one (the scan moves, any switch chooses)"}},
        {CornerOptions::Ring,
         {"Focus ring: 100 % wide", "Focus ring: 150 % wide", "Focus ring: 200 % wide",
          "Focus ring: 300 % wide", "Focus ring: 50 % wide", "Focus ring: 100 % wide"}},
        {CornerOptions::Music,
         {"Music: 100 % loud", "Music: 75 % loud", "Music: 50 % loud", "Music: 25 % loud",
          "Music: 0 % loud", "Music: 100 % loud"}},
        {CornerOptions::Names,
         {"Part names: said while scanning", "Part names: said with the keys too",
          "Part names: never said", "Part names: said while scanning"}},
    };
    for (const Case& c : cases) {
        AccessOptions o;
        for (const std::string& text : c.texts) {
            EXPECT_EQ(CornerOptions::rowText(c.row, o), text);
            // stepped hands back the changed options, so the loop carries them on itself.
            o = CornerOptions::stepped(c.row, o);
        }
    }
    AccessOptions odd;
    // 120 is none of the ring's choices, so the step goes to 100, the first choice, and not to
    // 150, the next wider one.
    odd.ringPercent = 120; // set by hand in the file: the next step is the first choice
    EXPECT_EQ(CornerOptions::stepped(CornerOptions::Ring, odd).ringPercent, 100);
}

TEST(CornerOptions, AStepIsSavedAndTakesEffectAtOnce) {
    Corner s;
    GrownUpsCorner& corner = s.open();
    auto tap = [&](const vk::Node& button) {
        s.platform.tap(button.position());
        s.platform.wait(0.4);
    };
    auto press = [&](CornerOptions::Row row) { tap(*corner.options.buttons[row]); };
    press(CornerOptions::Music);
    // On the corner's own page this row opens another page; the row of the same name there does
    // the stepping. Two taps take the voices from 100 to 75 to 50 %.
    press(CornerOptions::Voice); // the voices' page, where their loudness steps
    tap(*corner.voiceOptions.buttons[CornerOptions::Voice]);
    tap(*corner.voiceOptions.buttons[CornerOptions::Voice]);
    EXPECT_FLOAT_EQ(s.platform.audio().effectsVolume(), 0.5f) << "at once, under the page";
    tap(*corner.voiceDone);
    press(CornerOptions::Ring);
    // Scanning has to come last: once it is on, a tap chooses what the scan has reached, not the
    // button under the finger.
    press(CornerOptions::Scanning); // from here a tap is the switch
    EXPECT_EQ(s.store().getInt(SettingsKey::Access_Music_Percent), 75);
    EXPECT_EQ(s.store().getInt(SettingsKey::Access_Voice_Percent), 50);
    EXPECT_EQ(s.store().getInt(SettingsKey::Access_Scan_Millis), 1000);
    EXPECT_EQ(s.store().getInt(SettingsKey::Access_Ring_Percent), 150);
    // Full music is a volume of 0.1, so 75 % of it is 0.075.
    EXPECT_FLOAT_EQ(s.platform.audio().musicVolume(), 0.075f);
    EXPECT_FLOAT_EQ(s.platform.audio().effectsVolume(), 0.5f);
    EXPECT_EQ(s.platform.stage().focus().scanMillis(), 1000);
    EXPECT_EQ(corner.options.labels[CornerOptions::Music]->text(), "Music: 75 % loud");

    // The menu's switches keep their meaning, scaled: off is still silent, on is the level.
    isMusic = 0;
    EXPECT_FLOAT_EQ(SoundLevels::music(), 0.0f);
    isMusic = 1;
    isVocal = 0;
    // With the voices switched off the level is a tiny fraction above zero, unlike the music's
    // plain 0.
    EXPECT_FLOAT_EQ(SoundLevels::effects(), 0.00001f);
    // Both switches are globals that outlive this game, so they are left on for the tests that
    // follow.
    isVocal = 1;
}

TEST(CornerOptions, LastAcrossStarts) {
    const TempDir dir;
    const std::string file = dir.file("settings");
    {
        Corner s(file);
        GrownUpsCorner& corner = s.open();
        s.platform.tap(corner.options.buttons[CornerOptions::Music]->position());
        s.platform.wait(0.4);
        // The game closes right after this second tap with no further wait, so the step to 50 %
        // must reach the file without more frames being run.
        s.platform.tap(corner.options.buttons[CornerOptions::Music]->position());
    }
    {
        Corner s(file);
        // Checked before the corner is opened: the launch itself must apply the saved level, half
        // of the full 0.1.
        EXPECT_FLOAT_EQ(s.platform.audio().musicVolume(), 0.05f) << "the music starts at its level";
        EXPECT_EQ(s.open().options.labels[CornerOptions::Music]->text(), "Music: 50 % loud");
    }
}
