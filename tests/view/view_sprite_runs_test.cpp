// Sprites drawn from their runs must give exactly the colours SDL's blit
// gives: for every alpha over every pair of colours, wherever the sprite lands
// and however it is clipped; and what SDL blits another way is left to SDL.

#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cstdint>
#include <random>

#include "blit_fixture.hpp"
#include "view/sprite_runs.hpp"

namespace orvel {
namespace {

using test::make_with_format;
using test::word_at;

// Draws the same sprite twice, once from its runs and once with SDL's own blit, onto two screens
// that start out equal, and requires that no pixel differs. The runs are built from a finished
// sprite, so its pixels and blend settings must be in place before SpriteRuns is constructed. The
// last test covers the refusals, where draw() or usable() returns false and the blit is left to
// SDL. The random generators have fixed seeds, so a failure repeats.
SurfacePtr make_sprite(int w, int h) {
    SurfacePtr sprite = make_with_format(w, h, SDL_PIXELFORMAT_ARGB8888);
    SDL_SetSurfaceBlendMode(sprite.get(), SDL_BLENDMODE_BLEND);
    return sprite;
}

// SDL writes the clipped rectangle back into its target argument, so a local one is passed. Only
// its x and y choose the place; the size comes from the sprite.
void blit_with_sdl(SDL_Surface* sprite, SDL_Surface* screen, int x, int y) {
    SDL_Rect to{x, y, sprite->w, sprite->h};
    SDL_BlitSurface(sprite, nullptr, screen, &to);
}

TEST(SpriteRuns, BlendsEverySourceOverEveryTargetAtEveryAlphaAsSdlDoes) {
    // Each pixel's three channels carry three (source, target) pairs: one row
    // holds all 65 536 pairs, and there is one row per alpha.
    constexpr int pairs = 256 * 256;
    // Rounds up: 65 536 pairs at three to a pixel need 21 846 pixels. That makes 65 538 channels,
    // so the last two wrap round to pairs 0 and 1.
    constexpr int width = (pairs + 2) / 3;
    const SurfacePtr sprite = make_sprite(width, 1);
    std::mt19937 rng(3);
    test::TwinScreens screens(width, 1, rng);
    for (int alpha = 0; alpha < 256; ++alpha) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t src = static_cast<std::uint32_t>(alpha) << 24;
            std::uint32_t dst = 0;
            for (int channel = 0; channel < 3; ++channel) {
                // The low byte of the pair is the source and the high byte the target. Pixel 333,
                // channel 1 gives pair 1000: source 232 over target 3, both in bits 8 to 15.
                const int pair = (3 * x + channel) % pairs;
                src |= static_cast<std::uint32_t>(pair & 255) << (8 * channel);
                dst |= static_cast<std::uint32_t>(pair >> 8) << (8 * channel);
            }
            word_at(sprite.get(), x, 0) = src;
            word_at(screens.mine.get(), x, 0) = dst;
            word_at(screens.theirs.get(), x, 0) = dst;
        }
        // The runs are built anew for each alpha because they hold copies of the pixels, and the
        // sprite has just been rewritten.
        ASSERT_TRUE(SpriteRuns(sprite.get()).draw(screens.mine.get(), 0, 0));
        blit_with_sdl(sprite.get(), screens.theirs.get(), 0, 0);
        ASSERT_EQ(screens.differing(), 0) << "alpha " << alpha;
    }
}

// Random colours in streaks of see-through, opaque and partly see-through
// pixels, streaks from one pixel to wider than the sprite.
void fill_streaks(SDL_Surface* sprite, std::mt19937& rng) {
    std::uniform_int_distribution<int> kind(0, 2);
    std::uniform_int_distribution<int> streak(1, 24);
    std::uniform_int_distribution<int> partial(1, 254);
    // Both variables live outside the loops, so a streak can run on from the end of one row into
    // the start of the next.
    int left = 0;
    int current = 0;
    for (int y = 0; y < sprite->h; ++y) {
        for (int x = 0; x < sprite->w; ++x) {
            if (left-- == 0) {
                current = kind(rng);
                left = streak(rng);
            }
            const std::uint32_t alpha = current == 0 ? 0 : current == 1 ? 255 : static_cast<std::uint32_t>(partial(rng));
            // See-through pixels get random colours too, so a drawing that let any of their colour
            // through would show up as a difference.
            word_at(sprite, x, y) = (alpha << 24) | (static_cast<std::uint32_t>(rng()) & 0xffffff);
        }
    }
}

