/*
 * Runs the launched headless game to check that several children can share one settings store
 * without mixing their progress, options or names. The first child uses the plain key names, while
 * a later child's keys carry a prefix with the place number, such as "Child_2."; picking a child
 * decides which set the game reads and writes. The tests go from the stored keys to the screens
 * that ask who is playing, list the children and remove one, and end with moving a child between
 * devices. The list and the playing child are asked for without naming a store, so a game is
 * launched before they are used.
 */
#include "game/app/Children.hpp"
#include "../engine/TestSupport.hpp"
#include "GameFixture.hpp"
#include "engine/input/Keys.hpp"
#include "engine/scene/Label.hpp"
#include "engine/store/FileStore.hpp"
#include "engine/ui/ScrollView.hpp"
#include "game/app/AccessOptions.hpp"
#include "game/app/ActivityProgress.hpp"
#include "game/corner/GrownUpsChildren.hpp"
#include "game/corner/GrownUpsCorner.hpp"
#include "game/menus/LevelScreen.hpp"
#include "game/menus/WhoIsPlaying.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {
using Child = Children::Child;
using Type = vk::SettingsStore::Type;

// Takes the node's own box through its whole transform, so boxes of nodes with different parents
// can be compared and tapped in the same coordinates.
vk::Rect boxOf(const vk::Node& n) {
    return n.nodeToWorld().applyToRect({0, 0, n.contentSize().width, n.contentSize().height});
}
vk::Vec2 centreOf(const vk::Node& n) {
    const vk::Rect b = boxOf(n);
    return {b.x + b.w / 2, b.y + b.h / 2};
}

// A device with a second child (picture 5) beside the first.
struct TwoChildren : GameFixture {
    // Passes false to the base and launches here, because the settings must be loaded before the
    // children can be counted.
    explicit TwoChildren(std::string settingsFile = {}, vk::Size frame = {1080, 2340})
        : GameFixture(frame, std::move(settingsFile), false) {
        platform.launch();
        // A settings file used by an earlier game may already hold the second child, so Ben is
        // added only when there is room for him to be the second.
        if (Children::list().size() < 2) Children::add(platform.settings(), 5, "Ben");
    }
    void tapNode(const vk::Node& n) { platform.tap(centreOf(n)); }
    // Brings the screen up without the menus and lets it run for 1.1 s. T must still be the
    // running screen after that, since the result is dereferenced unchecked; the reference is good
    // only until another screen replaces it.
    template <class T> T& show() {
        platform.stage().replaceScene(T::createScene());
        platform.stage().applyFrameBoundary();
        platform.wait(1.1);
        return *screen<T>();
    }
};

// Counts the log lines that contain the text anywhere, so the rest of the message may vary.
int countLogged(const GameFixture& game, const std::string& text) {
    return int(
        std::count_if(game.platform.logLines().begin(), game.platform.logLines().end(),
                      [&](const auto& l) { return l.message.find(text) != std::string::npos; }));
}
} // namespace

