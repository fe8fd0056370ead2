// Which path a window shows its frame on, and the texture path under SDL's
// dummy driver (its software renderer): the frame at its own size unchanged,
// scaled into the letterbox with black bars. The same pictures through a real
// GL renderer are compared under X in present_window_check.cpp.

#include "app/present_path.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "present_fixture.hpp"
#include "support/temp_folder.hpp"

namespace orvel {
namespace {

// Checks how a window's frame path is chosen, first from plain values and then with windows that
// are really opened. The table tests cover the parts one at a time: reading a GL renderer's name,
// the choice made from it, the scan of a device folder and the parsing of a path's name. The
// DummyWindow tests then open a window, present a known frame and read the picture back through
// the window's renderer to compare pixels. Each table is a case struct, a fixture without state
// and one test body, so a new case is one more row.
struct GlNameCase {
    const char* gl_renderer;
    bool software;
};

class SoftwareGl : public ::testing::TestWithParam<GlNameCase> {};

TEST_P(SoftwareGl, TellsMesasSoftwareRasterisersFromGraphicsCards) {
    EXPECT_EQ(is_software_gl(GetParam().gl_renderer), GetParam().software) << GetParam().gl_renderer;
}

// Case does not matter (llvmpipe and LLVMPIPE both count), and "Mesa" alone decides nothing: "Mesa
// X11 swrast" is software, while "Mesa Intel(R) UHD Graphics 620 (KBL GT2)" is a card.
INSTANTIATE_TEST_SUITE_P(
    Table, SoftwareGl,
    ::testing::Values(GlNameCase{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, GlNameCase{"softpipe", true},
                      GlNameCase{"Mesa X11 swrast", true}, GlNameCase{"Software Rasterizer", true},
                      GlNameCase{"LLVMPIPE", true},
                      // Mesa's drivers for real cards name LLVM too (their shader compiler).
                      GlNameCase{"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
                      GlNameCase{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                      GlNameCase{"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false}));

struct ChoiceCase {
    const char* what;
    // Empty when no path was asked for, which leaves the choice to the renderer found.
    std::optional<PresentPath> asked;
    // Empty when there is no renderer to use, which differs from a renderer with an empty GL name.
    std::optional<RendererFound> found;
    PresentPath chosen;
};

class PathChoice : public ::testing::TestWithParam<ChoiceCase> {};

// A path that was asked for wins over whatever was found, even over finding nothing.
TEST_P(PathChoice, TakesTheTextureOnlyOnAGraphicsCardUnlessAsked) {
    const ChoiceCase& c = GetParam();
    EXPECT_EQ(choose_present_path(c.asked, c.found), c.chosen) << c.what;
}

// This and LLVMPIPE share the SDL renderer name "opengl", so only the second string can tell them
// apart.
const RendererFound GRAPHICS_CARD{"opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)"};
const RendererFound LLVMPIPE{"opengl", "llvmpipe (LLVM 15.0.6, 256 bits)"};
// An empty GL name gives no evidence of a card, so its row expects the surface.
const RendererFound SILENT_GL{"opengl", ""};

// The first six rows ask for nothing and test the finding; the last three ask for a path and must
// get just that one.
INSTANTIATE_TEST_SUITE_P(
    Table, PathChoice,
    ::testing::Values(ChoiceCase{"graphics card", std::nullopt, GRAPHICS_CARD, PresentPath::texture},
                      ChoiceCase{"GLES on a card", std::nullopt, RendererFound{"opengles2", "Mali-G52"},
                                 PresentPath::texture},
                      ChoiceCase{"software GL", std::nullopt, LLVMPIPE, PresentPath::surface},
                      ChoiceCase{"GL that does not name itself", std::nullopt, SILENT_GL, PresentPath::surface},
                      ChoiceCase{"SDL's software renderer", std::nullopt, RendererFound{"software", ""},
                                 PresentPath::surface},
                      ChoiceCase{"no renderer", std::nullopt, std::nullopt, PresentPath::surface},
                      ChoiceCase{"surface asked on a card", PresentPath::surface, GRAPHICS_CARD, PresentPath::surface},
                      ChoiceCase{"texture asked on software GL", PresentPath::texture, LLVMPIPE, PresentPath::texture},
                      ChoiceCase{"texture asked without GL", PresentPath::texture, std::nullopt,
                                 PresentPath::texture}));

struct DeviceCase {
    std::vector<std::string> files;  // under the device folder
    bool render_device;
};

class RenderDevice : public ::testing::TestWithParam<DeviceCase> {};

// Each row gets a fresh folder. The dri folder is made for every row, because opening an ofstream
// does not create missing parents; the empty row therefore tests an empty dri folder, not a
// missing one.
TEST_P(RenderDevice, OnlyARenderNodeOrNvidiasDeviceCounts) {
    const testing::TempFolder devices;
    std::filesystem::create_directory(devices / "dri");
    // These are ordinary files holding one newline, so a match rests on name and place, not on
    // being a device node.
    for (const std::string& name : GetParam().files) std::ofstream(devices / name).put('\n');
    EXPECT_EQ(has_render_device(devices.path()), GetParam().render_device);
}

// The number of a render node is not fixed: renderD128 and renderD129 both count. The nvidia files
// count directly under the device folder, with dri left empty.
INSTANTIATE_TEST_SUITE_P(Table, RenderDevice,
                         ::testing::Values(DeviceCase{{}, false},
                                           DeviceCase{{"dri/renderD128"}, true},
                                           DeviceCase{{"dri/card0", "dri/renderD129"}, true},
                                           // A plain framebuffer (simpledrm) has a card but renders nothing.
                                           DeviceCase{{"dri/card0"}, false},
                                           DeviceCase{{"nvidia0", "nvidiactl"}, true},
                                           DeviceCase{{"renderD128"}, false}));  // not in dri/

// Stands outside the table because the table's body always creates its folder. A path that does
// not exist must give false, not an exception.
TEST(RenderDevice, AMissingFolderHasNone) {
    EXPECT_FALSE(has_render_device("/nonexistent-orvel-devices"));
}

TEST(PresentPathVariable, NamesOneOfTheTwoPathsOrNothing) {
    EXPECT_EQ(parse<PresentPath>("texture"), PresentPath::texture);
    EXPECT_EQ(parse<PresentPath>("surface"), PresentPath::surface);
    // The match is exact: a capital letter, a trailing space or an empty string gives no path at
    // all.
    for (const char* other : {"", "gpu", "Texture", "texture "}) EXPECT_EQ(parse<PresentPath>(other), std::nullopt) << other;
}

// ---- windows on the dummy driver ----------------------------------------------

class DummyWindow : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so no window is opened without video.
    // The driver is whichever one SDL picks; the fixture does not name it.
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
    // Windows are locals of the test bodies, so they are destroyed before video is shut down here.
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

    // Only the window size and the asked path vary. The frame size stays testing::FRAME, which is
    // what the size comparisons below rely on.
    static Window open(WindowSize size, std::optional<PresentPath> asked) {
        return Window("present test", size, {320, 180}, false, testing::FRAME, asked);
    }
    // What the texture path's renderer shows in the window.
    static SurfacePtr shown(const Window& window) {
        // The target surface takes the window's size because the read below passes no rectangle
        // and so fetches the whole picture. Call this only for a window on the texture path: on
        // the surface path SDL_GetRenderer gives null.
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window.get(), &w, &h);
        SurfacePtr out(make_surface(w, h, false));
        SDL_RenderReadPixels(SDL_GetRenderer(window.get()), nullptr, out->format->format, out->pixels, out->pitch);
        return out;
    }
};

TEST_F(DummyWindow, WithoutAGraphicsCardTheSurfaceIsTheDefault) {
    Window window = open({1920, 1080}, std::nullopt);
    EXPECT_EQ(window.present_path(), PresentPath::surface);
    // On the surface path drawing goes to a surface as wide as the window, not as wide as the
    // frame.
    EXPECT_EQ(window.surface()->w, 1920);
    EXPECT_EQ(SDL_GetRenderer(window.get()), nullptr);
}

TEST_F(DummyWindow, TexturePathDrawsOnTheFrameWhateverTheWindowSize) {
    Window window = open({1920, 1200}, PresentPath::texture);
    // Stops here on the wrong path, since the surface's size would then follow the window.
    ASSERT_EQ(window.present_path(), PresentPath::texture);
    SDL_Surface* frame = window.surface();
    EXPECT_EQ(frame->w, testing::FRAME.width);
    EXPECT_EQ(frame->h, testing::FRAME.height);
    SDL_SetWindowSize(window.get(), 800, 450);
    // The same pointer must come back after the resize: the surface drawn on belongs to the frame
    // size, so a new window size does not replace it.
    EXPECT_EQ(window.current_surface(), frame);
}

// At scale 1 there are no bars and nothing to filter, so not one pixel may differ.
TEST_F(DummyWindow, TexturePathShowsTheFrameUnchangedAtItsOwnSize) {
    const SurfacePtr frame = testing::test_frame();
    Window window = open(testing::FRAME, PresentPath::texture);
    testing::show_frame(window, frame.get());
    const SurfacePtr picture = shown(window);
    EXPECT_EQ(testing::pixels_differing(picture.get(), frame.get(), {0, 0, testing::FRAME.width, testing::FRAME.height}),
              0);
}

TEST_F(DummyWindow, TexturePathScalesIntoTheLetterboxWithBlackBars) {
    const SurfacePtr frame = testing::test_frame();
    Window window = open({1920, 1200}, PresentPath::texture);
    testing::show_frame(window, frame.get());
    const SurfacePtr picture = shown(window);
    SurfacePtr black(make_surface(1920, 1200, false));
    SDL_FillRect(black.get(), nullptr, 0);
    // The scale is the smaller of 1920/1280 and 1200/720, which is 1.5. The picture is 1920 by
    // 1080, leaving 120 rows: 60 above it and 60 below, starting at 1140.
    EXPECT_EQ(testing::pixels_differing(picture.get(), black.get(), {0, 0, 1920, 60}), 0);
    EXPECT_EQ(testing::pixels_differing(picture.get(), black.get(), {0, 1140, 1920, 60}), 0);
    // Frame pixel (40, 40), the first block's middle, at 1.5 times.
    EXPECT_EQ(*testing::pixel_at(picture.get(), 60, 120) & 0xffffffu, *testing::pixel_at(frame.get(), 40, 40) & 0xffffffu);
    // Back in frame pixels this is about (1267, 713), near (1270, 713) but not on it, so the check
    // needs both points inside one block of one colour. The mask drops the top byte, which is not
    // part of the colour.
    EXPECT_EQ(*testing::pixel_at(picture.get(), 1900, 1130) & 0xffffffu,
              *testing::pixel_at(frame.get(), 1270, 713) & 0xffffffu);
}

}  // namespace
}  // namespace orvel
