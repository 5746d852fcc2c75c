/*
 * Checks Random against known values for seed 1, then its range and its repeatability, relying on
 * SeedRandom to reset the state that successive calls advance.
 */
#include <gtest/gtest.h>

#include "platform/random.h"

TEST(Random, FollowsTheLinearCongruentialSequence) {
    SeedRandom(1);
    // state 1 -> 2745024 -> ...; values are bits 16..30 of each new state.
    EXPECT_EQ(Random(), 41);
    EXPECT_EQ(Random(), 18467);
    EXPECT_EQ(Random(), 6334);
}

TEST(Random, StaysWithinRangeAndRepeatsForTheSameSeed) {
    SeedRandom(0xdeadbeef);
    int first[64];
    for (int& v : first) {
        v = Random();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, RANDOM_MAX);
    }
    SeedRandom(0xdeadbeef);
    for (int v : first) EXPECT_EQ(Random(), v);
}
