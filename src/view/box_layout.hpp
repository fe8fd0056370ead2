#pragma once
// Where a hover box goes: beside its anchor, moved back inside the frame when
// it would leave it, and never over the mouse point itself.

#include "view/ui_state.hpp"

namespace orvel {

// Which side of the anchor is tried first.
enum class BoxSide { right, left };

// The box of `width` x `height` near (ax, ay), `gap` pixels off it: below and
// to the preferred side first, then above, then the other side. Each try is
// moved back inside `frame`; the first that leaves `mouse` uncovered wins. If
// every one covers it, the box goes to the frame's corner across from the
// mouse. A box larger than the frame starts at the frame's top-left corner.
ScreenRect place_box(int width, int height, ScreenPoint anchor, int gap, BoxSide side, ScreenPoint mouse,
                     const ScreenRect& frame);

}  // namespace orvel
