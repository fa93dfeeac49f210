// A kept picture with only its changed boxes drawn again must be, pixel for pixel, what a
// whole redraw makes: every screen of the game, through its fade, its entrance, the hint
// hands, a finger dragging across it and the two celebration bursts, drawn both ways at every
// frame. Both ways of keeping the picture: a framebuffer that keeps its pixels (a boxed
// picture with its surround, as a preserving WebGL canvas does) and the renderer's own target
// copied out each frame (a window).
#include "RenderSupport.hpp"

#include "engine/fx/ParticleSystem.hpp"
#include "engine/render/gl/GlApi.hpp"
#include "engine/render/gl/OffscreenTarget.hpp"
#include "engine/scene/ScreenCatalog.hpp"
#include "engine/scene/Stage.hpp"
#include "platform/driver/HeadlessPlatform.hpp"

#include <cstring>
#include <optional>

namespace vk::test {
namespace {

// The first pixel where two pictures differ, as "x,y" (GL rows from the bottom); empty when
// they are the same.
std::string firstDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                            int width) {
    if (a.size() != b.size()) return "sizes differ";
    for (std::size_t i = 0; i < a.size(); i += 4)
        if (std::memcmp(&a[i], &b[i], 4) != 0) {
            const std::size_t pixel = i / 4;
            return std::to_string(pixel % std::size_t(width)) + "," +
                   std::to_string(pixel / std::size_t(width));
        }
    return {};
}

class KeptFrameTest : public GlTest {
protected:
    static constexpr int kWidth = 360, kHeight = 780;         // a phone at a third
    static constexpr int kSurfaceWidth = 400, kSurface = 820; // the boxed picture's surface
    static constexpr int kBoxX = 17, kBoxY = 23;
    static constexpr Color3 kSurround{40, 50, 60};

    // One frame drawn four ways: each kept renderer against a whole redraw of the same shape.
    void drawAndCompare(Stage& stage, const std::string& when) {
        boxedKept->bind();
        preserved->drawStage(stage, kBoxX, kBoxY, kWidth, kHeight, kSurfaceWidth, kSurface,
                             kSurround);
        boxedWhole->bind();
        whole->drawStage(stage, kBoxX, kBoxY, kWidth, kHeight, kSurfaceWidth, kSurface, kSurround);
        plainKept->bind();
        offscreen->drawStage(stage, kWidth, kHeight);
        plainWhole->bind();
        whole->drawStage(stage, kWidth, kHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        ++frames;
        if (!offscreen->stats().whole) ++partial;
        const std::string boxed =
            firstDifference(boxedKept->read(), boxedWhole->read(), kSurfaceWidth);
        ASSERT_EQ(boxed, "") << "preserved framebuffer, " << when;
        const std::string plain = firstDifference(plainKept->read(), plainWhole->read(), kWidth);
        ASSERT_EQ(plain, "") << "renderer's own target, " << when;
    }

    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        renderer.reset();
        preserved = std::make_unique<GlRenderer>();
        preserved->keepFrames(GlRenderer::FrameKeeping::Preserved);
        offscreen = std::make_unique<GlRenderer>();
        offscreen->keepFrames(GlRenderer::FrameKeeping::Offscreen);
        whole = std::make_unique<GlRenderer>();
        boxedKept.emplace(kSurfaceWidth, kSurface);
        boxedWhole.emplace(kSurfaceWidth, kSurface);
        plainKept.emplace(kWidth, kHeight);
        plainWhole.emplace(kWidth, kHeight);
    }
    void TearDown() override {
        preserved.reset();
        offscreen.reset();
        whole.reset();
        boxedKept.reset(), boxedWhole.reset(), plainKept.reset(), plainWhole.reset();
        GlTest::TearDown();
    }

    std::unique_ptr<GlRenderer> preserved, offscreen, whole;
    // Made once a GL context is there.
    std::optional<OffscreenTarget> boxedKept, boxedWhole, plainKept, plainWhole;
    int frames = 0, partial = 0;
};

TEST_F(KeptFrameTest, EveryScreenAndEveryStepMatchesAWholeRedraw) {
    HeadlessPlatform::Options options;
    options.seed = 1;
    options.echoLog = false;
    options.frame = {float(kWidth), float(kHeight)};
    HeadlessPlatform platform(options);
    platform.launch();
    Stage& stage = platform.stage();
    // The start itself: the title, its entrance and its move on to the menu.
    for (int i = 0; i < 5 * 60 && !HasFatalFailure(); ++i) {
        platform.stepFrame();
        if (stage.lastFrameChanged()) drawAndCompare(stage, "start, frame " + std::to_string(i));
    }
    for (const ScreenCatalog::Entry& entry : ScreenCatalog::all()) {
        if (HasFatalFailure()) return;
        stage.replaceScene(entry.createScene(), TransitionKind::Fade, 0.5f);
        stage.applyFrameBoundary();
        auto step = [&](const std::string& what) {
            platform.stepFrame();
            if (stage.lastFrameChanged()) drawAndCompare(stage, entry.className + ", " + what);
        };
        for (int i = 0; i < 90 && !HasFatalFailure(); ++i)
            step("entering, frame " + std::to_string(i));
        // A finger across the middle, where the boards take their pieces from.
        platform.touchDown({384, 560});
        for (int i = 1; i <= 20 && !HasFatalFailure(); ++i) {
            platform.touchMove({384.0f + 9.0f * float(i), 560.0f - 17.0f * float(i)});
            step("dragging, frame " + std::to_string(i));
        }
        platform.touchUp({564, 220});
        if (Scene* scene = stage.runningScene()) {
            auto sparkle = ParticleSystem::create("Tool_Completion.plist");
            sparkle->setPosition(250, 600);
            scene->addChild(std::move(sparkle), 100);
            auto confetti = ParticleSystem::create("PhaseCompleteParticle.plist");
            confetti->setPosition(500, 400);
            scene->addChild(std::move(confetti), 100);
        }
        for (int i = 0; i < 60 && !HasFatalFailure(); ++i)
            step("bursts, frame " + std::to_string(i));
    }
    // Most frames of a screen at rest changed only a part of the picture.
    EXPECT_GT(partial, frames / 3) << partial << " of " << frames << " frames drawn in part";
}

} // namespace
} // namespace vk::test