TEST(Children, EachChildKeepsHerOwnKeysAndTheFirstKeepsTodaysKeys) {
    TwoChildren game;
    vk::SettingsStore& store = game.platform.settings();
    // A copy taken while the first child is still playing; the writes below change the store but
    // not this.
    const std::map<std::string, vk::SettingsStore::Value> before = store.entries();

    // From here the key names, the access options and the current progress all follow child 2,
    // though none of the calls below names her.
    ASSERT_TRUE(Children::pickAndApply(2));
    store.setInt(Children::key(SettingsKey::PA8_Open_Level), 7);
    store.setBool(Children::key(SettingsKey::PG_FirstTimePA1), true);
    saveAccessOptions({ScanPace::kUsual, false, 200, 50, 100});
    ActivityProgress::current().activityEnded(7, true);
    // The device's own keys are shared.
    EXPECT_EQ(Children::key(SettingsKey::PG_FirstTimeLaunch), SettingsKey::PG_FirstTimeLaunch);

    // Entries with the "Child_" prefix belong to the second child and may change. A plain key that
    // had vanished fails as well, because at() throws.
    for (const auto& [key, value] : before)
        if (key.rfind("Child_", 0) != 0) {
            EXPECT_EQ(store.entries().at(key), value) << key << " of the first child changed";
        }
    // The stored names are spelled out instead of being built with key(), so a change in how they
    // are formed shows up here.
    EXPECT_EQ(store.getInt("Child_2.PA8_Open_Level"), 7);
    EXPECT_TRUE(store.getBool("Child_2.PG_FirstTimePA1"));
    EXPECT_EQ(store.getInt("Child_2.Access_Scan_Millis"), ScanPace::kUsual);
    EXPECT_EQ(store.getInt("Child_2.GC_Finished_7"), 1);
    EXPECT_EQ(ActivityProgress(store, 1).figures(7).finished, 0);

    // An older build reads the file as it always did: the first child's keys, as they were.
    std::map<std::string, vk::SettingsStore::Value> reread;
    ASSERT_TRUE(vk::FileStore::parse(vk::FileStore::serialize(store.entries()), reread));
    EXPECT_EQ(reread.at(SettingsKey::PA8_Open_Level).value, 1);

    // Picking also applies the child's options: the first child's pace is 0, so the scanning that
    // child 2 saved must stop. The failed pick of place 6 must leave the playing child as it was.
    ASSERT_TRUE(Children::pickAndApply(1));
    EXPECT_EQ(loadAccessOptions().scanMillis, 0);
    EXPECT_FALSE(game.platform.stage().focus().scanning()) << "her options came with her pick";
    EXPECT_FALSE(Children::pickAndApply(6)) << "no child there";
    EXPECT_EQ(Children::current(), 1);
}

// Oddities are mended in the list that is returned, not in the store, so a damaged file loses
// nothing by being read.
TEST(Children, DamagedOrHandEditedEntriesReadSoundlyWithOneLogLine) {
    const std::string huge(10 << 20, 'a');
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, vk::SettingsStore::Value>> keys;
        std::vector<Child> expected;
    };
    // One key with a valid place is enough to make a child. A missing, wrong or already taken
    // picture gives way to the first free one: with 1 and 5 in use, child 3 gets 2 and then child
    // 4 gets 3. Places such as 9 or x are passed over without making a child.
    const Case cases[] = {
        {"a child without her picture",
         {{"Child_3.PA8_Open_Level", {Type::Int, 4}}},
         {{1, 1, ""}, {2, 5, "Ben"}, {3, 2, ""}}},
        {"a picture out of range, and one of the wrong type",
         {{"Child_3.Picture", {Type::Int, 99}}, {"Child_4.Picture", {Type::Bool, 1}}},
         {{1, 1, ""}, {2, 5, "Ben"}, {3, 2, ""}, {4, 3, ""}}},
        {"a duplicated child: the same picture twice",
         {{"Child_3.Picture", {Type::Int, 5}}},
         {{1, 1, ""}, {2, 5, "Ben"}, {3, 2, ""}}},
        {"two names for one child",
         {{"Child_2.Name.Zed", {Type::Bool, 1}}},
         {{1, 1, ""}, {2, 5, "Ben"}}},
        {"a name of 10 MB",
         {{"Child_3.Picture", {Type::Int, 6}}, {"Child_3.Name." + huge, {Type::Bool, 1}}},
         {{1, 1, ""}, {2, 5, "Ben"}, {3, 6, std::string(Children::kLongestName, 'a')}}},
        {"control characters and bytes that are not UTF-8",
         {{"Child_3.Picture", {Type::Int, 6}},
          {"Child_3.Name.\x01Mi\x1b[2Jla\xff\xc3", {Type::Bool, 1}}},
         {{1, 1, ""}, {2, 5, "Ben"}, {3, 6, "Mi[2Jla"}}},
        {"a place that is no place",
         {{"Child_9.Picture", {Type::Int, 3}}, {"Child_x.PA8_Open_Level", {Type::Int, 3}}},
         {{1, 1, ""}, {2, 5, "Ben"}}},
    };
    // A new game for each case, so that neither the entries nor the log lines of one case count in
    // the next.
    for (const Case& c : cases) {
        TwoChildren game;
        vk::SettingsStore& store = game.platform.settings();
        // Progress of a healthy child, checked at the end to show that damage elsewhere does not
        // reach it.
        store.setInt("Child_2.GC_Finished_7", 3);
        // Stored by its declared type, so the case with a picture of the wrong type really puts a
        // Bool where an Int belongs.
        for (const auto& [key, value] : c.keys)
            value.type == Type::Bool ? store.setBool(key, value.value != 0)
                                     : store.setInt(key, value.value);
        const auto before = store.entries();
        EXPECT_EQ(Children::list(), c.expected) << c.what;
        // Read a second time on purpose: the answer must be the same, and the count below must
        // still be one log line.
        EXPECT_EQ(Children::list(), c.expected) << c.what;
        EXPECT_EQ(countLogged(game, "the children's list reads oddly"), 1) << c.what;
        EXPECT_EQ(store.entries(), before) << c.what << ": reading changed the store";
        EXPECT_EQ(ActivityProgress(store, 2).figures(7).finished, 3) << c.what;
    }
}

