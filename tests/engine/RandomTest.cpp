#include "engine/core/Random.hpp"
#include "engine/core/DistinctDraws.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <random>
#include <set>
#include <vector>

using namespace vk;

TEST(Random, SeededDrawsRepeatAndStayInTheirRange) {
    Random::seed(42);
    Arc4Source::seed(42);
    std::vector<int> first;
    std::vector<std::uint32_t> firstArc;
    for (int i = 0; i < 50; ++i) {
        first.push_back(Random::between(1, 8));
        firstArc.push_back(Arc4Source::uniform(36));
    }
    Random::seed(42);
    Arc4Source::seed(42);
    // Collects the values seen; eight different ones, all from 1 to 8, prove that both ends can
    // come up.
    std::set<int> seen;
    for (int i = 0; i < 50; ++i) {
        const int v = Random::between(1, 8);
        EXPECT_EQ(v, first[std::size_t(i)]);
        EXPECT_EQ(Arc4Source::uniform(36), firstArc[std::size_t(i)]);
        EXPECT_GE(v, 1);
        EXPECT_LE(v, 8);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 8u); // both ends are reachable
    EXPECT_EQ(Random::between(5, 5), 5);
    // A bound of zero has no valid result and gives 0.
    EXPECT_EQ(Arc4Source::uniform(0), 0u);
    EXPECT_EQ(Arc4Source::uniform(1), 0u);
}

namespace {
// A generator that gives the words it was handed, in turn, and counts what it gave: the edges
// a seeded stream would take billions of draws to reach.
template <class Word, Word Least, Word Most> struct HandedWords {
    using result_type = Word;
    static constexpr Word min() { return Least; }
    static constexpr Word max() { return Most; }
    std::vector<Word> words;
    std::size_t given = 0;
    Word operator()() { return words.at(given++); }
};
using Words32 = HandedWords<std::uint32_t, 0, 0xFFFFFFFFu>;
using MinstdWords = HandedWords<std::uint_fast32_t, 1, 2147483646>;

struct IntRange {
    int low, high;
};
// A range of one value, the narrow ranges the games draw from, a span whose rejection zone is
// wide, negative ends and the whole int range.
constexpr IntRange kIntRanges[] = {{5, 5},
                                   {0, 1},
                                   {1, 8},
                                   {1, 36},
                                   {-5, 5},
                                   {0, 1 << 30},
                                   {0, INT_MAX},
                                   {INT_MIN, 0},
                                   {-1, INT_MAX},
                                   {INT_MIN, -1},
                                   {INT_MIN, INT_MAX},
                                   {INT_MIN + 1, INT_MAX}};
} // namespace

