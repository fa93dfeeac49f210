/*
 * Checks how files reach the engine through an installed reader, how nodes fill in when their pack
 * comes late, and what nodes and state fields report about themselves. The fixture puts an
 * in-memory map behind Assets and a list behind the log, so tests can count requests and warnings.
 * Reader, log sink and pack counts are set through static calls and would carry over into later
 * tests, so TearDown and a small guard object put them back.
 */
#include "engine/assets/Assets.hpp"
#include "TestSupport.hpp"
#include "engine/core/StateFields.hpp"
#include "engine/fx/ParticleSystem.hpp"
#include "engine/scene/Label.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Menu.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

using namespace vk;

namespace {
// A path that does not open gives an empty vector rather than an error, since the stream iterator
// then starts at its end.
std::vector<std::uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Files that live in memory, as inside an app package, counting what is asked for.
struct Package {
    std::map<std::string, std::vector<std::uint8_t>> files;
    std::map<std::string, int> asked;
    Assets::Reader reader() {
        // Captures the package by pointer, so files added later are seen at once, and the package
        // must stay in place while the reader can be called.
        return [this](const std::string& name) -> std::optional<std::vector<std::uint8_t>> {
            // Counted before the lookup, so a request for a file the package lacks counts too.
            ++asked[name];
            const auto it = files.find(name);
            if (it == files.end()) return std::nullopt;
            return it->second;
        };
    }
};

struct ReaderFixture : ::testing::Test {
    test::StageFixture stage; // its folder on disk holds box100x50.png and box40x40.png
    Package package;
    std::vector<std::string> logged;
    void SetUp() override {
        test::TempDir scratch;
        test::writePngHeader(scratch.file("p.png"), 64, 32);
        package.files["star.png"] = fileBytes(scratch.file("p.png"));
        package.files["TestFont.ttf"] =
            fileBytes(std::string(VANTORIK_TEST_DATA) + "/TestFont.ttf");
        package.files["sparkle.plist"] =
            fileBytes(std::string(VANTORIK_TEST_DATA) + "/particles/sparkle.plist");
        // The message is copied because the view need not outlast the call.
        Log::setSink(
            [this](LogLevel, std::string_view, std::string_view m) { logged.emplace_back(m); });
        Assets::setReader(package.reader());
    }
    // Takes out the two functions that point into this fixture before its members are destroyed.
    void TearDown() override {
        Assets::setReader({});
        Log::setSink({});
    }
};
} // namespace

TEST_F(ReaderFixture, EveryPackagedFileComesThroughTheReader) {
    EXPECT_EQ(Assets::pictureSize("star.png"), (Size{64, 32}));
    EXPECT_TRUE(Assets::exists("star.png"));
    EXPECT_EQ(Assets::readFile("star.png"), package.files["star.png"]);
    EXPECT_NE(Assets::font("TestFont.ttf"), nullptr);
    EXPECT_GT(Label::create("Hi", "TestFont.ttf", 30)->contentSize().width, 0);
    EXPECT_TRUE(ParticleSystem::create("sparkle.plist")->isLoaded());
    EXPECT_EQ(package.asked["sparkle.plist"], 1);
    // The package holds no such file: the 1 is a request that found nothing.
    EXPECT_EQ(package.asked["particle_star.png"], 1); // its texture is looked up too
    // The files on disk under the root are not the package's.
    EXPECT_FALSE(Assets::exists("box100x50.png"));

    // What the package lacks is logged once, and the game goes on without it.
    EXPECT_EQ(Sprite::create("nowhere.png")->contentSize(), (Size{0, 0}));
    // A second miss gives the same empty size; with the read below it must still add no further
    // warning.
    EXPECT_EQ(Sprite::create("nowhere.png")->contentSize(), (Size{0, 0}));
    EXPECT_FALSE(Assets::readFile("nowhere.png"));
    int mentions = 0;
    for (const auto& line : logged)
        mentions += line.find("nowhere.png") != std::string::npos;
    EXPECT_EQ(mentions, 1);

    // No reader: the files under the root again.
    Assets::setReader({});
    EXPECT_EQ(Assets::pictureSize("box100x50.png"), (Size{100, 50}));
    EXPECT_EQ(Assets::readFile("box40x40.png")->size(), 33u);
    EXPECT_FALSE(Assets::exists("star.png"));
}

