/*
 * Turns an image into per-row runs of pixels once, then replays those runs onto a target for each
 * draw. The constructor first checks that the image would be blitted without any special
 * treatment, then has cut_row append each row's runs and pixel copies to shared arrays, with
 * row_runs_ marking where each row begins. Drawing walks only the rows and columns inside the clip
 * rectangle, copying solid runs and handing the others to blend_like_sdl. That function has a
 * vector loop and a scalar loop which must give identical results, since one call can use both.
 */
#include "view/sprite_runs.hpp"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvel {

namespace {

constexpr std::uint32_t alpha_of(std::uint32_t pixel) { return pixel >> 24; }

// Shorter see-through gaps and opaque runs go into the blended runs around
// them: four pixels blended cost less than starting another run.
constexpr int SKIPPED_GAP = 8;
constexpr int COPIED_RUN = 16;

// Any property the run drawing doesn't reproduce rules the image out, and so does a failed query.
// Surfaces that need locking are refused because the constructor reads the pixels directly.
bool blits_plainly(SDL_Surface* image) {
    if (!image || image->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(image)) return false;
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    if (SDL_GetSurfaceBlendMode(image, &mode) != 0 || mode != SDL_BLENDMODE_BLEND) return false;
    Uint8 r = 0, g = 0, b = 0, a = 0;
    if (SDL_GetSurfaceColorMod(image, &r, &g, &b) != 0 || r != 255 || g != 255 || b != 255) return false;
    if (SDL_GetSurfaceAlphaMod(image, &a) != 0 || a != 255) return false;
    return !SDL_HasColorKey(image);
}

}  // namespace

void blend_like_sdl(const std::uint32_t* src, std::uint32_t* dst, int n) {
#if defined(__SSE2__)
    // Four pixels at a time, each channel widened to 16 bits: s * a and
    // d * (255 - a) stay below 2^16. SDL multiplies the alpha channel by 255
    // (so a | 255), which keeps even the unused fourth byte the same. Pixels
    // of alpha 0 and 255 are then picked from the target and the source.
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    // _mm_set_epi16 lists the highest lane first, so the 255s land in lanes 7 and 3, the alpha
    // lanes of the two pixels held in one register.
    const __m128i alpha_lanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i opaque_alpha = _mm_set1_epi32(255);
    const auto half = [&](__m128i s, __m128i d) {
        // Copies each pixel's alpha (lanes 3 and 7) over all four of its own lanes, to weigh every
        // channel by it.
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
        const __m128i from_src = _mm_srli_epi16(_mm_mullo_epi16(s, _mm_or_si128(a, alpha_lanes)), 8);
        // Example: source 200 at alpha 128 over target 100 gives (25600 >> 8) + (12700 >> 8) = 100
        // + 49 = 149.
        const __m128i from_dst = _mm_srli_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(full, a)), 8);
        return _mm_add_epi16(from_src, from_dst);
    };
    for (; n >= 4; n -= 4, src += 4, dst += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
        const __m128i low = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i high = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        // The two weights add up to at most 255, so a sum is at most 254 and the saturating pack
        // never clips.
        const __m128i blended = _mm_packus_epi16(low, high);
        const __m128i alpha = _mm_srli_epi32(s, 24);
        const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
        // The formula alone misses both ends: an opaque 255 would come out as 254, and a target of
        // 100 under alpha 0 as 99. Hence the two masks.
        const __m128i opaque = _mm_cmpeq_epi32(alpha, opaque_alpha);
        const __m128i picked = _mm_or_si128(_mm_and_si128(clear, d), _mm_and_si128(opaque, s));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst),
                         _mm_or_si128(_mm_andnot_si128(_mm_or_si128(clear, opaque), blended), picked));
    }
#endif
    // Takes the up to three pixels left over by the vector loop, or the whole run without SSE2.
    for (; n > 0; --n, ++src, ++dst) {
        const std::uint32_t s = *src;
        const std::uint32_t a = alpha_of(s);
        if (a == 0) continue;
        if (a == 255) {
            *dst = s;
            continue;
        }
        const std::uint32_t d = *dst;
        const std::uint32_t keep = 255 - a;
        const auto channel = [&](int shift, std::uint32_t weight) {
            // Each product is shifted before the sum, as in the vector loop. Source 1 at alpha 128
            // over target 2 gives 0 + 0; one shift of the joint sum 128 + 254 would give 1.
            return ((((s >> shift) & 255) * weight >> 8) + (((d >> shift) & 255) * keep >> 8)) << shift;
        };
        *dst = channel(24, 255) | channel(16, a) | channel(8, a) | channel(0, a);
    }
}

