#include "CardScreenFixture.hpp"
#include "game/learning/PlayArea_1.hpp"
#include "game/learning/PlayArea_2.hpp"

#include <gtest/gtest.h>

#include <functional>

// A button's hold is not cut short by the screen's own unlock at 1.0 s: entered through the
// 0.5 s fade, a tap on next at 0.6 s and another 0.4 s later must not both be taken, or the
// second card's voice is never heard and the third's is heard twice.
namespace {
struct Race {
    const char* name;
    std::function<std::unique_ptr<vk::Scene>()> scene;
    float contentScale;     // the card area is drawn this much larger about the middle
    vk::Vec2 next;          // design point of the next button in the card area
    const char* firstVoice; // spoken as the screen opens
    const char* secondVoice;
    const char* thirdVoice;
    double hold; // after a tap on next
};

void PrintTo(const Race& r, std::ostream* os) {
    *os << r.name;
}

class HoldRace : public testing::TestWithParam<Race> {};
} // namespace

TEST_P(HoldRace, TheSecondTapWaitsForTheFirstTapsHold) {
    const Race& r = GetParam();
    CardScreenFixture f;
    SelectedPlayarea = 1;
    f.platform.stage().replaceScene(r.scene(), vk::TransitionKind::Fade, 0.5f);
    f.platform.stage().applyFrameBoundary();
    const double opened = f.platform.time();
    f.platform.wait(0.6);
    f.platform.tap(CardScreenFixture::drawn(r.contentScale, r.next));
    f.platform.wait(0.4);
    f.platform.tap(CardScreenFixture::drawn(r.contentScale, r.next));
    f.platform.wait(3.0);
    std::vector<std::string> voices;
    for (const auto& s : f.soundsSince(opened))
        if (s.file != "tap button (20).mp3") voices.push_back(s.file);
    EXPECT_EQ(voices, (std::vector<std::string>{r.firstVoice, r.secondVoice}));

    // Once the hold is over, next works again and speaks the third card.
    const double t = f.platform.time();
    f.platform.tap(CardScreenFixture::drawn(r.contentScale, r.next));
    f.platform.wait(r.hold);
    const auto after = f.soundsSince(t);
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.back().file, r.thirdVoice);
}

INSTANTIATE_TEST_SUITE_P(CardScreens, HoldRace,
                         testing::Values(Race{"FiveSenses",
                                              &PlayArea_2::createScene,
                                              1.2f,
                                              {502, 179},
                                              "PA2_Sound_1.mp3",
                                              "PA2_Sound_2.mp3",
                                              "PA2_Sound_3.mp3",
                                              1.5},
                                         Race{"FlashCards",
                                              &PlayArea_1::createScene,
                                              1.25f,
                                              {520, 240},
                                              "PA1_Sound_1_1.mp3",
                                              "PA1_Sound_1_2.mp3",
                                              "PA1_Sound_1_3.mp3",
                                              1.0}),
                         [](const auto& info) { return std::string(info.param.name); });
