/*
 * Copies one surface onto another row by row with memcpy, once the formats, locks and blit
 * settings show that a plain byte copy gives the right pixels.
 */
#include "view/cached_copy.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace orvel {

namespace {

// Blending, colour or alpha modulation and a colour key would each make SDL alter or skip pixels.
// A failed query counts as a no.
bool copies_plainly(SDL_Surface* src) {
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    if (SDL_GetSurfaceBlendMode(src, &mode) != 0 || mode != SDL_BLENDMODE_NONE) return false;
    Uint8 r = 0, g = 0, b = 0, a = 0;
    if (SDL_GetSurfaceColorMod(src, &r, &g, &b) != 0 || r != 255 || g != 255 || b != 255) return false;
    if (SDL_GetSurfaceAlphaMod(src, &a) != 0 || a != 255) return false;
    return !SDL_HasColorKey(src);
}

}  // namespace

bool copy_cached(SDL_Surface* src, SDL_Surface* dst, int x, int y) {
    if (!src || !dst || src->format->format != dst->format->format || src->format->BytesPerPixel != 4) return false;
    if (SDL_MUSTLOCK(src) || SDL_MUSTLOCK(dst) || !copies_plainly(src)) return false;
    const SDL_Rect& clip = dst->clip_rect;
    const int left = std::max(x, clip.x);
    const int right = std::min(x + src->w, clip.x + clip.w);
    const int top = std::max(y, clip.y);
    const int bottom = std::min(y + src->h, clip.y + clip.h);
    // A negative width would become a huge size_t below; a negative height merely skips the loop.
    // Fully clipped still counts as done.
    if (left >= right) return true;
    const std::size_t bytes = static_cast<std::size_t>(right - left) * 4;
    for (int row = top; row < bottom; ++row) {
        // Row and left are in dst coordinates; with x = -5 and left = 0, reading starts at source
        // column 5.
        const auto* from = static_cast<const std::uint8_t*>(src->pixels) + static_cast<std::ptrdiff_t>(row - y) * src->pitch +
                           static_cast<std::ptrdiff_t>(left - x) * 4;
        auto* to = static_cast<std::uint8_t*>(dst->pixels) + static_cast<std::ptrdiff_t>(row) * dst->pitch +
                   static_cast<std::ptrdiff_t>(left) * 4;
        std::memcpy(to, from, bytes);
    }
    return true;
}

}  // namespace orvel