SpriteRuns::SpriteRuns(SDL_Surface* image) {
    if (!blits_plainly(image)) return;
    usable_ = true;
    width_ = image->w;
    height_ = image->h;
    row_runs_.reserve(static_cast<std::size_t>(height_) + 1);
    // One entry more than there are rows, so row y always ends where row y + 1 begins. A row
    // without runs has two equal entries.
    row_runs_.push_back(0);
    for (int y = 0; y < height_; ++y) {
        // The pitch counts bytes and may exceed width * 4, so rows are stepped in bytes before the
        // cast.
        cut_row(reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(image->pixels) +
                                                       static_cast<std::ptrdiff_t>(y) * image->pitch));
        row_runs_.push_back(static_cast<std::uint32_t>(runs_.size()));
    }
}

// Example for a 40-pixel row of 5 clear, 3 partial, 20 opaque, 2 partial, 4 clear and 6 partial
// pixels: the left edge is skipped, 5 to 8 is blended, 8 to 28 copied, and 28 to 40 becomes one
// blended run, because the inner gap of 4 is too short to skip.
void SpriteRuns::cut_row(const std::uint32_t* row) {
    // Stretches of one kind: see-through, opaque or partly see-through.
    const auto kind = [](std::uint32_t pixel) { return alpha_of(pixel) == 0 ? 0 : alpha_of(pixel) == 255 ? 1 : 2; };
    int blend_from = -1;  // where the blended run being gathered starts
    const auto add = [&](int from, int until, bool solid) {
        // The run's offset is the size of pixels_ before the append, so this line must come before
        // the insert.
        runs_.push_back(Run{from, until - from, static_cast<std::uint32_t>(pixels_.size()), solid});
        pixels_.insert(pixels_.end(), row + from, row + until);
    };
    const auto end_blend = [&](int at) {
        if (blend_from >= 0) add(blend_from, at, false);
        blend_from = -1;
    };
    for (int x = 0; x < width_;) {
        const int k = kind(row[x]);
        int until = x + 1;
        while (until < width_ && kind(row[until]) == k) ++until;
        // A clear stretch at the edge has no neighbour on one side to join, so it is dropped
        // however short it is.
        const bool at_edge = x == 0 || until == width_;
        if (k == 0 && (at_edge || until - x >= SKIPPED_GAP)) {
            end_blend(x);
        } else if (k == 1 && until - x >= COPIED_RUN) {
            end_blend(x);
            add(x, until, true);
        } else if (blend_from < 0) {
            blend_from = x;
        }
        x = until;
    }
    // Closes a blended run that reaches the right edge; does nothing if none is open.
    end_blend(width_);
}

bool SpriteRuns::draw(SDL_Surface* dst, int x, int y) const {
    if (!usable_ || !dst || dst->format->format != SDL_PIXELFORMAT_RGB888 || SDL_MUSTLOCK(dst)) return false;
    const SDL_Rect& clip = dst->clip_rect;
    const int left = clip.x;
    const int right = clip.x + clip.w;
    const int top = std::max(y, clip.y);
    const int bottom = std::min(y + height_, clip.y + clip.h);
    for (int row = top; row < bottom; ++row) {
        auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(dst->pixels) +
                                                   static_cast<std::ptrdiff_t>(row) * dst->pitch);
        const std::size_t row_index = static_cast<std::size_t>(row - y);
        for (std::uint32_t i = row_runs_[row_index]; i < row_runs_[row_index + 1]; ++i) {
            const Run& run = runs_[i];
            const int from = std::max(x + run.x, left);
            const int until = std::min(x + run.x + run.length, right);
            if (from >= until) continue;
            // Steps over the columns clipped on the left: with x = -5, run.x = 2 and left = 0, the
            // run would start at -3, so its first 3 pixels are passed over.
            const std::uint32_t* pixels = pixels_.data() + run.first + (from - x - run.x);
            if (run.solid) {
                std::memcpy(to + from, pixels, static_cast<std::size_t>(until - from) * sizeof(std::uint32_t));
            } else {
                blend_like_sdl(pixels, to + from, until - from);
            }
        }
    }
    // Also true when clipping left nothing to draw, so the caller doesn't blit again.
    return true;
}

}  // namespace orvel