// In a browser, a picture asked for before its pack came: said once as early, never taken as
// missing for good; once a pack comes it is read again, and the nodes that showed nothing take
// its size. Missing once every pack is in, it is missing as anywhere.
TEST_F(ReaderFixture, APictureAskedForBeforeItsPackShowsOnceItIsIn) {
    struct Packs {
        Packs() { Assets::setPacks(3, 1, ""); }
        // Runs even when the ASSERT below leaves the test early, so later tests do not start with
        // packs outstanding.
        ~Packs() { Assets::setPacks(0, 0, ""); }
    } packs;
    auto scene = std::make_unique<Scene>();
    Sprite* sprite = scene->addChild(Sprite::create("late.png"));
    Button* button = scene->addChild(Button::create("late.png"));
    MenuItemImage* item = scene->addChild(MenuItemImage::create("late.png", "late.png", {}));
    Label* words = scene->addChild(Label::create("Hi", "Late.ttf", 30));
    stage.stage.runWithScene(std::move(scene));
    stage.frames(2);
    for (const Node* node : {static_cast<const Node*>(sprite), static_cast<const Node*>(button),
                             static_cast<const Node*>(item)})
        EXPECT_EQ(node->contentSize(), (Size{0, 0}));
    EXPECT_EQ(words->contentSize().width, 0);
    // The picture is named four times, twice by the menu item, yet two lines are all that is
    // logged. ASSERT, because the next line indexes the list.
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[0].find("late.png was asked for before its pack arrived"), std::string::npos);

    package.files["late.png"] = package.files["star.png"];
    package.files["Late.ttf"] = package.files["TestFont.ttf"];
    // The files go into the package first, since the arrival is what makes them worth reading
    // again. Two of three packs are now in.
    Assets::packsArrived(2);
    stage.frames(1);
    for (const Node* node : {static_cast<const Node*>(sprite), static_cast<const Node*>(button),
                             static_cast<const Node*>(item)})
        EXPECT_EQ(node->contentSize(), (Size{64, 32}));
    EXPECT_GT(words->contentSize().width, 0);

    // With all three in, an absent file is no longer early, so the message changes to a missing
    // picture.
    Assets::packsArrived(3);
    EXPECT_FALSE(Sprite::create("never.png")->contentSize().width > 0);
    EXPECT_NE(logged.back().find("missing picture: never.png"), std::string::npos);
}

TEST_F(ReaderFixture, ANewReaderReadsParticleDescriptionsAfresh) {
    package.files["burst.plist"] = {'<', 'p', 'l'};
    // Three bytes are no complete description. The same name must load under the next reader, so
    // this failure may not be remembered.
    EXPECT_FALSE(ParticleSystem::create("burst.plist")->isLoaded());
    Package fixed;
    fixed.files["burst.plist"] = package.files["sparkle.plist"];
    Assets::setReader(fixed.reader());
    EXPECT_TRUE(ParticleSystem::create("burst.plist")->isLoaded());
}

TEST(Picture, EachNodeSaysWhichPictureItShows) {
    test::StageFixture f;
    const auto sprite = Sprite::create("box100x50.png");
    const auto item = MenuItemImage::create("box100x50.png", "box40x40.png");
    const auto button = Button::create("box40x40.png");
    // Null means no picture, so the pointers are checked before they are dereferenced.
    ASSERT_TRUE(sprite->picture() && item->picture() && button->picture());
    EXPECT_EQ(*sprite->picture(), "box100x50.png");
    EXPECT_EQ(*item->picture(), "box100x50.png");
    item->setSelected(true);
    EXPECT_EQ(*item->picture(), "box40x40.png"); // the picture shown while pressed
    EXPECT_EQ(*button->picture(), "box40x40.png");
    EXPECT_EQ(Node().picture(), nullptr);
    EXPECT_EQ(Layer().picture(), nullptr);
}

TEST(StateFields, KeepTheOrderTheyWereAddedInAndTheirLatestGetter) {
    // The list is shared, and a leftover field would shift the indices below.
    StateFields::clear();
    int level = 3;
    StateFields::add("level", [&] { return level; });
    StateFields::add("scale", [] { return 0.65f; });
    StateFields::add("tall", [] { return true; });
    StateFields::add("name", [] { return std::string("Arms"); });
    StateFields::add("level", [&] { return level * 10; }); // keeps its place
    level = 4;
    const auto& fields = StateFields::fields();
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[0].name, "level");
    // The getter runs only now: 4 * 10 = 40. The replaced getter would give 4, and a value taken
    // when added 30.
    EXPECT_EQ(std::get<int>(fields[0].get()), 40);
    EXPECT_EQ(std::get<float>(fields[1].get()), 0.65f);
    EXPECT_EQ(std::get<bool>(fields[2].get()), true);
    EXPECT_EQ(std::get<std::string>(fields[3].get()), "Arms");
    // Two getters refer to the local level, so they are dropped before it goes.
    StateFields::clear();
    EXPECT_TRUE(StateFields::fields().empty());
}
