// A frame's time as game ticks: capped, then cut into equal short ticks.

#include <gtest/gtest.h>

#include "game/frame_time.hpp"

namespace orvel {
namespace {

TEST(FrameTicks, CappedThenCutIntoEqualTicksOfAtMost20Ms) {
    struct Case {
        double frame;
        int count;
        double tick;
    };
    const Case cases[] = {
        {1.0 / 60, 1, 1.0 / 60},  // a normal frame stays one tick
        {0.017, 1, 0.017},
        {0.02, 1, 0.02},
        {0.021, 2, 0.0105},
        {0.1, 5, 0.02},  // not 6: 0.1 / 0.02 is a hair above 5 in binary
        {0.2, 10, 0.02},
        {0.25, 13, 0.25 / 13},
        {3600.0, 13, 0.25 / 13},  // a suspended laptop does not jump the game
        {0.0, 1, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        const FrameTicks ticks = frame_ticks(c.frame);
        EXPECT_EQ(ticks.count, c.count);
        EXPECT_DOUBLE_EQ(ticks.dt, c.tick);
        EXPECT_LE(ticks.dt, MAX_TICK_DT);
    }
}

}  // namespace
}  // namespace orvel
