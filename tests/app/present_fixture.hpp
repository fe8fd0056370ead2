#pragma once
// Shared by the presentation tests: a frame that shows how it was scaled, the
// frame shown in a window as the game shows it on either path, and the
// comparison of two window pictures.

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "app/platform.hpp"
#include "view/canvas.hpp"
#include "view/frame_scaler.hpp"
#include "view/letterbox.hpp"

namespace orvel::testing {

inline constexpr WindowSize FRAME{1280, 720};
// A block of one colour in the test frame: its inside stays that colour when
// scaled, whichever filter does it.
inline constexpr int BLOCK = 80;
// The band of noise across the frame's middle: any offset or a wrong filter
// shows there at once.
inline constexpr SDL_Rect NOISE{0, 320, 1280, 80};
// How far a scaled window pixel may stray from the own scaler's, per channel:
// the tolerance the scaled window test allows a placed tower, at whose edges
// the two smooth filters round their weights differently.
inline constexpr int SCALED_TOLERANCE = 24;

inline std::uint32_t* pixel_at(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + std::ptrdiff_t{y} * s->pitch) + x;
}

// Blocks of colours that differ in every channel, and the band of noise.
inline SurfacePtr test_frame() {
    SurfacePtr frame(make_surface(FRAME.width, FRAME.height, false));
    for (int by = 0; by < FRAME.height / BLOCK + 1; ++by) {
        for (int bx = 0; bx < FRAME.width / BLOCK; ++bx) {
            const SDL_Rect block{bx * BLOCK, by * BLOCK, BLOCK, BLOCK};
            const auto r = static_cast<Uint8>(bx * 16);
            const auto g = static_cast<Uint8>(255 - by * 24);
            const auto b = static_cast<Uint8>((bx * 37 + by * 71) % 256);
            SDL_FillRect(frame.get(), &block, SDL_MapRGB(frame->format, r, g, b));
        }
    }
    std::mt19937 noise(5);
    for (int y = NOISE.y; y < NOISE.y + NOISE.h; ++y)
        for (int x = NOISE.x; x < NOISE.x + NOISE.w; ++x) *pixel_at(frame.get(), x, y) = noise() & 0xffffffu;
    return frame;
}

// What the game does with a drawn frame: on the texture path it is drawn on
// the window's frame; on the surface path it is copied, or scaled by the own
// scaler, onto the window's surface. Then the window presents it.
inline void show_frame(Window& window, SDL_Surface* frame) {
    SDL_Surface* screen = window.surface();
    if (screen->w == frame->w && screen->h == frame->h) {
        SDL_BlitSurface(frame, nullptr, screen, nullptr);
    } else {
        FrameScaler scaler;
        scaler.present(frame, screen, Letterbox::fit(frame->w, frame->h, screen->w, screen->h));
    }
    window.present();
}

// The largest difference of any channel between two pictures of one size.
inline int largest_difference(SDL_Surface* a, SDL_Surface* b) {
    int most = 0;
    for (int y = 0; y < a->h; ++y) {
        for (int x = 0; x < a->w; ++x) {
            Uint8 ca[3];
            Uint8 cb[3];
            SDL_GetRGB(*pixel_at(a, x, y), a->format, &ca[0], &ca[1], &ca[2]);
            SDL_GetRGB(*pixel_at(b, x, y), b->format, &cb[0], &cb[1], &cb[2]);
            for (int i = 0; i < 3; ++i) most = std::max(most, std::abs(ca[i] - cb[i]));
        }
    }
    return most;
}

// Pixels in `area` of two pictures of one size that differ at all.
inline int pixels_differing(SDL_Surface* a, SDL_Surface* b, const SDL_Rect& area) {
    int count = 0;
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x)
            if ((*pixel_at(a, x, y) & 0xffffffu) != (*pixel_at(b, x, y) & 0xffffffu)) ++count;
    return count;
}

}  // namespace orvel::testing
