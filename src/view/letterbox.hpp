#pragma once
// Where the game's fixed-size frame lies in a window of any size: scaled with
// its aspect kept and centred, with black bars on the long sides. Points in the
// window map back to the frame pixel shown there.

#include <optional>

#include "view/ui_state.hpp"

namespace orvel {

struct Letterbox {
    int frame_w = 0;
    int frame_h = 0;
    ScreenRect area;  // the scaled frame, in window pixels; empty for an empty window

    // The frame of `frame_w` x `frame_h` fitted into a window of `window_w` x `window_h`.
    static Letterbox fit(int frame_w, int frame_h, int window_w, int window_h);

    // The frame pixel shown at window pixel (x, y); nothing on a bar.
    std::optional<ScreenPoint> to_frame(int x, int y) const;
    // The window pixel whose centre is nearest to the centre of frame pixel (x, y).
    ScreenPoint to_window(int x, int y) const;
};

}  // namespace orvel
