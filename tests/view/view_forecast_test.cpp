// The coming wave on the screen: the forecast's plate under the strip with a
// mark of its own shape per outcome, its hover box, the strip icons' codex
// boxes, the routes on the roads under the buildings, and the codex page.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "game/forecast.hpp"
#include "renderer_fixture.hpp"
#include "view/info_texts.hpp"
#include "view/renderer.hpp"

namespace orvel {
namespace {

using ForecastView = test::RendererFixture;

WaveForecast forecast_with(ForecastMark mark) {
    return {.wave = 1, .museum_before = 28, .museum_min = 22, .museum_max = 26, .mark = mark};
}

TEST_F(ForecastView, ThePlateStandsUnderTheStripAndIsNotTheMap) {
    ui.forecast = ShownForecast{forecast_with(ForecastMark::leaks), true};
    draw();
    ASSERT_TRUE(ui.forecast_rect);
    const KeyedRect* strip = nullptr;
    for (const KeyedRect& panel : ui.panels)
        if (panel.key == "strip") strip = &panel;
    ASSERT_NE(strip, nullptr);
    EXPECT_GE(ui.forecast_rect->y, strip->rect.y + strip->rect.h) << "under the strip";
    EXPECT_EQ(ui.forecast_rect->x + ui.forecast_rect->w, strip->rect.x + strip->rect.w) << "right-aligned with it";
    EXPECT_NE(find_rect(ui.panels, std::string("forecast")), nullptr) << "a click there is no map click";

    ui.show_forecast = false;
    draw();
    EXPECT_FALSE(ui.forecast_rect) << "hidden with V";
}

// The three marks differ in shape, not in colour alone: where a tick has its
// stroke the others show their disc, and so on.
TEST_F(ForecastView, EachOutcomeHasAMarkOfItsOwnShape) {
    std::vector<std::vector<Rgb>> seen;
    for (ForecastMark mark : {ForecastMark::safe, ForecastMark::leaks, ForecastMark::falls}) {
        ui.forecast = ShownForecast{forecast_with(mark), true};
        draw();
        ASSERT_TRUE(ui.forecast_rect);
        // The mark's disc: 18 pixels across, 10 in from the plate's left edge.
        const int cx = ui.forecast_rect->x + 10 + 9;
        const int cy = ui.forecast_rect->y + ui.forecast_rect->h / 2;
        std::vector<Rgb> pixels;
        for (int dy = -6; dy <= 6; dy += 2)
            for (int dx = -6; dx <= 6; dx += 2) pixels.push_back(at(cx + dx, cy + dy));
        int white = 0;
        for (const Rgb& p : pixels) white += p.r > 230 && p.g > 230 && p.b > 230;
        EXPECT_GT(white, 0) << to_string(mark) << ": a white stroke on the disc";
        seen.push_back(pixels);
    }
    // The white strokes stand in other places: compare which pixels are white.
    const auto whites = [](const std::vector<Rgb>& pixels) {
        std::vector<bool> out;
        for (const Rgb& p : pixels) out.push_back(p.r > 230 && p.g > 230 && p.b > 230);
        return out;
    };
    EXPECT_NE(whites(seen[0]), whites(seen[1]));
    EXPECT_NE(whites(seen[1]), whites(seen[2]));
    EXPECT_NE(whites(seen[0]), whites(seen[2]));
}

TEST_F(ForecastView, HoversExplainTheForecastAndShowTheKindsOfTheStrip) {
    ui.forecast = ShownForecast{forecast_with(ForecastMark::safe), true};
    draw();
    ASSERT_TRUE(ui.forecast_rect);
    ASSERT_FALSE(ui.strip_icons.empty());
    EXPECT_EQ(ui.strip_icons.front().key, "freshman") << "wave 1 opens with freshmen";

    const ScreenRect icon = ui.strip_icons.front().rect;
    ui.mouse = ScreenPoint{icon.x + icon.w / 2, icon.y + icon.h / 2};
    draw();
    ASSERT_TRUE(ui.info_box) << "the codex entry of the kind";
    EXPECT_FALSE(ui.info_box->contains(ui.mouse->x, ui.mouse->y)) << "off the pointer";

    const ScreenRect plate = *ui.forecast_rect;
    ui.mouse = ScreenPoint{plate.x + plate.w / 2, plate.y + plate.h / 2};
    draw();
    ASSERT_TRUE(ui.info_box) << "the forecast explained";
    EXPECT_FALSE(ui.info_box->contains(ui.mouse->x, ui.mouse->y));
}

// The routes lie on the roads under the buildings and the pieces: a road
// point on a route changes colour, a building over a road does not.
TEST_F(ForecastView, RoutesAreDrawnOnTheRoadsUnderTheBuildings) {
    draw();
    const SurfacePtr before(SDL_ConvertSurface(screen.get(), screen->format, 0));
    const WaveRoutes routes = next_wave_routes(state);
    ASSERT_FALSE(routes.ground.empty());
    ui.wave_routes = routes;
    draw();
    // Points along every route: those in the open show the route, those
    // under a building (away from its edge and label) do not.
    const auto under_building = [&](double x, double y, double margin) {
        for (const Building& b : state.map()->buildings)
            if (x > b.x + margin && x < b.x + b.w - margin && y > b.y + margin + 24 && y < b.y + b.h - margin) return true;
        return false;
    };
    const auto near_building = [&](double x, double y) {
        for (const Building& b : state.map()->buildings)
            if (x > b.x - 12 && x < b.x + b.w + 12 && y > b.y - 12 && y < b.y + b.h + 12) return true;
        return false;
    };
    int open = 0;
    int covered = 0;
    std::optional<ScreenPoint> shown;
    for (const RouteChance& route : routes.ground) {
        for (std::size_t i = 1; i < route.points.size(); ++i) {
            const Point a = route.points[i - 1];
            const Point b = route.points[i];
            const Point m{(a.x + b.x) / 2, (a.y + b.y) / 2};
            const int x = static_cast<int>(m.x);
            const int y = static_cast<int>(m.y);
            if (x >= 1062 || y < 60) continue;  // under the shop or the status bar
            if (under_building(m.x, m.y, 8)) {
                EXPECT_EQ(test::pixel(before.get(), x, y), at(x, y)) << "covered at " << x << "," << y;
                ++covered;
            } else if (!near_building(m.x, m.y)) {
                if (!(test::pixel(before.get(), x, y) == at(x, y))) ++open;
                shown = ScreenPoint{x, y};
            }
        }
    }
    EXPECT_GT(open, 0) << "the routes show on their roads";
    EXPECT_GT(covered, 0) << "a route passes under a building in wave 1";
    ASSERT_TRUE(shown);
    const int mx = shown->x;
    const int my = shown->y;

    ui.show_forecast = false;
    draw();
    EXPECT_EQ(test::pixel(before.get(), mx, my), at(mx, my)) << "hidden with V";
}

TEST_F(ForecastView, TheCodexPageShowsEveryKind) {
    ui.show_help = true;
    ui.help_page = HelpPage::keys;
    draw();
    const SurfacePtr keys(SDL_ConvertSurface(screen.get(), screen->format, 0));
    ui.help_page = HelpPage::codex;
    draw();
    int changed = 0;
    for (int y = 120; y < 560; y += 4)
        for (int x = 240; x < 1040; x += 4) changed += !(test::pixel(keys.get(), x, y) == at(x, y));
    EXPECT_GT(changed, 1000) << "another page";
    // Every kind's line names its hit points at the wave the shop is open for.
    for (EnemyKind kind : all_kinds<EnemyKind>()) {
        const InfoBox entry = enemy_codex(kind, state.wm(), state.shop_wave());
        const EnemyOverrides stats = state.wm().enemy_stats(std::string(to_string(kind)), 1);
        EXPECT_EQ(entry.lines.front().text, "체력 " + std::to_string(*stats.max_hp) + " (Wave 1)") << to_string(kind);
        EXPECT_EQ(entry.lines.back().text, ENEMY_DESCRIPTIONS[kind].text);
    }
}

}  // namespace
}  // namespace orvel
