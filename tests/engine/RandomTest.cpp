#include "engine/core/Random.hpp"

#include <gtest/gtest.h>

#include <set>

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
    EXPECT_EQ(Arc4Source::uniform(0), 0u);
    EXPECT_EQ(Arc4Source::uniform(1), 0u);
}
