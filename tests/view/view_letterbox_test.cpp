// The frame in a window of another size: where it lies, which frame pixel a
// window point shows, and the smoothly scaled pixels with black bars around.

#include <cstring>
#include <random>

#include "view/frame_scaler.hpp"
#include "view/letterbox.hpp"

#include <gtest/gtest.h>

#include "view_fixture.hpp"

namespace orvel {
namespace {

// Letterbox::fit() places a 1280 by 720 frame in a window of another size, and the first tests
// check that area and the mapping of points in both directions. FrameScaler then draws a frame
// into such an area, and the tests read the result back from the window's surface. The last test
// compares two scalers byte for byte, one working alone and one sharing the rows with a helper
// thread.
constexpr int FW = 1280;
constexpr int FH = 720;

struct FitCase {
    int window_w;
    int window_h;
    ScreenRect area;
};

class LetterboxFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(LetterboxFit, KeepsTheAspectCentredWithBarsOnTheLongSides) {
    const FitCase& c = GetParam();
    const Letterbox box = Letterbox::fit(FW, FH, c.window_w, c.window_h);
    EXPECT_EQ(box.area, c.area);
}

// A 1920 by 1200 window is limited by its width: 1920 × 720 / 1280 = 1080 rows, and the 120 left
// over make two bars of 60. At 1000 by 1000 the height 562.5 becomes 563, and half of the
// remaining 437 is cut to 218, so the odd row goes below. A 1 by 1 window still gets one row, as
// 0.5625 rounds up.
INSTANTIATE_TEST_SUITE_P(Table, LetterboxFit,
                         ::testing::Values(FitCase{1280, 720, {0, 0, 1280, 720}},     // the frame itself
                                           FitCase{800, 450, {0, 0, 800, 450}},       // same aspect, smaller
                                           FitCase{1600, 900, {0, 0, 1600, 900}},     // same aspect, larger
                                           FitCase{1920, 1080, {0, 0, 1920, 1080}},   // full HD
                                           FitCase{1920, 1200, {0, 60, 1920, 1080}},  // 16:10: bars above and below
                                           FitCase{800, 600, {0, 75, 800, 450}},      // 4:3
                                           FitCase{2560, 1080, {320, 0, 1920, 1080}}, // ultra-wide: bars left and right
                                           FitCase{1281, 720, {0, 0, 1280, 720}},     // one spare column on the right
                                           FitCase{1000, 1000, {0, 218, 1000, 563}},  // rounded to the nearest row
                                           FitCase{1, 1, {0, 0, 1, 1}}));

TEST(Letterbox, EmptyWindowHasNoArea) {
    // Without an area there is no scale to compute with, so to_frame() has to give no point, even
    // for (0, 0).
    const Letterbox box = Letterbox::fit(FW, FH, 0, 0);
    EXPECT_EQ(box.area, (ScreenRect{}));
    EXPECT_FALSE(box.to_frame(0, 0));
}

struct PointCase {
    int window_w;
    int window_h;
    ScreenPoint window;
    std::optional<ScreenPoint> frame;
};

class LetterboxPoint : public ::testing::TestWithParam<PointCase> {};

TEST_P(LetterboxPoint, MapsWindowPointsBackToTheFrame) {
    const PointCase& c = GetParam();
    const Letterbox box = Letterbox::fit(FW, FH, c.window_w, c.window_h);
    EXPECT_EQ(box.to_frame(c.window.x, c.window.y), c.frame);
}

// The area's offset is taken off, the rest is scaled, and the fraction is cut. At 800 by 600,
// (187, 462) lies 387 rows into the area, and a factor of 1.6 gives 299.2 and 619.2, hence (299,
// 619). Cutting also keeps the last column in range: 1599 × 0.8 = 1279.2 becomes 1279.
INSTANTIATE_TEST_SUITE_P(
    Table, LetterboxPoint,
    ::testing::Values(PointCase{1280, 720, {300, 620}, ScreenPoint{300, 620}},
                      PointCase{1280, 720, {1279, 719}, ScreenPoint{1279, 719}},
                      PointCase{1280, 720, {1280, 0}, std::nullopt},       // just outside
                      PointCase{800, 450, {0, 0}, ScreenPoint{0, 0}},
                      PointCase{800, 450, {400, 225}, ScreenPoint{640, 360}},
                      PointCase{800, 450, {799, 449}, ScreenPoint{1278, 718}},
                      PointCase{1600, 900, {375, 775}, ScreenPoint{300, 620}},
                      PointCase{1600, 900, {1599, 899}, ScreenPoint{1279, 719}},
                      PointCase{1920, 1200, {960, 59}, std::nullopt},      // the bar above
                      PointCase{1920, 1200, {960, 60}, ScreenPoint{640, 0}},
                      PointCase{1920, 1200, {960, 1139}, ScreenPoint{640, 719}},
                      PointCase{1920, 1200, {960, 1140}, std::nullopt},    // the bar below
                      PointCase{2560, 1080, {319, 540}, std::nullopt},     // the bar on the left
                      PointCase{2560, 1080, {320, 540}, ScreenPoint{0, 360}},
                      PointCase{2560, 1080, {2239, 540}, ScreenPoint{1279, 360}},
                      PointCase{2560, 1080, {2240, 540}, std::nullopt},    // the bar on the right
                      PointCase{800, 600, {400, 74}, std::nullopt},
                      PointCase{800, 600, {187, 462}, ScreenPoint{299, 619}},
                      PointCase{800, 450, {-1, 10}, std::nullopt}));

TEST(Letterbox, WindowPointOfAFramePixelMapsBackToIt) {
    for (const auto& [w, h] : {std::pair{800, 450}, {1600, 900}, {1920, 1200}, {2560, 1080}, {1000, 1000}}) {
        const Letterbox box = Letterbox::fit(FW, FH, w, h);
        for (const ScreenPoint p : {ScreenPoint{0, 0}, ScreenPoint{300, 620}, ScreenPoint{1050, 650},
                                    ScreenPoint{1279, 719}}) {
            const ScreenPoint shown = box.to_window(p.x, p.y);
            const auto back = box.to_frame(shown.x, shown.y);
            ASSERT_TRUE(back) << w << "x" << h;
            // Shrunk, a window pixel covers more than one frame pixel.
            EXPECT_LE(std::abs(back->x - p.x), FW / box.area.w) << w << "x" << h;
            // Whole-number division makes the limit 1 for the shrunk sizes, such as 720 / 563, and
            // 0 for the enlarged ones.
            EXPECT_LE(std::abs(back->y - p.y), FH / box.area.h) << w << "x" << h;
            // An enlarged frame has at least one window pixel for each frame pixel, so the way
            // back has to be exact.
            if (box.area.w >= FW) {
                EXPECT_EQ(*back, p) << w << "x" << h;
            }
        }
    }
}

// ---- scaled pixels ----------------------------------------------------------

constexpr Rgb LEFT{200, 40, 20};
constexpr Rgb RIGHT{20, 60, 220};
// Fills a window before scaling; it differs from both halves and the bars, so pixels left
// unwritten can be counted.
constexpr Rgb STALE{90, 90, 90};
constexpr Rgb BLACK{0, 0, 0};

class ScaledPresent : public ::testing::Test {
protected:
    // Declared before the frame surface, so it is created first and destroyed last.
    test::SdlVideo video;
    // Left half one colour, right half another: a sharp edge at x = 640.
    SurfacePtr frame{make_surface(FW, FH, false)};
    void SetUp() override {
        test::fill(frame.get(), LEFT);
        const SDL_Rect right{FW / 2, 0, FW / 2, FH};
        SDL_FillRect(frame.get(), &right, SDL_MapRGB(frame->format, RIGHT.r, RIGHT.g, RIGHT.b));
    }
    // Each call gets a fresh window surface and a fresh scaler, so nothing carries over between
    // sizes.
    SurfacePtr present(int w, int h) {
        SurfacePtr screen(make_surface(w, h, false));
        test::fill(screen.get(), STALE);
        FrameScaler scaler;
        scaler.present(frame.get(), screen.get(), Letterbox::fit(FW, FH, w, h));
        return screen;
    }
};

TEST_F(ScaledPresent, FillsTheAreaAndBlackensTheBars) {
    SurfacePtr screen = present(1920, 1200);
    EXPECT_EQ(test::pixel(screen.get(), 960, 30), BLACK);
    EXPECT_EQ(test::pixel(screen.get(), 960, 1170), BLACK);
    EXPECT_EQ(test::pixel(screen.get(), 0, 59), BLACK);
    EXPECT_EQ(test::pixel(screen.get(), 0, 60), LEFT);
    EXPECT_EQ(test::pixel(screen.get(), 1919, 1139), RIGHT);
    EXPECT_EQ(test::count_colour(screen.get(), {0, 0, 1920, 1200}, STALE), 0);
    EXPECT_EQ(test::count_colour(screen.get(), {0, 0, 1920, 60}, BLACK), 1920 * 60);

    SurfacePtr wide = present(2560, 1080);
    EXPECT_EQ(test::count_colour(wide.get(), {0, 0, 320, 1080}, BLACK), 320 * 1080);
    EXPECT_EQ(test::count_colour(wide.get(), {2240, 0, 320, 1080}, BLACK), 320 * 1080);
    EXPECT_EQ(test::pixel(wide.get(), 320, 0), LEFT);
}

TEST_F(ScaledPresent, IsSmoothAcrossAnEdgeAndExactAwayFromIt) {
    SurfacePtr screen = present(1920, 1080);
    const int edge = 960;  // frame x 640 at 1.5 x
    // Only columns 958 to 961 may be blended; from 957 leftwards and from 962 rightwards the
    // colours have to be pure.
    EXPECT_EQ(test::pixel(screen.get(), edge - 3, 500), LEFT);
    EXPECT_EQ(test::pixel(screen.get(), edge + 2, 500), RIGHT);
    // Nearest-pixel scaling would jump straight from one colour to the other.
    int mixed = 0;
    for (int x = edge - 3; x <= edge + 2; ++x) {
        const Rgb c = test::pixel(screen.get(), x, 500);
        if (c != LEFT && c != RIGHT) {
            ++mixed;
            // A blend lies strictly between the two colours. Red falls from 200 to 20 across the
            // edge while blue rises from 20 to 220, hence the opposite comparisons.
            EXPECT_GT(c.r, RIGHT.r);
            EXPECT_LT(c.r, LEFT.r);
            EXPECT_GT(c.b, LEFT.b);
            EXPECT_LT(c.b, RIGHT.b);
        }
    }
    EXPECT_GE(mixed, 1);
    // Every row is the same: a vertical edge stays vertical.
    for (int y : {0, 1, 539, 1079}) EXPECT_EQ(test::pixel(screen.get(), edge, y), test::pixel(screen.get(), edge, 500));
}

TEST_F(ScaledPresent, SmallerWindowsKeepBothColours) {
    SurfacePtr screen = present(800, 450);
    EXPECT_EQ(test::pixel(screen.get(), 0, 0), LEFT);
    // The edge lands at 640 × 0.625 = 400, so 398 and 401 leave room for blended pixels between
    // them.
    EXPECT_EQ(test::pixel(screen.get(), 398, 449), LEFT);
    EXPECT_EQ(test::pixel(screen.get(), 401, 0), RIGHT);
    EXPECT_EQ(test::pixel(screen.get(), 799, 449), RIGHT);
}

TEST_F(ScaledPresent, SameSizeCopiesEveryPixel) {
    SurfacePtr screen = present(FW, FH);
    // The full count of 460800 for each half means that no pixel was blended, not even at the
    // edge.
    EXPECT_EQ(test::count_colour(screen.get(), {0, 0, FW / 2, FH}, LEFT), FW / 2 * FH);
    EXPECT_EQ(test::count_colour(screen.get(), {FW / 2, 0, FW / 2, FH}, RIGHT), FW / 2 * FH);
}

TEST_F(ScaledPresent, AnotherPixelLayoutIsStillScaledIntoTheArea) {
    // Built by hand because present() uses make_surface(). Red and blue differ widely in both
    // colours, so a swap of channels would show.
    SurfacePtr screen(SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_ABGR8888));
    test::fill(screen.get(), STALE);
    FrameScaler scaler;
    scaler.present(frame.get(), screen.get(), Letterbox::fit(FW, FH, 800, 600));
    EXPECT_EQ(test::pixel(screen.get(), 100, 300), LEFT);
    EXPECT_EQ(test::pixel(screen.get(), 700, 300), RIGHT);
    EXPECT_EQ(test::pixel(screen.get(), 400, 10), BLACK);
    EXPECT_EQ(test::count_colour(screen.get(), {0, 0, 800, 600}, STALE), 0);
}

// The lower half of the rows is scaled on a helper thread: each band keeps
// its own scaled rows, so the pixels must be those of one thread doing all,
// frame after frame (the second frame's rows are not the first's).
TEST(SharedScaling, GivesThePixelsOfOneThread) {
    test::SdlVideo video;
    SurfacePtr frame(make_surface(FW, FH, false));
    // The fixed seed gives the same noise on each run, and noise makes a misplaced row visible.
    std::mt19937 noise(11);
    // Both scalers live through all sizes and frames, so rows kept from an earlier picture would
    // show up as a difference.
    FrameScaler alone(ScaleHelp::never);
    FrameScaler shared(ScaleHelp::always);
    struct Size {
        int w;
        int h;
    };
    // The sizes cover enlarging and shrinking; 1000 by 1000 gives 563 picture rows, an odd number
    // that can't be split into equal halves.
    for (const Size size : {Size{1920, 1080}, Size{1000, 1000}, Size{800, 450}, Size{1283, 723}, Size{2560, 1080},
                            Size{400, FrameScaler::MIN_ROWS_TO_SHARE * 16 / 9}}) {
        for (int frame_no = 0; frame_no < 2; ++frame_no) {
            auto* pixels = static_cast<std::uint32_t*>(frame->pixels);
            // The pitch counts bytes and a pixel takes 4, so this writes whole rows, including
            // padding if there is some.
            for (int i = 0; i < frame->pitch / 4 * FH; ++i) pixels[i] = static_cast<std::uint32_t>(noise()) | 0xff000000u;
            SurfacePtr expected(make_surface(size.w, size.h, false));
            SurfacePtr actual(make_surface(size.w, size.h, false));
            const Letterbox box = Letterbox::fit(FW, FH, size.w, size.h);
            alone.present(frame.get(), expected.get(), box);
            shared.present(frame.get(), actual.get(), box);
            ASSERT_EQ(expected->pitch, actual->pitch);
            EXPECT_EQ(std::memcmp(expected->pixels, actual->pixels, static_cast<std::size_t>(expected->pitch) * size.h), 0)
                << size.w << "x" << size.h << ", frame " << frame_no;
        }
    }
}

}  // namespace
}  // namespace orvel
