#include "game/corner/GrownUpsGate.hpp"
#include "GameFixture.hpp"
#include "engine/input/Keys.hpp"
#include "engine/scene/KeyFocus.hpp"
#include "engine/scene/Label.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <set>

// The gate before the grown-ups' corner: a grown-up who reads the words gets in on the first
// try, by touch, keys or one switch, well within half a minute; nothing a child does by
// chance opens it.
namespace {
struct Gate : GameFixture {
    explicit Gate(vk::Size frame = {1080, 2340}) : GameFixture(frame) {
        platform.wait(0.5);
        reopen();
    }
    void reopen() {
        platform.stage().replaceScene(GrownUpsGate::createScene());
        platform.stage().applyFrameBoundary();
        platform.wait(1.1);
    }
    GrownUpsGate& gate() { return *screen<GrownUpsGate>(); }
    int placeOf(int shape) {
        for (int p = 1; p <= GrownUpsGate::kShapes; ++p)
            if (gate().shapeAt(p) == shape) return p;
        ADD_FAILURE() << "shape " << shape << " is on no place";
        return 1;
    }
    vk::Vec2 where(int shape) { return gate().places[placeOf(shape)]->position(); }
    // The n-th shape the words name (0 to 3), and the one after it that is named nowhere.
    int named(int n) { return gate().code()[std::size_t(n)]; }
    int unnamed() {
        for (int s = 1; s <= GrownUpsGate::kShapes; ++s)
            if (std::find(gate().code().begin(), gate().code().end(), s) == gate().code().end())
                return s;
        return 0;
    }
    int shown() {
        int n = 0;
        for (int k = 1; k <= GrownUpsGate::kMost; ++k)
            n += gate().counted[k]->isVisible();
        return n;
    }
    std::string screenName() { return platform.screenName(); }
    // The three shapes touched in turn, and a finger put on the last.
    void touchTheCodeAndHold(int finger = 0) {
        for (int n = 0; n + 1 < GrownUpsGate::kCodeLength; ++n)
            platform.tap(where(named(n)));
        platform.touchDown(where(named(GrownUpsGate::kCodeLength - 1)), finger);
    }
};

// How long a grown-up takes, by the clock of the game: a few seconds to read the words, a
// moment to react to what the screen shows, every move waited for as a person would.
struct GrownUp {
    Gate& g;
    double spent = 0;
    static constexpr double kReading = 8.0, kReaction = 0.4, kTouch = 0.6;
    void wait(double seconds) {
        g.platform.wait(seconds);
        spent += seconds;
    }
    // Waits until `done` holds, looking every 0.05 s, then reacts.
    bool waitFor(const std::function<bool()>& done, double atMost = 60) {
        for (double t = 0; t < atMost; t += 0.05) {
            if (done()) {
                wait(kReaction);
                return true;
            }
            wait(0.05);
        }
        return false;
    }
    bool byTouch() {
        wait(kReading);
        for (int n = 0; n + 1 < GrownUpsGate::kCodeLength; ++n) {
            g.platform.tap(g.where(g.named(n)));
            wait(kTouch);
        }
        const int count = g.gate().countTo();
        g.platform.touchDown(g.where(g.named(GrownUpsGate::kCodeLength - 1)), 0);
        if (!waitFor([&] { return g.shown() == count; }) || g.gate().wrongTries) return false;
        g.platform.touchUp(g.where(g.named(GrownUpsGate::kCodeLength - 1)), 0);
        wait(0.1);
        return g.screenName() == "GrownUpsCorner";
    }
    // Tab until the focus is on `node` (the focus goes round in reading order), then Enter.
    bool press(const vk::Node* node) {
        for (int i = 0; i < 20 && g.platform.stage().focus().focused() != node; ++i) {
            g.platform.keyPressed(vk::kKeyTab);
            wait(0.2);
        }
        g.platform.keyPressed(vk::kKeyEnter);
        wait(kTouch);
        return true;
    }
    bool byKeys() {
        wait(kReading);
        for (int n = 0; n < GrownUpsGate::kCodeLength; ++n)
            press(g.gate().places[g.placeOf(g.named(n))]);
        const int count = g.gate().countTo();
        if (!waitFor([&] { return g.shown() == count; }) || g.gate().wrongTries) return false;
        g.platform.keyPressed(vk::kKeyEnter);
        wait(0.1);
        return g.screenName() == "GrownUpsCorner";
    }
    // One switch: the focus steps by itself; the switch is pressed when it is on the shape.
    bool bySwitch(int paceMillis) {
        g.platform.stage().focus().setScan(paceMillis, false);
        wait(kReading);
        for (int n = 0; n < GrownUpsGate::kCodeLength; ++n) {
            const vk::Node* shape = g.gate().places[g.placeOf(g.named(n))];
            if (!waitFor([&] { return g.platform.stage().focus().focused() == shape; }))
                return false;
            g.platform.keyPressed(vk::kKeySpace);
        }
        const int count = g.gate().countTo();
        if (!waitFor([&] { return g.shown() == count; }) || g.gate().wrongTries) return false;
        g.platform.keyPressed(vk::kKeySpace);
        wait(0.1);
        return g.screenName() == "GrownUpsCorner";
    }
};
} // namespace

