#include "game/bodygames/PlayArea_6.hpp"
#include "../engine/TestSupport.hpp"
#include "CardScreenFixture.hpp"
#include "engine/core/Random.hpp"
#include "engine/scene/Label.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/ScrollView.hpp"
#include "game/feedback/Hand_Indication.hpp"
#include "game/tables/CardSets.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

namespace {
using Kind = PlayArea_6::Kind;
constexpr double kFrame = 1.0 / 60.0;
const vk::Vec2 kHome{389, 557};
const vk::Vec2 kSingleTarget{383, 805};
const vk::Vec2 kPairedTarget{385, 285};

// The game is drawn 1.2 times larger about the middle of the screen.
vk::Vec2 drawnAt(vk::Vec2 content) {
    return CardScreenFixture::drawn(1.2f, content);
}

struct SortingFixture : CardScreenFixture {
    PlayArea_6& s;
    // The order drawn after seeding the shared generator with `seed`.
    explicit SortingFixture(std::string settingsFile = {}, std::uint32_t seed = 1)
        : CardScreenFixture({1080, 2340}, std::move(settingsFile)),
          s((vk::Random::seed(seed), open<PlayArea_6>())) {
        platform.wait(1.0);
    }
    int item() const { return s.partPicture->tag(); }
    Kind kind() const { return PlayArea_6::kindOf(item()); }
    void dragOnto(Kind board) {
        platform.drag(drawnAt(kHome),
                      drawnAt(board == Kind::Single ? kSingleTarget : kPairedTarget));
    }
    // Drops the item on show on its own board.
    void sortOne() { dragOnto(kind()); }
    bool handShown() const { return s.hint->hand->opacity() > 0; }
    bool atHome() const { return s.partPicture->position() == kHome; }
};

// The nested redraw the order is defined by: redraw the later entry of an equal pair and start
// the whole scan again from inside the scan.
void nestedRedraw(int* a, int n, int high) {
    for (int i = 1; i < n; ++i)
        for (int j = i + 1; j <= n; ++j)
            if (a[i] == a[j]) {
                a[j] = vk::Random::between(1, high);
                nestedRedraw(a, n, high);
            }
}
} // namespace

TEST(PlayArea_6, SortingEveryItemOnceFillsThePlatesInOrderAndOpensThePopup) {
    for (std::uint32_t seed : {1u, 5u, 99u}) {
        SCOPED_TRACE(seed);
        SortingFixture f({}, seed);
        PlayArea_6& s = f.s;

        // The order is the nested redraw's, draw for draw, and is logged one number a line.
        vk::Random::seed(seed);
        int expected[PlayArea_6::kItems + 1];
        for (int i = 1; i <= PlayArea_6::kItems; ++i)
            expected[i] = vk::Random::between(1, PlayArea_6::kItems);
        nestedRedraw(expected, PlayArea_6::kItems, PlayArea_6::kItems);
        for (int i = 1; i <= PlayArea_6::kItems; ++i)
            EXPECT_EQ(s.itemOrder[i], expected[i]) << i;
        EXPECT_EQ(s.itemOrder[PlayArea_6::kItems + 1], 0);
        std::vector<std::string> logged;
        for (const auto& line : f.platform.logLines())
            if (line.tag == "PlayArea_6") logged.push_back(line.message);
        ASSERT_EQ(logged.size(), 16u);
        for (int i = 1; i <= PlayArea_6::kItems; ++i)
            EXPECT_EQ(logged[i - 1], std::to_string(s.itemOrder[i]));

        std::set<int> seen;
        std::vector<std::string> single, paired;
        for (int step = 1; step <= PlayArea_6::kItems; ++step) {
            SCOPED_TRACE(step);
            const int item = f.item();
            EXPECT_TRUE(seen.insert(item).second) << "item " << item << " came twice";
            EXPECT_EQ(s.titleLabel->text(), PlayArea_6::kItemTable[item].name);
            EXPECT_EQ(s.partPicture->texture(), PlayArea_6::kItemTable[item].picture);
            (f.kind() == Kind::Single ? single : paired).emplace_back(s.titleLabel->text());
            if (step == PlayArea_6::kItems) {
                // With the hint keys gone, the end (no item) must not bring a hint back.
                f.platform.settings().setBool("PG_FirstTimePA1", false);
                f.platform.settings().setBool("PG_FirstTimePA2", false);
            }
            const double t = f.platform.time();
            f.sortOne();
            EXPECT_EQ(f.effectsSince(t), std::vector<std::string>{"tap button (20).mp3"});
            EXPECT_EQ(s.singleCount, int(single.size()));
            EXPECT_EQ(s.pairedCount, int(paired.size()));
            EXPECT_EQ(s.itemIndex, step + 1);
            EXPECT_TRUE(f.atHome());
            // The plates so far show the names in the order they came; the rest stay hidden.
            for (int k = 1; k <= PlayArea_6::kSingle; ++k) {
                EXPECT_EQ(s.singlePlate[k]->isVisible(), k <= int(single.size()));
                if (k <= int(single.size())) {
                    EXPECT_EQ(s.singleLabel[k]->text(), single[k - 1]);
                }
            }
            for (int k = 1; k <= PlayArea_6::kPaired; ++k) {
                EXPECT_EQ(s.pairedPlate[k]->isVisible(), k <= int(paired.size()));
                if (k <= int(paired.size())) {
                    EXPECT_EQ(s.pairedLabel[k]->text(), paired[k - 1]);
                }
            }
            if (step < PlayArea_6::kItems) {
                EXPECT_TRUE(f.inputOn());
            }
        }
        EXPECT_EQ(seen.size(), 16u);
        EXPECT_EQ(s.singleLabel[1]->style().color, (vk::Color3{50, 65, 84}));
        EXPECT_EQ(s.pairedLabel[1]->style().color, (vk::Color3{115, 42, 32}));

        // After the sixteenth: no item, the picture gone, input off, the popup 0.5 s later.
        EXPECT_EQ(f.item(), 0);
        EXPECT_FALSE(s.partPicture->isVisible());
        EXPECT_FALSE(f.inputOn());
        f.platform.wait(0.5 - kFrame);
        EXPECT_FALSE(f.handShown());
        EXPECT_FALSE(f.platform.settings().getBool("PG_FirstTimePA1"));
        EXPECT_FALSE(f.platform.settings().getBool("PG_FirstTimePA2"));
        EXPECT_EQ(f.platform.screenName(), "PlayArea_6");
        f.platform.wait(kFrame);
        const auto fade = f.platform.stage().transition();
        ASSERT_TRUE(fade.has_value());
        EXPECT_EQ(fade->kind, vk::TransitionKind::Fade);
        EXPECT_EQ(f.platform.screenName(), "WellDone_Popup");
    }
}

