// The keys' ring as a child sees it on a 6.1-inch phone of 1080 by 2340 pixels and on a tablet:
// at least 2 mm of dark band, never cut off by the window's edge, light side out on a dimmed
// screen. (How it stands out on each screen's pictures: tools/shots/ring_contrast.py.)
#include "GameFixture.hpp"
#include "engine/input/Keys.hpp"
#include "engine/scene/FocusRing.hpp"
#include "game/menus/Cheracter_Selection.hpp"
#include "game/menus/LevelScreen.hpp"

#include <gtest/gtest.h>

namespace {
const vk::FocusRing* ringOf(const vk::Node& root) {
    for (const auto& c : root.children())
        if (auto* r = dynamic_cast<const vk::FocusRing*>(c.get()); r && !r->isDetached()) return r;
    return nullptr;
}

TEST(FocusRingLook, WideEnoughInsideTheWindowAndLightOnDark) {
    struct Device {
        vk::Size frame;
        double pixelsPerMm;
        double leastMm;
    };
    const Device devices[] = {{{1080, 2340}, 422 / 25.4, 2.0}, {{1536, 2048}, 264 / 25.4, 2.0}};
    for (const Device& d : devices) {
        GameFixture f(d.frame);
        f.toMenu();
        f.platform.keyPressed(vk::kKeyTab); // the settings gear, in the top-left corner
        f.platform.stepFrame();
        const vk::FocusRing* ring = ringOf(*f.platform.stage().runningScene());
        ASSERT_NE(ring, nullptr);
        const double sideMm = ring->band().x * d.frame.width / 768 / d.pixelsPerMm;
        const double topMm = ring->band().y * d.frame.height / 1024 / d.pixelsPerMm;
        EXPECT_GE(sideMm, d.leastMm);
        EXPECT_GE(topMm, d.leastMm);
        const vk::Rect o = ring->outerBox();
        EXPECT_TRUE(o.x >= 0 && o.y >= 0 && o.maxX() <= 768 && o.maxY() <= 1024)
            << "the ring is cut off at the edge: " << o.x << "," << o.y << " " << o.w << "x" << o.h;
        EXPECT_GT(o.w, ring->around().w) << "the ring has no room beside the item";
        EXPECT_FALSE(ring->onDark());

        // Over the dimmed menu the band turns its light side out.
        SelectedLevel = 6;
        f.screen<LevelScreen>()->openCharacterSelection();
        f.platform.wait(1.1);
        f.platform.keyPressed(vk::kKeyTab);
        f.platform.stepFrame();
        ring = ringOf(*f.platform.stage().runningScene());
        ASSERT_NE(ring, nullptr);
        EXPECT_TRUE(ring->onDark());
    }
}

} // namespace
