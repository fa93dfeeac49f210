#include "game/alphabet/PA8_WellDone_Popup.hpp"
#include "CardScreenFixture.hpp"
#include "engine/scene/Label.hpp"
#include "engine/ui/Menu.hpp"
#include "game/alphabet/PlayArea8_ABCD.hpp"

#include <gtest/gtest.h>

namespace {
// The panel and its button are drawn 1.3 times larger about the middle of the screen.
vk::Vec2 continueButton() {
    return CardScreenFixture::drawn(1.3f, {387, 399});
}

struct PopupFixture : CardScreenFixture {
    // The popup after the word of level `done` (the board stored done + 1).
    explicit PopupFixture(int done) {
        SelectedPart = done + 1;
        platform.settings().setInt(SettingsKey::PA8_Open_Level, done + 1);
        HidePart = 5;
        open<PA8_WellDone_Popup>();
        platform.wait(1.0);
    }
    int stored() { return platform.settings().getInt(SettingsKey::PA8_Open_Level); }
};
} // namespace

TEST(PA8_WellDone_Popup, ContinueOpensTheNextBoardOrAfterZTheMenu) {
    struct Case {
        int done;
        const char* screen;
        int stored;
    };
    for (const Case c : {Case{3, "PlayArea8_ABCD", 4}, Case{23, "PlayArea8_ABCD", 24},
                         Case{26, "LevelScreen", 1}}) {
        SCOPED_TRACE(c.done);
        PopupFixture f(c.done);
        PA8_WellDone_Popup& p = *f.screen<PA8_WellDone_Popup>();
        EXPECT_EQ(HidePart, 1);
        EXPECT_EQ(p.message->text(), "You are a good learner.");
        const double t = f.platform.time();
        f.platform.tap(continueButton());
        EXPECT_FALSE(f.inputOn());
        EXPECT_EQ(f.stored(), c.stored);
        f.platform.tap(continueButton()); // input is off: a second tap does nothing
        f.platform.wait(0.1);
        EXPECT_NEAR(p.continueButton->scaleX(), 0.9f, 0.02f);
        f.platform.wait(0.1);
        EXPECT_EQ(f.platform.screenName(), c.screen);
        EXPECT_FALSE(f.platform.stage().inTransition());
        EXPECT_TRUE(f.effectsSince(t).empty());
        if (c.done < 26) {
            EXPECT_EQ(SelectedPart, c.stored); // the board of the next letter
        }
    }
}

TEST(PA8_WellDone_Popup, ATapBesideTheButtonDoesNothing) {
    PopupFixture f(7);
    for (vk::Vec2 p : {vk::Vec2{100, 100}, vk::Vec2{384, 600}, vk::Vec2{700, 950}})
        f.platform.tap(p);
    f.platform.wait(0.5);
    EXPECT_EQ(f.platform.screenName(), "PA8_WellDone_Popup");
    EXPECT_TRUE(f.inputOn());
    EXPECT_EQ(f.stored(), 8);
}
