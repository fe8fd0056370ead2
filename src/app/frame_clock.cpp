/*
 * Sleeps until the frame's time is up, then reports the milliseconds gone by; an fps of 0 or less
 * skips the sleep.
 */
#include "app/frame_clock.hpp"

#include <thread>

namespace orvel {

FrameClock::FrameClock() : start_(Clock::now()), last_(start_) {}

int FrameClock::tick(int fps) {
    if (fps > 0) {
        const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        std::this_thread::sleep_until(last_ + frame);
    }
    last_ = Clock::now();
    const long long now_ms = std::chrono::duration_cast<std::chrono::milliseconds>(last_ - start_).count();
    // Ticks at 16.7 and 33.4 ms give totals of 16 and 33, so 16 and then 17 are returned.
    const long long elapsed = now_ms - last_ms_;
    last_ms_ = now_ms;
    return static_cast<int>(elapsed);
}

}  // namespace orvel
