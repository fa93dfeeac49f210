/*
 * Checks that the two seeded random sources repeat and keep to their ranges, and that drawDistinct
 * makes exactly the draws of the older nested scan. The scan is kept here as the model: both sides
 * get generators with equal seeds, and their values and numbers of draws must match.
 */
#include "engine/core/Random.hpp"
#include "engine/core/DistinctDraws.hpp"

#include <gtest/gtest.h>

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