TEST(PlayArea_6, AWrongOrLostDropPutsThePictureBackAndCountsNothing) {
    enum class Drop { WrongBoard, Nowhere, InputOffUnderTheFinger, Background, ASecondFinger };
    for (Drop how : {Drop::WrongBoard, Drop::Nowhere, Drop::InputOffUnderTheFinger,
                     Drop::Background, Drop::ASecondFinger}) {
        SCOPED_TRACE(int(how));
        SortingFixture f;
        const int item = f.item();
        const vk::Vec2 right = f.kind() == Kind::Single ? kSingleTarget : kPairedTarget;
        const vk::Vec2 wrong = f.kind() == Kind::Single ? kPairedTarget : kSingleTarget;
        switch (how) {
        case Drop::WrongBoard:
            f.platform.drag(drawnAt(kHome), drawnAt(wrong));
            break;
        case Drop::Nowhere:
            f.platform.drag(drawnAt(kHome), drawnAt({650, 560}));
            break;
        case Drop::InputOffUnderTheFinger: // the end is lost: over the right board, still
            f.platform.touchDown(drawnAt(kHome));
            f.platform.touchMove(drawnAt(right));
            f.s.holdInput(0.2f);
            f.platform.touchUp(drawnAt(right));
            f.platform.wait(0.3);
            break;
        case Drop::Background:
            f.platform.touchDown(drawnAt(kHome));
            f.platform.touchMove(drawnAt(right));
            f.platform.enterBackground();
            f.platform.enterForeground();
            f.platform.touchUp(drawnAt(right));
            break;
        case Drop::ASecondFinger: // neither moves nor drops the picture the first one holds
            f.platform.touchDown(drawnAt(kHome), 1);
            f.platform.touchMove(drawnAt({650, 560}), 1);
            f.platform.touchDown(drawnAt(kHome), 2);
            f.platform.touchMove(drawnAt(right), 2);
            f.platform.touchUp(drawnAt(right), 2);
            EXPECT_TRUE(f.s.isDragging());
            EXPECT_NEAR(f.s.partPicture->position().x, 650, 0.01);
            EXPECT_NEAR(f.s.partPicture->position().y, 560, 0.01);
            f.platform.touchUp(drawnAt({650, 560}), 1);
            break;
        }
        EXPECT_TRUE(f.atHome());
        EXPECT_FALSE(f.s.isDragging());
        EXPECT_EQ(f.s.singleCount + f.s.pairedCount, 0);
        EXPECT_EQ(f.s.itemIndex, 1);
        EXPECT_EQ(f.item(), item);
        // The same item then goes onto its own board.
        f.sortOne();
        EXPECT_EQ(f.s.singleCount + f.s.pairedCount, 1);
    }
}

