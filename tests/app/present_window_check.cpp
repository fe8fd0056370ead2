// The frame in real X windows (run under Xvfb by present_window_test.sh): the
// texture path, through SDL's GL renderer, against the surface path with the
// own scaler. At the frame's size the two pictures are the same pixels;
// scaled, every pixel is within the scaler's tolerance, the inside of every
// block of one colour is the same, and the bars are black on both.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "present_fixture.hpp"
#include "x_window_pixels.hpp"

namespace orvel {
namespace {

using testing::BLOCK;
using testing::FRAME;

// Frames presented before the picture is read, at most: the window system may
// show the first ones before the window is mapped, or not yet.
constexpr int MAX_PRESENTS = 50;
constexpr Uint32 PRESENT_PAUSE_MS = 20;
// Window pixels left out at each side of a block when its inside is compared:
// the filters blend the block's edge with its neighbour over about that much.
constexpr int BLOCK_EDGE = 3;

bool same_pixels(SDL_Surface* a, SDL_Surface* b) {
    return a->w == b->w && a->h == b->h && testing::pixels_differing(a, b, {0, 0, a->w, a->h}) == 0;
}

// The picture the window shows once it no longer changes between presents.
SurfacePtr settled_picture(Window& window, SDL_Surface* frame) {
    SurfacePtr last;
    for (int i = 0; i < MAX_PRESENTS; ++i) {
        SDL_PumpEvents();
        testing::show_frame(window, frame);
        SurfacePtr now = testing::x_window_pixels(window.get());
        if (now && last && same_pixels(now.get(), last.get())) return now;
        last = std::move(now);
        SDL_Delay(PRESENT_PAUSE_MS);
    }
    return last;
}

struct ShownBoth {
    SurfacePtr surface;
    SurfacePtr texture;
    std::string renderer;
};

ShownBoth show_on_both_paths(WindowSize size) {
    const SurfacePtr frame = testing::test_frame();
    ShownBoth out;
    {
        Window window("present check", size, {320, 180}, false, FRAME, PresentPath::surface);
        EXPECT_EQ(window.present_path(), PresentPath::surface);
        out.surface = settled_picture(window, frame.get());
    }
    {
        Window window("present check", size, {320, 180}, false, FRAME, PresentPath::texture);
        EXPECT_EQ(window.present_path(), PresentPath::texture);
        SDL_RendererInfo info{};
        if (SDL_Renderer* renderer = SDL_GetRenderer(window.get()); renderer && SDL_GetRendererInfo(renderer, &info) == 0)
            out.renderer = info.name;
        out.texture = settled_picture(window, frame.get());
    }
    return out;
}

// SDL's video, started once for every test: a new connection to the X server
// now and then finds none right after the last one closed.
bool video_started() {
    static const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    return started;
}

class PresentWindow : public ::testing::TestWithParam<WindowSize> {
protected:
    void SetUp() override {
        ASSERT_TRUE(video_started()) << SDL_GetError();
        ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11") << "run under X (present_window_test.sh)";
    }
};

// Xvfb's GL is always Mesa's software one, which SDL counts as accelerated.
TEST_F(PresentWindow, SoftwareGlKeepsTheWindowSurfaceByDefault) {
    const std::optional<RendererFound> found = find_accelerated_renderer();
    ASSERT_TRUE(found);
    EXPECT_TRUE(is_software_gl(found->gl_renderer)) << found->name << ": " << found->gl_renderer;
    Window window("present check", FRAME, {320, 180}, false, FRAME);
    EXPECT_EQ(window.present_path(), PresentPath::surface);
    EXPECT_EQ(SDL_GetRenderer(window.get()), nullptr);
}

TEST_F(PresentWindow, FrameSizedWindowShowsTheSamePixelsOnBothPaths) {
    const ShownBoth shown = show_on_both_paths(FRAME);
    ASSERT_TRUE(shown.surface && shown.texture);
    EXPECT_EQ(shown.renderer, "opengl");  // the GL renderer, not SDL's own software one
    ASSERT_EQ(shown.texture->w, FRAME.width);
    ASSERT_EQ(shown.texture->h, FRAME.height);
    EXPECT_EQ(testing::pixels_differing(shown.texture.get(), shown.surface.get(), {0, 0, FRAME.width, FRAME.height}), 0);
    // And both are the frame itself.
    const SurfacePtr frame = testing::test_frame();
    EXPECT_EQ(testing::pixels_differing(shown.surface.get(), frame.get(), {0, 0, FRAME.width, FRAME.height}), 0);
}

TEST_P(PresentWindow, ScaledPicturesAgreeWithinTheScalersTolerance) {
    const WindowSize size = GetParam();
    const ShownBoth shown = show_on_both_paths(size);
    ASSERT_TRUE(shown.surface && shown.texture);
    ASSERT_EQ(shown.texture->w, size.width);
    ASSERT_EQ(shown.texture->h, size.height);
    EXPECT_LE(testing::largest_difference(shown.texture.get(), shown.surface.get()), testing::SCALED_TOLERANCE);

    const Letterbox box = Letterbox::fit(FRAME.width, FRAME.height, size.width, size.height);
    // Bars: black on both (the whole window outside the area).
    SurfacePtr black(make_surface(size.width, size.height, false));
    SDL_FillRect(black.get(), nullptr, 0);
    const ScreenRect a = box.area;
    for (const SDL_Rect bar : {SDL_Rect{0, 0, size.width, a.y}, SDL_Rect{0, a.y + a.h, size.width, size.height - a.y - a.h},
                               SDL_Rect{0, a.y, a.x, a.h}, SDL_Rect{a.x + a.w, a.y, size.width - a.x - a.w, a.h}}) {
        if (bar.w <= 0 || bar.h <= 0) continue;
        EXPECT_EQ(testing::pixels_differing(shown.texture.get(), black.get(), bar), 0) << "texture bar at y " << bar.y;
        EXPECT_EQ(testing::pixels_differing(shown.surface.get(), black.get(), bar), 0) << "surface bar at y " << bar.y;
    }
    // Inside every block of one colour (the noise band aside) both show exactly it.
    for (int by = 0; by * BLOCK < FRAME.height; ++by) {
        for (int bx = 0; bx * BLOCK < FRAME.width; ++bx) {
            const int top = by * BLOCK;
            const int bottom = std::min(FRAME.height, top + BLOCK) - 1;
            if (bottom >= testing::NOISE.y && top < testing::NOISE.y + testing::NOISE.h) continue;
            const ScreenPoint from = box.to_window(bx * BLOCK, top);
            const ScreenPoint to = box.to_window(bx * BLOCK + BLOCK - 1, bottom);
            const SDL_Rect inside{from.x + BLOCK_EDGE, from.y + BLOCK_EDGE, to.x - from.x - 2 * BLOCK_EDGE,
                                  to.y - from.y - 2 * BLOCK_EDGE};
            if (inside.w <= 0 || inside.h <= 0) continue;
            EXPECT_EQ(testing::pixels_differing(shown.texture.get(), shown.surface.get(), inside), 0)
                << "block " << bx << ", " << by;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PresentWindow,
                         ::testing::Values(WindowSize{1920, 1080},   // 1.5 times
                                           WindowSize{800, 450},     // smaller
                                           WindowSize{1920, 1200},   // bars above and below
                                           WindowSize{1000, 1000},   // tall bars, an odd scale
                                           WindowSize{1900, 720}),   // bars left and right, the frame's height
                         [](const ::testing::TestParamInfo<WindowSize>& size) {
                             return std::to_string(size.param.width) + "x" + std::to_string(size.param.height);
                         });

}  // namespace
}  // namespace orvel
