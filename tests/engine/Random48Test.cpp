/*
 * Holds engine::Random48 to the C library's srand48 and lrand48, draw for draw, then checks its
 * range, its unseeded start and its seed override. The helpers return whole sequences as vectors,
 * so one EXPECT_EQ compares a full run. cLibraryDraws reseeds the library's process-wide state on
 * entry, which keeps the tests independent of their order.
 */
#include "engine/platform/Random48.h"

#include <climits>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

using engine::Random48;

namespace {

std::vector<long> draws(Random48& random, int count) {
    std::vector<long> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(random.next());
    }
    return out;
}

std::vector<long> cLibraryDraws(long seed, int count) {
    ::srand48(seed);
    std::vector<long> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(::lrand48());
    }
    return out;
}

std::vector<long> seededDraws(long seed, int count) {
    Random48 random;
    random.seed(seed);
    return draws(random, count);
}

} // namespace

TEST(Random48, GivesTheCLibrarySequenceForEverySeed) {
    // Negative and wider-than-32-bit seeds check the truncation; LONG_MIN has no low bits at all.
    for (long seed : {0L, 1L, 42L, 1700000000L, -1L, 0x7FFFFFFFL, 0x123456789ABL, LONG_MIN}) {
        SCOPED_TRACE(seed);
        EXPECT_EQ(seededDraws(seed, 2000), cLibraryDraws(seed, 2000));
    }
}

TEST(Random48, StaysInRangeAndUsesTheTopBit) {
    Random48 random;
    random.seed(12345);
    long highest = 0;
    for (long value : draws(random, 20000)) {
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 1L << 31);
        highest = std::max(highest, value);
    }
    // With 20000 draws spread over 0 to 2^31 - 1, about half should reach 2^30; a generator one
    // bit short never would.
    EXPECT_GE(highest, 1L << 30);
}

TEST(Random48, UnseededStartsFromTheCLibraryStartState) {
    // The C library begins as if seeded with 0x1234ABCD; a level that draws before seeding sees the same.
    Random48 random;
    EXPECT_EQ(draws(random, 50), cLibraryDraws(0x1234ABCD, 50));
}

TEST(Random48, OverrideReplacesEverySeedUntilLifted) {
    Random48 random;
    random.setSeedOverride(7);
    // No seed() has been called yet, so setting the override must itself restart the sequence.
    EXPECT_EQ(draws(random, 20), seededDraws(7, 20)) << "the override applies from the first draw";
    random.seed(1700000000);
    // seed() still restarts the sequence, but from 7 instead of its argument.
    EXPECT_EQ(draws(random, 20), seededDraws(7, 20));
    random.seed(99);
    EXPECT_EQ(draws(random, 20), seededDraws(7, 20));

    random.setSeedOverride(std::nullopt);
    random.seed(99);
    EXPECT_EQ(draws(random, 20), seededDraws(99, 20));
}
