#include "GameFixture.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Menu.hpp"
#include "game/app/ScreenTable.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Every button a child can press is at least 80 by 80 design points where it is drawn, on a
// tall phone and on a tablet (the screens squash some buttons by Scale_XY, which differs).
namespace {
constexpr float kMinSide = 80.0f;

// The sprites that act as buttons (the screens hit-test their pictures), by picture name
// or its start.
const char* const kButtonPictures[] = {
    "LS_Backbtn.png",      "PA1_Backbtn.png", "LS_Setting_Btn.png",  "PA1_Nextbtn.png",
    "PA1_Previousbtn.png", "PA1_Playbtn.png", "PA2_Nextbtn.png",     "PA2_Preivousbtn.png",
    "PA2_Playbtn.png",     "PA1_LS_Item_",    "PA8_Reset_Button.png"};

// Every screen the driver can open, by name.
std::vector<std::pair<std::string, std::function<std::unique_ptr<vk::Scene>()>>> openableScreens() {
    std::vector<std::pair<std::string, std::function<std::unique_ptr<vk::Scene>()>>> out;
    for (const ScreenEntry& row : ScreenTable::all())
        out.emplace_back(row.className, row.createScene);
    return out;
}

// What a node is as a button ("button LS_Level_1.png"), or empty when it is none.
std::string buttonName(const vk::Node& n) {
    if (auto* b = dynamic_cast<const vk::Button*>(&n)) return "button " + b->normalImage();
    if (auto* m = dynamic_cast<const vk::MenuItemImage*>(&n))
        return "menu item " + m->normalImage();
    if (auto* s = dynamic_cast<const vk::Sprite*>(&n))
        for (const char* picture : kButtonPictures)
            if (s->texture().rfind(picture, 0) == 0) return "sprite " + s->texture();
    return {};
}

// Every shown button under `n` goes to `seen`; "name W x H" of those smaller than kMinSide
// in world space to `small`.
void collect(const vk::Node& n, std::set<std::string>& seen, std::vector<std::string>& small) {
    if (!n.isVisible()) return;
    if (const std::string name = buttonName(n); !name.empty()) {
        seen.insert(name);
        const vk::Size s = n.contentSize();
        const vk::Rect r = n.nodeToWorld().applyToRect({0, 0, s.width, s.height});
        if (r.w < kMinSide || r.h < kMinSide) {
            char size[48];
            std::snprintf(size, sizeof size, " %.1f x %.1f", r.w, r.h);
            small.push_back(name + size);
        }
    }
    for (const auto& c : n.children())
        collect(*c, seen, small);
}

struct Frame {
    const char* name;
    vk::Size pixels;
};

void PrintTo(const Frame& f, std::ostream* os) {
    *os << f.name;
}

class ButtonSize : public ::testing::TestWithParam<Frame> {};
} // namespace

TEST_P(ButtonSize, EveryButtonOfEveryScreenIsAtLeast80PointsSquare) {
    GameFixture f(GetParam().pixels);
    f.platform.wait(0.5);
    const auto screens = openableScreens();
    ASSERT_FALSE(screens.empty());
    std::set<std::string> seen;
    for (const auto& [name, open] : screens) {
        SCOPED_TRACE(name);
        f.platform.stage().replaceScene(open());
        f.platform.stage().applyFrameBoundary();
        f.platform.wait(1.2); // past the first second: entrance animations are over
        const vk::Scene* scene = f.platform.stage().runningScene();
        ASSERT_NE(scene, nullptr);
        std::vector<std::string> small;
        collect(*scene, seen, small);
        std::string list;
        for (const std::string& s : small)
            list += "\n  " + s;
        EXPECT_TRUE(small.empty()) << "buttons under 80 points on " << name << ":" << list;
    }
    // The walk found the back and settings buttons, so it is looking at the right nodes.
    for (const char* picture : {"LS_Backbtn.png", "PA1_Backbtn.png", "LS_Setting_Btn.png"})
        EXPECT_EQ(seen.count(std::string("sprite ") + picture), 1u) << picture;
}

INSTANTIATE_TEST_SUITE_P(Frames, ButtonSize,
                         ::testing::Values(Frame{"phone", {1080, 2340}},
                                           Frame{"tablet", {1536, 2048}}),
                         [](const auto& info) { return std::string(info.param.name); });
