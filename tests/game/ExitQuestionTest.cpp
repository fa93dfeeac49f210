#include "GameFixture.hpp"
#include "engine/input/Keys.hpp"
#include "engine/scene/ScreenCatalog.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <random>

// The exit question the desktop, the browser and the driver draw over the menu.
namespace {
const vk::Node* findNamed(const vk::Node& n, const std::string& name) {
    if (n.name() == name) return &n;
    for (const auto& c : n.children())
        if (const vk::Node* found = findNamed(*c, name)) return found;
    return nullptr;
}

// The menu, its first second over, with scanning at `scanMillis` a step (-1: none).
struct QuestionFixture {
    vk::HeadlessPlatform platform;
    explicit QuestionFixture(int scanMillis = -1) : platform(withScan(scanMillis)) {
        platform.launch();
        platform.wait(5.0);
    }
    static vk::HeadlessPlatform::Options withScan(int millis) {
        vk::HeadlessPlatform::Options o = GameFixture::options({1080, 2340}, {});
        o.scanMillis = millis;
        return o;
    }
    const vk::Node* node(const std::string& name) {
        const vk::Scene* scene = platform.stage().runningScene();
        return scene ? findNamed(*scene, name) : nullptr;
    }
    bool open() { return node("ExitQuestion") != nullptr; }
    // Design point of a node's centre.
    vk::Vec2 centre(const std::string& name) {
        const vk::Node* n = node(name);
        const vk::Size s = n->contentSize();
        const vk::Rect box = n->nodeToWorld().applyToRect({0, 0, s.width, s.height});
        const vk::Size win = platform.stage().winSize();
        return {(box.x + box.w / 2) * 768 / win.width, (box.y + box.h / 2) * 1024 / win.height};
    }
    void ask() {
        platform.keyBack();
        platform.wait(0.1);
    }
};
} // namespace

TEST(ExitQuestion, OpensOnTheBackKeyWithStayFocusedAndEveryQuickAnswerKeepsTheGame) {
    const std::vector<std::pair<const char*, std::function<void(QuestionFixture&)>>> answers{
        {"Return", [](QuestionFixture& f) { f.platform.keyPressed(vk::kKeyEnter); }},
        {"Space", [](QuestionFixture& f) { f.platform.keyPressed(vk::kKeySpace); }},
        {"Escape", [](QuestionFixture& f) { f.platform.keyPressed(vk::kKeyEscape); }},
        {"the back key", [](QuestionFixture& f) { f.platform.keyBack(); }},
        {"a tap on stay", [](QuestionFixture& f) { f.platform.tap(f.centre("stay")); }},
    };
    for (const auto& [how, answer] : answers) {
        SCOPED_TRACE(how);
        QuestionFixture f;
        f.ask();
        ASSERT_TRUE(f.open());
        EXPECT_EQ(f.platform.stage().focus().focused(), f.node("stay"));
        EXPECT_EQ(f.platform.exitRequests(), 1);
        answer(f);
        f.platform.wait(0.2);
        EXPECT_FALSE(f.open());
        EXPECT_EQ(f.platform.leaveChoices(), 0);
        EXPECT_EQ(f.platform.screenName(), "LevelScreen");
        // The menu asks again on the next press.
        f.ask();
        EXPECT_TRUE(f.open());
    }
}

TEST(ExitQuestion, NothingBeneathHearsATouchWhileItShows) {
    QuestionFixture f;
    f.ask();
    f.platform.tap({384, 100}); // on the shade, over the menu's list
    f.platform.wait(1.0);
    EXPECT_TRUE(f.open());
    EXPECT_EQ(f.platform.screenName(), "LevelScreen");
    EXPECT_EQ(SelectedLevel, 0);
}

TEST(ExitQuestion, LeaveTakesAHoldOfItsFullTimeByFingerKeyAndSwitch) {
    struct Way {
        const char* how;
        int scanMillis;
        std::function<void(QuestionFixture&, double)> hold;
    };
    const std::vector<Way> ways{
        {"a finger", -1,
         [](QuestionFixture& f, double s) {
             const vk::Vec2 leave = f.centre("leave");
             f.platform.touchDown(leave);
             f.platform.wait(s);
             f.platform.touchUp(leave);
         }},
        {"Enter", -1,
         [](QuestionFixture& f, double s) {
             // The first key may only show the ring: Tab on until it is on leave.
             for (int i = 0; i < 3 && f.platform.stage().focus().focused() != f.node("leave"); ++i)
                 f.platform.keyPressed(vk::kKeyTab);
             f.platform.holdKey(vk::kKeyEnter, s);
         }},
        {"one switch", 1000,
         [](QuestionFixture& f, double s) {
             // The scan steps from stay to leave by itself; the switch is a tap anywhere.
             f.platform.wait(1.05);
             ASSERT_EQ(f.platform.stage().focus().focused(), f.node("leave"));
             f.platform.touchDown({100, 100});
             f.platform.wait(s);
             f.platform.touchUp({100, 100});
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.how);
        QuestionFixture f(way.scanMillis);
        f.ask();
        way.hold(f, 1.2);
        f.platform.wait(0.1);
        EXPECT_TRUE(f.open()) << "a hold too short leaves";
        EXPECT_EQ(f.platform.leaveChoices(), 0);
        f.platform.keyBack(); // stay, and ask again
        f.ask();
        way.hold(f, 1.6);
        EXPECT_EQ(f.platform.leaveChoices(), 1);
    }
}

TEST(ExitQuestion, NoRunOfRandomKeysOrSwitchPressesFromTheMenuLeaves) {
    const int keys[] = {vk::kKeyUp,     vk::kKeyDown,     vk::kKeyLeft,  vk::kKeyRight,
                        vk::kKeyTab,    vk::kKeyShiftTab, vk::kKeyEnter, vk::kKeySpace,
                        vk::kKeyEscape, vk::kKeyBackspace};
    // One game a run (one stage a process): five with random keys, five with the one switch.
    for (unsigned run = 0; run < 10; ++run) {
        SCOPED_TRACE(run);
        std::mt19937 random(run);
        const bool bySwitch = run >= 5;
        QuestionFixture f(bySwitch ? 750 : -1);
        int shown = 0;
        for (int i = 0; i < 2000; ++i) {
            if (bySwitch && !f.open()) {
                // A switch cannot ask: the back key does, from the menu, whenever the
                // switch has closed the question or opened an activity.
                if (f.platform.screenName() != "LevelScreen") {
                    f.platform.stage().replaceScene(
                        vk::ScreenCatalog::find("LevelScreen")->createScene());
                    f.platform.stage().applyFrameBoundary();
                    f.platform.wait(1.1);
                }
                f.ask();
                shown += f.open();
            }
            if (bySwitch) {
                // The switch: a tap anywhere, held up to a third of a second.
                f.platform.touchDown({float(random() % 768), float(random() % 1024)});
                f.platform.wait(double(random() % 20) / 60.0);
                f.platform.touchUp({0, 0});
                f.platform.wait(double(random() % 60) / 60.0);
            } else {
                f.platform.keyPressed(keys[random() % std::size(keys)]);
                f.platform.wait(double(random() % 30) / 60.0);
            }
            if (!bySwitch) shown += f.open();
        }
        EXPECT_EQ(f.platform.leaveChoices(), 0);
        EXPECT_GT(shown, 0) << "the question never showed: the run proves nothing";
    }
}