TEST(GrownUpsGate, TheWordsNameFourShapesAndANumberNewEachTime) {
    Gate g;
    std::set<std::string> words, orders;
    std::set<int> counts;
    for (int i = 0; i < 30; ++i) {
        g.reopen();
        std::string order;
        std::set<int> shown;
        for (int p = 1; p <= GrownUpsGate::kShapes; ++p) {
            shown.insert(g.gate().shapeAt(p));
            order += char('0' + g.gate().shapeAt(p));
        }
        EXPECT_EQ(shown.size(), std::size_t(GrownUpsGate::kShapes)) << "every shape once";
        const auto& code = g.gate().code();
        EXPECT_EQ(std::set<int>(code.begin(), code.end()).size(),
                  std::size_t(GrownUpsGate::kCodeLength));
        EXPECT_EQ(g.gate().instruction->text(),
                  GrownUpsGate::instructionFor(code, g.gate().countTo()));
        orders.insert(order);
        words.insert(g.gate().instruction->text());
        counts.insert(g.gate().countTo());
    }
    EXPECT_GT(orders.size(), 25u);
    EXPECT_GT(words.size(), 25u);
    EXPECT_EQ(counts, (std::set<int>{3, 4, 5}));
    EXPECT_EQ(GrownUpsGate::instructionFor(GrownUpsGate::Code{2, 6, 1, 3}, 4),
              "Grown-ups: touch the moon, the drop, the star. Then hold the heart until four "
              "small hearts show, and let go.");
}

