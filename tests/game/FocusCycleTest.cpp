// The keys' focus on every screen the game can show: Tab and the scan come round to every item
// a finger could use, in every cycle, and the first presses on a screen never take its way back.
#include "GameFixture.hpp"
#include "ScreenRows.hpp"
#include "engine/input/Keys.hpp"
#include "engine/scene/Node.hpp"
#include "game/menus/LevelScreen.hpp"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {
using NodeSet = std::set<const vk::Node*>;

// What a finger could use on the front-most screen: every shown node the keys may press or pick
// up (and the places, where a single piece can be brought to one), in the window or in a list
// that scrolls it there; with the scope (a screen, or a question over it) it belongs to.
struct Usable {
    struct Found {
        const vk::Node* node;
        const vk::Node* scope;
        bool place;
    };
    std::vector<Found> found;
    std::vector<const vk::Node*> scopes;

    void walk(const vk::Node& n, const vk::Node* scope, bool inList) {
        if (n.isDetached() || !n.isVisible()) return;
        if (auto* layer = dynamic_cast<const vk::Layer*>(&n); layer && layer->isFocusScope()) {
            scope = layer;
            scopes.push_back(layer);
        }
        const vk::FocusRole role = n.focusRole();
        if (role != vk::FocusRole::None) {
            const vk::Size s = n.contentSize();
            const vk::Rect box = n.nodeToWorld().applyToRect({0, 0, s.width, s.height});
            const vk::Vec2 c{box.x + box.w / 2, box.y + box.h / 2};
            const bool inWindow = c.x >= 0 && c.x <= 768 && c.y >= 0 && c.y <= 1024;
            if (box.w > 0 && box.h > 0 && (inWindow || inList))
                found.push_back({&n, scope, role == vk::FocusRole::Place});
        }
        for (const auto& child : n.children())
            walk(*child, scope, inList || n.canBringIntoView());
    }
    static NodeSet of(const vk::Node& root) {
        Usable u;
        u.walk(root, &root, false);
        for (auto it = u.scopes.rbegin(); it != u.scopes.rend(); ++it) {
            // Its places count where a single piece can be brought to them by a press.
            int pieces = 0;
            for (const Found& f : u.found)
                pieces += f.scope == *it && f.node->focusRole() == vk::FocusRole::Piece;
            NodeSet mine;
            for (const Found& f : u.found)
                if (f.scope == *it && (!f.place || pieces == 1)) mine.insert(f.node);
            if (!mine.empty()) return mine;
        }
        return {};
    }
};

struct Opened : GameFixture {
    explicit Opened(const ScreenEntry& entry) {
        platform.wait(0.5);
        platform.stage().replaceScene(entry.createScene());
        platform.stage().applyFrameBoundary();
        platform.wait(1.1);
    }
    const vk::Node* focused() { return platform.stage().focus().focused(); }
    NodeSet usable() { return Usable::of(*platform.stage().runningScene()); }
    // The nodes the focus visits in the second of two cycles of `step`.
    template <class Step> NodeSet secondCycle(std::size_t length, Step step) {
        for (std::size_t i = 0; i < length; ++i)
            step();
        NodeSet seen;
        for (std::size_t i = 0; i < length; ++i) {
            step();
            if (focused()) seen.insert(focused());
        }
        return seen;
    }
    void checkCycles(const char* what) {
        const NodeSet all = usable();
        if (all.empty()) {
            EXPECT_STREQ(what, "MainScreen") << "nothing to focus"; // the title waits only
            return;
        }
        platform.keyPressed(vk::kKeyTab);
        const NodeSet byTab = secondCycle(all.size(), [&] { platform.keyPressed(vk::kKeyTab); });
        EXPECT_EQ(byTab, all) << what << ": a Tab cycle left something out";

        NodeSet scanned;
        for (const vk::Node* n : all)
            if (!n->scanSkips()) scanned.insert(n);
        platform.stage().focus().setScan(250, false);
        const NodeSet byScan = secondCycle(all.size(), [&] { platform.wait(0.25); });
        platform.stage().focus().setScan(0, false);
        EXPECT_EQ(byScan, scanned) << what << ": a scan cycle left something out";
    }
};

class EveryScreensFocus : public testing::TestWithParam<ScreenEntry> {};

TEST_P(EveryScreensFocus, EveryCycleOfTabAndOfTheScanVisitsEverythingAFingerCouldUse) {
    Opened s(GetParam());
    s.checkCycles(GetParam().className);
    if (std::string(GetParam().className) != "LevelScreen") return;
    // The menu again with its panel open: the switches and the padlock come round too.
    LevelScreen* menu = s.screen<LevelScreen>();
    ASSERT_NE(menu, nullptr);
    s.platform.tap({70, 960});
    s.platform.wait(0.6);
    ASSERT_TRUE(menu->musicSwitch->isVisible());
    s.checkCycles("the menu with its panel open");
}

TEST_P(EveryScreensFocus, TheFirstPressesNeverTakeTheWayBack) {
    const std::string cls = GetParam().className;
    // The popups' one task is the way on; the menu has no way back.
    if (cls == "LevelScreen" || cls == "WellDone_Popup" || cls == "PA8_WellDone_Popup") return;
    for (const bool scanning : {false, true}) {
        Opened s(GetParam());
        if (scanning) {
            // A switch pressed as soon as the screen takes input, and again soon after.
            s.platform.stage().focus().setScan(1000, false);
            s.platform.keyPressed(vk::kKeyEnter);
            s.platform.wait(0.3);
            s.platform.keyPressed(vk::kKeyEnter);
        } else {
            s.platform.keyPressed(vk::kKeyEnter);
            s.platform.wait(0.05);
            s.platform.keyPressed(vk::kKeyEnter);
        }
        s.platform.wait(1.5);
        EXPECT_NE(s.platform.screenName(), "LevelScreen")
            << cls << (scanning ? ": a switch" : ": Enter, Enter") << " went back to the menu";
    }
}

INSTANTIATE_TEST_SUITE_P(ScreenTable, EveryScreensFocus, everyScreenRow(), screenRowName);

} // namespace
