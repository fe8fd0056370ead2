#include "view/frame_scaler.hpp"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvel {

namespace {

constexpr std::uint32_t ONE = 256;  // weights are in 1/256

// Samples at the centres of the target pixels: target pixel i of n covers
// source position (i + 0.5) * source / n - 0.5. At the edges both neighbours
// are the same pixel; a tap always names two neighbouring pixels, so the last
// one leans fully on its right neighbour instead.
template <class Tap>
std::vector<Tap> taps(int source, int target) {
    std::vector<Tap> out(static_cast<std::size_t>(target));
    for (int i = 0; i < target; ++i) {
        const std::int64_t pos = ((2 * std::int64_t{i} + 1) * source * ONE) / (2 * std::int64_t{target}) - ONE / 2;
        const std::int64_t clamped = std::clamp<std::int64_t>(pos, 0, std::int64_t{source - 1} * ONE);
        int x0 = static_cast<int>(clamped / ONE);
        auto weight = static_cast<std::uint32_t>(clamped % ONE);
        if (source == 1) {
            weight = 0;
        } else if (x0 == source - 1) {
            x0 = source - 2;
            weight = ONE;
        }
        out[static_cast<std::size_t>(i)] = Tap{x0, weight};
    }
    return out;
}

// a * (1 - w) + b * w on each 8-bit channel, w in 1/256. Two channels at a
// time in 16-bit fields: 255 * 256 never carries into the next field.
inline std::uint32_t blend(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    const std::uint32_t rb = (((a & 0xff00ffu) * (ONE - w) + (b & 0xff00ffu) * w) >> 8) & 0xff00ffu;
    const std::uint32_t ag = (((a >> 8) & 0xff00ffu) * (ONE - w) + ((b >> 8) & 0xff00ffu) * w) & 0xff00ff00u;
    return rb | ag;
}

// out[i] = blend(a[i], b[i], w) for a whole row. The row goes to the window's
// pixels, which nothing here reads again: written past the cache, it neither
// waits for the old pixels to be read in nor pushes the frame's drawing data out.
void blend_rows(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t w, std::uint32_t* out, int n) {
    int i = 0;
#if defined(__SSE2__)
    for (; i < n && reinterpret_cast<std::uintptr_t>(out + i) % 16 != 0; ++i) out[i] = blend(a[i], b[i], w);
    const __m128i zero = _mm_setzero_si128();
    const __m128i wb = _mm_set1_epi16(static_cast<short>(w));
    const __m128i wa = _mm_set1_epi16(static_cast<short>(ONE - w));
    for (; i + 4 <= n; i += 4) {
        const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pa, zero), wa),
                                                        _mm_mullo_epi16(_mm_unpacklo_epi8(pb, zero), wb)), 8);
        const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(pa, zero), wa),
                                                        _mm_mullo_epi16(_mm_unpackhi_epi8(pb, zero), wb)), 8);
        _mm_stream_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) out[i] = blend(a[i], b[i], w);
}

const std::uint32_t* row_of(const SDL_Surface* s, int y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + std::ptrdiff_t{y} * s->pitch);
}

std::uint32_t* row_of(SDL_Surface* s, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + std::ptrdiff_t{y} * s->pitch);
}

bool same_layout(const SDL_PixelFormat* a, const SDL_PixelFormat* b) {
    return a->BytesPerPixel == 4 && b->BytesPerPixel == 4 && a->Rmask == b->Rmask && a->Gmask == b->Gmask &&
           a->Bmask == b->Bmask;
}

// Black over everything of `screen` outside `area`.
void fill_bars(SDL_Surface* screen, const ScreenRect& area) {
    const Uint32 black = SDL_MapRGB(screen->format, 0, 0, 0);
    const SDL_Rect bars[4] = {
        {0, 0, screen->w, area.y},
        {0, area.y + area.h, screen->w, screen->h - area.y - area.h},
        {0, area.y, area.x, area.h},
        {area.x + area.w, area.y, screen->w - area.x - area.w, area.h},
    };
    for (const SDL_Rect& bar : bars) {
        if (bar.w > 0 && bar.h > 0) SDL_FillRect(screen, &bar, black);
    }
}

}  // namespace

FrameScaler::FrameScaler(ScaleHelp help) : help_(help) {}