// A grown-up gets in on the first try, on every frame and every draw of the words: by touch
// and keys always within 30 s, by one switch within 30 s on average at the quick pace (the
// focus has to come round to each of the four shapes, so slower paces take longer). The
// figures are printed for the corner's page.
TEST(GrownUpsGate, AGrownUpGetsInOnTheFirstTry) {
    struct Way {
        const char* name;
        std::function<bool(GrownUp&)> pass;
        double slowest, average; // seconds, at most
    };
    const Way ways[] = {
        {"touch", [](GrownUp& u) { return u.byTouch(); }, 30, 30},
        {"keys", [](GrownUp& u) { return u.byKeys(); }, 30, 30},
        {"one switch, 1.0 s", [](GrownUp& u) { return u.bySwitch(1000); }, 40, 30},
        {"one switch, 1.5 s", [](GrownUp& u) { return u.bySwitch(1500); }, 55, 40},
        {"one switch, 2.5 s", [](GrownUp& u) { return u.bySwitch(2500); }, 80, 60},
    };
    for (const Way& way : ways) {
        double total = 0, slowest = 0;
        int runs = 0;
        for (vk::Size frame : {vk::Size{1080, 2340}, vk::Size{1536, 2048}, vk::Size{720, 1280}}) {
            for (int draw = 0; draw < 8; ++draw) {
                Gate g(frame);
                for (int skip = 0; skip < draw; ++skip)
                    g.reopen(); // another draw of the words
                GrownUp u{g};
                ASSERT_TRUE(way.pass(u)) << way.name << " on " << frame.width << "x" << frame.height
                                         << ", draw " << draw;
                total += u.spent;
                slowest = std::max(slowest, u.spent);
                ++runs;
            }
        }
        std::printf("the gate by %s: %.1f s on average, %.1f s at most (%d runs)\n", way.name,
                    total / runs, slowest, runs);
        EXPECT_LT(slowest, way.slowest) << way.name;
        EXPECT_LT(total / runs, way.average) << way.name;
    }
}

TEST(GrownUpsGate, ItOpensOnlyWhenLetGoAtTheNumber) {
    Gate g;
    const int count = g.gate().countTo();
    g.touchTheCodeAndHold();
    EXPECT_EQ(g.gate().step(), GrownUpsGate::kCodeLength - 1);
    g.platform.wait(count - 0.5);
    EXPECT_EQ(g.shown(), count - 1);
    EXPECT_EQ(g.screenName(), "GrownUpsGate") << "holding alone opens nothing";
    g.platform.wait(0.7);
    EXPECT_EQ(g.shown(), count);
    g.platform.touchUp(g.where(g.named(GrownUpsGate::kCodeLength - 1)), 0);
    g.platform.wait(0.1);
    EXPECT_EQ(g.screenName(), "GrownUpsCorner");
}

