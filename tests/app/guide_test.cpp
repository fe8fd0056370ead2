// The first game's guide: shown on the very first start, a step at a time,
// each ended by doing it or by Esc, the countdown waiting meanwhile; once
// over it stays away, and G brings it back.

#include <gtest/gtest.h>

#include "app/app_fixture.hpp"
#include "app/settings.hpp"

namespace orvel {
namespace {

using namespace orvel::testing;

class Guide : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        restart();  // as the player first sees it
    }
    void restart() {
        app.reset();
        app = std::make_unique<App>(folder.path());
        app->mouse_position = [this] { return mouse; };
        app->frame(0.0);
    }
    // Whether a second of frames leaves the game's clock where it was.
    bool countdown_waits() {
        const double before = game().time();
        for (int i = 0; i < 10; ++i) app->frame(0.1);
        return game().time() == before;
    }
};

TEST_F(Guide, EachStepEndsWhenItIsDoneAndTheCountdownWaitsMeanwhile) {
    ASSERT_EQ(ui().guide, GuideStep::choose);
    EXPECT_TRUE(countdown_waits());
    press(SDLK_1);
    EXPECT_EQ(ui().guide, GuideStep::place);
    EXPECT_TRUE(countdown_waits());
    mouse = GROUND;
    click(GROUND);
    app->frame(0.0);  // the placement's event
    ASSERT_EQ(game().towers().size(), 1u);
    EXPECT_EQ(ui().guide, GuideStep::start_wave);
    press(SDLK_SPACE);
    app->frame(0.0);
    EXPECT_EQ(ui().guide, GuideStep::upgrade);
    EXPECT_FALSE(countdown_waits()) << "during a wave the game runs on";
    press(SDLK_ESCAPE);  // out of placing
    ui().selected_tower = game().towers().front();
    GameTestAccess::set_gold(game(), 5000);
    press(SDLK_u);
    EXPECT_EQ(ui().guide, GuideStep::time);
    press(SDLK_f);
    EXPECT_FALSE(ui().guide);
    EXPECT_TRUE(app->settings().guide_done);

    restart();
    EXPECT_FALSE(ui().guide) << "never again by itself";
    EXPECT_FALSE(countdown_waits());
}

TEST_F(Guide, EscSkipsAStepAndGBringsTheGuideBack) {
    for (const GuideStep step : all_kinds<GuideStep>()) {
        ASSERT_EQ(ui().guide, step);
        press(SDLK_ESCAPE);
    }
    EXPECT_FALSE(ui().guide);
    EXPECT_TRUE(read_settings(settings_path(folder.path())).settings.guide_done) << "kept";
    press(SDLK_g);
    EXPECT_EQ(ui().guide, GuideStep::choose);
    press(SDLK_2);  // another step's deed does not end this one early
    EXPECT_EQ(ui().guide, GuideStep::place);
    press(SDLK_p);
    EXPECT_EQ(ui().guide, GuideStep::place);
}

TEST_F(Guide, ItsPlateIsDrawnBesideWhatItNames) {
    const auto plate_pixels = [&](const SDL_Rect& where) {
        app->frame(0.0);
        int count = 0;
        SDL_Surface* s = app->screen();
        for (int y = where.y; y < where.y + where.h; ++y)
            for (int x = where.x; x < where.x + where.w; ++x) {
                Uint8 r = 0, g = 0, b = 0;
                SDL_GetRGB(static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x], s->format, &r, &g, &b);
                count += Rgb{r, g, b} == GUIDE_PLATE ? 1 : 0;
            }
        return count;
    };
    const SDL_Rect left_of_shop{700, 90, 340, 60};
    const SDL_Rect over_start_button{16, 590, 300, 60};
    EXPECT_GT(plate_pixels(left_of_shop), 1000);
    EXPECT_EQ(plate_pixels(over_start_button), 0);
    press(SDLK_ESCAPE);
    press(SDLK_ESCAPE);
    EXPECT_EQ(plate_pixels(left_of_shop), 0);
    EXPECT_GT(plate_pixels(over_start_button), 1000) << "the early start's step, over its button";
}

}  // namespace
}  // namespace orvel
