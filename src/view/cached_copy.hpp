#pragma once
// The frame starts as a copy of the backdrop, and everything drawn next reads
// those pixels back to blend over them. SDL copies a surface this large with
// streaming stores that go past the cache, so each later blend waits for
// memory; this copy keeps the pixels cached. Same pixels as SDL's copy.

#include <SDL.h>

namespace orvel {

// Copies `src` onto `dst` with its top-left corner at (x, y), clipped to
// dst's clip rectangle: what SDL_BlitSurface gives for two surfaces of the
// same 32-bit layout without blending. Returns false, copying nothing, for
// any other pair (the caller blits with SDL then).
bool copy_cached(SDL_Surface* src, SDL_Surface* dst, int x, int y);

}  // namespace orvel