TEST(SpriteRuns, MatchesSdlWhereverTheSpriteLands) {
    std::mt19937 rng(11);
    // The sprite is 37 by 19 on an 80 by 50 screen. The unclipped places put it fully inside, over
    // the edges, and wholly outside at x -50 and x 90. The clip covers columns 15 to 44 and rows
    // 12 to 31, so the last place, which ends at row 9, misses it entirely.
    const struct {
        int x, y;
        bool clipped;
    } places[] = {{10, 8, false},  {-12, 3, false}, {40, -7, false}, {70, 45, false}, {-50, 0, false},
                  {90, 10, false}, {20, 20, true},  {0, 0, true},    {33, 25, true},  {-20, -9, true}};
    for (const auto& place : places) {
        SCOPED_TRACE(::testing::Message() << "at " << place.x << ',' << place.y << (place.clipped ? ", clipped" : ""));
        const SurfacePtr sprite = make_sprite(37, 19);
        fill_streaks(sprite.get(), rng);
        test::TwinScreens screens(80, 50, rng);
        if (place.clipped) screens.clip({15, 12, 30, 20});

        const SpriteRuns runs(sprite.get());
        EXPECT_EQ(runs.width(), 37);
        EXPECT_EQ(runs.height(), 19);
        // True means that the runs dealt with the sprite, not that a pixel changed: it is required
        // for the places off the screen as well.
        ASSERT_TRUE(runs.draw(screens.mine.get(), place.x, place.y));
        blit_with_sdl(sprite.get(), screens.theirs.get(), place.x, place.y);
        EXPECT_EQ(screens.differing(), 0);
    }
}

TEST(SpriteRuns, CutsAFrameOutOfAStripAndOutlivesIt) {
    // A frame that shares a wider strip's pixels (its rows a strip's width
    // apart), as the balloon's frames do; the runs keep their own copies.
    std::mt19937 rng(5);
    const SurfacePtr strip = make_sprite(64, 24);
    fill_streaks(strip.get(), rng);
    // The frame starts 16 pixels of 4 bytes into the strip and takes the strip's pitch to step
    // from row to row. SDL does not own pixels passed in this way, so freeing the frame leaves the
    // strip intact.
    SurfacePtr frame(SDL_CreateRGBSurfaceWithFormatFrom(static_cast<std::uint8_t*>(strip->pixels) + 16 * 4, 16, 24, 32,
                                                        strip->pitch, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_NE(frame, nullptr);
    SDL_SetSurfaceBlendMode(frame.get(), SDL_BLENDMODE_BLEND);
    test::TwinScreens screens(40, 40, rng);
    const SpriteRuns runs(frame.get());
    blit_with_sdl(frame.get(), screens.theirs.get(), 7, 9);
    // The order matters: SDL's blit has already used the old colours, and the strip is overwritten
    // only after the runs are built. Runs that still read the strip would now draw the new
    // colours.
    fill_streaks(strip.get(), rng);
    frame.reset();
    ASSERT_TRUE(runs.draw(screens.mine.get(), 7, 9));
    EXPECT_EQ(screens.differing(), 0);
}

TEST(SpriteRuns, LeavesToSdlWhatItBlitsAnotherWay) {
    const SurfacePtr screen = make_with_format(8, 8, SDL_PIXELFORMAT_RGB888);
    // Builds fresh runs on each call, so the answer reflects the sprite's settings at that moment.
    const auto runs_of = [](SDL_Surface* sprite) { return SpriteRuns(sprite).usable(); };
    EXPECT_FALSE(SpriteRuns().draw(screen.get(), 0, 0)) << "no runs at all";

    const SurfacePtr sprite = make_sprite(4, 4);
    EXPECT_TRUE(runs_of(sprite.get()));
    SDL_SetSurfaceColorMod(sprite.get(), 10, 20, 30);
    EXPECT_FALSE(runs_of(sprite.get())) << "a colour modulation";
    // Each setting is put back before the next one is tried, so that a refusal has a single cause.
    SDL_SetSurfaceColorMod(sprite.get(), 255, 255, 255);
    SDL_SetSurfaceAlphaMod(sprite.get(), 100);
    EXPECT_FALSE(runs_of(sprite.get())) << "an alpha modulation";
    SDL_SetSurfaceAlphaMod(sprite.get(), 255);
    SDL_SetSurfaceBlendMode(sprite.get(), SDL_BLENDMODE_NONE);
    EXPECT_FALSE(runs_of(sprite.get())) << "no blending";
    SDL_SetSurfaceBlendMode(sprite.get(), SDL_BLENDMODE_BLEND);
    SDL_SetColorKey(sprite.get(), SDL_TRUE, 0);
    EXPECT_FALSE(runs_of(sprite.get())) << "a colour key";
    const SurfacePtr opaque = make_with_format(4, 4, SDL_PIXELFORMAT_RGB888);
    SDL_SetSurfaceBlendMode(opaque.get(), SDL_BLENDMODE_BLEND);
    EXPECT_FALSE(runs_of(opaque.get())) << "no alpha channel";

    // A new sprite is needed because the colour key stays set on the first one.
    const SurfacePtr plain = make_sprite(4, 4);
    const std::array<std::uint32_t, 2> others{SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888};
    for (const std::uint32_t format : others) {
        const SurfacePtr target = make_with_format(8, 8, format);
        // Such a sprite gives usable runs, as shown above, so the refusal here comes from the
        // target: draw() checks the screen's format at each call.
        EXPECT_FALSE(SpriteRuns(plain.get()).draw(target.get(), 0, 0)) << SDL_GetPixelFormatName(format);
    }
}

}  // namespace
}  // namespace orvel