void FrameScaler::_prepare(int frame_w, int frame_h, const ScreenRect& area) {
    if (frame_w == frame_w_ && frame_h == frame_h_ && area == area_) return;
    frame_w_ = frame_w;
    frame_h_ = frame_h;
    area_ = area;
    columns_ = taps<Tap>(frame_w, area.w);
    column_lanes_.clear();
    for (const Tap& t : columns_) {
        column_lanes_.insert(column_lanes_.end(), 4, static_cast<std::uint16_t>(ONE - t.weight));
        column_lanes_.insert(column_lanes_.end(), 4, static_cast<std::uint16_t>(t.weight));
    }
    rows_ = taps<Tap>(frame_h, area.h);
    for (ScaledRows& band : bands_) {
        for (auto& row : band.row) row.assign(static_cast<std::size_t>(area.w), 0);
    }
}

const std::uint32_t* FrameScaler::_row(ScaledRows& rows, const SDL_Surface* frame, int y) const {
    for (int i = 0; i < 2; ++i) {
        if (rows.y[i] == y) return rows.row[i].data();
    }
    // Replace the row that is not the other neighbour of this output row: rows
    // are asked for in rising order, so the lower-numbered one is done with.
    const int slot = rows.y[0] < rows.y[1] ? 0 : 1;
    rows.y[slot] = y;
    std::uint32_t* out = rows.row[slot].data();
    const std::uint32_t* in = row_of(frame, y);
    const int n = area_.w;
    int i = 0;
#if defined(__SSE2__)
    // Two target pixels at a time: each tap's two neighbours are adjacent, so
    // one 64-bit load fetches both.
    const __m128i zero = _mm_setzero_si128();
    const auto* lanes = reinterpret_cast<const __m128i*>(column_lanes_.data());
    for (; i + 2 <= n; i += 2) {
        const int x0 = columns_[static_cast<std::size_t>(i)].x0;
        const int x1 = columns_[static_cast<std::size_t>(i + 1)].x0;
        const __m128i p0 = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + x0)), zero);
        const __m128i p1 = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + x1)), zero);
        const __m128i m0 = _mm_mullo_epi16(p0, _mm_loadu_si128(lanes + i));
        const __m128i m1 = _mm_mullo_epi16(p1, _mm_loadu_si128(lanes + i + 1));
        const __m128i sum = _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(m0, m1), _mm_unpackhi_epi64(m0, m1)), 8);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(sum, zero));
    }
#endif
    for (; i < n; ++i) {
        const Tap& t = columns_[static_cast<std::size_t>(i)];
        out[i] = t.weight == 0 ? in[t.x0] : blend(in[t.x0], in[t.x0 + 1], t.weight);
    }
    return out;
}

void FrameScaler::present(SDL_Surface* frame, SDL_Surface* screen, const Letterbox& box) {
    const ScreenRect& area = box.area;
    if (area.w <= 0 || area.h <= 0) return;
    fill_bars(screen, area);
    if (!same_layout(frame->format, screen->format) || frame->w < 2 || frame->h < 2) {
        SDL_Rect target{area.x, area.y, area.w, area.h};
        SDL_BlitScaled(frame, nullptr, screen, &target);
        return;
    }
    if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) != 0) return;
    _prepare(frame->w, frame->h, area);
    for (ScaledRows& band : bands_) band.y[0] = band.y[1] = -1;  // the frame's pixels are new
    const bool share = help_ != ScaleHelp::never && area.h >= MIN_ROWS_TO_SHARE &&
                       (help_ == ScaleHelp::always || HelperThread::worth_having());
    if (share) {
        if (!helper_) helper_ = std::make_unique<HelperThread>();
        const int middle = area.h / 2;
        helper_->start([this, frame, screen, middle, end = area.h] { _scale_band(frame, screen, middle, end, bands_[1]); });
        _scale_band(frame, screen, 0, middle, bands_[0]);
        helper_->wait();
    } else {
        _scale_band(frame, screen, 0, area.h, bands_[0]);
    }
    if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
}

void FrameScaler::_scale_band(const SDL_Surface* frame, SDL_Surface* screen, int first, int last, ScaledRows& rows) const {
    for (int y = first; y < last; ++y) {
        const Tap& t = rows_[static_cast<std::size_t>(y)];
        std::uint32_t* out = row_of(screen, area_.y + y) + area_.x;
        const std::uint32_t* upper = _row(rows, frame, t.x0);
        if (t.weight == 0) {
            std::memcpy(out, upper, static_cast<std::size_t>(area_.w) * 4);
        } else {
            const std::uint32_t* lower = _row(rows, frame, t.x0 + 1);
            blend_rows(upper, lower, t.weight, out, area_.w);
        }
    }
#if defined(__SSE2__)
    _mm_sfence();  // this thread's streamed rows are in memory before anyone presents them
#endif
}

}  // namespace orvel