TEST(Children, NamesAreKeptCleanAndShort) {
    // Control characters and broken UTF-8 are dropped, not replaced, and the ends are trimmed
    // after that, since the space behind the bad bytes goes too. In the long case é takes two
    // bytes, making 41 in all; the whole letter goes and 39 bytes stay.
    const std::pair<std::string, std::string> cases[] = {
        {"  Ann  ", "Ann"},
        {"Zoë", "Zoë"},
        {"a\tb\nc", "abc"},
        {"\xc0\xaf over-long slash", "over-long slash"},
        {"\xed\xa0\x80 surrogate", "surrogate"},
        {std::string(39, 'x') + "é", std::string(39, 'x')}, // never cut inside a character
        {"\x7f", ""},
    };
    for (const auto& [given, kept] : cases)
        EXPECT_EQ(Children::cleanName(given), kept) << given;
}

TEST(Children, AddRenameChangeAndRemoveKeepEveryOtherChildWhole) {
    TwoChildren game;
    vk::SettingsStore& store = game.platform.settings();
    // add() returns the new child's place, or 0 when it refuses.
    EXPECT_EQ(Children::add(store, 5, "Dup"), 0) << "a picture another child has";
    const int cara = Children::add(store, 7, "Cara");
    ASSERT_EQ(cara, 3);
    // The first child gets level 5 and Ben level 9, so the value found after the removal tells
    // whose progress was kept.
    store.setInt(Children::keyOf(2, SettingsKey::PA8_Open_Level), 9);
    store.setInt(Children::keyOf(3, ActivityProgress::finishedKey(4)), 2);
    store.setInt(SettingsKey::PA8_Open_Level, 5);
    store.flush();

    EXPECT_TRUE(Children::rename(store, 3, "Cara Lee"));
    EXPECT_FALSE(Children::setPicture(store, 3, 5)) << "Ben's picture";
    EXPECT_TRUE(Children::setPicture(store, 3, 8));
    EXPECT_FALSE(Children::rename(store, 6, "Nobody"));
    EXPECT_EQ(Children::list()[2], (Child{3, 8, "Cara Lee"}));

    // The first child goes: Ben takes her place and today's keys; Cara stays as she was.
    ASSERT_TRUE(Children::pick(store, 2));
    // Ben's prefixed keys move to the plain names, so the open level reads 9 and no longer 5.
    // Place 2 is left empty while Cara keeps place 3: an index in the list is not a place number.
    ASSERT_TRUE(Children::remove(store, 1));
    EXPECT_EQ(Children::list(), (std::vector<Child>{{1, 5, "Ben"}, {3, 8, "Cara Lee"}}));
    EXPECT_EQ(store.getInt(SettingsKey::PA8_Open_Level), 9);
    EXPECT_FALSE(store.has("Child_2.PA8_Open_Level"));
    EXPECT_EQ(store.getInt("Child_3.GC_Finished_4"), 2);
    EXPECT_EQ(Children::current(), 1) << "Ben plays on, from his new place";
    EXPECT_TRUE(store.getBool(SettingsKey::PG_FirstTimeLaunch)) << "the device's keys stay";

    ASSERT_TRUE(Children::remove(store, 3));
    // Even one key left behind would make the list show a child at place 3 again, or hand old
    // progress to the next child put there.
    EXPECT_TRUE(std::none_of(store.entries().begin(), store.entries().end(),
                             [](const auto& e) { return e.first.rfind("Child_3.", 0) == 0; }));
    EXPECT_FALSE(Children::remove(store, 1)) << "the last child stays";

    // The free picture is looked up anew on each round, because add() refuses a picture that is in
    // use.
    for (int p = 2; p <= Children::kMost; ++p)
        EXPECT_EQ(Children::add(store, Children::freePicture(Children::list()), ""), p);
    EXPECT_EQ(Children::add(store, Children::freePicture(Children::list()), ""), 0)
        << "eight at most";
}

