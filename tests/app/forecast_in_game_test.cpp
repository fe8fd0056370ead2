// The coming wave's forecast in the game: worked out off the frame in every
// countdown, again after the player changes the defence, shown or hidden
// with V (the choice kept), and never during a wave or in a replay.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/app_fixture.hpp"

namespace orvel {
namespace {

using testing::AppFixture;
using testing::GROUND;

using AppForecast = AppFixture;

// A countdown's frame, long enough to count the request's delay down.
constexpr double FRAME = 0.02;
// Frames to wait for the worker at most (it takes a few milliseconds).
constexpr int MAX_FRAMES = 1000;

// Runs frames until the shown forecast is the current one; false when it
// never came.
bool frames_until_forecast(App& app) {
    for (int i = 0; i < MAX_FRAMES; ++i) {
        app.frame(FRAME);
        if (app.ui.forecast && app.ui.forecast->current) return true;
        SDL_Delay(2);
    }
    return false;
}

TEST_F(AppForecast, TheFirstWavesForecastComesBeforeItStarts) {
    ASSERT_TRUE(frames_until_forecast(*app));
    const WaveForecast& forecast = ui().forecast->forecast;
    EXPECT_EQ(forecast.wave, 1);
    EXPECT_EQ(forecast.museum_before, game().museum_hp());
    EXPECT_LE(forecast.museum_min, forecast.museum_max);
    EXPECT_LE(forecast.museum_max, forecast.museum_before);
    EXPECT_FALSE(ui().wave_routes.ground.empty()) << "the first wave walks";
    EXPECT_EQ(game().log().commands.size(), 0u) << "a forecast is never part of the game's log";
}

TEST_F(AppForecast, ABuildDimsItUntilItIsWorkedOutAgain) {
    ASSERT_TRUE(frames_until_forecast(*app));
    press(SDLK_1);
    click(GROUND);
    ASSERT_EQ(game().towers().size(), 1u);
    app->frame(0.0);
    ASSERT_TRUE(ui().forecast) << "the old one stays in sight";
    EXPECT_FALSE(ui().forecast->current);
    ASSERT_TRUE(frames_until_forecast(*app));
    EXPECT_EQ(ui().forecast->forecast.museum_before, game().museum_hp());
}

TEST_F(AppForecast, NoneDuringAWave) {
    ASSERT_TRUE(frames_until_forecast(*app));
    press(SDLK_SPACE);
    app->frame(FRAME);
    EXPECT_FALSE(ui().forecast);
    EXPECT_TRUE(ui().wave_routes.ground.empty());
}

std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Shown on easy and normal, hidden on hard, until the player chooses with V;
// the choice then holds on every level and at the next start.
TEST_F(AppForecast, VHidesAndShowsItAndTheChoiceIsKept) {
    struct Case {
        Difficulty level;
        bool shown;
    };
    for (const Case& c : {Case{Difficulty::easy, true}, Case{Difficulty::normal, true}, Case{Difficulty::hard, false}}) {
        EXPECT_EQ(forecast_shown_by_default(c.level), c.shown) << to_string(c.level);
    }
    app->frame(FRAME);
    EXPECT_TRUE(ui().show_forecast) << "normal, not chosen";
    press(SDLK_v);
    EXPECT_FALSE(ui().show_forecast);
    EXPECT_EQ(toast(), FORECAST_HIDDEN_TOAST);
    app->frame(FRAME);
    EXPECT_FALSE(ui().forecast);
    EXPECT_TRUE(ui().wave_routes.ground.empty());
    EXPECT_NE(file_text(folder / "data/settings.json").find("\"forecast\": false"), std::string::npos);

    app.reset();
    app = std::make_unique<App>(folder.path());
    app->mouse_position = [this] { return mouse; };
    app->frame(FRAME);
    EXPECT_FALSE(ui().show_forecast) << "kept for the next start";
    press(SDLK_v);
    EXPECT_TRUE(ui().show_forecast);
    EXPECT_EQ(toast(), FORECAST_SHOWN_TOAST);
    ASSERT_TRUE(frames_until_forecast(*app));
}

TEST_F(AppForecast, HiddenOnHardUntilChosen) {
    press(SDLK_d);  // normal -> hard
    app->frame(FRAME);
    ASSERT_EQ(game().difficulty(), Difficulty::hard);
    EXPECT_FALSE(ui().show_forecast);
    EXPECT_FALSE(ui().forecast);
}

}  // namespace
}  // namespace orvel
