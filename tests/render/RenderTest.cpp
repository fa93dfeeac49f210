// Pixel tests of the GL renderer: small synthetic scenes drawn offscreen and read back.
#include "RenderSupport.hpp"

#include "engine/scene/DrawList.hpp"
#include "engine/scene/Label.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/Stage.hpp"
#include "engine/ui/ScrollView.hpp"

#include <array>
#include <chrono>
#include <thread>
#include <tuple>

namespace vk::test {
namespace {

using Px = std::array<int, 4>;

// A 40 by 20 picture: red left half, blue right half, over a green strip 4 rows high.
void writeHalves(const TempDir& dir) {
    writePicture(dir.file("halves.png"), 40, 20, [](int x, int y) {
        if (y >= 16) return Px{0, 255, 0, 255};
        return x < 20 ? Px{255, 0, 0, 255} : Px{0, 0, 255, 255};
    });
}
void writeSolid(const TempDir& dir, const std::string& name, Px colour, int size = 20) {
    writePicture(dir.file(name), size, size, [colour](int, int) { return colour; });
}

// One point to read, in canvas points with the origin at the bottom left, and the colour it must
// have. Picture::at clamps to the edge, so a point outside the canvas reads the nearest border
// pixel instead of failing.
struct Probe {
    Vec2 at;
    Rgb expect;
};

// Adds nothing to GlTest, but gives these tests their own suite name. Each test still gets a new
// renderer and an empty asset folder, so a name such as red.png can stand for a different size in
// each test.
class RenderTest : public GlTest {};

// Each case lists points just inside and just outside the expected box, so a wrong anchor, scale
// or turning direction moves at least one of them onto another colour.
TEST_F(RenderTest, SpritePlacementFollowsAnchorScaleAndRotation) {
    writeHalves(dir);
    struct Case {
        const char* name;
        Vec2 anchor, position;
        float scaleX, scaleY, rotation;
        std::vector<Probe> probes;
    };
    // Centred at (100, 100), the picture covers x 80 to 120 and y 90 to 110, with the strip in y
    // 90 to 94: (110, 92) is green and (125, 100) is past the right edge. For the 45 degree case,
    // (407, 393) lies about 10 points along the turned picture, in the red half, and (421, 379)
    // about 30, in the blue. The point (420, 400) is 14 points off its axis, beyond the half
    // height of 10.
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {100, 100},
         1,
         1,
         0,
         {{{90, 100}, kRed},
          {{110, 100}, kBlue},
          {{110, 92}, kGreen},
          {{125, 100}, kBlack},
          {{100, 115}, kBlack}}},
        {"bottom-left anchor",
         {0, 0},
         {100, 100},
         1,
         1,
         0,
         {{{110, 110}, kRed},
          {{130, 110}, kBlue},
          {{130, 102}, kGreen},
          {{95, 110}, kBlack},
          {{110, 95}, kBlack}}},
        {"scaled twice",
         {0.5f, 0.5f},
         {200, 200},
         2,
         2,
         0,
         {{{165, 215}, kRed},
          {{235, 195}, kBlue},
          {{235, 184}, kGreen},
          {{245, 200}, kBlack},
          {{200, 225}, kBlack}}},
        // Clockwise: the left half turns to the top, the bottom strip to the left.
        {"turned 90",
         {0.5f, 0.5f},
         {300, 300},
         1,
         1,
         90,
         {{{300, 315}, kRed}, {{300, 285}, kBlue}, {{292, 305}, kGreen}, {{315, 300}, kBlack}}},
        {"turned 45 about its left edge",
         {0, 0.5f},
         {400, 400},
         1,
         1,
         45,
         {{{407, 393}, kRed}, {{421, 379}, kBlue}, {{420, 400}, kBlack}}},
        {"mirrored",
         {0.5f, 0.5f},
         {500, 500},
         -1,
         1,
         0,
         {{{490, 500}, kBlue}, {{510, 500}, kRed}, {{490, 492}, kGreen}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scene is new for each case, so no earlier sprite can colour a probe, while the
        // renderer and its loaded picture carry over.
        Scene scene;
        Sprite* s = scene.addChild(Sprite::create("halves.png"));
        s->setAnchor(c.anchor);
        s->setPosition(c.position);
        s->setScale(c.scaleX, c.scaleY);
        s->setRotation(c.rotation);
        const Picture p = draw(scene);
        for (const Probe& probe : c.probes)
            EXPECT_PRED3(near, p.at(probe.at.x, probe.at.y), probe.expect, 8)
                << "at " << probe.at.x << "," << probe.at.y;
    }
}

// The background is black, so the colour read back is the product of tint, picture alpha and the
// opacities down the tree.
TEST_F(RenderTest, OpacityAndTintMultiplyDownTheTree) {
    writeSolid(dir, "white.png", {255, 255, 255, 255});
    writeSolid(dir, "halfclear.png", {255, 255, 255, 128});
    struct Case {
        const char* picture;
        std::uint8_t parentOpacity, opacity;
        Color3 tint;
        Rgb expect;
    };
    // Two opacities of 128 give 255 * (128/255) * (128/255), about 64. The half clear picture at
    // opacity 128 comes to the same 64, here left in green alone by the tint.
    const Case cases[] = {
        {"white.png", 255, 255, {255, 255, 255}, kWhite},
        {"white.png", 255, 128, {255, 255, 255}, {128, 128, 128}},
        {"white.png", 128, 128, {255, 255, 255}, {64, 64, 64}},
        {"white.png", 255, 0, {255, 255, 255}, kBlack},
        {"white.png", 255, 128, {255, 0, 0}, {128, 0, 0}},
        // The picture's own alpha counts too (premultiplied on load).
        {"halfclear.png", 255, 255, {255, 255, 255}, {128, 128, 128}},
        {"halfclear.png", 255, 128, {0, 255, 0}, {0, 64, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.picture << " " << int(c.parentOpacity) << "/" << int(c.opacity));
        Scene scene;
        // The group draws nothing itself. It sits at the origin, so it leaves the sprite's
        // position alone and passes down only its opacity.
        Node* group = scene.addChild(std::make_unique<Node>());
        group->setOpacity(c.parentOpacity);
        Sprite* s = group->addChild(Sprite::create(c.picture));
        s->setPosition(50, 50);
        s->setOpacity(c.opacity);
        s->setColor(c.tint);
        EXPECT_PRED3(near, draw(scene).at(50, 50), c.expect, 3);
    }
}

// The two squares are 40 points wide and 10 apart, so x 105 lies in both and the colour there
// tells which was drawn last.
TEST_F(RenderTest, LaterAndHigherZDrawOnTop) {
    writeSolid(dir, "red.png", {255, 0, 0, 255}, 40);
    writeSolid(dir, "green.png", {0, 255, 0, 255}, 40);
    writeSolid(dir, "blue.png", {0, 0, 255, 255}, 40);
    struct Case {
        int zRed, zGreen; // red added first
        Rgb expect;
    };
    // With equal z the order of adding decides, at 0 as well as at -5, and green wins. In {0, -1}
    // green is added later but still goes below red.
    for (const Case& c :
         {Case{0, 0, kGreen}, Case{1, 0, kRed}, Case{0, -1, kRed}, Case{-5, -5, kGreen}}) {
        SCOPED_TRACE(testing::Message() << "z red " << c.zRed << ", green " << c.zGreen);
        Scene scene;
        scene.addChild(Sprite::create("red.png"), c.zRed)->setPosition(100, 100);
        scene.addChild(Sprite::create("green.png"), c.zGreen)->setPosition(110, 100);
        EXPECT_PRED3(near, draw(scene).at(105, 100), c.expect, 4);
    }
    // A child below z 0 is drawn before its parent, one at 0 or above after it.
    for (const auto& [z, expect] : {std::pair{-1, kBlue}, std::pair{0, kRed}}) {
        SCOPED_TRACE(testing::Message() << "child z " << z);
        Scene scene;
        Sprite* parent = scene.addChild(Sprite::create("blue.png"));
        parent->setPosition(300, 300);
        // A child's position counts from its parent's bottom-left corner, so (20, 20) is the
        // middle of the 40 by 40 parent. The child covers it completely, and only the drawing
        // order decides the colour.
        parent->addChild(Sprite::create("red.png"), z)->setPosition(20, 20);
        EXPECT_PRED3(near, draw(scene).at(300, 300), expect, 4);
    }
}

// Pictures the platform holds ready (a browser's decoded title) are taken one by one as they
// first show on the canvas: one still above it is not taken, and drawn once it moves in.
TEST_F(RenderTest, APictureHeldReadyIsTakenWhenItFirstShowsOnTheCanvas) {
    writeSolid(dir, "in.png", {255, 0, 0, 255}, 16);
    writeSolid(dir, "above.png", {0, 255, 0, 255}, 16);
    std::vector<std::string> taken;
    // Handed over undecoded (texture 0): the renderer decodes each into a texture of its own.
    renderer->takeReadyPictures(
        [&taken](const std::string& name) {
            taken.push_back(name);
            return std::optional(GlRenderer::ReadyPicture{});
        },
        [](const std::string&) { return true; });
    Scene scene;
    scene.addChild(Sprite::create("in.png"))->setPosition(100, 100);
    Sprite* above = scene.addChild(Sprite::create("above.png"));
    above->setPosition(300, 1040);
    Picture p = draw(scene);
    EXPECT_EQ(taken, std::vector<std::string>{"in.png"});
    EXPECT_PRED3(near, p.at(100, 100), kRed, 4);

    above->setPosition(300, 500);
    p = draw(scene);
    EXPECT_EQ(taken, (std::vector<std::string>{"in.png", "above.png"}));
    EXPECT_PRED3(near, p.at(300, 500), kGreen, 4);
    EXPECT_PRED3(near, p.at(100, 100), kRed, 4);
    draw(scene);
    EXPECT_EQ(taken.size(), 2u) << "each is taken once";
}

TEST_F(RenderTest, ManySpritesOfOnePageAreOneDrawCall) {
    writeSolid(dir, "dot.png", {255, 255, 0, 255}, 8);
    writeSolid(dir, "other.png", {0, 255, 255, 255}, 8);
    Scene scene;
    // Ten rows of 30 sprites, 24 points apart and 8 wide. Even ones are cyan and odd ones yellow,
    // so (20, 20) and (44, 20) differ, and (32, 20) falls in the gap between them.
    for (int i = 0; i < 300; ++i)
        scene.addChild(Sprite::create(i % 2 ? "dot.png" : "other.png"))
            ->setPosition(float(20 + (i % 30) * 24), float(20 + (i / 30) * 24));
    const Picture p = draw(scene);
    // Both pictures share an atlas page, so alternating them costs nothing.
    EXPECT_EQ(renderer->stats().drawCalls, 1);
    // The counters describe the latest draw, so they have to be read before the scene is drawn
    // again.
    EXPECT_EQ(renderer->stats().quads, 300);
    EXPECT_PRED3(near, p.at(20, 20), (Rgb{0, 255, 255}), 4);
    EXPECT_PRED3(near, p.at(44, 20), (Rgb{255, 255, 0}), 4);
    EXPECT_PRED3(near, p.at(32, 20), kBlack, 4);

    // Labels share the pictures' pages: a label added later goes into the room left.
    copyTestFont();
    // The page already exists when the label and one more sprite are added. If the text went to a
    // page of its own, both the call count and the page count below would rise to 2.
    scene.addChild(Label::create("x", "Test.ttf", 20))->setPosition(400, 600);
    scene.addChild(Sprite::create("dot.png"))->setPosition(400, 700);
    draw(scene);
    EXPECT_EQ(renderer->stats().drawCalls, 1);
    EXPECT_EQ(renderer->stats().pages, 1);
}

TEST_F(RenderTest, DrawCallsFollowPagesNotDrawingOrder) {
    // Pages that hold two 40 by 60 pictures each, and rows of pictures alternating between
    // the three pages: one call per page as long as nothing overlaps.
    renderer = std::make_unique<GlRenderer>(AtlasBook::Config{96, 2, 8, 0, 96});
    const auto name = [](int i) { return std::string(1, 'p').append(std::to_string(i)) + ".png"; };
    // Only p4 is blue, so one probe can show that regrouping the quads by page did not swap the
    // pictures.
    for (int i = 0; i < 6; ++i) {
        const Px colour = i == 4 ? Px{0, 0, 255, 255} : Px{255, 0, 0, 255};
        writePicture(dir.file(name(i)), 40, 60, [colour](int, int) { return colour; });
    }
    Scene scene;
    // Columns are 70 points apart for pictures 40 wide, and rows 80 apart for pictures 60 high, so
    // nothing touches and quads may be regrouped freely. Four rounds of six make the 24 quads, and
    // p4 in slot 2 lands at x 40 + 70 * 2 = 180.
    for (int round = 0; round < 4; ++round) {
        int slot = 0;
        for (int i : {0, 2, 4, 1, 3, 5})
            scene.addChild(Sprite::create(name(i)))
                ->setPosition(float(40 + 70 * slot++), float(60 + 80 * round));
    }
    const Picture p = draw(scene);
    EXPECT_EQ(renderer->stats().pages, 3);
    EXPECT_EQ(renderer->stats().drawCalls, 3);
    EXPECT_EQ(renderer->stats().quads, 24);
    EXPECT_PRED3(near, p.at(40, 60), kRed, 4);
    EXPECT_PRED3(near, p.at(180, 60), kBlue, 4);

    // Three overlapping pictures from two pages, the middle one from the other page: the
    // first joins its page's call, the other two cannot move under what they cover.
    scene.addChild(Sprite::create("p1.png"))->setPosition(500, 600);
    scene.addChild(Sprite::create("p0.png"))->setPosition(510, 610);
    scene.addChild(Sprite::create("p4.png"))->setPosition(520, 620);
    // Three calls remain from the rows and p1 joins one of them. Then p0 covers part of p1, and p4
    // part of p0, so each needs a later call of its own: 3 + 2 = 5. Joining them to earlier calls
    // would save draws but put them under pictures they should cover.
    const Picture q = draw(scene);
    EXPECT_EQ(renderer->stats().pages, 3);
    EXPECT_EQ(renderer->stats().drawCalls, 5);
    EXPECT_PRED3(near, q.at(525, 630), kBlue, 4) << "the last picture stays on top";
}

// Draws one additive quad of its colour, like a particle.
struct GlowNode : Node {
    // The quad points at this string, so it has to be set before drawing.
    std::string picture;
    Color3 glow;
    void emit(DrawList& list, const Affine& world, float opacity) const override {
        Quad& q = list.add();
        q.kind = Quad::Kind::Particle;
        // The list receives the address of the node's own string, not a copy. The node must stay
        // alive and the string unchanged until the list has been drawn.
        q.texture = &picture;
        q.source = this;
        setQuadRect(q, world, 40, 40);
        q.r = glow.r, q.g = glow.g, q.b = glow.b;
        // The opacity is a fraction from 0 to 1, and the conversion truncates: 1 gives 255 and 0.5
        // gives 127.
        q.a = std::uint8_t(opacity * 255);
        q.additive = true;
    }
};

TEST_F(RenderTest, ParticleQuadsAddUp) {
    writeSolid(dir, "spark.png", {255, 255, 255, 255}, 8);
    Scene scene;
    // Three glows at the same spot add to red 60 * 3 = 180 and blue 120 * 3 = 360, which stops at
    // 255. Ordinary blending would leave the colour of the last one, (60, 0, 120).
    for (int i = 0; i < 3; ++i) {
        auto glow = std::make_unique<GlowNode>();
        glow->picture = "spark.png";
        glow->glow = {60, 0, 120};
        glow->setPosition(100, 100);
        // The scene takes ownership here and leaves the pointer empty, so the fields are set
        // first.
        scene.addChild(std::move(glow));
    }
    const Picture p = draw(scene);
    EXPECT_PRED3(near, p.at(110, 110), (Rgb{180, 0, 255}), 4);
    EXPECT_EQ(renderer->stats().drawCalls, 1);
}

// Reads one row of pixels through the letter and reduces it to a string of colour classes, which
// checks the order of fill and outline without relying on exact glyph positions.
TEST_F(RenderTest, LabelShowsTextInsideItsOutline) {
    copyTestFont();
    Label::Style style;
    style.font = "Test.ttf";
    style.size = 120;
    style.color = {255, 255, 255};
    style.outlineWidth = 4;
    style.outlineColor = {255, 0, 0};
    Scene scene;
    Label* label = scene.addChild(std::make_unique<Label>("I", style));
    label->setPosition(384, 512);
    const Picture p = draw(scene);

    // Across the middle of the stem: black, red, white, red, black.
    std::vector<std::pair<char, int>> runs; // class and length
    for (int x = 300; x < 468; ++x) {
        const Rgb c = p.at(float(x), 512);
        // The three classes cannot overlap: black, white and red differ by 255 in at least one
        // channel, and the tolerance is 40. A blend such as (128, 0, 0) matches none of them.
        const char k = near(c, kBlack, 40)   ? 'k'
                       : near(c, kWhite, 40) ? 'w'
                       : near(c, kRed, 40)   ? 'r'
                                             : '~';
        // Skipped pixels do not end a run, so a soft edge between two colours adds no letter to
        // the pattern, and the run lengths count only clear pixels.
        if (k == '~') continue; // the soft edges between
        if (runs.empty() || runs.back().first != k) runs.push_back({k, 0});
        ++runs.back().second;
    }
    std::string pattern;
    for (const auto& r : runs)
        pattern += r.first;
    // This has to stop the test on a mismatch, because the checks below index runs 1 to 3, which
    // may not exist when the pattern is shorter.
    ASSERT_EQ(pattern, "krwrk");
    // The outline is 4 wide. The margin of 2 allows for edge pixels that were left out of the
    // count.
    EXPECT_NEAR(runs[1].second, 4, 2);
    EXPECT_NEAR(runs[3].second, 4, 2);
    EXPECT_GT(runs[2].second, 10);
    // The label's box is the text's, grown by the outline on every side.
    const Size box = label->contentSize();
    // Two points above the top of the box, the canvas must still be black: neither text nor
    // outline may reach beyond the size the label reports.
    EXPECT_PRED3(near, p.at(384, 512 + box.height / 2 + 2), kBlack, 4);
}

TEST_F(RenderTest, ScrollViewCutsItsChildrenToItsRectangle) {
    // At 300 points the picture is three times the view's width and height, so without the cut it
    // would spill over all four sides.
    writeSolid(dir, "big.png", {0, 255, 0, 255}, 300);
    Scene scene;
    auto view = ScrollView::create();
    view->setAnchor({0, 0});
    view->setPosition(200, 200);
    view->setViewSize({100, 100});
    // The inner container is as large as the view, so there is nothing to scroll, and the child's
    // (50, 50) is the view's middle, (250, 250) on the canvas.
    view->setInnerContainerSize({100, 100});
    ScrollView* list = scene.addChild(std::move(view));
    list->addChild(Sprite::create("big.png"))->setPosition(50, 50);
    const Picture p = draw(scene);
    EXPECT_PRED3(near, p.at(250, 250), kGreen, 4);
    for (const Vec2 outside : {Vec2{190, 250}, Vec2{310, 250}, Vec2{250, 190}, Vec2{250, 310}})
        EXPECT_PRED3(near, p.at(outside.x, outside.y), kBlack, 4)
            << "at " << outside.x << "," << outside.y;
}

TEST_F(RenderTest, TransitionsShowBothScenesAsTheyRun) {
    writeSolid(dir, "red.png", {255, 0, 0, 255}, 8);
    writeSolid(dir, "green.png", {0, 255, 0, 255}, 8);
    auto sceneOf = [](const char* picture) {
        auto scene = std::make_unique<Scene>();
        Sprite* s = scene->addChild(Sprite::create(picture));
        s->setAnchor({0, 0});
        s->setScale(768 / 8.0f, 1024 / 8.0f);
        return scene;
    };
    const Rgb halfRed{128, 0, 0}, halfGreen{0, 128, 0};
    struct Case {
        TransitionKind kind;
        int frames; // of 60 in the one-second transition
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {TransitionKind::Fade, 15, {{{384, 512}, halfRed}}},
        {TransitionKind::Fade, 45, {{{384, 512}, halfGreen}}},
        {TransitionKind::TilesUpRight, 0, {{{30, 30}, kRed}, {{740, 1000}, kRed}}},
        {TransitionKind::TilesUpRight, 30, {{{30, 30}, kGreen}, {{740, 1000}, kRed}}},
        {TransitionKind::TilesDownLeft, 30, {{{30, 30}, kRed}, {{740, 1000}, kGreen}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << transitionName(c.kind) << " after " << c.frames);
        Stage stage;
        stage.setFrameSize({768, 1024});
        stage.setDesignResolution({768, 1024});
        stage.runWithScene(sceneOf("red.png"));
        stage.applyFrameBoundary();
        stage.replaceScene(sceneOf("green.png"), c.kind, 1.0f);
        stage.applyFrameBoundary();
        for (int i = 0; i < c.frames; ++i)
            stage.frame(1.0f / 60);
        ASSERT_TRUE(stage.transition().has_value());
        const Picture p = drawStage(stage);
        for (const Probe& probe : c.probes)
            EXPECT_PRED3(near, p.at(probe.at.x, probe.at.y), probe.expect, 12)
                << "at " << probe.at.x << "," << probe.at.y;
        // The same in a box of a larger target (a wide window): moved by the box's corner.
        auto boxed = renderer->capture(stage, 100, 50, 768, 1024, 968, 1124, {0, 0, 255});
        ASSERT_TRUE(boxed);
        const Picture q{968, 1124, std::move(*boxed)};
        for (const Probe& probe : c.probes)
            EXPECT_PRED3(near, q.at(100 + probe.at.x, 50 + probe.at.y), probe.expect, 12)
                << "in the box at " << probe.at.x << "," << probe.at.y;
        EXPECT_PRED3(near, q.at(50, 500), (Rgb{0, 0, 255}), 4) << "beside the box";
    }
}

// The canvas is 768 by 1024 and the target 1536 by 512, so the 8 by 8 square becomes 16 pixels
// wide and 4 high: x 1520 to 1535, y 508 to 511. The three probes lie inside it, just left of it
// and just below it.
TEST_F(RenderTest, CanvasStretchesOverAnyTarget) {
    writeSolid(dir, "red.png", {255, 0, 0, 255}, 8);
    Scene scene;
    Sprite* corner = scene.addChild(Sprite::create("red.png"));
    corner->setAnchor({1, 1});
    corner->setPosition(768, 1024); // the top-right 8 by 8 points
    // A wide target: x stretches by 2, y shrinks by 2.
    const int w = 1536, h = 512;
    // Calls the renderer directly because the draw helper uses one size for both canvas and
    // target, and here they must differ.
    auto pixels = renderer->captureTree(scene, {768, 1024}, w, h);
    ASSERT_TRUE(pixels);
    // This picture has the target's size, so its points are target pixels, not canvas points.
    Picture p{w, h, std::move(*pixels)};
    EXPECT_PRED3(near, p.at(1536 - 8, 512 - 2), kRed, 4);
    EXPECT_PRED3(near, p.at(1536 - 20, 512 - 2), kBlack, 4);
    EXPECT_PRED3(near, p.at(1536 - 8, 512 - 6), kBlack, 4);
}

// A wide window: the stage in a box in its middle, the surround around it, and what the
// stage clips (a scroll view) cut where the box puts it, not where the whole target would.
TEST_F(RenderTest, AStageInABoxKeepsItsSurroundAndItsClips) {
    writeSolid(dir, "big.png", {0, 255, 0, 255}, 300);
    writeSolid(dir, "red.png", {255, 0, 0, 255}, 8);
    Stage stage;
    stage.setFrameSize({768, 1024});
    stage.setDesignResolution({768, 1024});
    auto scene = std::make_unique<Scene>();
    Sprite* back = scene->addChild(Sprite::create("red.png"));
    back->setAnchor({0, 0});
    back->setScale(768 / 8.0f, 1024 / 8.0f);
    auto view = ScrollView::create();
    view->setPosition(200, 200);
    view->setViewSize({100, 100});
    view->setInnerContainerSize({100, 100});
    ScrollView* list = scene->addChild(std::move(view));
    list->addChild(Sprite::create("big.png"))->setPosition(50, 50);
    stage.runWithScene(std::move(scene));
    stage.applyFrameBoundary();

    // The box: 384 by 512 pixels (half the canvas), 500 from the left and 100 from the bottom
    // of a 1400 by 700 target.
    const Color3 sky{0x5c, 0xc1, 0xf4};
    auto pixels = renderer->capture(stage, 500, 100, 384, 512, 1400, 700, sky);
    ASSERT_TRUE(pixels);
    const Picture p{1400, 700, std::move(*pixels)};
    const Rgb kSky{0x5c, 0xc1, 0xf4};
    auto inBox = [&](float x, float y) { return p.at(500 + x / 2, 100 + y / 2); };
    struct Case {
        const char* what;
        Rgb seen, expected;
    };
    const Case cases[] = {
        {"left of the box", p.at(250, 350), kSky},
        {"right of the box", p.at(1150, 350), kSky},
        {"below the box", p.at(700, 50), kSky},
        {"above the box", p.at(700, 650), kSky},
        {"the stage's corner", inBox(4, 4), kRed},
        {"inside the scroll view", inBox(250, 250), kGreen},
        {"cut left of the scroll view", inBox(180, 250), kRed},
        {"cut above the scroll view", inBox(250, 320), kRed},
    };
    for (const Case& c : cases)
        EXPECT_PRED3(near, c.seen, c.expected, 6) << c.what;
}

} // namespace
} // namespace vk::test

namespace vk::test {
namespace {

// A 100 by 80 picture, clear but for a red block at x 60..79, y 10..29 (rows from the top).
void writeBlock(const TempDir& dir, const std::string& name) {
    writePicture(dir.file(name), 100, 80, [](int x, int y) {
        return x >= 60 && x < 80 && y >= 10 && y < 30 ? Px{255, 0, 0, 255} : Px{0, 0, 0, 0};
    });
}

TEST_F(RenderTest, PicturesAreKeptWithoutTheirClearMarginsAndShowTheSame) {
    writeBlock(dir, "block.png");
    Scene scene;
    Sprite* s = scene.addChild(Sprite::create("block.png"));
    s->setAnchor({0, 0});
    s->setPosition(100, 100);
    // Row 10 of 80 from the top is 70 points above the bottom edge, so the block's top is at 100 +
    // 70 * 3 = 310. Its left edge is at 100 + 60 * 3 = 280.
    s->setScale(3);
    const Picture p = draw(scene);
    // The block covers x 280..340 and y 250..310 of the canvas (the picture's rows go down).
    EXPECT_PRED3(near, p.at(285, 255), kRed, 4);
    EXPECT_PRED3(near, p.at(335, 305), kRed, 4);
    for (const Vec2 outside :
         {Vec2{275, 280}, Vec2{345, 280}, Vec2{300, 245}, Vec2{300, 315}, Vec2{150, 150}})
        EXPECT_PRED3(near, p.at(outside.x, outside.y), kBlack, 4) << outside.x << "," << outside.y;
    // Only the block and a band around it went to the page: 24 by 24 of 100 by 80 pixels, on
    // a page 64 wide (the whole picture would need one 128 wide), with rows to grow into.
    EXPECT_LE(renderer->pixelsHeld(), 64 * (64 + 256));

    // Turned, it still lands where the whole picture would put it.
    s->setAnchor({0.5f, 0.5f});
    s->setPosition(384, 512);
    s->setScale(2);
    s->setRotation(180);
    // From the picture's centre the block's centre is 20 right and 20 up, or 40 each way at scale
    // 2. A half turn negates both. The second probe is where the block would be without the turn.
    const Picture turned = draw(scene);
    // Upside down: the block's centre (70, 20) of the picture's (50, 40) goes to the lower left.
    EXPECT_PRED3(near, turned.at(384 - 40, 512 - 40), kRed, 4);
    EXPECT_PRED3(near, turned.at(384 + 40, 512 + 40), kBlack, 4);
}

TEST_F(RenderTest, AScreenThatLeavesGivesItsPagesBack) {
    writeSolid(dir, "big.png", {0, 0, 255, 255}, 600);
    writeSolid(dir, "small.png", {0, 255, 0, 255}, 20);
    Stage stage;
    stage.setFrameSize({768, 1024});
    stage.setDesignResolution({768, 1024});
    auto first = std::make_unique<Scene>();
    first->addChild(Sprite::create("big.png"))->setPosition(384, 512);
    stage.runWithScene(std::move(first));
    stage.applyFrameBoundary();
    drawStage(stage);
    // Kept as the measure for the end of the test, where the new screen must hold less than a
    // tenth of it.
    const long big = renderer->pixelsHeld();
    EXPECT_GE(big, 600L * 600);
    EXPECT_EQ(renderer->stats().uploads, 1);
    // The second draw of the same stage resets the upload count and must find the picture already
    // on its page.
    drawStage(stage);
    EXPECT_EQ(renderer->stats().uploads, 0) << "a screen's pictures stay while it is shown";

    auto second = std::make_unique<Scene>();
    second->addChild(Sprite::create("small.png"))->setPosition(384, 512);
    // No transition is given, so the old scene is gone after the next boundary and nothing on the
    // stage needs its picture any more.
    stage.replaceScene(std::move(second));
    stage.applyFrameBoundary();
    // A player asks until the new screen is ready; the frame drawn then loads nothing.
    for (int tries = 0; !renderer->prepareStage(stage, 768, 1024) && tries < 500; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // The loop above gives up after 500 tries, so asking once more turns a timeout into a failure
    // here, before the checks on a screen that is not ready.
    ASSERT_TRUE(renderer->prepareStage(stage, 768, 1024));
    const Picture p = drawStage(stage);
    // The uploads happened during preparation, so the frame itself has none left to do.
    EXPECT_EQ(renderer->stats().uploads, 0);
    EXPECT_PRED3(near, p.at(384, 512), kGreen, 4);
    EXPECT_EQ(renderer->pagesHeld(), 1);
    EXPECT_LT(renderer->pixelsHeld(), big / 10) << "only the new screen's page is held";
}

TEST_F(RenderTest, PicturesDecodedBeforeTheRendererExistsAreTakenOver) {
    writeSolid(dir, "red.png", {255, 0, 0, 255}, 8);
    copyTestFont();
    Scene scene;
    Sprite* s = scene.addChild(Sprite::create("red.png"));
    s->setPosition(100, 100);
    s->setScale(4);
    Label* label = scene.addChild(Label::create("Hi", "Test.ttf", 40));
    label->setPosition(400, 600);
    // The fixture has already made a renderer. It is dropped so that prefetch, a static call, runs
    // while none exists.
    renderer.reset();
    auto ahead = GlRenderer::prefetch(scene, 768, 1024);
    renderer = std::make_unique<GlRenderer>();
    // The decoded images are moved into the new renderer before its first draw, so that the draw
    // can use them.
    renderer->adopt(std::move(ahead));
    const Picture p = draw(scene);
    EXPECT_PRED3(near, p.at(100, 100), kRed, 4);
    // One upload is the sprite's picture and the other the label's text. Sharing a page is what
    // lets both go out in the single call checked below.
    EXPECT_EQ(renderer->stats().uploads, 2) << "both images, packed onto one page";
    EXPECT_EQ(renderer->stats().pages, 1);
    EXPECT_EQ(renderer->stats().drawCalls, 1);
}

} // namespace
} // namespace vk::test
