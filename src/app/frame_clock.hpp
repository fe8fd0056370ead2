#pragma once
// The frame clock: caps the frame rate and tells how long the last frame took.

#include <chrono>

namespace orvel {

class FrameClock {
public:
    FrameClock();

    // Waits until at least 1/fps seconds have passed since the previous tick,
    // then returns the whole milliseconds since that tick (for the first call,
    // since construction). Milliseconds are counted on one running total, so the
    // returned values add up to the real time played and nothing drifts.
    int tick(int fps);

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point start_;
    Clock::time_point last_;
    long long last_ms_ = 0;
};

}  // namespace orvel