TEST(WhoIsPlaying, TwoChildrenAreAskedAfterTheTitleAndOneIsNot) {
    {
        GameFixture one;
        one.platform.wait(4.0);
        EXPECT_NE(one.screen<LevelScreen>(), nullptr);
        EXPECT_EQ(one.screen<LevelScreen>()->childPicture, nullptr);
    }
    const vk::test::TempDir dir;
    // The game that prepares the file is gone at its closing brace, before the second game opens
    // the same file.
    const std::string file = dir.file("who-is-playing.settings");
    { TwoChildren setUp(file); }
    TwoChildren game(file);
    game.platform.wait(4.0);
    WhoIsPlaying* who = game.screen<WhoIsPlaying>();
    ASSERT_NE(who, nullptr);
    ASSERT_EQ(who->pictures.size(), 2u);
    EXPECT_EQ(who->pictures[1]->picture() ? *who->pictures[1]->picture() : "", "CH_Picture_5.png");
    game.platform.wait(1.0);
    // Other sounds may play in the same second, so the question is searched for among them instead
    // of being compared with the whole list.
    const auto heard = game.effectsSince(4.0);
    EXPECT_NE(std::find(heard.begin(), heard.end(), "Who is playing.mp3"), heard.end())
        << "the question is said aloud";
    game.tapNode(*who->pictures[1]);
    game.platform.wait(1.0);
    LevelScreen* menu = game.screen<LevelScreen>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Children::current(), 2);
}

TEST(WhoIsPlaying, TapsStayTapsWhileAChildScansAndKeysPickToo) {
    TwoChildren game;
    // pick() makes Ben the playing child so that the options are saved under his keys. The first
    // child is then picked again, and she has no scanning of her own.
    ASSERT_TRUE(Children::pick(game.platform.settings(), 2));
    saveAccessOptions({ScanPace::kFaster, false, 100, 100, 100});
    ASSERT_TRUE(Children::pickAndApply(1));
    WhoIsPlaying& who = game.show<WhoIsPlaying>();
    // The asking screen scans at Ben's pace although the first child is current, since a child who
    // needs scanning must be able to pick himself.
    EXPECT_EQ(game.platform.stage().focus().scanMillis(), ScanPace::kFaster);
    // Whatever the scan has focused, the first child's tap picks the first child.
    game.platform.wait(1.6);
    game.tapNode(*who.pictures[0]);
    game.platform.wait(1.0);
    ASSERT_NE(game.screen<LevelScreen>(), nullptr);
    EXPECT_EQ(Children::current(), 1);
    // The scanning belonged to the asking screen; after the pick the first child's own options
    // hold again.
    EXPECT_FALSE(game.platform.stage().focus().scanning());
    EXPECT_TRUE(game.platform.stage().focus().tapsAreSwitch());

    // Keys: the focus on Ben's picture, Enter picks him and brings his scanning.
    WhoIsPlaying& again = game.show<WhoIsPlaying>();
    // At most four Tabs, so a broken focus order ends in the assertion below and not in an endless
    // loop.
    for (int i = 0; i < 4 && game.platform.stage().focus().focused() != again.pictures[1]; ++i)
        game.platform.keyPressed(vk::kKeyTab);
    ASSERT_EQ(game.platform.stage().focus().focused(), again.pictures[1]);
    game.platform.keyPressed(vk::kKeyEnter);
    game.platform.wait(1.0);
    ASSERT_NE(game.screen<LevelScreen>(), nullptr);
    EXPECT_EQ(Children::current(), 2);
    EXPECT_EQ(game.platform.stage().focus().scanMillis(), ScanPace::kFaster);
    EXPECT_TRUE(game.platform.stage().focus().tapsAreSwitch());
}

