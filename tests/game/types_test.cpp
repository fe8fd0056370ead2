#include "game/types.hpp"

#include <gtest/gtest.h>

namespace orvel {
namespace {

TEST(GameNumbers, RoundingSendsExactHalvesToTheEvenNeighbour) {
    struct Case { double value; long long rounded; long long truncated; };
    const Case cases[] = {
        {82.5, 82, 82}, {15.5, 16, 15}, {110.5, 110, 110}, {97.5, 98, 97},
        {401.5, 402, 401}, {655.5, 656, 655}, {0.4, 0, 0}, {-2.5, -2, -2}, {-2.7, -3, -2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(round_half_even(c.value), c.rounded) << c.value;
        EXPECT_EQ(truncate_toward_zero(c.value), c.truncated) << c.value;
    }
}

}  // namespace
}  // namespace orvel
