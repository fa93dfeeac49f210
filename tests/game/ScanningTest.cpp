// One-switch scanning on the games with voices: the focus steps by itself, and each body part
// it reaches says its name, as the game's own voice says it.
#include "BodyGameFixture.hpp"
#include "engine/input/Keys.hpp"
#include "game/bodygames/PlayArea_4.hpp"
#include "game/bodygames/PlayArea_5.hpp"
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

namespace {
bool isPartName(const std::string& file) {
    return file.rfind("PA4_Sound_", 0) == 0;
}
} // namespace

// Find the missing part by one switch: no box's name over the prompt, and after the right
// answer only that part's own name until the next turn.
TEST(Scanning, NoNameOverThePromptOrAfterTheAnswer) {
    BodyGameFixture f;
    f.platform.stage().focus().setScan(1000, false);
    HidePart = 3;
    auto& s = f.openThroughFade<PlayArea_5>();
    const int answer = s.partOrder[3];
    double promptAt = -1;
    // Past the prompt, then on until the scan lights the answer (it may start there).
    f.platform.wait(1.8);
    for (int i = 0; i < 600 && f.platform.stage().focus().focused() != s.panelBox[answer]; ++i)
        f.platform.stepFrame();
    f.platform.stepFrame(); // the name the scan said on lighting it comes before the press
    ASSERT_EQ(f.platform.stage().focus().focused(), s.panelBox[answer]);
    for (const auto& sound : f.soundsSince(0))
        if (sound.file == "Let's find the Missing Part.mp3") promptAt = sound.time;
    ASSERT_GE(promptAt, 0);
    for (const auto& sound : f.soundsSince(0))
        EXPECT_FALSE(isPartName(sound.file) && sound.time < promptAt + 1.2)
            << sound.file << " at " << sound.time << " over the prompt at " << promptAt;

    const double answeredAt = f.platform.time();
    f.platform.keyPressed(vk::kKeyEnter);
    f.platform.wait(2.3); // until the next turn fades in
    std::vector<std::string> names;
    for (const auto& sound : f.soundsSince(answeredAt))
        if (isPartName(sound.file)) names.push_back(sound.file);
    EXPECT_EQ(names, std::vector<std::string>{"PA4_Sound_" + std::to_string(answer) + ".mp3"});
}

// With the keys, names are spoken only when asked for (they are by default while scanning).
TEST(Scanning, KeysSayTheFocusedPartsNameWhenAskedTo) {
    for (const bool asked : {false, true}) {
        BodyGameFixture f;
        if (asked) f.platform.stage().focus().setSpeakNames(true);
        SelectedCharcter = 1;
        f.open<PlayArea_4>();
        f.platform.wait(1.1);
        const double t = f.platform.time();
        f.platform.keyPressed(vk::kKeyTab); // the first task: a box of the panel
        f.platform.wait(0.1);
        const auto heard = f.effectsSince(t);
        EXPECT_EQ(std::any_of(heard.begin(), heard.end(), isPartName), asked);
    }
}
