#pragma once
// How a frame's measured time becomes game ticks. A stall, a dragged window or
// a suspended laptop must not jump the game, so a frame counts for at most
// MAX_FRAME_DT; and a long frame is cut into equal ticks no longer than
// MAX_TICK_DT, so that the outcome does not depend on the frame rate (a normal
// 16-17 ms frame stays one tick).

namespace orvel {

inline constexpr double MAX_FRAME_DT = 0.25;  // seconds
inline constexpr double MAX_TICK_DT = 0.02;   // seconds

// `count` ticks of `dt` seconds each.
struct FrameTicks {
    int count = 0;
    double dt = 0.0;
};

// The ticks of one frame of `frame_dt` seconds: always at least one (a frame
// of no time still ticks once, by 0 s).
FrameTicks frame_ticks(double frame_dt);

}  // namespace orvel
