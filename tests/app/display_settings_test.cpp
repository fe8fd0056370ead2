// The window at any size and in fullscreen, on a whole App under SDL's dummy
// video driver (its desktop is 1024 x 768): the frame scaled into the window,
// clicks and the pointer mapped back to it, and the display settings kept.

#include <gtest/gtest.h>

#include "app/app_fixture.hpp"
#include "support/game_test_access.hpp"
#include "view/letterbox.hpp"

namespace orvel {
namespace {

namespace fs = std::filesystem;
using testing::GROUND;
using testing::write_bytes;

constexpr WindowSize DUMMY_DESKTOP{1024, 768};

// Each test drives a whole App, changes its window through SDL or the keys and checks what the
// next frame made of it. Positions live in two spaces: the fixed W x H frame in which the game and
// its interface are laid out, and the window's own pixels. box() works out the mapping from the
// window's present size at each call, so it must be asked after a resize and not before.
class DisplaySettings : public testing::AppFixture {
protected:
    fs::path file() const { return settings_path(folder.path()); }
    // The old App goes first, since its end still writes a pending window size which the new one
    // has to read. The mouse hook belongs to the App object and is set again each time. Without a
    // value for fullscreen the stored setting decides.
    void restart(std::optional<bool> fullscreen = std::nullopt) {
        app.reset();
        app = std::make_unique<App>(folder.path(), fullscreen);
        app->mouse_position = [this] { return mouse; };
        app->frame(0.0);
    }
    WindowSize window_size() const {
        WindowSize size;
        SDL_GetWindowSize(app->sdl_window(), &size.width, &size.height);
        return size;
    }
    // The window resized by its user; the next frame draws at the new size.
    void resize(int w, int h) {
        SDL_SetWindowSize(app->sdl_window(), w, h);
        app->frame(0.0);
    }
    Letterbox box() const {
        const WindowSize size = window_size();
        return Letterbox::fit(W, H, size.width, size.height);
    }
    Rgb screen_pixel(ScreenPoint p) const {
        const SDL_Surface* s = app->screen();
        Uint8 r = 0, g = 0, b = 0;
        // The pitch counts the bytes of a row, padding included, so a quarter of it steps over
        // rows of four-byte pixels. This holds only for a surface with 32 bits a pixel.
        SDL_GetRGB(static_cast<const Uint32*>(s->pixels)[p.y * s->pitch / 4 + p.x], s->format, &r, &g, &b);
        return {r, g, b};
    }
    void click_frame_point(ScreenPoint p) {
        const ScreenPoint at = box().to_window(p.x, p.y);
        click(at.x, at.y);
    }
};

TEST_F(DisplaySettings, TheFrameIsDrawnDirectlyAtItsOwnSize) {
    EXPECT_EQ(window_size(), (WindowSize{W, H}));
    // No scaled copy lies between at this size: the App draws into the window's surface itself, so
    // the two pointers are equal.
    EXPECT_EQ(app->screen(), SDL_GetWindowSurface(app->sdl_window()));
    EXPECT_EQ(app->screen()->w, W);
    EXPECT_TRUE(SDL_GetWindowFlags(app->sdl_window()) & SDL_WINDOW_RESIZABLE);
}

TEST_F(DisplaySettings, ScaledFrameShowsTheSamePicture) {
    // A point inside a plain area of the frame: a building's body.
    const ScreenPoint body{150, 330};
    // Read before the first resize, as the colour each scaled size must show again.
    const Rgb direct = screen_pixel(body);
    for (const auto& [w, h] : {std::pair{800, 450}, {1600, 900}, {1000, 1000}}) {
        resize(w, h);
        ASSERT_EQ(app->screen()->w, w);
        EXPECT_EQ(screen_pixel(box().to_window(body.x, body.y)), direct) << w << "x" << h;
    }
    // The bars of the square window are black.
    EXPECT_EQ(screen_pixel({500, 10}), (Rgb{0, 0, 0}));
    // A width of 1000 makes the 16:9 picture about 562 rows high, which leaves some 218 rows of
    // bar above and below it.
    EXPECT_EQ(screen_pixel({500, 990}), (Rgb{0, 0, 0}));
}

TEST_F(DisplaySettings, ClicksBuildWhereTheScaledMapShows) {
    GameTestAccess::set_gold(game(), 100000);
    for (const auto& [w, h] : {std::pair{800, 450}, {1600, 900}, {1920, 1200}}) {
        resize(w, h);
        const std::size_t before = game().towers().size();
        press(SDLK_1);
        // Each turn goes 150 frame pixels further right (0, 150, 300), so a new tower stands clear
        // of those placed at the sizes before.
        click_frame_point({GROUND.x + 150 * static_cast<int>(before), GROUND.y});
        ASSERT_EQ(game().towers().size(), before + 1) << w << "x" << h << ": " << toast();
        const Tower& tower = *game().towers().back();
        // A window pixel covers up to 1.6 frame pixels at 800 x 450.
        EXPECT_NEAR(tower.x(), GROUND.x + 150 * static_cast<int>(before), 2.0) << w << "x" << h;
        EXPECT_NEAR(tower.y(), GROUND.y, 2.0) << w << "x" << h;
        press(SDLK_ESCAPE);
    }
}

TEST_F(DisplaySettings, AClickOnABarDoesNothing) {
    resize(1920, 1200);  // bars of 60 rows above and below
    press(SDLK_1);
    const int gold = game().gold();
    // Cleared so that a toast found below can come only from the clicks on the bars.
    ui().toast.reset();
    // The picture fills rows 60 to 1139, so rows 59 and 1140 are the bar rows right beside it,
    // where a mapping wrong by one would show.
    for (const SDL_Point bar : {SDL_Point{375, 59}, SDL_Point{375, 1140}, SDL_Point{1900, 1199}, SDL_Point{0, 0}}) {
        click(bar.x, bar.y);
    }
    EXPECT_TRUE(game().towers().empty());
    EXPECT_EQ(game().gold(), gold);
    EXPECT_FALSE(ui().toast);
    EXPECT_EQ(ui().mode, UiMode::place);  // not even a cancel
}

TEST_F(DisplaySettings, ThePointerIsMappedAndOverABarShowsNothing) {
    // The picture is 800 x 450 here, with bars of 75 rows above and below.
    resize(800, 600);
    press(SDLK_1);
    const ScreenPoint shown = box().to_window(GROUND.x, GROUND.y);
    mouse = {shown.x, shown.y};
    app->frame(0.0);
    ASSERT_TRUE(ui().mouse);
    EXPECT_NEAR(ui().mouse->x, GROUND.x, 2);
    EXPECT_NEAR(ui().mouse->y, GROUND.y, 2);
    ASSERT_TRUE(ui().ghost);
    EXPECT_NEAR(ui().ghost->x, GROUND.x, 2);

    mouse = {400, 20};  // the bar above
    app->frame(0.0);
    EXPECT_FALSE(ui().mouse);
    EXPECT_FALSE(ui().ghost);
}

TEST_F(DisplaySettings, FullscreenTogglesWithF11AndAltEnterAndIsKept) {
    press(SDLK_F11);
    app->frame(0.0);
    EXPECT_TRUE(app->settings().fullscreen);
    EXPECT_TRUE(SDL_GetWindowFlags(app->sdl_window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    EXPECT_EQ(window_size(), DUMMY_DESKTOP);
    EXPECT_EQ(app->screen()->w, DUMMY_DESKTOP.width);
    // Read from the disk and not from the App: the toggle itself has to store the choice.
    EXPECT_TRUE(read_settings(file()).settings.fullscreen);
    // The desktop's size is no window size of the player's.
    EXPECT_FALSE(app->settings().window);

    press(SDLK_RETURN, KMOD_LALT);
    app->frame(0.0);
    EXPECT_FALSE(app->settings().fullscreen);
    EXPECT_EQ(window_size(), (WindowSize{W, H}));
    EXPECT_EQ(app->screen(), SDL_GetWindowSurface(app->sdl_window()));
    EXPECT_FALSE(read_settings(file()).settings.fullscreen);
}

TEST_F(DisplaySettings, LeavingFullscreenGivesBackThePlayersWindowSize) {
    resize(800, 450);
    press(SDLK_F11);
    app->frame(0.0);
    EXPECT_EQ(window_size(), DUMMY_DESKTOP);
    press(SDLK_F11);
    app->frame(0.0);
    EXPECT_EQ(window_size(), (WindowSize{800, 450}));
}

TEST_F(DisplaySettings, AltEnterOnTheEndScreenIsNoNameEntry) {
    GameTestAccess::set_status(game(), GameStatus::gameover);
    type("kim");
    // Enter alone would record the game under this name. With Alt held it goes to the fullscreen
    // toggle and leaves the typed text as it was; the right Alt counts like the left.
    press(SDLK_RETURN, KMOD_RALT);
    EXPECT_TRUE(app->settings().fullscreen);
    EXPECT_FALSE(ui().hof_saved);
    EXPECT_EQ(ui().name_input, "kim");
}

TEST_F(DisplaySettings, WindowSizeIsKeptOnceItSettles) {
    resize(800, 450);
    EXPECT_FALSE(fs::exists(file())) << "not while the window may still be moving";
    // A second without another resize lets the size settle. The write runs beside the frames, so
    // the test waits for it before reading the file.
    app->frame(1.0);
    app->finish_writes();
    EXPECT_EQ(read_settings(file()).settings.window, (WindowSize{800, 450}));
    resize(900, 500);
    app.reset();  // quitting writes a size not yet written
    EXPECT_EQ(read_settings(file()).settings.window, (WindowSize{900, 500}));

    restart();
    EXPECT_EQ(window_size(), (WindowSize{900, 500}));
    EXPECT_EQ(app->screen()->w, 900);
}

TEST_F(DisplaySettings, AStoredSizeLargerThanTheDesktopIsClamped) {
    PlayerSettings stored;
    stored.window = WindowSize{3000, 2000};
    write_bytes(file(), settings_file_text(stored));
    restart();
    // Each side is cut to the desktop's, 3000 to 1024 and 2000 to 768, and the player is not told.
    EXPECT_EQ(window_size(), DUMMY_DESKTOP);
    EXPECT_EQ(toast(), "");
}

TEST_F(DisplaySettings, TheCommandLineChoosesFullscreenOrWindowAtStart) {
    restart(true);
    EXPECT_TRUE(SDL_GetWindowFlags(app->sdl_window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    EXPECT_EQ(window_size(), DUMMY_DESKTOP);
    EXPECT_TRUE(read_settings(file()).settings.fullscreen);
    // No choice this time: the one given on the command line before was written to the settings
    // and now holds.
    restart();
    EXPECT_TRUE(app->settings().fullscreen) << "kept from the last start";
    restart(false);
    EXPECT_FALSE(SDL_GetWindowFlags(app->sdl_window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    // No windowed size was ever stored in this test, so the window comes back at the frame's own
    // size.
    EXPECT_EQ(window_size(), (WindowSize{W, H}));
    EXPECT_FALSE(read_settings(file()).settings.fullscreen);
}

}  // namespace
}  // namespace orvel
