/*
 * Checks that a seeded source repeats its sequence and stays in [0, 1), that a scripted sequence
 * sticks at its last number while still counting draws, and that the shared generator follows the
 * shared source.
 */
#include "game/random.hpp"

#include <gtest/gtest.h>

namespace orvel {
namespace {

TEST(RandomSource, SameSeedSameSequenceAndAllInUnitInterval) {
    RandomSource a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const double x = a.uniform();
        EXPECT_EQ(x, b.uniform());
        EXPECT_GE(x, 0.0);
        EXPECT_LT(x, 1.0);
        differs = differs || x != c.uniform();
    }
    EXPECT_TRUE(differs);
}

TEST(RandomSource, ReseedRestartsTheSequence) {
    RandomSource source(3);
    const double first = source.uniform();
    // This extra draw moves the source off its start, so a reseed that did nothing would show.
    source.uniform();
    source.seed(3);
    EXPECT_EQ(first, source.uniform());
}

TEST(SequenceRng, ReturnsGivenNumbersThenRepeatsLastAndCountsDraws) {
    SequenceRng seq{0.1, 0.9};
    RandomFn fn = seq.fn();
    EXPECT_EQ(fn(), 0.1);
    EXPECT_EQ(fn(), 0.9);
    EXPECT_EQ(fn(), 0.9);
    EXPECT_EQ(seq.draws(), 3u);
}

TEST(SharedRng, DrawsFromTheSharedSource) {
    shared_random().seed(11);
    const double expected = RandomSource(11).uniform();
    EXPECT_EQ(shared_rng()(), expected);
}

}  // namespace
}  // namespace orvel
