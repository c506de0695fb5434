/*
 * Pins the sequence of the seeded generator and its range from 0 to 32767.
 */
#include "platform/base/random15.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Random15, PinnedSequenceAndRange) {
    platform::random15_seed(1);
    std::vector<int> first;
    for (int i = 0; i < 10; ++i)
        first.push_back(platform::random15_next());
    EXPECT_EQ(first,
              (std::vector<int>{16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419, 16212, 4086}));
    platform::random15_seed(12345);
    EXPECT_EQ(platform::random15_next(), 21468);
    EXPECT_EQ(platform::random15_next(), 9988);
    int lo = 32767, hi = 0;
    // 200000 draws are about six for each of the 32768 values, and the fixed seed makes meeting
    // both ends repeatable.
    for (int i = 0; i < 200000; ++i) {
        const int v = platform::random15_next();
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 32767);
}

} // namespace
