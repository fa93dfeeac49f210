#include "GameFixture.hpp"
#include "engine/fx/ParticleSystem.hpp"
#include "engine/scene/Sprite.hpp"
#include "game/feedback/Hand_Indication.hpp"
#include "game/menus/LevelScreen.hpp"

#include <gtest/gtest.h>

namespace {
// A hint layer laid over the running menu, as a game would lay it over its content.
struct HandFixture : GameFixture {
    Hand_Indication* hint = nullptr;
    HandFixture() {
        platform.wait(5.0);
        auto layer = std::make_unique<Hand_Indication>();
        layer->init();
        hint = platform.stage().runningScene()->addChild(std::move(layer), 1000);
    }
    int count(const std::string& file) {
        const auto all = effectsSince(0);
        return int(std::count(all.begin(), all.end(), file));
    }
};
const vk::Vec2 kFrom{100, 200};
const vk::Vec2 kTo{500, 600};
const vk::Vec2 kOff{1e8f, 1e8f};
} // namespace

TEST(HandIndication, StartsHiddenThenCyclesEveryOneAndAHalfSecondsUntilHidden) {
    HandFixture f;
    vk::Sprite* hand = f.hint->hand;
    EXPECT_EQ(hand->opacity(), 0);
    EXPECT_EQ(hand->position(), kOff);
    EXPECT_EQ(hand->anchor(), (vk::Vec2{0.3f, 1.0f}));
    EXPECT_FLOAT_EQ(hand->scaleX(), 0);

    f.hint->OneWayMove(kFrom, kTo, 0, 0.5f, 1.0f, 1.0f, -1);
    EXPECT_FLOAT_EQ(hand->scaleX(), 1.0f);
    f.platform.wait(0.45);
    EXPECT_EQ(hand->opacity(), 0); // still waiting
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        f.platform.wait(cycle == 0 ? 0.0667 : 0.0); // just past the start of the cycle
        EXPECT_EQ(hand->opacity(), 255);
        f.platform.wait(1.0); // at `to`, starting to fade
        EXPECT_NEAR(hand->position().x, kTo.x, 30);
        f.platform.wait(0.5); // faded out, back at `from`, the next cycle begins
        EXPECT_NEAR(hand->position().x, kFrom.x, 30);
    }
    f.hint->HideHand();
    EXPECT_EQ(hand->opacity(), 0);
    EXPECT_EQ(hand->position(), kOff);
    EXPECT_EQ(hand->runningActionCount(), 0);
    f.platform.wait(3.0);
    EXPECT_EQ(hand->position(), kOff);

    // A new move after HideHand starts cleanly from its own point.
    const vk::Vec2 from2{300, 300};
    f.hint->OneWayMove(from2, kTo, 45, 0.0f, 1.0f, 2.0f, 1);
    EXPECT_EQ(hand->position(), from2);
    EXPECT_FLOAT_EQ(hand->rotation(), 45);
    EXPECT_FLOAT_EQ(hand->scaleY(), 2.0f);
    f.platform.wait(1.6); // one cycle only: hidden again off-screen
    EXPECT_EQ(hand->position(), kOff);
    EXPECT_EQ(hand->opacity(), 0);
}

TEST(HandIndication, TwoMovesWithoutHideRunTogether) {
    HandFixture f;
    f.hint->OneWayMove(kFrom, kTo, 0, 0, 1, 1, -1);
    f.hint->OneWayMove(kTo, kFrom, 0, 0, 1, 1, -1);
    EXPECT_EQ(f.hint->hand->runningActionCount(), 2);
}

TEST(HandIndication, TheLatestSmallBurstIsRestartedByEveryDelayedCall) {
    HandFixture f;
    f.hint->Particle({200, 200}, 0.5f, false);
    vk::ParticleSystem* first = f.hint->smallBurst;
    f.platform.wait(0.2);
    f.hint->Particle({400, 400}, 0.5f, false);
    vk::ParticleSystem* second = f.hint->smallBurst;
    ASSERT_NE(first, second);
    EXPECT_FALSE(first->isActive());
    EXPECT_FALSE(second->isActive());
    f.platform.wait(0.35); // the first call's delay is over: it restarts the current burst
    EXPECT_FALSE(first->isActive());
    EXPECT_TRUE(second->isActive());
    EXPECT_EQ(f.count("tool_particle.mp3"), 1);
    f.platform.wait(0.2);
    EXPECT_EQ(f.count("tool_particle.mp3"), 2);
    EXPECT_EQ(first->particleCount(), 0); // the first one never emits
    EXPECT_EQ(second->position(), (vk::Vec2{400, 400}));
}

TEST(HandIndication, HidingTheHandSilencesACheerStillToComeButNotTheBurst) {
    HandFixture f;
    f.hint->Particle({384, 512}, 0.5f, true);
    f.platform.wait(0.2);
    f.hint->HideHand();
    f.platform.wait(0.35);
    EXPECT_TRUE(f.hint->bigBurst->isActive());
    EXPECT_GT(f.hint->bigBurst->particleCount(), 0);
    EXPECT_EQ(f.count("cheer.mp3"), 0);

    f.hint->Particle({384, 512}, 0.5f, true);
    f.platform.wait(0.55);
    EXPECT_EQ(f.count("cheer.mp3"), 1);
}

// A game keeps its hint layers in globals; once its screen is gone they must read null, not
// point at a freed layer.
TEST(HandIndication, GlobalPointersAreClearedWhenTheirScreenGoes) {
    HandFixture f;
    _hndL4 = f.hint;
    hnd_Level8MatchCrad[2] = f.hint;
    _hnd15 = nullptr;
    f.platform.stage().replaceScene(LevelScreen::createScene());
    f.platform.stage().applyFrameBoundary();
    EXPECT_EQ(_hndL4, nullptr);
    EXPECT_EQ(hnd_Level8MatchCrad[2], nullptr);
}
