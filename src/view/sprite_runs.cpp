#include "view/sprite_runs.hpp"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvel {

namespace {

constexpr std::uint32_t alpha_of(std::uint32_t pixel) { return pixel >> 24; }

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

void blend_partly_see_through(const std::uint32_t* src, std::uint32_t* dst, int n) {
#if defined(__SSE2__)
    // Four pixels at a time, each channel widened to 16 bits: s * a and
    // d * (255 - a) stay below 2^16. SDL multiplies the alpha channel by 255
    // (so a | 255), which keeps even the unused fourth byte the same.
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i alpha_lanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const auto half = [&](__m128i s, __m128i d) {
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
        const __m128i from_src = _mm_srli_epi16(_mm_mullo_epi16(s, _mm_or_si128(a, alpha_lanes)), 8);
        const __m128i from_dst = _mm_srli_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(full, a)), 8);
        return _mm_add_epi16(from_src, from_dst);
    };
    for (; n >= 4; n -= 4, src += 4, dst += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
        const __m128i low = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i high = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(low, high));
    }
#endif
    for (; n > 0; --n, ++src, ++dst) {
        const std::uint32_t s = *src;
        const std::uint32_t d = *dst;
        const std::uint32_t a = alpha_of(s);
        const std::uint32_t keep = 255 - a;
        const auto channel = [&](int shift, std::uint32_t weight) {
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
    row_runs_.push_back(0);
    for (int y = 0; y < height_; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(image->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * image->pitch);
        int x = 0;
        while (x < width_) {
            const std::uint32_t a = alpha_of(row[x]);
            if (a == 0) {
                ++x;
                continue;
            }
            const bool solid = a == 255;
            const int start = x;
            while (x < width_ && alpha_of(row[x]) != 0 && (alpha_of(row[x]) == 255) == solid) ++x;
            runs_.push_back(Run{start, x - start, static_cast<std::uint32_t>(pixels_.size()), solid});
            pixels_.insert(pixels_.end(), row + start, row + x);
        }
        row_runs_.push_back(static_cast<std::uint32_t>(runs_.size()));
    }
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
            const std::uint32_t* pixels = pixels_.data() + run.first + (from - x - run.x);
            if (run.solid) {
                std::memcpy(to + from, pixels, static_cast<std::size_t>(until - from) * sizeof(std::uint32_t));
            } else {
                blend_partly_see_through(pixels, to + from, until - from);
            }
        }
    }
    return true;
}

}  // namespace orvel
