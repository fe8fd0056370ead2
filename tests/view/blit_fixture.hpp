#pragma once
// Helpers for the tests that hold our own blits against SDL_BlitSurface:
// surfaces of random pixels and a count of the pixels whose colours differ.

#include <SDL.h>

#include <cstdint>
#include <random>

#include "view/canvas.hpp"

namespace orvel::test {

inline SurfacePtr make_with_format(int w, int h, std::uint32_t format) {
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
}

inline std::uint32_t& word_at(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch)[x];
}

inline void fill_random(SDL_Surface* s, std::mt19937& rng) {
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) word_at(s, x, y) = static_cast<std::uint32_t>(rng());
}

// A screen-format surface of random colours, and an exact copy of it.
struct TwinScreens {
    TwinScreens(int w, int h, std::mt19937& rng)
        : mine(make_with_format(w, h, SDL_PIXELFORMAT_RGB888)), theirs(make_with_format(w, h, SDL_PIXELFORMAT_RGB888)) {
        fill_random(mine.get(), rng);
        SDL_BlitSurface(mine.get(), nullptr, theirs.get(), nullptr);
    }
    void clip(const SDL_Rect& rect) {
        SDL_SetClipRect(mine.get(), &rect);
        SDL_SetClipRect(theirs.get(), &rect);
    }
    // Pixels whose colours differ (the unused fourth byte aside).
    int differing() const {
        int n = 0;
        for (int y = 0; y < mine->h; ++y)
            for (int x = 0; x < mine->w; ++x)
                n += (word_at(mine.get(), x, y) & 0xffffff) != (word_at(theirs.get(), x, y) & 0xffffff);
        return n;
    }
    SurfacePtr mine;
    SurfacePtr theirs;
};

}  // namespace orvel::test