TEST(PlayArea_6, TheListsScrollOnceTheirSecondRowIsFull) {
    SortingFixture f;
    for (int step = 1; step <= PlayArea_6::kItems; ++step) {
        SCOPED_TRACE(step);
        // Back at the top before each drop, so that every scroll shows.
        f.s.singleList->jumpToPercentVertical(0);
        f.s.pairedList->jumpToPercentVertical(0);
        const bool single = f.kind() == Kind::Single;
        f.sortOne();
        vk::ScrollView* list = single ? f.s.singleList : f.s.pairedList;
        const int count = single ? f.s.singleCount : f.s.pairedCount;
        // The single list only when its sixth plate shows; the paired one from its sixth on.
        const bool scrolls = single ? count == 6 : count > 5;
        if (scrolls) {
            f.platform.wait(0.25);
            EXPECT_NEAR(list->scrolledPercentVertical(), 30, 1.5); // evenly, without easing
        }
        f.platform.wait(0.5);
        EXPECT_NEAR(list->scrolledPercentVertical(), scrolls ? 60 : 0, 0.01);
        if (step == PlayArea_6::kItems) break;
    }
    // Five plates high and 768 wide inside, shown through views of their own sizes.
    const vk::Size plate = f.s.singlePlate[1]->contentSize();
    EXPECT_EQ(f.s.singleList->inner().contentSize(), (vk::Size{768, 5 * plate.height}));
    EXPECT_EQ(f.s.pairedList->inner().contentSize(), (vk::Size{768, 5 * plate.height}));
    EXPECT_EQ(f.s.singleList->viewSize(), (vk::Size{490, 145}));
    EXPECT_EQ(f.s.pairedList->viewSize(), (vk::Size{490, 149}));
    // Three plates a row, from (W - 60, H + 210), rows H + 13 apart.
    const float w = plate.width, h = plate.height;
    for (int k = 1; k <= PlayArea_6::kPaired; ++k) {
        const vk::Vec2 at{std::trunc(w - 60) + w * float((k - 1) % 3),
                          std::trunc(h + 210) - (h + 13) * float((k - 1) / 3)};
        EXPECT_EQ(f.s.pairedPlate[k]->position(), at) << k;
        if (k <= PlayArea_6::kSingle) {
            EXPECT_EQ(f.s.singlePlate[k]->position(), at) << k;
        }
    }
}

TEST(PlayArea_6, EachBoardsHintShowsOnTheFirstGameEverAndNeverAgain) {
    vk::test::TempDir dir;
    const std::string settings = dir.file("settings");
    {
        SortingFixture f(settings);
        std::set<Kind> hinted;
        for (int step = 1; step <= PlayArea_6::kItems; ++step) {
            SCOPED_TRACE(step);
            const Kind kind = f.kind();
            const bool firstOfItsKind = hinted.insert(kind).second;
            EXPECT_EQ(f.handShown(), firstOfItsKind);
            if (firstOfItsKind) {
                // On its way from the circle mark to this item's board.
                const float from = f.s.circleMark->position().y;
                const float to = (kind == Kind::Single ? kSingleTarget : kPairedTarget).y;
                const float y = f.s.hint->hand->position().y;
                EXPECT_GT((y - from) / (to - from), 0.05f);
                EXPECT_LT((y - from) / (to - from), 1.0f);
            }
            f.sortOne();          // picking the picture up hides the hand for good
            f.platform.wait(0.6); // a new hint would be showing by now
        }
        EXPECT_TRUE(f.platform.settings().getBool("PG_FirstTimePA1"));
        EXPECT_TRUE(f.platform.settings().getBool("PG_FirstTimePA2"));
    }
    // The game killed and started again on the same settings file: no hint, whatever comes.
    for (std::uint32_t seed : {1u, 2u}) {
        SortingFixture f(settings, seed);
        for (int step = 1; step <= PlayArea_6::kItems; ++step) {
            EXPECT_FALSE(f.handShown()) << step;
            f.sortOne();
            f.platform.wait(0.6);
        }
    }
}

TEST(PlayArea_6, TheBackButtonFadesToTheMenuAndTheBackKeyOnlyMutesKeys) {
    SortingFixture f;
    f.platform.keyBack();
    EXPECT_FALSE(f.s.isKeyboardEnabled());
    const double t = f.platform.time();
    f.platform.touchDown({54, 973});
    EXPECT_EQ(f.effectsSince(t), std::vector<std::string>{"tap button (20).mp3"});
    EXPECT_FALSE(f.inputOn());
    f.platform.wait(0.2);
    const auto fade = f.platform.stage().transition();
    ASSERT_TRUE(fade.has_value());
    EXPECT_EQ(fade->kind, vk::TransitionKind::Fade);
    EXPECT_EQ(f.platform.screenName(), "LevelScreen");
}

TEST(PlayArea_6, EachItemIsAFlashCardPictureShownUnderThatCardsName) {
    for (int item = 1; item <= PlayArea_6::kItems; ++item) {
        const PlayArea_6::Item& it = PlayArea_6::kItemTable[item];
        SCOPED_TRACE(it.picture);
        int category = 0, card = 0;
        ASSERT_EQ(std::sscanf(it.picture, "PA1_Parts_%d_%d.png", &category, &card), 2);
        EXPECT_EQ(CardSets::partPicture(category, card), it.picture);
        // One kidney of the pair: the card says "Kidneys".
        const std::string cardName(CardSets::partName(category, card));
        EXPECT_EQ(cardName, it.name == "Kidney" ? "Kidneys" : std::string(it.name));
    }
}
