#include "game/corner/GrownUpsGate.hpp"
#include "GameFixture.hpp"
#include "engine/input/Keys.hpp"
#include "engine/scene/KeyFocus.hpp"
#include "engine/scene/Label.hpp"

#include <gtest/gtest.h>

#include <random>
#include <set>

// The gate before the grown-ups' corner: the written way opens it at once, nothing a child
// does by chance does.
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
    vk::Vec2 where(int shape) {
        for (int p = 1; p <= GrownUpsGate::kShapes; ++p)
            if (gate().shapeAt(p) == shape) return gate().places[p]->position();
        ADD_FAILURE() << "shape " << shape << " is on no place";
        return {};
    }
    std::string screenName() { return platform.screenName(); }
};
} // namespace

TEST(GrownUpsGate, TheWrittenWayOpensItOnTheFirstTry) {
    for (vk::Size frame : {vk::Size{1080, 2340}, vk::Size{1536, 2048}, vk::Size{720, 1280}}) {
        Gate g(frame);
        const auto [first, second] = g.gate().namedShapes();
        EXPECT_NE(first, second);
        EXPECT_EQ(g.gate().instruction->text(), GrownUpsGate::instructionFor(first, second));
        g.platform.touchDown(g.where(first), 0);
        g.platform.touchDown(g.where(second), 1);
        g.platform.wait(1.9);
        EXPECT_EQ(g.screenName(), "GrownUpsGate") << "not before two seconds";
        g.platform.wait(0.15);
        EXPECT_EQ(g.screenName(), "GrownUpsCorner") << frame.width << "x" << frame.height;
    }
}

TEST(GrownUpsGate, ShapesAndInstructionChangeEachTime) {
    Gate g;
    std::set<std::string> instructions, orders;
    for (int i = 0; i < 20; ++i) {
        g.reopen();
        std::string order;
        std::set<int> shown;
        for (int p = 1; p <= GrownUpsGate::kShapes; ++p) {
            shown.insert(g.gate().shapeAt(p));
            order += char('0' + g.gate().shapeAt(p));
        }
        EXPECT_EQ(shown.size(), std::size_t(GrownUpsGate::kShapes)) << "every shape once";
        orders.insert(order);
        instructions.insert(g.gate().instruction->text());
    }
    EXPECT_GT(orders.size(), 15u);
    EXPECT_GT(instructions.size(), 10u);
}

// Each way of getting it wrong: the gate stays shut, and the second wrong try leaves.
TEST(GrownUpsGate, OutOfTurnTouchesAreWrongTries) {
    struct Case {
        const char* what;
        bool unnamed; // a shape the instruction does not name, else the second one first
    };
    const Case cases[] = {{"the second shape first", false}, {"a shape not named", true}};
    for (const Case& c : cases) {
        Gate g;
        for (int attempt = 1; attempt <= GrownUpsGate::kWrongTries; ++attempt) {
            const auto [first, second] = g.gate().namedShapes();
            int other = 1;
            while (other == first || other == second)
                ++other;
            g.platform.touchDown(g.where(c.unnamed ? other : second), 0);
            g.platform.touchDown(g.where(first), 1);
            g.platform.wait(2.2);
            g.platform.touchUp({0, 0}, 0);
            g.platform.touchUp({0, 0}, 1);
            if (attempt < GrownUpsGate::kWrongTries) {
                EXPECT_EQ(g.screenName(), "GrownUpsGate") << c.what;
                EXPECT_EQ(g.gate().wrongTries, attempt) << c.what;
                g.platform.wait(0.2);
            }
        }
        g.platform.wait(0.6);
        EXPECT_EQ(g.screenName(), "LevelScreen") << c.what << ": the second wrong try leaves";
    }
    // Let go before two seconds: no wrong try, and holding again counts from the start.
    Gate g;
    const auto [first, second] = g.gate().namedShapes();
    g.platform.touchDown(g.where(first), 0);
    g.platform.touchDown(g.where(second), 1);
    g.platform.wait(1.5);
    g.platform.touchUp(g.where(second), 1);
    g.platform.touchDown(g.where(second), 1);
    g.platform.wait(1.5);
    EXPECT_EQ(g.screenName(), "GrownUpsGate");
    EXPECT_EQ(g.gate().wrongTries, 0);
    g.platform.wait(0.6);
    EXPECT_EQ(g.screenName(), "GrownUpsCorner");
}