#ifdef __GLIBCXX__
// The desktop's and the phones' standard library: the draws the game made before it had its own
// distributions, which every seed must still give.
TEST(UniformDraws, MakeTheDrawsTheDesktopsLibraryMade) {
    for (std::uint32_t seed : {1u, 7u, 42u, 5489u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 ours(seed), theirs(seed);
        // One stream through every range in turn, so a draw that took one word more or fewer
        // shows in every draw after it.
        for (int round = 0; round < 500; ++round)
            for (IntRange r : kIntRanges)
                ASSERT_EQ(uniformInt(ours, r.low, r.high),
                          std::uniform_int_distribution<int>(r.low, r.high)(theirs))
                    << r.low << ".." << r.high << ", round " << round;
        std::minstd_rand oursReal(seed), theirsReal(seed);
        for (int round = 0; round < 2000; ++round)
            for (auto [low, high] : {std::pair{-1.0f, 1.0f}, {0.0f, 1.0f}, {-20.0f, 788.0f}})
                ASSERT_EQ(uniformFloat(oursReal, low, high),
                          std::uniform_real_distribution<float>(low, high)(theirsReal))
                    << low << ".." << high << ", round " << round;
    }
}

TEST(UniformDraws, TakeAsManyWordsAsTheDesktopsLibraryAtTheEdges) {
    // Words whose products fall in the rejection zone (0 for every span but a power of two),
    // and the top and bottom words; each followed by ordinary ones.
    const std::vector<std::uint32_t> words[] = {
        {0, 0, 0, 9}, {0, 1, 2}, {0xFFFFFFFFu}, {0x80000000u}, {1, 0xFFFFFFFFu}};
    for (auto handed : words) {
        handed.insert(handed.end(), {0x9E3779B9u, 0x7F4A7C15u, 0x2545F491u});
        for (IntRange r : kIntRanges) {
            SCOPED_TRACE(testing::Message()
                         << r.low << ".." << r.high << ", first word " << handed.front());
            Words32 ours{handed}, theirs{handed};
            std::uniform_int_distribution<int> dist(r.low, r.high);
            EXPECT_EQ(uniformInt(ours, r.low, r.high), dist(theirs));
            EXPECT_EQ(ours.given, theirs.given);
        }
    }
}
#endif

TEST(UniformDraws, StayInsideTheirRangeAtTheGeneratorsEdges) {
    struct Case {
        int low, high;
        std::uint32_t word;
        int expected;
    };
    for (Case c : {Case{5, 5, 0xFFFFFFFFu, 5}, Case{1, 8, 0, 1}, Case{1, 8, 0xFFFFFFFFu, 8},
                   Case{-5, 5, 0xFFFFFFFFu, 5}, Case{INT_MIN, INT_MAX, 0, INT_MIN},
                   Case{INT_MIN, INT_MAX, 0xFFFFFFFFu, INT_MAX}, Case{8, 1, 0, 1}}) {
        Words32 words{{c.word, 0x12345678u, 0x9ABCDEF0u}};
        EXPECT_EQ(uniformInt(words, c.low, c.high), c.expected) << c.low << ".." << c.high;
    }
    // A real comes out at `low` for the generator's least value, and below `high` for its
    // greatest, which rounds to 1 before it is scaled. Where the span is wide the float just
    // below 1 still rounds up to `high` on scaling: the draws are kept as they always were.
    struct RealCase {
        float low, high;
        bool highStaysOut;
    };
    for (RealCase c : {RealCase{-1, 1, true}, RealCase{0, 1, true}, RealCase{-20, 788, false}}) {
        MinstdWords least{{1}}, most{{2147483646}}, belowMost{{2147483645}};
        EXPECT_EQ(uniformFloat(least, c.low, c.high), c.low);
        const float top = uniformFloat(most, c.low, c.high);
        EXPECT_EQ(top, uniformFloat(belowMost, c.low, c.high));
        if (c.highStaysOut)
            EXPECT_LT(top, c.high);
        else
            EXPECT_LE(top, c.high);
    }
}

namespace {
// The nested scan the games were first written with: on an equal pair it redraws the later
// entry and scans again from inside itself; `stopAfterRedraw` is the memory game's variant,
// which leaves the rest of that row's scan after a redraw.
struct NestedScan {
    // A reference, so the redraws land in the caller's vector.
    std::vector<int>& a;
    std::function<int()> draw;
    bool stopAfterRedraw;
    void check() {
        // Written as i + 1 < size because size - 1 would wrap round to a huge number for an empty
        // vector.
        for (std::size_t i = 0; i + 1 < a.size(); ++i)
            for (std::size_t j = i + 1; j < a.size(); ++j)
                if (a[i] == a[j]) {
                    // The later entry is replaced and the earlier one stands. The recursive scan
                    // returns only once all entries differ, so the range must be at least as large
                    // as the count. What is left of the outer scan then finds nothing, which is
                    // why both variants make the same draws.
                    a[j] = draw();
                    check();
                    if (stopAfterRedraw) break;
                }
    }
};
} // namespace

TEST(DrawDistinct, MakesTheSameDrawsInTheSameOrderAsTheNestedScan) {
    struct Case {
        int count, range;
    };
    for (Case c : {Case{4, 4}, Case{8, 8}, Case{16, 16}, Case{12, 36}, Case{24, 24}}) {
        for (std::uint32_t seed = 1; seed <= 40; ++seed) {
            for (bool stop : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << c.count << " of " << c.range << ", seed " << seed);
                // Two engines with one seed, so a draw too many on either side shifts every later
                // value on that side.
                std::mt19937 a(seed), b(seed);
                int drawsA = 0, drawsB = 0;
                std::vector<int> mine(std::size_t(c.count)), theirs(std::size_t(c.count));
                // The comma counts the draw and then yields a value from 1 to the range.
                drawDistinct(mine, [&] { return ++drawsA, int(a() % std::uint32_t(c.range)) + 1; });
                auto drawB = [&] { return ++drawsB, int(b() % std::uint32_t(c.range)) + 1; };
                for (int& e : theirs)
                    e = drawB();
                NestedScan{theirs, drawB, stop}.check();
                EXPECT_EQ(mine, theirs);
                // Equal values are not enough: a different number of draws would leave the
                // generator elsewhere for whatever draws next.
                EXPECT_EQ(drawsA, drawsB);
                EXPECT_EQ(std::set<int>(mine.begin(), mine.end()).size(), mine.size());
            }
        }
    }
}
