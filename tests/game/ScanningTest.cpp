// One-switch scanning on the games with voices: the focus steps by itself, and each body part
// it reaches says its name, as the game's own voice says it.
#include "BodyGameFixture.hpp"
#include "game/bodygames/PlayArea_4.hpp"
#include "game/bodygames/PlayArea_6.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(Scanning, TheFocusedBodyPartSaysItsName) {
    BodyGameFixture f;
    f.platform.stage().focus().setScan(500, false);
    SelectedCharcter = 1;
    auto& puzzle = f.open<PlayArea_4>();
    f.platform.wait(1.0);
    // Each step of the scan that lands on a box says that box's part.
    int boxesFocused = 0;
    for (int step = 0; step < 6; ++step) {
        const double t = f.platform.time();
        f.platform.wait(0.5);
        const vk::Node* on = f.platform.stage().focus().focused();
        for (int n = 1; n <= 8; ++n) {
            if (on != puzzle.panelBox[n]) continue;
            ++boxesFocused;
            const auto heard = f.effectsSince(t);
            EXPECT_NE(
                std::find(heard.begin(), heard.end(), "PA4_Sound_" + std::to_string(n) + ".mp3"),
                heard.end())
                << "box " << n << " was focused silently";
        }
    }

    EXPECT_GE(boxesFocused, 3) << "the scan passed the panel's boxes by";

    auto& sorting = f.open<PlayArea_6>();
    f.platform.wait(1.0);
    bool heardPicture = false;
    for (int step = 0; step < 4 && !heardPicture; ++step) {
        const double t = f.platform.time();
        f.platform.wait(0.5);
        if (f.platform.stage().focus().focused() != sorting.partPicture) continue;
        const std::string voice = sorting.partPicture->focusVoice();
        EXPECT_EQ(voice.rfind("PA1_Sound_", 0), 0u) << voice;
        const auto heard = f.effectsSince(t);
        heardPicture = std::find(heard.begin(), heard.end(), voice) != heard.end();
    }
    EXPECT_TRUE(heardPicture) << "the sorting picture never said its name";
}

} // namespace
