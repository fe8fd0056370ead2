#pragma once
// A fast path for the many fading texts of a busy frame: SDL's general blit
// with an alpha modulation costs about ten times this loop.

#include <SDL.h>

namespace orvel {

// Blends `src` (ARGB8888, straight alpha) onto `dst` (RGB888) at (x, y) with
// `alpha` applied on top, clipped to dst's clip rectangle: bit for bit what
// SDL_BlitSurface gives with that alpha modulation and blending. Returns false,
// drawing nothing, for anything else (other formats, alpha 255, which SDL
// blends by another rounding): the caller blits with SDL then.
bool blit_faded(SDL_Surface* src, SDL_Surface* dst, int x, int y, Uint8 alpha);

}  // namespace orvel
