// The web player's keys and gamepads, natively: the browser's key names and the Gamepad API's
// state each frame, as focus keys.
#include "platform/web/WebKeys.hpp"

#include "engine/input/Keys.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace vk;

namespace {

TEST(WebKeys, BrowserKeyNamesBecomeFocusKeys) {
    struct Case {
        const char* key;
        bool shift, repeat;
        std::optional<int> code;
    };
    const Case cases[] = {
        {"ArrowUp", false, false, kKeyUp},
        {"ArrowDown", false, true, kKeyDown},
        {"ArrowLeft", false, false, kKeyLeft},
        {"ArrowRight", false, false, kKeyRight},
        {"Tab", false, false, kKeyTab},
        {"Tab", true, false, kKeyShiftTab},
        {"Enter", false, false, kKeyEnter},
        {"Enter", false, true, std::nullopt},
        {" ", false, false, kKeySpace},
        {" ", false, true, std::nullopt},
        {"Backspace", false, false, kKeyBackspace},
        {"PageUp", false, true, kKeyPageUp},
        {"PageDown", true, false, kKeyPageDown},
        {"Escape", false, false, std::nullopt}, // the back key, on release, as before
        {"a", false, false, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(focusKeyNamed(KeyNames::Browser, c.key, c.shift, c.repeat), c.code)
            << c.key << (c.shift ? " with shift" : "") << (c.repeat ? " repeating" : "");
}

TEST(WebKeys, AGamepadCountsPressesAndLeansOnce) {
    GamepadReader pads;
    std::array<bool, 17> buttons{};
    std::vector<double> axes{0, 0, 0, 0};
    auto read = [&](long pad = 0) { return pads.read(pad, buttons, axes); };

    EXPECT_TRUE(read().keys.empty());
    buttons[13] = true; // d-pad down, held over three frames
    EXPECT_EQ(read().keys, std::vector<int>{kKeyDown});
    EXPECT_TRUE(read().keys.empty());
    buttons[13] = false;
    buttons[0] = true; // A
    EXPECT_EQ(read().keys, std::vector<int>{kKeyEnter});
    buttons[0] = false;
    buttons[1] = true; // B, as A comes up: the end of a held press
    const GamepadReader::Keys b = read();
    EXPECT_TRUE(b.back);
    EXPECT_TRUE(b.keys.empty());
    EXPECT_EQ(b.lifted, std::vector<int>{kKeyEnter});
    EXPECT_TRUE(read().lifted.empty());
    buttons[1] = false;

    axes[0] = 0.9; // the stick leans right, further, a little back, then to the middle
    EXPECT_EQ(read().keys, std::vector<int>{kKeyRight});
    axes[0] = 1.0;
    EXPECT_TRUE(read().keys.empty());
    axes[0] = 0.4;
    EXPECT_TRUE(read().keys.empty());
    axes[0] = 0;
    EXPECT_TRUE(read().keys.empty());
    axes[1] = -0.8; // up
    EXPECT_EQ(read().keys, std::vector<int>{kKeyUp});

    // Another pad keeps its own state.
    buttons[12] = true;
    EXPECT_EQ(read(1).keys, (std::vector<int>{kKeyUp, kKeyUp}));
}

TEST(WebKeys, APadPulledOutWhileHoldingAEndsThePress) {
    GamepadReader pads;
    std::array<bool, 17> buttons{};
    buttons[0] = true; // A held
    EXPECT_EQ(pads.read(0, buttons, {}).keys, std::vector<int>{kKeyEnter});
    EXPECT_EQ(pads.forget(0), std::vector<int>{kKeyEnter});
    EXPECT_TRUE(pads.forget(0).empty());
    // Plugged in again with A still down, the press counts anew.
    EXPECT_EQ(pads.read(0, buttons, {}).keys, std::vector<int>{kKeyEnter});
    buttons[0] = false;
    EXPECT_EQ(pads.read(0, buttons, {}).lifted, std::vector<int>{kKeyEnter});
    EXPECT_TRUE(pads.forget(0).empty()); // nothing held, nothing to lift
}

} // namespace
