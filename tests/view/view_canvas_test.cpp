// The drawing layer writes opaque colour into SDL's pixels, where it is asked to.

#include <gtest/gtest.h>

#include "view/canvas.hpp"
#include "view_fixture.hpp"

namespace orvel {
namespace {

constexpr Rgb BG{10, 20, 30};
constexpr Rgb INK{200, 100, 50};

// Gives each test its own 200 x 120 surface filled with BG, so an untouched pixel reads as BG.
// Members are built in declaration order: video has to stay above surface for SDL to be started
// before make_surface runs.
class CanvasTest : public ::testing::Test {
protected:
    test::SdlVideo video;
    SurfacePtr surface{make_surface(200, 120, false)};
    void SetUp() override { test::fill(surface.get(), BG); }
    Rgb at(int x, int y) { return test::pixel(surface.get(), x, y); }
};

TEST_F(CanvasTest, FilledRectangleCoversExactlyItsPixels) {
    ScreenCanvas canvas(surface.get());
    canvas.fill_rect({10, 20, 30, 40}, INK);
    // The returned pointer is not needed here, but the call is: Cairo must be flushed before its
    // pixels are read from outside, so the tests go through surface() before they probe.
    canvas.surface();
    EXPECT_EQ(at(10, 20), INK);
    // The last pixel covered is 10 + 30 - 1 = 39 across and 20 + 40 - 1 = 59 down.
    EXPECT_EQ(at(39, 59), INK);
    EXPECT_EQ(at(40, 59), BG);  // right and bottom edges are outside
    EXPECT_EQ(at(39, 60), BG);
    EXPECT_EQ(at(9, 20), BG);
    // Counting over the whole surface catches stray pixels that the single probes would miss.
    EXPECT_EQ(test::count_colour(surface.get(), {0, 0, 200, 120}, INK), 30 * 40);
}

TEST_F(CanvasTest, RoundedCornersLeaveTheCornerPixelsAlone) {
    ScreenCanvas canvas(surface.get());
    canvas.fill_rect({10, 10, 60, 40}, INK, 6);
    canvas.surface();
    EXPECT_EQ(at(10, 10), BG);
    // The opposite corner of the box: 10 + 60 - 1 = 69 and 10 + 40 - 1 = 49.
    EXPECT_EQ(at(69, 49), BG);
    EXPECT_EQ(at(40, 10), INK);  // the straight edges are still full
    EXPECT_EQ(at(10, 30), INK);
}

TEST_F(CanvasTest, OutlineIsDrawnInsideTheRectangleAtItsWidth) {
    ScreenCanvas canvas(surface.get());
    canvas.outline_rect({20, 20, 50, 30}, INK, 2);
    canvas.surface();
    // A width of 2 starting at row 20 fills rows 20 and 21. A stroke centred on the edge would
    // also spill onto row 19, which must stay BG.
    EXPECT_EQ(at(40, 20), INK);
    EXPECT_EQ(at(40, 21), INK);
    EXPECT_EQ(at(40, 22), BG);
    EXPECT_EQ(at(40, 19), BG);
    EXPECT_EQ(at(69, 35), INK);
    EXPECT_EQ(at(70, 35), BG);
    EXPECT_EQ(at(45, 35), BG);  // hollow
}

TEST_F(CanvasTest, OnePixelLinesCoverTheNamedRowOnly) {
    ScreenCanvas canvas(surface.get());
    // The end x of 200 is one past the last column, and the line still has to fill all 200 pixels
    // of row 50. The neighbouring rows are counted because a stroke centred between two rows would
    // touch both.
    canvas.line(0, 50, 200, 50, INK, 1);
    canvas.surface();
    EXPECT_EQ(test::count_colour(surface.get(), {0, 50, 200, 1}, INK), 200);
    EXPECT_EQ(test::count_colour(surface.get(), {0, 49, 200, 1}, INK), 0);
    EXPECT_EQ(test::count_colour(surface.get(), {0, 51, 200, 1}, INK), 0);
}

TEST_F(CanvasTest, WideLinesAreAsThickAsAsked) {
    ScreenCanvas canvas(surface.get());
    canvas.line(20, 60, 180, 60, INK, 18);
    canvas.surface();
    int rows = 0;
    // Column 100 is far from both ends, so the shape of the line's ends does not matter. Only the
    // number of rows is checked, not which ones: an even width cannot be centred on a single row.
    for (int y = 0; y < 120; ++y) rows += at(100, y) == INK;
    EXPECT_EQ(rows, 18);
}

TEST_F(CanvasTest, RingsAreHollowWithTheirOuterEdgeAtTheRadius) {
    ScreenCanvas canvas(surface.get());
    canvas.ring(100, 60, 30, 3, INK);
    canvas.surface();
    EXPECT_EQ(at(100, 60), BG);
    // With radius 30 and width 3 the band runs from 27 to 30 away from the centre, so 28 is on it
    // while 25 and 31 are off.
    EXPECT_EQ(at(100 + 28, 60), INK);
    EXPECT_EQ(at(100 + 31, 60), BG);
    EXPECT_EQ(at(100 + 25, 60), BG);
}

TEST_F(CanvasTest, CirclesEllipsesAndPolygonsFillTheirInside) {
    ScreenCanvas canvas(surface.get());
    canvas.fill_circle(40, 40, 10, INK);
    // The rectangle is the ellipse's bounding box, which puts its centre at (130, 30).
    canvas.fill_ellipse(100, 20, 60, 20, {1, 2, 3});
    canvas.fill_polygon({{150, 80}, {190, 80}, {170, 110}}, {4, 5, 6});
    canvas.surface();
    EXPECT_EQ(at(40, 40), INK);
    // The radius is 10; probing at 9 and 12 leaves the exact rounding of the edge open.
    EXPECT_EQ(at(49, 40), INK);
    EXPECT_EQ(at(52, 40), BG);
    EXPECT_EQ(at(130, 30), (Rgb{1, 2, 3}));
    EXPECT_EQ(at(101, 21), BG);  // outside the inscribed ellipse, inside its box
    EXPECT_EQ(at(170, 90), (Rgb{4, 5, 6}));
    // At row 108 the triangle has narrowed to little more than a pixel either side of x = 170, so
    // this point is inside its bounding box but outside the shape.
    EXPECT_EQ(at(152, 108), BG);
}

TEST_F(CanvasTest, PrimitivesReplaceRatherThanBlend) {
    ScreenCanvas canvas(surface.get());
    canvas.fill_rect({0, 0, 50, 50}, {255, 255, 255});
    canvas.fill_circle(25, 25, 10, INK);
    canvas.surface();
    EXPECT_EQ(at(25, 25), INK);
    // No anti-aliased fringe: every pixel is one of the two colours.
    const int ink = test::count_colour(surface.get(), {0, 0, 50, 50}, INK);
    const int white = test::count_colour(surface.get(), {0, 0, 50, 50}, {255, 255, 255});
    // A blended edge pixel would match neither colour and bring the sum below 2500.
    EXPECT_EQ(ink + white, 50 * 50);
}

TEST_F(CanvasTest, BlendRectMixesByAlpha) {
    // Over black the result is the source's share alone: 200 x 128 / 255 is about 100, and 100 x
    // 128 / 255 about 50. The tolerance of 1 leaves room for either rounding.
    test::fill(surface.get(), {0, 0, 0});
    ScreenCanvas canvas(surface.get());
    canvas.blend_rect({0, 0, 10, 10}, {200, 100, 0}, 128);
    canvas.surface();
    const Rgb mixed = at(5, 5);
    EXPECT_NEAR(mixed.r, 100, 1);
    EXPECT_NEAR(mixed.g, 50, 1);
    EXPECT_EQ(at(10, 10), (Rgb{0, 0, 0}));
}

TEST_F(CanvasTest, SdlAndCairoTakeTurnsOnTheSamePixels) {
    ScreenCanvas canvas(surface.get());
    canvas.fill_rect({0, 0, 100, 100}, INK);
    SDL_Rect square{20, 20, 10, 10};
    // The order matters: surface() comes before SDL writes and sdl_wrote() after it, so that
    // neither side works from stale pixels.
    SDL_FillRect(canvas.surface(), &square, SDL_MapRGB(surface->format, 1, 1, 1));
    canvas.sdl_wrote();
    // Overlaps SDL's square from 25 to 29. Pixel (27, 27) must show this later fill, (21, 21)
    // SDL's colour and (50, 50) the first fill.
    canvas.fill_rect({25, 25, 10, 10}, {9, 9, 9});
    canvas.surface();
    EXPECT_EQ(at(21, 21), (Rgb{1, 1, 1}));
    EXPECT_EQ(at(27, 27), (Rgb{9, 9, 9}));
    EXPECT_EQ(at(50, 50), INK);
}

TEST_F(CanvasTest, PrimitivesOnAlphaSurfacesAreOpaque) {
    SurfacePtr argb(make_surface(20, 20, true));
    // Clears to fully transparent, so an alpha of 255 can only come from the fill, and pixels
    // outside it must stay at 0.
    SDL_FillRect(argb.get(), nullptr, 0);
    ScreenCanvas canvas(argb.get());
    canvas.fill_rect({0, 0, 10, 10}, INK);
    canvas.surface();
    EXPECT_EQ(test::alpha_at(argb.get(), 5, 5), 255);
    EXPECT_EQ(test::alpha_at(argb.get(), 15, 15), 0);
}

TEST(CanvasFormat, RejectsSurfacesItCannotDrawOn) {
    test::SdlVideo video;
    // Three bytes per pixel: Cairo's own RGB24 format takes 32 bits, so it cannot draw on these
    // pixels directly.
    SurfacePtr rgb24(SDL_CreateRGBSurfaceWithFormat(0, 10, 10, 24, SDL_PIXELFORMAT_RGB24));
    EXPECT_THROW(ScreenCanvas{rgb24.get()}, std::invalid_argument);
}

// Past Cairo's largest image (32767 on a side) the scaled copy cannot be made:
// that is an error with a message, never a read through a missing image.
TEST(SmoothScaling, ImagesPastCairosLimitAreRefused) {
    test::SdlVideo video;
    SurfacePtr tall(make_surface(1, 1200, true));
    SDL_FillRect(tall.get(), nullptr, 0xFF0000FFu);
    try {
        scale_smooth(tall.get(), 2, 40000);
        // Reached only if scale_smooth returns. An exception of a type not derived from
        // std::runtime_error is not caught here and fails the test as well.
        FAIL() << "expected an error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("2 x 40000"), std::string::npos) << error.what();
    }
}

// Filtering straight colour would mix the transparent black into the disc's edge: halfway, red
// would drop to about 128. The test therefore asks for nearly full red wherever there is any
// alpha.
TEST(SmoothScaling, KeepsEdgesFreeOfDarkFringes) {
    test::SdlVideo video;
    // An opaque red disc on a fully transparent (black) background.
    SurfacePtr sprite(make_surface(16, 16, true));
    SDL_FillRect(sprite.get(), nullptr, 0);
    {
        // The block ends the canvas before scale_smooth reads the sprite; there is no surface()
        // call here, so the drawing has to be complete once the canvas is destroyed.
        ScreenCanvas canvas(sprite.get());
        canvas.fill_circle(8, 8, 6, {255, 0, 0});
    }
    SurfacePtr big = scale_smooth(sprite.get(), 40, 40);
    ASSERT_EQ(big->w, 40);
    ASSERT_EQ(big->h, 40);
    int partial = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const Uint8 a = test::alpha_at(big.get(), x, y);
            // A fully transparent pixel shows no colour, so its red value is not checked.
            if (a == 0) continue;
            if (a < 255) ++partial;
            // Straight colour stays red however transparent the pixel is.
            EXPECT_GE(test::pixel(big.get(), x, y).r, 250) << x << "," << y;
        }
    }
    EXPECT_GT(partial, 0);  // it really was filtered
    // Scaled by 2.5, the disc is centred on (20, 20) with a radius of 15, which leaves the corner
    // well outside.
    EXPECT_EQ(test::alpha_at(big.get(), 20, 20), 255);
    EXPECT_EQ(test::alpha_at(big.get(), 0, 0), 0);
}

}  // namespace
}  // namespace orvel
