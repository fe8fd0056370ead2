// The fading texts' own blend must give exactly what SDL's blit gives, pixel
// for pixel, wherever the text lands; and leave to SDL what it cannot do.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <random>

#include "view/faded_blit.hpp"

namespace orvel {
namespace {

struct FreeSurface {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, FreeSurface>;

Surface make(int w, int h, std::uint32_t format) {
    return Surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
}

std::uint32_t& at(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch)[x];
}

void fill_random(SDL_Surface* s, std::mt19937& rng) {
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) at(s, x, y) = static_cast<std::uint32_t>(rng());
}

TEST(FadedBlit, MatchesSdlForEveryFadeAndPlacement) {
    std::mt19937 rng(7);
    const Surface text = make(37, 19, SDL_PIXELFORMAT_ARGB8888);
    SDL_SetSurfaceBlendMode(text.get(), SDL_BLENDMODE_BLEND);
    const struct {
        int x, y;
        bool clipped;
    } places[] = {{10, 8, false}, {-12, 3, false}, {40, -7, false}, {70, 45, false}, {-50, 0, false},
                  {20, 20, true}, {0, 0, true}};
    for (const int fade : {0, 1, 77, 128, 200, 254}) {
        for (const auto& place : places) {
            SCOPED_TRACE(::testing::Message() << "fade " << fade << " at " << place.x << ',' << place.y);
            fill_random(text.get(), rng);
            const Surface mine = make(80, 50, SDL_PIXELFORMAT_RGB888);
            fill_random(mine.get(), rng);
            for (int y = 0; y < mine->h; ++y)
                for (int x = 0; x < mine->w; ++x) at(mine.get(), x, y) &= 0xffffff;
            const Surface theirs = make(80, 50, SDL_PIXELFORMAT_RGB888);
            SDL_BlitSurface(mine.get(), nullptr, theirs.get(), nullptr);
            if (place.clipped) {
                const SDL_Rect clip{15, 12, 30, 20};
                SDL_SetClipRect(mine.get(), &clip);
                SDL_SetClipRect(theirs.get(), &clip);
            }

            ASSERT_TRUE(blit_faded(text.get(), mine.get(), place.x, place.y, static_cast<Uint8>(fade)));
            SDL_SetSurfaceAlphaMod(text.get(), static_cast<Uint8>(fade));
            SDL_Rect to{place.x, place.y, text->w, text->h};
            SDL_BlitSurface(text.get(), nullptr, theirs.get(), &to);
            SDL_SetSurfaceAlphaMod(text.get(), 255);

            int differing = 0;
            for (int y = 0; y < mine->h; ++y)
                for (int x = 0; x < mine->w; ++x)
                    differing += (at(mine.get(), x, y) & 0xffffff) != (at(theirs.get(), x, y) & 0xffffff);
            EXPECT_EQ(differing, 0);
        }
    }
}

TEST(FadedBlit, LeavesToSdlWhatItDoesNotDoTheSameWay) {
    const Surface text = make(4, 4, SDL_PIXELFORMAT_ARGB8888);
    const Surface screen = make(8, 8, SDL_PIXELFORMAT_RGB888);
    SDL_SetSurfaceBlendMode(text.get(), SDL_BLENDMODE_BLEND);
    EXPECT_FALSE(blit_faded(text.get(), screen.get(), 0, 0, 255)) << "full strength blends by another rounding";
    SDL_SetSurfaceColorMod(text.get(), 10, 20, 30);
    EXPECT_FALSE(blit_faded(text.get(), screen.get(), 0, 0, 100)) << "a colour modulation";
    SDL_SetSurfaceColorMod(text.get(), 255, 255, 255);
    SDL_SetSurfaceBlendMode(text.get(), SDL_BLENDMODE_NONE);
    EXPECT_FALSE(blit_faded(text.get(), screen.get(), 0, 0, 100)) << "no blending";
    const Surface other = make(8, 8, SDL_PIXELFORMAT_ABGR8888);
    SDL_SetSurfaceBlendMode(text.get(), SDL_BLENDMODE_BLEND);
    EXPECT_FALSE(blit_faded(text.get(), other.get(), 0, 0, 100)) << "another target format";
}

}  // namespace
}  // namespace orvel
