/*
 * Blends one surface onto another pixel by pixel, after checks that turn away the cases the loop's
 * arithmetic does not cover. The checks stand before the first write, so the loop can count on
 * plain 32-bit pixels, ordinary blending and no colour tint.
 */
#include "view/faded_blit.hpp"

#include <algorithm>
#include <cstdint>

namespace orvel {

bool blit_faded(SDL_Surface* src, SDL_Surface* dst, int x, int y, Uint8 alpha) {
    if (alpha == 255 || !src || !dst) return false;
    if (src->format->format != SDL_PIXELFORMAT_ARGB8888 || dst->format->format != SDL_PIXELFORMAT_RGB888) return false;
    if (SDL_MUSTLOCK(src) || SDL_MUSTLOCK(dst)) return false;
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    if (SDL_GetSurfaceBlendMode(src, &mode) != 0 || mode != SDL_BLENDMODE_BLEND) return false;
    Uint8 r = 255, g = 255, b = 255;
    if (SDL_GetSurfaceColorMod(src, &r, &g, &b) != 0 || r != 255 || g != 255 || b != 255) return false;

    const SDL_Rect& clip = dst->clip_rect;
    const int x0 = std::max(x, clip.x);
    const int y0 = std::max(y, clip.y);
    const int x1 = std::min(x + src->w, clip.x + clip.w);
    const int y1 = std::min(y + src->h, clip.y + clip.h);
    const std::uint32_t mod = alpha;
    for (int row = y0; row < y1; ++row) {
        // row and x0 are target coordinates; taking off y and x gives the source pixel. With x =
        // -5 and a clip starting at 0, x0 is 0 and reading starts at source column 5.
        const auto* from = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(src->pixels) +
                                                                   (row - y) * src->pitch) + (x0 - x);
        auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(dst->pixels) + row * dst->pitch) + x0;
        for (int col = x0; col < x1; ++col, ++from, ++to) {
            const std::uint32_t s = *from;
            // SDL's arithmetic, step for step: modulate, premultiply, blend,
            // each with a truncating division by 255.
            const std::uint32_t sa = ((s >> 24) * mod) / 255;
            if (sa == 0) continue;  // leaves the pixel as it is, as the sum would
            const std::uint32_t d = *to;
            const std::uint32_t keep = 255 - sa;
            // The two terms can be at most sa and keep, which add up to 255, so no channel spills
            // into the next. With sa = 128, red 200 over 100 gives 100 + 49 = 149.
            const std::uint32_t red = ((s >> 16) & 255) * sa / 255 + keep * ((d >> 16) & 255) / 255;
            const std::uint32_t green = ((s >> 8) & 255) * sa / 255 + keep * ((d >> 8) & 255) / 255;
            const std::uint32_t blue = (s & 255) * sa / 255 + keep * (d & 255) / 255;
            *to = (red << 16) | (green << 8) | blue;
        }
    }
    return true;
}

}  // namespace orvel
