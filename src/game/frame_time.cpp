#include "game/frame_time.hpp"

#include <algorithm>
#include <cmath>

namespace orvel {

namespace {
// 0.1 / 0.02 is a hair above 5 in binary: without this slack it would take 6 ticks.
constexpr double SPLIT_SLACK = 1e-9;
}  // namespace

FrameTicks frame_ticks(double frame_dt) {
    const double capped = std::clamp(frame_dt, 0.0, MAX_FRAME_DT);
    const int count = std::max(1, static_cast<int>(std::ceil(capped / MAX_TICK_DT - SPLIT_SLACK)));
    return {count, capped / count};
}

}  // namespace orvel