TEST(WhoIsPlaying, TheMenusChildPictureTouchesNothingTheMenuDefines) {
    // A tall narrow frame and a much squarer one, because the layout has to keep the picture clear
    // of the other controls on both.
    for (const vk::Size frame : {vk::Size{1080, 2340}, vk::Size{1536, 2048}}) {
        TwoChildren game({}, frame);
        LevelScreen& menu = game.show<LevelScreen>();
        ASSERT_NE(menu.childPicture, nullptr);
        // With the panel open, everything the menu shows is where it goes.
        game.tapNode(*menu.settingsButton);
        game.platform.wait(0.6);
        const vk::Rect mine = boxOf(*menu.childPicture);
        std::vector<const vk::Node*> others = {menu.settingsButton, menu.musicSwitch,
                                               menu.voiceSwitch, menu.gateButton,
                                               menu.panelBackground};
        // The buttons are indexed by activity number, which starts at 1, so slot 0 is left out.
        for (std::size_t k = 1; k < menu.activityButtons.size(); ++k)
            others.push_back(menu.activityButtons[k]);
        for (const vk::Node* n : others)
            EXPECT_FALSE(mine.intersects(boxOf(*n))) << n->name() << n->tag();
        const vk::Rect list = boxOf(*menu.scrollList);
        EXPECT_GE(mine.y, list.y + 900) << "above the list's view";

        // The settings panel is still open here, so this also shows that it does not keep the tap
        // from the picture.
        game.tapNode(*menu.childPicture);
        game.platform.wait(1.2);
        EXPECT_NE(game.screen<WhoIsPlaying>(), nullptr);
    }
}

TEST(GrownUpsChildren, RemovingAsksFirstWithNoAsTheKeysFirstAnswer) {
    TwoChildren game;
    GrownUpsChildren& list = game.show<GrownUpsChildren>();
    ASSERT_EQ(list.rows.size(), 2u);
    ASSERT_NE(list.rows[1].remove, nullptr);
    game.tapNode(*list.rows[1].remove);
    game.platform.wait(0.4);
    EXPECT_EQ(list.step(), GrownUpsChildren::Step::ConfirmRemove);
    EXPECT_NE(list.removeQuestion->text().find("gone for good"), std::string::npos);
    // After the pause, the first Tab must land on the "no" answer, so that a hasty Enter does not
    // delete a child's progress.
    game.platform.wait(1.0);
    game.platform.keyPressed(vk::kKeyTab);
    EXPECT_EQ(game.platform.stage().focus().focused(), list.removeNo);
    game.platform.keyReleased(vk::kKeyBack);
    EXPECT_EQ(list.step(), GrownUpsChildren::Step::List) << "back answers no";
    EXPECT_EQ(Children::list().size(), 2u);

    // The second round answers yes, after the first has shown that backing out removes nobody.
    game.platform.wait(0.4);
    game.tapNode(*list.rows[1].remove);
    game.platform.wait(0.4);
    game.tapNode(*list.removeYes);
    game.platform.wait(0.2);
    EXPECT_EQ(Children::list().size(), 1u);
    // The screen is asked for again instead of using the earlier reference, which would be stale
    // if the removal put a new screen in its place.
    GrownUpsChildren* after = game.screen<GrownUpsChildren>();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->rows.size(), 1u);
    EXPECT_EQ(after->rows[0].remove, nullptr) << "the only child cannot be removed";
}