// Thousands of random taps, drags, fingers held and never lifted, back presses and pauses, a
// fifth of them aimed at the shapes: the corner never opens. The gate is opened again
// whenever the child left it (the back key, two wrong tries).
TEST(GrownUpsGate, RandomTouchesAndKeysNeverOpenIt) {
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        Gate g;
        std::mt19937 rng(seed);
        auto chance = [&](int percent) { return int(rng() % 100) < percent; };
        auto point = [&]() -> vk::Vec2 {
            if (chance(20)) {
                const vk::Vec2 c = g.gate().places[1 + rng() % GrownUpsGate::kShapes]->position();
                return {c.x + float(int(rng() % 81) - 40), c.y + float(int(rng() % 81) - 40)};
            }
            return {float(rng() % 768), float(rng() % 1024)};
        };
        std::set<int> held;
        int reopened = 0;
        for (int event = 0; event < 3000; ++event) {
            if (g.screenName() != "GrownUpsGate") {
                for (int f : held)
                    g.platform.touchUp({0, 0}, f);
                held.clear();
                g.reopen();
                ++reopened;
            }
            const int roll = int(rng() % 100);
            if (roll < 45) {
                g.platform.tap(point());
            } else if (roll < 60) {
                g.platform.drag(point(), point(), 0.05 + double(rng() % 50) / 100.0);
            } else if (roll < 72) {
                const int finger = 1 + int(rng() % 3);
                if (held.insert(finger).second) g.platform.touchDown(point(), finger);
            } else if (roll < 82) {
                if (!held.empty()) {
                    const int finger = *held.begin();
                    held.erase(held.begin());
                    g.platform.touchUp(point(), finger);
                }
            } else if (roll < 87) {
                g.platform.keyBack();
            } else if (roll < 98) {
                g.platform.wait(double(rng() % 50) / 100.0);
            } else {
                g.platform.wait(2.5); // a child who stops, fingers and all
            }
            ASSERT_NE(g.screenName(), "GrownUpsCorner") << "seed " << seed << ", event " << event;
        }
        g.platform.wait(1.0);
        EXPECT_NE(g.screenName(), "GrownUpsCorner");
        EXPECT_GT(reopened, 10) << "the child was sent back to the menu now and then";
    }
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

namespace {
// Tab until the focus is on `node` (the focus goes round in reading order).
bool focusOn(Gate& g, const vk::Node* node) {
    for (int i = 0; i < 20; ++i) {
        if (g.platform.stage().focus().focused() == node) return true;
        g.platform.keyPressed(vk::kKeyTab);
    }
    return false;
}
} // namespace

TEST(GrownUpsGate, KeysAloneOpenIt) {
    for (vk::Size frame : {vk::Size{1080, 2340}, vk::Size{1536, 2048}}) {
        Gate g(frame);
        const auto [first, second] = g.gate().namedShapes();
        EXPECT_EQ(g.gate().keysHint->text(), GrownUpsGate::keysHintFor(first, second));
        int from = 0, to = 0;
        for (int p = 1; p <= GrownUpsGate::kShapes; ++p) {
            if (g.gate().shapeAt(p) == first) from = p;
            if (g.gate().shapeAt(p) == second) to = p;
        }
        ASSERT_TRUE(focusOn(g, g.gate().places[from]));
        g.platform.keyPressed(vk::kKeyEnter); // picks the first shape up
        ASSERT_TRUE(focusOn(g, g.gate().dropSpots[to]));
        g.platform.keyPressed(vk::kKeyEnter); // and puts it on the second
        g.platform.wait(1.9);
        EXPECT_EQ(g.screenName(), "GrownUpsGate") << "not before two seconds";
        g.platform.wait(0.15);
        EXPECT_EQ(g.screenName(), "GrownUpsCorner");
    }
}

// One switch: the focus scans by itself, and the switch is pressed when it is on the shape.
TEST(GrownUpsGate, OneSwitchOpensIt) {
    Gate g;
    g.platform.stage().focus().setScan(1000, false);
    const auto [first, second] = g.gate().namedShapes();
    auto waitFor = [&](const vk::Node* node) {
        for (int step = 0; step < 20 && g.platform.stage().focus().focused() != node; ++step)
            g.platform.wait(0.5);
        return g.platform.stage().focus().focused() == node;
    };
    int from = 0, to = 0;
    for (int p = 1; p <= GrownUpsGate::kShapes; ++p) {
        if (g.gate().shapeAt(p) == first) from = p;
        if (g.gate().shapeAt(p) == second) to = p;
    }
    ASSERT_TRUE(waitFor(g.gate().places[from]));
    g.platform.keyPressed(vk::kKeyEnter);
    ASSERT_TRUE(waitFor(g.gate().dropSpots[to]));
    g.platform.keyPressed(vk::kKeyEnter);
    g.platform.wait(2.1);
    EXPECT_EQ(g.screenName(), "GrownUpsCorner");
}

// Thousands of random presses of every focus key, with pauses short and long: the corner
// never opens.
TEST(GrownUpsGate, RandomKeysNeverOpenIt) {
    const int keys[] = {vk::kKeyUp,    vk::kKeyDown,     vk::kKeyLeft,     vk::kKeyRight,
                        vk::kKeyTab,   vk::kKeyShiftTab, vk::kKeyEnter,    vk::kKeySpace,
                        vk::kKeyEnter, vk::kKeyEscape,   vk::kKeyBackspace};
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        Gate g;
        std::mt19937 rng(seed);
        for (int event = 0; event < 3000; ++event) {
            if (g.screenName() != "GrownUpsGate") g.reopen();
            const int roll = int(rng() % 100);
            if (roll < 2)
                g.platform.wait(2.5); // a child who stops
            else if (roll < 12)
                g.platform.wait(double(rng() % 50) / 100.0);
            else
                g.platform.keyPressed(keys[rng() % std::size(keys)]);
            ASSERT_NE(g.screenName(), "GrownUpsCorner") << "seed " << seed << ", event " << event;
        }
    }
}
