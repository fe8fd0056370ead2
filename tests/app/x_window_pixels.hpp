#pragma once
// What the X server shows in a window: its pixels as the player sees them,
// whichever way they were put there. Kept apart from the tests, as Xlib's
// macros clash with C++ names.

#include <SDL.h>

#include "view/canvas.hpp"

namespace orvel::testing {

// The window's pixels read back from the X server; null when the window is
// not an X window or cannot be read (not wholly on the screen).
SurfacePtr x_window_pixels(SDL_Window* window);

}  // namespace orvel::testing
