// The backdrop's copy into the frame must give exactly SDL's copy, shaken
// off in any direction and clipped; and leave to SDL what it copies another way.

#include <gtest/gtest.h>

#include <SDL.h>

#include <random>

#include "blit_fixture.hpp"
#include "view/cached_copy.hpp"

namespace orvel {
namespace {

using test::make_with_format;

// Each place gets a new random backdrop and a new pair of screens; copy_cached draws on one and
// SDL on the other, so a failure at one place cannot leak into the next.
TEST(CachedCopy, MatchesSdlWhereverTheCopyLands) {
    std::mt19937 rng(13);
    // On a 64 x 40 screen, x = 60 leaves four columns of the backdrop, and x = 90 leaves none. The
    // last still has to return true: nothing to copy counts as handled.
    const struct {
        int x, y;
        bool clipped;
    } places[] = {{0, 0, false}, {3, -2, false}, {-4, 5, false}, {-7, -7, false}, {60, 10, false},
                  {0, 0, true},  {2, 3, true},   {-5, -1, true}, {90, 0, true}};
    for (const auto& place : places) {
        SCOPED_TRACE(::testing::Message() << "at " << place.x << ',' << place.y << (place.clipped ? ", clipped" : ""));
        const SurfacePtr backdrop = make_with_format(64, 40, SDL_PIXELFORMAT_RGB888);
        test::fill_random(backdrop.get(), rng);
        test::TwinScreens screens(64, 40, rng);
        // Limits drawing to columns 10 to 39 and rows 6 to 25; the copy at (2, 3) is then cut on
        // all four sides.
        if (place.clipped) screens.clip({10, 6, 30, 20});

        ASSERT_TRUE(copy_cached(backdrop.get(), screens.mine.get(), place.x, place.y));
        // SDL_BlitSurface writes the clipped rectangle back into this argument, so it is built
        // anew for each place.
        SDL_Rect at{place.x, place.y, backdrop->w, backdrop->h};
        SDL_BlitSurface(backdrop.get(), nullptr, screens.theirs.get(), &at);
        EXPECT_EQ(screens.differing(), 0);
    }
}

TEST(CachedCopy, LeavesToSdlWhatItCopiesAnotherWay) {
    const SurfacePtr screen = make_with_format(8, 8, SDL_PIXELFORMAT_RGB888);
    const SurfacePtr blended = make_with_format(8, 8, SDL_PIXELFORMAT_ARGB8888);
    SDL_SetSurfaceBlendMode(blended.get(), SDL_BLENDMODE_BLEND);
    EXPECT_FALSE(copy_cached(blended.get(), screen.get(), 0, 0)) << "another layout, and blending";
    const SurfacePtr plain = make_with_format(8, 8, SDL_PIXELFORMAT_RGB888);
    SDL_SetSurfaceColorMod(plain.get(), 10, 20, 30);
    EXPECT_FALSE(copy_cached(plain.get(), screen.get(), 0, 0)) << "a colour modulation";
    // 255 in each channel is the neutral modulation, so the next refusal can only come from the
    // colour key.
    SDL_SetSurfaceColorMod(plain.get(), 255, 255, 255);
    SDL_SetColorKey(plain.get(), SDL_TRUE, 0);
    EXPECT_FALSE(copy_cached(plain.get(), screen.get(), 0, 0)) << "a colour key";
    // With the key cleared as well, plain is an ordinary surface again, which the accepting call
    // at the end relies on.
    SDL_SetColorKey(plain.get(), SDL_FALSE, 0);
    const SurfacePtr wide = make_with_format(8, 8, SDL_PIXELFORMAT_RGB565);
    // Source and target are one surface, so their formats agree and comparing formats alone would
    // not refuse this.
    EXPECT_FALSE(copy_cached(wide.get(), wide.get(), 0, 0)) << "16-bit pixels";
    EXPECT_TRUE(copy_cached(plain.get(), screen.get(), 0, 0));
}

}  // namespace
}  // namespace orvel
