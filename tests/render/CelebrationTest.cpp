// The celebration bursts and the hint hand, drawn with the game's own pictures and
// descriptions: they must be visible where they are started, and gone when they are over.
// With VANTORIK_KEEP_SHOTS=DIR the frames are also written there, to look at.
#include "RenderSupport.hpp"

#include "engine/fx/ParticleSystem.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/Stage.hpp"
#include "game/feedback/Hand_Indication.hpp"
#include "platform/driver/HeadlessPlatform.hpp"

#include <cstdlib>

namespace vk::test {
namespace {

class CelebrationTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        Assets::setRoot(defaultAssetsDir());
        stage.setFrameSize({768, 1024});
        stage.setDesignResolution({768, 1024});
        auto scene = std::make_unique<Scene>();
        auto backdrop = Sprite::create("PA1_LS_BG.png");
        backdrop->setPosition(384, 512);
        scene->addChild(std::move(backdrop));
        auto layer = std::make_unique<Hand_Indication>();
        layer->init();
        hint = scene->addChild(std::move(layer), 1000);
        stage.runWithScene(std::move(scene));
    }
    void frames(double seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i)
            stage.frame(1.0f / 60);
    }
    // Pixels in a square around a point that differ from the same square of `before`.
    static int changed(const Picture& before, const Picture& now, Vec2 at, int half) {
        int n = 0;
        for (int y = int(at.y) - half; y < int(at.y) + half; y += 2)
            for (int x = int(at.x) - half; x < int(at.x) + half; x += 2)
                if (!near(before.at(float(x), float(y)), now.at(float(x), float(y)), 24)) ++n;
        return n;
    }
    Picture shot(const char* name) {
        Picture p = drawStage(stage);
        if (const char* keep = std::getenv("VANTORIK_KEEP_SHOTS"))
            writePng(std::string(keep) + "/" + name + ".png", p.width, p.height, p.rgba);
        return p;
    }

    Stage stage;
    Hand_Indication* hint = nullptr;
};

TEST_F(CelebrationTest, TheSparkleShowsWhereItStartsAndIsSoonOver) {
    const Picture calm = shot("sparkle-0-calm");
    hint->Particle({200, 700}, 0.1f, false);
    frames(0.05);
    EXPECT_LT(changed(calm, shot("sparkle-1-waiting"), {200, 700}, 60), 3); // not before its time
    frames(0.25);
    EXPECT_GT(changed(calm, shot("sparkle-2-shining"), {200, 700}, 60), 40);
    frames(0.6);
    EXPECT_LT(changed(calm, shot("sparkle-3-over"), {200, 700}, 80), 3);
}

TEST_F(CelebrationTest, TheConfettiBurstsOutFallsAndEnds) {
    const Picture calm = shot("burst-0-calm");
    hint->Particle({384, 512}, 0.1f, true);
    frames(0.05);
    EXPECT_LT(changed(calm, shot("burst-1-waiting"), {384, 512}, 200), 5);
    frames(0.3);
    EXPECT_GT(changed(calm, shot("burst-2-out"), {384, 512}, 250), 200);
    frames(0.6);
    EXPECT_GT(changed(calm, shot("burst-3-falling"), {384, 400}, 300), 100);
    frames(2.5);
    EXPECT_LT(changed(calm, shot("burst-4-over"), {384, 512}, 300), 5);
}

TEST_F(CelebrationTest, TheHandGlidesFromItsStartToItsEnd) {
    const Picture calm = shot("hand-0-hidden");
    hint->OneWayMove({200, 300}, {550, 650}, 0, 0.0f, 1.0f, 1.0f, -1);
    frames(0.05);
    const Picture start = shot("hand-1-start");
    EXPECT_GT(changed(calm, start, {215, 250}, 40), 30); // below and right of the fingertip
    frames(0.95);
    const Picture end = shot("hand-2-end");
    EXPECT_GT(changed(calm, end, {565, 600}, 40), 30);
    EXPECT_LT(changed(calm, end, {215, 250}, 40), 5);
    hint->HideHand();
    EXPECT_LT(changed(calm, shot("hand-3-hidden-again"), {565, 600}, 60), 5);
}

} // namespace
} // namespace vk::test
