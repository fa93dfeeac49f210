#include "engine/scene/Node.hpp"
#include "TestSupport.hpp"
#include "engine/action/Action.hpp"
#include "engine/scene/Label.hpp"
#include "engine/scene/Sprite.hpp"

#include <gtest/gtest.h>

using namespace vk;

TEST(Node, ChildrenDrawByZThenByInsertionOrder) {
    test::StageFixture f;
    Node root;
    auto make = [&](const char* name, int z) {
        auto n = std::make_unique<Node>();
        n->setName(name);
        root.addChild(std::move(n), z);
    };
    make("a", 0);
    make("b", -1);
    make("c", 0);
    make("d", 2);
    make("e", 0);
    std::string order;
    for (const auto& c : root.children())
        order += c->name();
    EXPECT_EQ(order, "baced");
    // Setting a z-order again puts the node last among its equals.
    root.childByName("a")->setZOrder(0);
    order.clear();
    for (const auto& c : root.children())
        order += c->name();
    EXPECT_EQ(order, "bcead");
}

TEST(Node, BoundingBoxFollowsAnchorScaleAndParentSpace) {
    test::StageFixture f;
    Node parent;
    parent.setPosition(10, 20);
    auto* s = parent.addChild(Sprite::create("box100x50.png"));
    EXPECT_EQ(s->contentSize(), (Size{100, 50}));
    s->setPosition(200, 300);
    s->setScale(2.0f, 0.5f);
    EXPECT_EQ(s->boundingBox(), (Rect{100, 287.5f, 200, 25}));
    s->setAnchor({0, 0.5f});
    EXPECT_EQ(s->boundingBox(), (Rect{200, 287.5f, 200, 25}));
    // A touch in world space lands in the sprite's own space.
    const Vec2 local = s->convertToNodeSpace({10 + 210, 20 + 300});
    EXPECT_NEAR(local.x, 5, 1e-4);
    EXPECT_NEAR(local.y, 25, 1e-4);
    s->setRotation(90); // clockwise: the box stands up
    const Rect r = s->boundingBox();
    EXPECT_NEAR(r.w, 25, 1e-3);
    EXPECT_NEAR(r.h, 200, 1e-3);
    EXPECT_TRUE(r.intersects({r.x + 1, r.y + 1, 5, 5}));
    EXPECT_FALSE(r.intersects({r.maxX() + 1, r.y, 5, 5}));
}

TEST(Node, LayersScaleAboutTheirCentreButSitAtTheirCorner) {
    test::StageFixture f;
    Layer layer; // 768 by 1024, the window
    layer.setScale(1.15f);
    const Vec2 centre = layer.convertToWorldSpace({384, 512});
    EXPECT_NEAR(centre.x, 384, 1e-3);
    EXPECT_NEAR(centre.y, 512, 1e-3);
    const Vec2 corner = layer.convertToWorldSpace({0, 0});
    EXPECT_NEAR(corner.x, 384 - 384 * 1.15f, 1e-3);
}

TEST(Node, MissingPictureIsLoggedOnceAndLeavesAnEmptySprite) {
    test::StageFixture f;
    std::vector<std::string> lines;
    Log::setSink([&](LogLevel, std::string_view, std::string_view m) { lines.emplace_back(m); });
    auto a = Sprite::create("nowhere.png");
    auto b = Sprite::create("nowhere.png");
    Log::setSink({});
    EXPECT_EQ(a->contentSize(), (Size{0, 0}));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("nowhere.png"), std::string::npos);
}

TEST(Node, RemovalInsideACallbackWaitsForTheFrameBoundary) {
    test::StageFixture f;
    auto scene = std::make_unique<Scene>();
    Node* victim = scene->addChild(std::make_unique<Node>());
    Node* child = victim->addChild(std::make_unique<Node>());
    int childCalls = 0, afterRemoval = 0;
    child->scheduleOnce([&] { ++childCalls; }, 0.05f);
    victim->runAction(act::sequence(act::call([&] { victim->removeFromParent(); }),
                                    act::call([&] { ++afterRemoval; })));
    victim->scheduleOnce([&] { ++afterRemoval; }, 0.0f);
    f.stage.runWithScene(std::move(scene));
    f.frames(10);
    // The node went with its pending calls: nothing ran on it after it was removed
    // (a sanitizer run would report any use after free here).
    EXPECT_EQ(afterRemoval, 1); // the second call of the sequence, same frame, same object
    EXPECT_EQ(childCalls, 0);
    EXPECT_TRUE(f.stage.runningScene()->children().empty());
}

TEST(Label, SizeComesFromTheFontMetricsAndGrowsWithTheOutline) {
    test::StageFixture f;
    Assets::setRoot(VANTORIK_TEST_DATA);
    auto plain = Label::create("Hello", "TestFont.ttf", 30);
    auto wide = Label::create("Hello Hello", "TestFont.ttf", 30);
    EXPECT_GT(plain->contentSize().width, 30);
    EXPECT_GT(wide->contentSize().width, plain->contentSize().width * 1.8f);
    EXPECT_GE(plain->contentSize().height, 30);
    const Size before = plain->contentSize();
    plain->enableOutline({0, 0, 0}, 3);
    EXPECT_FLOAT_EQ(plain->contentSize().width, before.width + 6);
    plain->setDimensions({60, 0}); // fixed width: the text wraps, height grows by lines
    wide->setDimensions({plain->contentSize().width, 0});
    EXPECT_FLOAT_EQ(wide->contentSize().width, plain->contentSize().width);
    EXPECT_GT(wide->contentSize().height, before.height * 1.5f);
}

// The flash cards' board, turned 2 degrees on the stretched phone layer: each corner is a sum
// of products, which a compiler may fuse into single-rounded multiply-adds on 64-bit ARM (or on
// x86-64 with FMA) and so move the box by a bit. The build forbids that, so every processor
// gets these exact values and the dumps agree byte for byte.
TEST(Node, WorldBoxOfATurnedNodeIsTheSameOnEveryProcessor) {
    test::StageFixture f;
    Layer layer;
    layer.setScale(1.25f, 0.8125f);
    auto* board = layer.addChild(std::make_unique<Node>());
    board->setContentSize({346, 170});
    board->setAnchor({0.5f, 1});
    board->setPosition(373, 634);
    board->setRotation(-2);
    const Rect box = board->nodeToWorld().applyToRect({0, 0, 346, 170});
    EXPECT_EQ(box, (Rect{154.13171f, 468.1786f, 439.65265f, 147.85199f}));
}