// Each way of getting it wrong: the shapes go until three seconds pass without a touch, new
// words follow, and the second wrong try leaves for the menu. A finger that bounces on the
// shape just touched and a hold cut off from outside are not wrong tries; a key pressed twice
// on a shape is.
TEST(GrownUpsGate, WrongTriesWaitThenLeave) {
    const int last = GrownUpsGate::kCodeLength - 1;
    struct Case {
        const char* what;
        std::function<void(Gate&)> wrong;
    };
    const Case cases[] = {
        {"a shape out of turn", [](Gate& g) { g.platform.tap(g.where(g.named(1))); }},
        {"a shape not named", [](Gate& g) { g.platform.tap(g.where(g.unnamed())); }},
        {"a touch on no shape",
         [](Gate& g) {
             g.platform.tap({384, 720});
         }},
        {"let go too soon",
         [&](Gate& g) {
             const int count = g.gate().countTo();
             g.touchTheCodeAndHold();
             g.platform.wait(count - 0.5);
             g.platform.touchUp(g.where(g.named(last)), 0);
         }},
        {"held past the number",
         [](Gate& g) {
             g.touchTheCodeAndHold();
             g.platform.wait(g.gate().countTo() + 1.1);
         }},
        {"another finger while holding",
         [](Gate& g) {
             g.touchTheCodeAndHold();
             g.platform.wait(1.2);
             g.platform.touchDown({384, 100}, 1);
             g.platform.touchUp({384, 100}, 1);
         }},
        {"a slide off the shape",
         [&](Gate& g) {
             g.touchTheCodeAndHold();
             g.platform.wait(0.5);
             g.platform.touchMove({384, 980}, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Gate g;
        const std::string before = g.gate().instruction->text();
        c.wrong(g);
        g.platform.touchUp({0, 0}, 0);
        EXPECT_EQ(g.gate().wrongTries, 1);
        EXPECT_TRUE(g.gate().waiting());
        EXPECT_FALSE(g.gate().places[1]->isVisible()) << "the shapes are away";
        // The grown-up's way, tried during the wait, counts for nothing and starts the three
        // seconds of hands off again.
        g.touchTheCodeAndHold();
        g.platform.wait(2.0);
        g.platform.touchUp({0, 0}, 0);
        g.platform.wait(2.6);
        EXPECT_TRUE(g.gate().waiting());
        EXPECT_EQ(g.gate().wrongTries, 1);
        g.platform.wait(0.6);
        EXPECT_FALSE(g.gate().waiting());
        EXPECT_TRUE(g.gate().places[1]->isVisible());
        EXPECT_EQ(g.gate().step(), 0);
        c.wrong(g);
        g.platform.touchUp({0, 0}, 0);
        g.platform.wait(0.6);
        EXPECT_EQ(g.screenName(), "LevelScreen") << "the second wrong try leaves";
    }
    {
        Gate g;
        g.platform.tap(g.where(g.named(0)));
        g.platform.tap(g.where(g.named(0))); // a bounce, one frame later
        g.platform.tap(g.where(g.named(1)));
        EXPECT_EQ(g.gate().step(), 2);
        EXPECT_EQ(g.gate().wrongTries, 0);
        g.platform.tap(g.where(g.named(2)));
        g.platform.touchDown(g.where(g.named(last)), 0);
        g.platform.wait(1.5);
        g.platform.stage().cancelHeldTouches(); // the window lost focus
        EXPECT_EQ(g.gate().wrongTries, 0);
        EXPECT_EQ(g.gate().step(), 0) << "the code starts over";
        EXPECT_EQ(g.shown(), 0);
    }
    Gate keys;
    GrownUp u{keys};
    u.press(keys.gate().places[keys.placeOf(keys.named(0))]);
    EXPECT_EQ(keys.gate().step(), 1);
    keys.platform.keyPressed(vk::kKeyEnter);
    EXPECT_EQ(keys.gate().wrongTries, 1) << "a key pressed twice on one shape";
}

TEST(GrownUpsGate, BackLeavesForTheMenu) {
    {
        Gate g;
        g.platform.wait(1.0); // keys come on at 2.0 s
        g.platform.keyBack();
        g.platform.wait(0.6);
        EXPECT_EQ(g.screenName(), "LevelScreen");
    }
    Gate g;
    g.platform.tap(g.gate().backButton->position());
    g.platform.wait(0.3);
    EXPECT_EQ(g.screenName(), "LevelScreen");
}

// Random input on the gate itself, over 20,000 inputs of every kind a child has: taps, drags,
// one to three fingers held for any time and let go anywhere, focus keys, one switch at each
// pace and two switches pressed at three paces, with pauses short and long (long enough for
// the wait after a wrong try to pass). The gate is opened again whenever the child left it.
// The corner never opens.
TEST(GrownUpsGate, RandomInputNeverOpensIt) {
    const int keys[] = {vk::kKeyUp,    vk::kKeyDown,     vk::kKeyLeft,   vk::kKeyRight,
                        vk::kKeyTab,   vk::kKeyShiftTab, vk::kKeyEnter,  vk::kKeySpace,
                        vk::kKeyEnter, vk::kKeySpace,    vk::kKeyEscape, vk::kKeyBackspace};
    struct Child {
        const char* name;
        int scanMillis; // 0: no scanning
        bool twoSwitches;
        double pressEvery; // a switch's mean pause between presses; 0: touch and keys
        bool touch;
        int inputs;
    };
    const Child children[] = {
        {"touch", 0, false, 0, true, 8000},
        {"keys", 0, false, 0, false, 4000},
        {"one switch at 1.0 s", 1000, false, 1.2, false, 1500},
        {"one switch at 1.5 s", 1500, false, 1.5, false, 1500},
        {"one switch at 2.5 s", 2500, false, 2.5, false, 1500},
        {"two switches, quick", 0, true, 0.4, false, 1500},
        {"two switches", 0, true, 1.5, false, 1500},
        {"two switches, slow", 0, true, 3.0, false, 1500},
    };
    int inputs = 0, tries = 0, visits = 0;
    for (const Child& child : children) {
        SCOPED_TRACE(child.name);
        Gate g;
        std::mt19937 rng(std::uint32_t(7 + inputs));
        auto chance = [&](int percent) { return int(rng() % 100) < percent; };
        auto seconds = [&](double mean) {
            return std::exponential_distribution<double>(1.0 / mean)(rng);
        };
        std::vector<vk::Vec2> shapes;
        for (int p = 1; p <= GrownUpsGate::kShapes; ++p)
            shapes.push_back(g.gate().places[p]->position());
        auto point = [&]() -> vk::Vec2 {
            if (chance(40)) { // at the shapes: they are what a child goes for
                const vk::Vec2 c = shapes[rng() % shapes.size()];
                return {c.x + float(int(rng() % 121) - 60), c.y + float(int(rng() % 121) - 60)};
            }
            return {float(rng() % 768), float(rng() % 1024)};
        };
        std::set<int> held;
        auto scan = [&] {
            if (child.scanMillis || child.twoSwitches)
                g.platform.stage().focus().setScan(child.scanMillis, child.twoSwitches);
        };
        scan();
        for (int event = 0; event < child.inputs; ++event) {
            if (g.screenName() != "GrownUpsGate") {
                ASSERT_NE(g.screenName(), "GrownUpsCorner") << "input " << event;
                for (int f : held)
                    g.platform.touchUp({0, 0}, f);
                held.clear();
                g.reopen();
                ++visits;
            }
            const int before = g.gate().wrongTries;
            if (child.pressEvery > 0) {
                // A switch: presses at random moments, now and then a tap (a press too).
                g.platform.wait(seconds(child.pressEvery));
                if (chance(80))
                    g.platform.keyPressed(child.twoSwitches && chance(50) ? vk::kKeyEnter
                                                                          : vk::kKeySpace);
                else
                    g.platform.tap(point());
            } else if (!child.touch) {
                if (chance(3))
                    g.platform.wait(3.5); // a child who stops
                else if (chance(15))
                    g.platform.wait(seconds(0.8));
                g.platform.keyPressed(keys[rng() % std::size(keys)]);
            } else {
                const int roll = int(rng() % 100);
                if (roll < 35) {
                    g.platform.tap(point());
                } else if (roll < 45) {
                    g.platform.drag(point(), point(), 0.05 + seconds(0.4));
                } else if (roll < 62) {
                    const int finger = 1 + int(rng() % 3);
                    if (held.insert(finger).second) g.platform.touchDown(point(), finger);
                } else if (roll < 80) {
                    if (!held.empty()) {
                        auto it = held.begin();
                        std::advance(it, rng() % held.size());
                        const int finger = *it;
                        held.erase(it);
                        // Let go where it was, or somewhere else.
                        g.platform.touchUp(chance(50) ? point() : vk::Vec2{0, 0}, finger);
                    }
                } else if (roll < 83) {
                    g.platform.keyBack();
                } else if (roll < 95) {
                    g.platform.wait(seconds(1.5)); // fingers and all
                } else {
                    g.platform.wait(3.5);
                }
            }
            ++inputs;
            if (g.screenName() == "GrownUpsGate" && g.gate().wrongTries > before) ++tries;
            ASSERT_NE(g.screenName(), "GrownUpsCorner") << "input " << event;
        }
        g.platform.wait(8.0);
        EXPECT_NE(g.screenName(), "GrownUpsCorner");
    }
    std::printf("random input on the gate: %d inputs, %d visits, %d first wrong tries, no way in\n",
                inputs, visits, tries);
    EXPECT_GE(inputs, 20000);
    EXPECT_GT(visits, 1000) << "the gate was tried, not only waited at";
}
