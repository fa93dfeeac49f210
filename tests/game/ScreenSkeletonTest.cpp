#include "GameFixture.hpp"
#include "ScreenRows.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/app/ActivityProgress.hpp"
#include "game/app/ScreenLayer.hpp"
#include "game/app/ScreenTable.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>

// The rules every screen shares, checked on every screen the game can show: no input for its
// first second, keys switched on again at 2.0 s, and the back key (which only mutes keys,
// except on the activity menu, where it asks to leave).
namespace {
ScreenLayer* findScreen(vk::Node& node, const std::string& cls) {
    if (node.className() == cls) return dynamic_cast<ScreenLayer*>(&node);
    for (const auto& c : node.children())
        if (ScreenLayer* s = findScreen(*c, cls)) return s;
    return nullptr;
}

struct Opened : GameFixture {
    ScreenLayer* layer = nullptr;
    explicit Opened(const ScreenEntry& entry) {
        platform.wait(0.5);
        platform.stage().replaceScene(entry.createScene());
        platform.stage().applyFrameBoundary();
        layer = findScreen(*platform.stage().runningScene(), entry.className);
    }
    bool dispatch() { return platform.stage().events().isEnabled(); }
};

class EveryScreen : public testing::TestWithParam<ScreenEntry> {};
} // namespace

TEST_P(EveryScreen, IsLockedForItsFirstSecondThenOpen) {
    Opened s(GetParam());
    ASSERT_NE(s.layer, nullptr) << "the row's scene does not show its class";
    s.platform.wait(0.95);
    EXPECT_FALSE(s.dispatch());
    EXPECT_FALSE(s.layer->isKeyboardEnabled());
    s.platform.wait(0.1);
    EXPECT_TRUE(s.dispatch());
    EXPECT_TRUE(s.layer->isKeyboardEnabled());
}

TEST_P(EveryScreen, TheBackKeyFollowsTheScreensRuleAndKeysReturnAtTwoSeconds) {
    Opened s(GetParam());
    ASSERT_NE(s.layer, nullptr);
    const std::string cls = GetParam().className;
    const bool isMenu = cls == "LevelScreen";
    // The grown-ups' screens are no part of the child's play: back leaves them for the menu.
    if (cls == "GrownUpsGate" || cls == "GrownUpsCorner") {
        s.platform.wait(1.5);
        s.platform.keyBack();
        s.platform.keyBack();
        s.platform.wait(1.0);
        EXPECT_EQ(s.platform.exitRequests(), 0);
        EXPECT_EQ(s.platform.screenName(), "LevelScreen");
        return;
    }
    s.platform.wait(1.5);
    s.platform.keyBack();
    EXPECT_EQ(s.platform.exitRequests(), isMenu ? 1 : 0);
    EXPECT_EQ(s.layer->isKeyboardEnabled(), isMenu);
    s.platform.keyBack();
    EXPECT_EQ(s.platform.exitRequests(), isMenu ? 2 : 0) << "keys off hear nothing more";
    s.platform.wait(0.55);
    EXPECT_TRUE(s.layer->isKeyboardEnabled()) << "the 2.0 s key switch";
    EXPECT_EQ(findScreen(*s.platform.stage().runningScene(), GetParam().className), s.layer)
        << "the back key left the screen";
}

INSTANTIATE_TEST_SUITE_P(ScreenTable, EveryScreen, everyScreenRow(), screenRowName);

TEST(ScreenTable, ActivitiesAndNamesAreUnique) {
    std::set<std::string> names;
    std::set<int> activities;
    for (const ScreenEntry& e : ScreenTable::all()) {
        EXPECT_TRUE(names.insert(e.className).second) << e.className;
        if (e.activity) {
            EXPECT_TRUE(activities.insert(e.activity).second) << e.className;
            EXPECT_EQ(ScreenTable::forActivity(e.activity), &e);
        }
        EXPECT_EQ(ScreenTable::find(e.className), &e);
        // Only the two games that draw a character's body ask for one.
        EXPECT_EQ(e.throughCharacterSelection, e.activity == 5 || e.activity == 6) << e.className;
    }
    EXPECT_EQ(ScreenTable::find("NoSuchScreen"), nullptr);
    EXPECT_EQ(ScreenTable::forActivity(0), nullptr);
    // The menu's activities are numbered from 1 without a gap, each with its button and its
    // name in the corner, and the count is the table's.
    ASSERT_EQ(ScreenTable::activityCount(), 7);
    for (int a = 1; a <= ScreenTable::activityCount(); ++a) {
        const ScreenEntry* row = ScreenTable::forActivity(a);
        ASSERT_NE(row, nullptr) << a;
        EXPECT_NE(row->menuPicture, nullptr) << a;
        EXPECT_NE(row->cornerName, nullptr) << a;
    }
    EXPECT_EQ(ScreenTable::activityOf("PlayArea_1"), 1) << "the flash cards' deck";
    EXPECT_EQ(ScreenTable::activityOf("WellDone_Popup"), 0);
    // A name without a row is a mistake in the game: an empty scene, said in the log.
    auto scene = ScreenTable::scene("NoSuchScreen");
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->children().empty());
}

// Every activity's back button counts for the activity the menu knows it by (written once,
// in its row): it was played now, not finished; and it leaves for the menu (the flash cards'
// deck for their category menu).
TEST(ScreenTable, EachActivitysBackButtonWritesItsOwnFigures) {
    struct Case {
        const char* className;
        int activity;
        const char* next;
    };
    const Case cases[] = {
        {"PlayArea_1", 1, "PlayArea_1_LevelScreen"},
        {"PlayArea_2", 2, "LevelScreen"},
        {"PlayArea8_ABCD", 3, "LevelScreen"},
        {"PlayArea_6", 4, "LevelScreen"},
        {"PlayArea_5", 5, "LevelScreen"},
        {"PlayArea_4", 6, "LevelScreen"},
        {"PlayArea_7", 7, "LevelScreen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        Opened s(*ScreenTable::find(c.className));
        ASSERT_NE(s.layer, nullptr);
        s.platform.wait(2.5);
        const vk::Node* back = nullptr;
        const std::function<void(const vk::Node&)> look = [&](const vk::Node& n) {
            const std::string* picture = n.picture();
            if (picture && (*picture == "LS_Backbtn.png" || *picture == "PA1_Backbtn.png"))
                back = &n;
            for (const auto& child : n.children())
                look(*child);
        };
        look(*s.layer);
        ASSERT_NE(back, nullptr);
        const vk::Size size = back->contentSize();
        s.platform.tap(back->convertToWorldSpace({size.width / 2, size.height / 2}));
        s.platform.wait(1.2);
        EXPECT_EQ(s.platform.screenName(), c.next);
        const vk::SettingsStore& store = s.platform.stage().settings();
        for (int a = 1; a <= ScreenTable::activityCount(); ++a) {
            EXPECT_EQ(store.getInt(ActivityProgress::lastPlayedKey(a)) != 0, a == c.activity) << a;
            EXPECT_EQ(store.getInt(ActivityProgress::finishedKey(a)), 0) << a;
        }
    }
}
