// One-switch scanning on the games with voices: the focus steps by itself, and each body part
// it reaches says its name, as the game's own voice says it.
#include "BodyGameFixture.hpp"
#include "engine/input/Keys.hpp"
#include "engine/scene/Label.hpp"
#include "game/app/Children.hpp"
#include "game/bodygames/PlayArea_4.hpp"
#include "game/bodygames/PlayArea_5.hpp"
#include "game/bodygames/PlayArea_6.hpp"
#include "game/corner/GrownUpsCorner.hpp"
#include "platform/driver/Dump.hpp"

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

// The names are set for keys in the grown-ups' corner, on the page the voices' Change opens,
// by touch or by keys; per child, at once, and shown in the driver's dump.
TEST(Scanning, TheCornerSetsTheNamesForKeysPerChild) {
    enum class Way { Touch, Keys };
    for (const Way way : {Way::Touch, Way::Keys}) {
        BodyGameFixture f;
        vk::SettingsStore& store = f.platform.settings();
        ASSERT_EQ(Children::add(store, 2, "Ben"), 2);
        ASSERT_TRUE(Children::pickAndApply(2));
        auto press = [&](const vk::Node& node) {
            if (way == Way::Touch) {
                f.platform.tap(BodyGameFixture::drawnCentre(node));
            } else {
                for (int i = 0; i < 30 && f.platform.stage().focus().focused() != &node; ++i)
                    f.platform.keyPressed(vk::kKeyTab);
                ASSERT_EQ(f.platform.stage().focus().focused(), &node);
                f.platform.keyPressed(vk::kKeyEnter);
            }
            f.platform.wait(0.4);
        };
        // Steps the names `times` on, then back to the corner's list.
        auto setNames = [&](int times) {
            auto& corner = f.open<GrownUpsCorner>();
            f.platform.wait(1.1);
            press(*corner.options.buttons[CornerOptions::Voice]);
            ASSERT_TRUE(corner.voicePage && corner.voicePage->isVisible());
            for (int i = 0; i < times; ++i)
                press(*corner.voiceOptions.buttons[CornerOptions::Names]);
            press(*corner.voiceDone);
            EXPECT_FALSE(corner.voicePage->isVisible());
        };
        auto keysSayAName = [&] {
            SelectedCharcter = 1;
            f.open<PlayArea_4>();
            f.platform.wait(1.1);
            const double t = f.platform.time();
            f.platform.keyPressed(vk::kKeyTab);
            f.platform.wait(0.1);
            const auto heard = f.effectsSince(t);
            return std::any_of(heard.begin(), heard.end(), isPartName);
        };
        const char* how = way == Way::Touch ? "by touch" : "by keys";

        EXPECT_FALSE(keysSayAName()) << how;
        setNames(1); // with the keys too
        EXPECT_EQ(store.getInt("Child_2.Access_Speak_Names"), 1) << how;
        EXPECT_FALSE(store.has("Access_Speak_Names")) << "the first child's own, untouched";
        auto& corner = *f.screen<GrownUpsCorner>();
        EXPECT_EQ(corner.options.labels[CornerOptions::Voice]->text(),
                  "Voices and sounds: 100 % loud, names with the keys too")
            << how;
        EXPECT_NE(vk::dumpState(f.platform).find("\"speakNames\":true"), std::string::npos);
        EXPECT_TRUE(keysSayAName()) << how;

        setNames(1); // never
        EXPECT_FALSE(keysSayAName()) << how;
        f.platform.stage().focus().setScan(500, false);
        EXPECT_FALSE(f.platform.stage().focus().speaksNames()) << "never, even while scanning";
        f.platform.stage().focus().setScan(0, false);

        setNames(1); // the usual again: no field in the dump
        EXPECT_EQ(vk::dumpState(f.platform).find("speakNames"), std::string::npos) << how;
        setNames(1);
        ASSERT_TRUE(Children::pickAndApply(1));
        EXPECT_FALSE(keysSayAName()) << "the first child keeps the usual, " << how;
        ASSERT_TRUE(Children::pickAndApply(2));
        EXPECT_TRUE(keysSayAName()) << "Ben's come with his pick, " << how;
        Children::reset();
    }
}
