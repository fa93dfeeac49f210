#include "GameFixture.hpp"
#include "engine/scene/Label.hpp"
#include "engine/ui/Menu.hpp"
#include "game/feedback/WellDone_Popup.hpp"

#include <gtest/gtest.h>

namespace {
struct PopupFixture : GameFixture {
    PopupFixture() {
        platform.wait(5.0);
        HidePart = 9; // as the missing-part game leaves it
        platform.stage().replaceScene(WellDone_Popup::createScene(), vk::TransitionKind::Fade);
        platform.stepFrame();
    }
    WellDone_Popup& popup() { return *screen<WellDone_Popup>(); }
    vk::Vec2 continuePoint() {
        auto* b = popup().continueButton;
        return b->convertToWorldSpace({b->contentSize().width / 2, b->contentSize().height / 2});
    }
};
} // namespace

TEST(WellDonePopup, ShowsThePraiseLargerAboutTheCentreAndResetsTheTurn) {
    PopupFixture f;
    WellDone_Popup& p = f.popup();
    EXPECT_EQ(HidePart, 1);
    EXPECT_EQ(p.message->text(), "You are a good learner.");
    EXPECT_EQ(p.message->style().font, "Font.ttf");
    EXPECT_FLOAT_EQ(p.message->style().size, 30);
    EXPECT_FLOAT_EQ(p.contentLayer->scaleX(), 1.3f);
    EXPECT_FLOAT_EQ(p.contentLayer->scaleY(), float(1.3 * Scale_XY));
    // The button is drawn (and answers) 1.3 times further from the centre than its design point.
    const vk::Vec2 at = f.continuePoint();
    EXPECT_NEAR(at.x, 384 + (387 - 384) * 1.3f, 0.01);
    EXPECT_NEAR(at.y, 512 + (399 - 512) * 1.3f * Scale_XY, 0.01);
}

TEST(WellDonePopup, ContinueLeadsToTheMenuAndStrayTapsDoNothing) {
    PopupFixture f;
    f.platform.wait(0.3);
    f.platform.tap(f.continuePoint()); // still locked by the fade
    EXPECT_EQ(f.platform.screenName(), "WellDone_Popup");
    f.platform.wait(0.3);
    f.platform.tap({60, 60}); // the backdrop takes it
    f.platform.keyBack();
    EXPECT_FALSE(f.popup().isKeyboardEnabled()); // the back key only mutes keys
    f.platform.wait(0.5);
    EXPECT_EQ(f.platform.screenName(), "WellDone_Popup");

    const double t = f.platform.time();
    f.platform.tap(f.continuePoint());
    EXPECT_FALSE(f.platform.stage().events().isEnabled());
    f.platform.wait(0.15);
    EXPECT_EQ(f.platform.screenName(), "WellDone_Popup");
    f.platform.wait(0.1);
    EXPECT_EQ(f.platform.screenName(), "LevelScreen");
    EXPECT_FALSE(f.platform.stage().inTransition()); // at once, no fade
    EXPECT_TRUE(f.effectsSince(t).empty());          // continue plays no sound
}
