#pragma once
// Shared helpers for the drawing tests: SDL on the dummy driver, a 1280 x 720
// screen-format surface, temporary program folders and pixel probes.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "game/kinds.hpp"
#include "game/types.hpp"
#include "support/temp_folder.hpp"
#include "view/canvas.hpp"

namespace orvel::test {

// Headless unless the environment names other drivers.
inline void headless_drivers() {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// SDL's video subsystem, headless.
struct SdlVideo {
    SdlVideo() {
        headless_drivers();
        if (!SDL_WasInit(SDL_INIT_VIDEO)) SDL_Init(SDL_INIT_VIDEO);
    }
};

using ::orvel::testing::TempFolder;

// The shop's rows: every tower kind, then the barricade.
inline constexpr std::size_t SHOP_ROW_COUNT = KIND_COUNT<TowerKind> + 1;

inline Rgb pixel(SDL_Surface* s, int x, int y) {
    Uint32 value = 0;
    std::memcpy(&value, static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
                sizeof value);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(value, s->format, &r, &g, &b);
    return {r, g, b};
}

inline Uint8 alpha_at(SDL_Surface* s, int x, int y) {
    Uint32 value = 0;
    std::memcpy(&value, static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4, sizeof value);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(value, s->format, &r, &g, &b, &a);
    return a;
}

inline void fill(SDL_Surface* s, Rgb c) { SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, c.r, c.g, c.b)); }

// Pixels in the rectangle whose colour equals `c`.
inline int count_colour(SDL_Surface* s, const SDL_Rect& r, Rgb c) {
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) n += pixel(s, x, y) == c;
    return n;
}

// Writes a solid-colour PNG of the given size.
inline void write_png(const std::filesystem::path& file, int w, int h, Rgb c = {200, 50, 50}) {
    SurfacePtr s(make_surface(w, h, true));
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, 255));
    ASSERT_EQ(IMG_SavePNG(s.get(), file.c_str()), 0) << IMG_GetError();
}

}  // namespace orvel::test

namespace orvel {
inline void PrintTo(const Rgb& c, std::ostream* os) { *os << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }
}  // namespace orvel
