// The fading texts' own blend must give exactly what SDL's blit gives, pixel
// for pixel, wherever the text lands; and leave to SDL what it cannot do.

#include <gtest/gtest.h>

#include <SDL.h>

#include <random>

#include "blit_fixture.hpp"
#include "view/faded_blit.hpp"

namespace orvel {
namespace {

using test::make_with_format;

// Both ways of fading run on the same text: blit_faded takes the fade as an argument, while SDL
// reads it from the surface's alpha modulation.
TEST(FadedBlit, MatchesSdlForEveryFadeAndPlacement) {
    std::mt19937 rng(7);
    const SurfacePtr text = make_with_format(37, 19, SDL_PIXELFORMAT_ARGB8888);
    SDL_SetSurfaceBlendMode(text.get(), SDL_BLENDMODE_BLEND);
    // The screen is 80 x 50 and the text 37 x 19. At (70, 45) a corner of 10 x 5 remains; at x =
    // -50 the text ends left of the screen, and the call must still return true.
    const struct {
        int x, y;
        bool clipped;
    } places[] = {{10, 8, false}, {-12, 3, false}, {40, -7, false}, {70, 45, false}, {-50, 0, false},
                  {20, 20, true}, {0, 0, true}};
    // 255 is left out because blit_faded refuses it, as the next test checks.
    for (const int fade : {0, 1, 77, 128, 200, 254}) {
        for (const auto& place : places) {
            SCOPED_TRACE(::testing::Message() << "fade " << fade << " at " << place.x << ',' << place.y);
            test::fill_random(text.get(), rng);
            test::TwinScreens screens(80, 50, rng);
            // Leaves columns 15 to 44 and rows 12 to 31, which cuts the text at (20, 20) on the
            // right and bottom, and the one at (0, 0) on the left and top.
            if (place.clipped) screens.clip({15, 12, 30, 20});

            ASSERT_TRUE(blit_faded(text.get(), screens.mine.get(), place.x, place.y, static_cast<Uint8>(fade)));
            SDL_SetSurfaceAlphaMod(text.get(), static_cast<Uint8>(fade));
            SDL_Rect to{place.x, place.y, text->w, text->h};
            SDL_BlitSurface(text.get(), nullptr, screens.theirs.get(), &to);
            // Back to neutral, or the next round would hand blit_faded a text that still carries
            // SDL's modulation.
            SDL_SetSurfaceAlphaMod(text.get(), 255);

            EXPECT_EQ(screens.differing(), 0);
        }
    }
}

TEST(FadedBlit, LeavesToSdlWhatItDoesNotDoTheSameWay) {
    const SurfacePtr text = make_with_format(4, 4, SDL_PIXELFORMAT_ARGB8888);
    const SurfacePtr screen = make_with_format(8, 8, SDL_PIXELFORMAT_RGB888);
    SDL_SetSurfaceBlendMode(text.get(), SDL_BLENDMODE_BLEND);
    EXPECT_FALSE(blit_faded(text.get(), screen.get(), 0, 0, 255)) << "full strength blends by another rounding";
    SDL_SetSurfaceColorMod(text.get(), 10, 20, 30);
    EXPECT_FALSE(blit_faded(text.get(), screen.get(), 0, 0, 100)) << "a colour modulation";
    // Each setting is put back before the next is changed, so a refusal has a single cause.
    SDL_SetSurfaceColorMod(text.get(), 255, 255, 255);
    SDL_SetSurfaceBlendMode(text.get(), SDL_BLENDMODE_NONE);
    EXPECT_FALSE(blit_faded(text.get(), screen.get(), 0, 0, 100)) << "no blending";
    const SurfacePtr other = make_with_format(8, 8, SDL_PIXELFORMAT_ABGR8888);
    // Blending is on again, so only the target is left to object to: ABGR8888 keeps red and blue
    // in swapped places.
    SDL_SetSurfaceBlendMode(text.get(), SDL_BLENDMODE_BLEND);
    EXPECT_FALSE(blit_faded(text.get(), other.get(), 0, 0, 100)) << "another target format";
}

}  // namespace
}  // namespace orvel
