/*
 * Picks a spot for a hover box by building four candidate corners around the anchor, clamping each
 * into the frame and only then testing it against the mouse, since clamping can push a box back
 * over the pointer.
 */
#include "view/box_layout.hpp"

#include <algorithm>
#include <array>

namespace orvel {

namespace {

// The outer max wins over the min, so a box wider than the frame keeps its left edge visible:
// frame 0..100 and width 120 give min(x, -20), then 0.
ScreenRect inside(ScreenRect box, const ScreenRect& frame) {
    box.x = std::max(frame.x, std::min(box.x, frame.x + frame.w - box.w));
    box.y = std::max(frame.y, std::min(box.y, frame.y + frame.h - box.h));
    return box;
}

}  // namespace

ScreenRect place_box(int width, int height, ScreenPoint anchor, int gap, BoxSide side, ScreenPoint mouse,
                     const ScreenRect& frame) {
    const int right = anchor.x + gap;
    const int left = anchor.x - gap - width;
    const int below = anchor.y + gap;
    const int above = anchor.y - gap - height;
    const int first = side == BoxSide::right ? right : left;
    const int second = side == BoxSide::right ? left : right;
    const std::array<ScreenRect, 4> tries{{
        {first, below, width, height},
        {first, above, width, height},
        {second, below, width, height},
        {second, above, width, height},
    }};
    for (const ScreenRect& wanted : tries) {
        const ScreenRect box = inside(wanted, frame);
        if (!box.contains(mouse.x, mouse.y)) return box;
    }
    // Crowded near the anchor: the corner of the frame across from the mouse.
    const bool mouse_left = mouse.x < frame.x + frame.w / 2;
    const bool mouse_high = mouse.y < frame.y + frame.h / 2;
    // Starts at the far edge and lets the clamp pull it back: frame width 800 and box width 200
    // turn x = 800 into 600.
    return inside({mouse_left ? frame.x + frame.w : frame.x, mouse_high ? frame.y + frame.h : frame.y, width, height},
                  frame);
}

}  // namespace orvel