TEST(Children, OneChildMovesAloneAsAFileAnyBuildReadsAsHers) {
    // Lives outside the block because it carries Ben to the second device; the first game has
    // ended by the time the second one starts.
    std::map<std::string, vk::SettingsStore::Value> reread;
    {
        TwoChildren game;
        vk::SettingsStore& store = game.platform.settings();
        store.setInt(SettingsKey::PA8_Open_Level, 6);
        store.setInt("Child_2.PA8_Open_Level", 4);
        store.setInt("Child_2.GC_Finished_7", 2);
        store.setBool("Child_2.PA15Indication", true);
        // Ben's keys lose their prefix and his picture and name go under place 1, so the file
        // looks like that of a device where he is the only child. Level 4, not the first child's
        // 6, shows whose keys were taken.
        const auto file = Children::fileOf(store, 2);
        EXPECT_EQ(file.at(SettingsKey::PA8_Open_Level).value, 4) << "hers, as today's key";
        EXPECT_EQ(file.at("GC_Finished_7").value, 2);
        EXPECT_TRUE(file.at(SettingsKey::PG_FirstTimeLaunch).value) << "the device's keys come too";
        EXPECT_EQ(file.at("Child_1.Picture").value, 5);
        EXPECT_TRUE(file.count("Child_1.Name.Ben"));
        EXPECT_TRUE(std::none_of(file.begin(), file.end(),
                                 [](const auto& e) { return e.first.rfind("Child_2.", 0) == 0; }));
        ASSERT_TRUE(vk::FileStore::parse(vk::FileStore::serialize(file), reread));
    }

    // Another device, whose first child has Ben's picture: he comes with the first free one.
    GameFixture other;
    vk::SettingsStore& there = other.platform.settings();
    ASSERT_TRUE(Children::setPicture(there, 1, 5));
    const auto before = there.entries();
    // The plain keys of the file get the prefix of the free place here, so level 4 lands in
    // "Child_2.PA8_Open_Level". Picture 5 is taken on this device, which is why he arrives with
    // picture 1.
    EXPECT_EQ(Children::addFrom(there, reread), 2);
    EXPECT_EQ(Children::list()[1], (Child{2, 1, "Ben"}));
    EXPECT_EQ(there.getInt("Child_2.PA8_Open_Level"), 4);
    EXPECT_EQ(there.getInt("Child_2.GC_Finished_7"), 2);
    EXPECT_TRUE(there.getBool("Child_2.PA15Indication"));
    // The file also holds plain names that this device uses, and none of them may overwrite what
    // the first child here has.
    for (const auto& [key, value] : before)
        EXPECT_EQ(there.entries().at(key), value) << key << " of the first child here changed";

    // Fills the remaining places, so that the same file now has nowhere to go and must be refused
    // before anything is written.
    for (int p = 3; p <= Children::kMost; ++p)
        ASSERT_EQ(Children::add(there, Children::freePicture(Children::list()), ""), p);
    const auto full = there.entries();
    EXPECT_EQ(Children::addFrom(there, reread), 0);
    EXPECT_EQ(there.entries(), full) << "no room: nothing changed";
}

TEST(Children, SettingsBroughtInWholeWithoutThePlayingChildGiveTheFirstChildBack) {
    TwoChildren game;
    ASSERT_TRUE(Children::pickAndApply(2));
    std::map<std::string, vk::SettingsStore::Value> one;
    ASSERT_TRUE(vk::FileStore::parse(
        "vantorik-settings 1\nint Access_Scan_Millis 1500\nint PA8_Open_Level 4\nend\n", one));
    // Every key of child 2 disappears here while she is still the playing child; the import notice
    // below has to put that right.
    game.platform.settings().replaceWith(one);
    game.platform.settings().flush();
    // Calls the application's import notice directly, which must go back to child 1 and apply the
    // options just loaded.
    vk::Application::instance()->onSettingsImported(true, "loaded");
    EXPECT_EQ(Children::current(), 1);
    EXPECT_EQ(game.platform.stage().focus().scanMillis(), 1500) << "the first child's options";
    // If key() still gave child 2's name, this single write would be enough to bring her back into
    // the list.
    game.platform.settings().setInt(Children::key(SettingsKey::PA8_Open_Level), 5);
    EXPECT_FALSE(game.platform.settings().has("Child_2.PA8_Open_Level")) << "no ghost child";
}
