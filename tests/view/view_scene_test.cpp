// The campus layers: background, buildings, barricades, towers, enemies.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "busy_scene.hpp"
#include "game/random.hpp"
#include "renderer_fixture.hpp"
#include "support/barricade_test_access.hpp"
#include "support/enemy_test_access.hpp"
#include "support/game_test_access.hpp"
#include "support/tower_test_access.hpp"

namespace orvel {
namespace {

using SceneTest = test::RendererFixture;

// Puts a game state together by hand, draws it and compares single pixels, or counts of pixels,
// with the colours expected there. The access helpers set health, positions and lists directly, so
// no game has to be played to reach a situation. Most tests share the fixture's state, ui, screen
// and renderer, and a change to the state reaches the screen only with the next draw(), which is
// why draw() stands between each change and its checks. The background tests read the renderer's
// prepared surface instead, and the last two tests build their own scenes or targets.
constexpr Rgb MAGENTA{255, 0, 255};

// Returns a reference into the map's own building list, so it must not be used after the map has
// been replaced. A map without a goal building throws, which fails the test at once.
const Building& museum_of(const GameState& state) {
    for (const Building& b : state.map()->buildings) {
        if (b.is_goal) return b;
    }
    throw std::logic_error("no museum");
}

TEST_F(SceneTest, MuseumBarTurnsRedAtThirtyFivePercent) {
    const Building& museum = museum_of(state);
    const int left = static_cast<int>(museum.x) + 8;
    const int top = static_cast<int>(museum.y) + static_cast<int>(museum.h) - 14;
    const int inner = static_cast<int>(museum.w) - 16;
    // The colour changes between 10 and 9 hit points: 10 / 28 is 0.357, above 0.35, and 9 / 28 is
    // 0.321, below it. With 0 the first pixel of the bar already shows the empty colour.
    const struct {
        int hp;
        Rgb colour;
    } cases[] = {{28, {70, 200, 120}}, {10, {70, 200, 120}}, {9, {230, 80, 70}}, {0, {40, 40, 40}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hp);
        GameTestAccess::set_museum_hp(state, c.hp);
        draw();
        EXPECT_EQ(at(left + 1, top + 3), c.colour);
        // Multiplying before dividing matters in whole numbers: c.hp / 28 alone would be 0 for
        // anything below full health. A full bar has no empty part to probe, hence the condition
        // that follows.
        const int filled = inner * c.hp / 28;
        if (filled < inner) {
            EXPECT_EQ(at(left + filled + 1, top + 3), (Rgb{40, 40, 40}));
        }
    }
}

TEST_F(SceneTest, RoadsAndBuildingsFollowTheGamesMap) {
    // Looks the library up afresh on each call, so the second call sees the new map. The building
    // is returned as a copy, which keeps the old colour readable after the old map is gone.
    const auto library_centre = [this]() -> std::pair<Building, std::pair<int, int>> {
        for (const Building& b : state.map()->buildings) {
            if (b.id == "library") return {b, {static_cast<int>(b.x + b.w / 2), static_cast<int>(b.y + b.h / 2)}};
        }
        throw std::logic_error("no library");
    };
    const auto [library, centre] = library_centre();
    draw();
    EXPECT_EQ(at(centre.first, centre.second), library.color);
    // A new game on a smaller map: the old campus must not stay behind.
    GameTestAccess::set_map(state, std::make_shared<const CampusMap>(960, 540));
    draw();
    // This relies on the smaller map putting its library where it does not cover the old centre.
    EXPECT_NE(at(centre.first, centre.second), library.color);
    const auto [smaller, smaller_centre] = library_centre();
    EXPECT_EQ(at(smaller_centre.first, smaller_centre.second), smaller.color);
}

TEST_F(SceneTest, BarricadesShowTheirBarAtAnyHealthAndVanishWhenDead) {
    auto bar = std::make_shared<Barricade>("x", 400.0, 420.0);
    GameTestAccess::barricades(state).push_back(bar);
    draw();
    EXPECT_EQ(at(400, 420), TIERS[0].color);
    EXPECT_EQ(at(384, 420), (Rgb{30, 30, 30}));     // outline
    EXPECT_EQ(at(414, 406), (Rgb{80, 200, 120}));   // full bar at full health
    // At a quarter of its health the fill must end somewhere between the two probes, x 390 and x
    // 414.
    BarricadeTestAccess::set_hp(*bar, bar->max_hp() / 4.0);
    draw();
    EXPECT_EQ(at(390, 406), (Rgb{80, 200, 120}));
    EXPECT_EQ(at(414, 406), (Rgb{40, 40, 40}));

    bar->take_damage(1e9);
    ASSERT_FALSE(bar->is_alive());
    // This frame is drawn with the dead barricade still in the list. It is copied before the next
    // draw, made with an empty list, so that the two frames can be compared byte for byte.
    draw();
    GameTestAccess::barricades(state).clear();
    SurfacePtr dead(SDL_ConvertSurface(screen.get(), screen->format, 0));
    draw();
    // One pitch serves for both buffers, so the copy's rows must be as long as the screen's.
    EXPECT_EQ(std::memcmp(dead->pixels, screen->pixels, static_cast<std::size_t>(screen->pitch) * screen->h), 0);
    EXPECT_NE(at(400, 420), TIERS[0].color);
}

TEST_F(SceneTest, EnemiesWithoutSpritesAreCirclesAndOnlyHurtOnesHaveABar) {
    auto walker = state.add_enemy("freshman", 1);
    EnemyTestAccess::place(*walker, 300, 400);
    auto flyer = state.add_enemy("glider", 1);
    EnemyTestAccess::place(*flyer, 600, 400);
    draw();
    EXPECT_EQ(at(300, 400), walker->color());
    EXPECT_EQ(at(300 + walker->radius() - 1, 400), walker->color());
    // The bar's top edge is 10 pixels above the circle; the added 1 moves the probe one row inside
    // the bar.
    const int bar_y = 400 - walker->radius() - 10 + 1;
    // The searched box, columns 280 to 319, is wider than the bar on both sides. Neither the bar's
    // empty colour nor its fill may occur in it while the walker is unhurt.
    EXPECT_EQ(test::count_colour(screen.get(), {280, bar_y - 1, 40, 4}, {30, 30, 30}), 0);
    EXPECT_EQ(test::count_colour(screen.get(), {280, bar_y - 1, 40, 4}, {80, 220, 100}), 0);
    // The flyer's ground shadow under it.
    EXPECT_EQ(at(600, 400 + flyer->radius() + 4), (Rgb{40, 40, 40}));

    EnemyTestAccess::set_hp(*walker, walker->max_hp() / 2.0);
    draw();
    EXPECT_EQ(at(291, bar_y), (Rgb{80, 220, 100}));  // bar 20 wide from x 290, half full
    EXPECT_EQ(at(308, bar_y), (Rgb{30, 30, 30}));
}

TEST_F(SceneTest, FlyerShadowSitsOnWholePixelsLikeTheFlyer) {
    auto flyer = state.add_enemy("glider", 1);
    // The fractions tell cutting off from rounding: 600.75 cut to 600 starts the 16 wide box at
    // 592, while rounding to 601 would start it at 593 and end it at 608, so the first and last
    // probes would both fail.
    EnemyTestAccess::place(*flyer, 600.75, 400.75);
    draw();
    // The shadow's box is (592, top, 16, 5): its middle row spans columns 592 ... 607.
    const int middle = static_cast<int>(400.75 + flyer->radius() + 2) + 2;
    EXPECT_EQ(at(592, middle), (Rgb{40, 40, 40}));
    EXPECT_EQ(at(607, middle), (Rgb{40, 40, 40}));
    EXPECT_NE(at(608, middle), (Rgb{40, 40, 40}));
}

TEST_F(SceneTest, LowerEnemiesAreDrawnOverHigherOnesAndTiesKeepListOrder) {
    // The order of these calls is part of the test: the first two stand on the same spot, so only
    // their place in the list decides which one ends up on top.
    auto first = state.add_enemy("freshman", 1);
    auto second = state.add_enemy("athlete", 1);
    auto above = state.add_enemy("professor", 1);
    EnemyTestAccess::place(*first, 500, 450);
    EnemyTestAccess::place(*second, 500, 450);
    EnemyTestAccess::place(*above, 500, 445);  // bigger, higher: drawn first, then covered
    draw();
    EXPECT_EQ(at(500, 450), second->color());
    // Two pixels above the second enemy's circle. With radius r that is row 448 - r, only r - 3
    // rows above the professor's centre at 445, so it still lies inside the bigger circle.
    EXPECT_EQ(at(500, 450 - second->radius() - 2), above->color());
}

TEST_F(SceneTest, SelectedTowerGetsItsRangeAndSelectionRings) {
    auto tower = std::make_shared<Tower>("megaphone", 500.0, 430.0);
    GameTestAccess::towers(state).push_back(tower);
    draw();
    EXPECT_NE(at(500 + 17, 430), ACCENT);
    // The selection lives in the UI state, not in the tower; the draw before this line shows that
    // being in the tower list alone gives no ring.
    ui.selected_tower = tower;
    draw();
    EXPECT_EQ(at(500 + 17, 430), ACCENT);
    EXPECT_EQ(at(500, 430 - 17), ACCENT);
    // The range ring is probed one pixel inside its radius, to the right and below, while the
    // selection ring is probed at 17 pixels, to the right and above.
    const int range = static_cast<int>(tower->range());
    EXPECT_EQ(at(500 + range - 1, 430), WHITE);
    EXPECT_EQ(at(500, 430 + range - 1), WHITE);
    // A selection no longer in the tower list draws no ring.
    GameTestAccess::towers(state).clear();
    // The UI state still points to the tower and keeps it alive, so a valid pointer is not enough:
    // the ring must depend on the tower being in the list.
    draw();
    EXPECT_NE(at(500 + 17, 430), ACCENT);
}

// One pixel to check on one kind of tower, given as an offset from the tower's centre.
// {"megaphone", -10, 0, ...} reads the pixel at (490, 430) for a tower at (500, 430).
struct ShapeProbe {
    const char* type;
    int dx;
    int dy;
    std::optional<Rgb> colour;  // absent: the tower's own colour
};

TEST_F(SceneTest, EveryTowerKindHasItsShapeAndSpriteKindsFallBackToACircle) {
    // Where a kind has two probes, they usually pair a detail in a fixed colour with a spot on the
    // body, so that a plain circle in the tower's colour could not pass for the shape.
    const ShapeProbe probes[] = {
        {"megaphone", -10, 0, Rgb{40, 40, 40}}, {"megaphone", 8, 0, {}},
        {"cryo", -6, -4, Rgb{200, 230, 255}},   {"cryo", 0, 8, {}},
        {"laser", -6, 4, Rgb{50, 50, 60}},      {"laser", 8, -4, {}},
        {"tesla", 0, -13, Rgb{255, 255, 200}},  {"tesla", 6, 6, {}},
        {"bookCannon", 0, 0, WHITE},            {"bookCannon", -11, 0, {}},
        {"debugger", 0, 0, {}},                 {"debugger", 0, 12, {}},
        {"gavel", 0, 10, {}},                   {"gavel", -12, -12, Rgb{180, 140, 80}},
        {"tuitionTrap", -10, 0, {}},            {"bassCannon", 0, 0, Rgb{30, 30, 30}},
        {"bassCannon", -12, 0, {}},             {"cannon", 0, 0, {}},
        {"cannon", 13, 0, Rgb{30, 30, 30}},     {"spikes", 0, 0, {}},
        {"patrolDrone", 0, 0, {}},              {"siegeDrone", -13, 0, Rgb{30, 30, 30}},
    };
    for (const ShapeProbe& probe : probes) {
        SCOPED_TRACE(std::string(probe.type) + " " + std::to_string(probe.dx) + "," + std::to_string(probe.dy));
        // Assigning a new list removes the previous probe's tower, which would otherwise stand on
        // the same spot.
        GameTestAccess::towers(state) = {std::make_shared<Tower>(probe.type, 500.0, 430.0)};
        TowerTestAccess::place(*state.towers()[0], 500, 430);  // drones start on their orbit
        draw();
        EXPECT_EQ(at(500 + probe.dx, 430 + probe.dy), probe.colour.value_or(state.towers()[0]->kind().color));
    }
}

TEST_F(SceneTest, BackgroundIsTheSameEveryTimeAndLeavesTheSharedGeneratorAlone) {
    // The first number after seeding with 99 is noted, then the generator is seeded again. If
    // building a renderer took even one number from it, the next uniform() would return a later
    // one.
    shared_random().seed(99);
    const double expected = shared_random().uniform();
    shared_random().seed(99);
    Renderer other(screen.get(), bank);
    EXPECT_EQ(shared_random().uniform(), expected);

    // The comparison below walks both surfaces with one pitch, so it makes sense only if their
    // rows are equally long.
    ASSERT_EQ(other.bg->pitch, renderer->bg->pitch);
    EXPECT_EQ(std::memcmp(other.bg->pixels, renderer->bg->pixels, static_cast<std::size_t>(other.bg->pitch) * 720), 0);
    SDL_Surface* bg = renderer->bg.get();
    EXPECT_EQ(bg->format->Amask, 0u);
    // The grid lies over everything: 27 columns and 15 rows of white.
    for (int y = 0; y < 720; y += 7) {
        // Grid lines are 48 pixels apart: the last column is 26 * 48 = 1248 and the last row 14 *
        // 48 = 672.
        EXPECT_EQ(test::pixel(bg, 0, y), WHITE);
        EXPECT_EQ(test::pixel(bg, 1248, y), WHITE);
    }
    for (int x = 0; x < 1280; x += 7) EXPECT_EQ(test::pixel(bg, x, 672), WHITE);
    EXPECT_NE(test::pixel(bg, 1249, 100), WHITE);
    int grass = 0;
    // Starting at 1 in steps of 3 never meets a grid line, as multiples of 48 are multiples of 3.
    // About one pixel in nine is sampled.
    for (int y = 1; y < 720; y += 3)
        for (int x = 1; x < 1280; x += 3) grass += test::pixel(bg, x, y) == GRASS || test::pixel(bg, x, y) == GRASS_DARK;
    EXPECT_GT(grass, 1000);  // eighty patches of lawn
}

TEST_F(SceneTest, BackgroundGradientRunsFromSkyTopToBottom) {
    SDL_Surface* bg = renderer->bg.get();
    // The first row below the top grid line that no patch covers.
    const auto gradient = [](int y) {
        // Dividing by 719, the last row, makes t run from exactly 0 to exactly 1. Channels are cut
        // to whole numbers, not rounded, and the match below is exact.
        const double t = y / 719.0;
        const auto ch = [t](int a, int b) { return static_cast<int>(a + (b - a) * t); };
        return Rgb{ch(SKY_TOP.r, SKY_BOT.r), ch(SKY_TOP.g, SKY_BOT.g), ch(SKY_TOP.b, SKY_BOT.b)};
    };
    int matched = 0;
    for (int y = 1; y < 720; y += 17) {
        // Column 5 of each grid cell misses the vertical lines, but y reaches 528 = 11 * 48, a
        // horizontal one, so white has to be skipped as well as the lawn.
        for (int x = 5; x < 1280; x += 48) {
            const Rgb c = test::pixel(bg, x, y);
            if (c == GRASS || c == GRASS_DARK || c == WHITE) continue;
            EXPECT_EQ(c, gradient(y)) << x << "," << y;
            ++matched;
        }
    }
    // Guards against a loop that skips nearly everything and so proves nothing: 43 rows of 27
    // columns give 1161 samples.
    EXPECT_GT(matched, 200);
}

TEST_F(SceneTest, ShakenBackgroundLeavesTheUncoveredStripAsItWas) {
    test::fill(screen.get(), MAGENTA);
    renderer->shake = 1.0;
    // Moved 5 right and 4 up, the background leaves columns 0 to 4 and rows 716 to 719 bare. The
    // first two probes lie in those strips, the third just inside the covered part.
    renderer->shake_x = 5;
    renderer->shake_y = -4;
    draw();
    EXPECT_EQ(at(2, 300), MAGENTA);
    EXPECT_EQ(at(600, 718), MAGENTA);
    EXPECT_NE(at(6, 300), MAGENTA);
}

}  // namespace
}  // namespace orvel

namespace orvel {
namespace {

// The busy scene of the drawing tests and benchmarks, with any number of
// enemies and towers: streaks only between pieces that exist.
TEST_F(SceneTest, BusySceneFitsAnyNumberOfPieces) {
    struct Case {
        int enemies;
        int towers;
        std::size_t streaks;
    };
    // In these cases the expected streaks are the smallest of the enemies, the towers and 8: 10
    // enemies and 30 towers give 8, while 100 enemies and 3 towers give 3.
    for (const Case c : {Case{0, 30, 0}, Case{1, 30, 1}, Case{10, 30, 8}, Case{21, 30, 8}, Case{100, 0, 0},
                         Case{100, 3, 3}}) {
        SCOPED_TRACE(::testing::Message() << c.enemies << " enemies, " << c.towers << " towers");
        GameState scene;
        Renderer drawn(screen.get(), bank);
        UiState scene_ui;
        test::fill_busy_scene(scene, drawn, scene_ui, c.enemies, c.towers);
        EXPECT_EQ(scene.enemies().size(), static_cast<std::size_t>(c.enemies));
        // Has to stop the test on a mismatch, because the loop below indexes the projectiles and
        // the towers up to this count.
        ASSERT_EQ(drawn.projectiles.size(), c.streaks);
        for (std::size_t i = 0; i < c.streaks; ++i) {
            const Projectile& p = drawn.projectiles[i];
            EXPECT_EQ(p.x, scene.towers()[i]->x());
            const auto aimed_at = [&p](const std::shared_ptr<Enemy>& e) { return e->x() == p.tx && e->y() == p.ty; };
            EXPECT_TRUE(std::any_of(scene.enemies().begin(), scene.enemies().end(), aimed_at));
        }
        EXPECT_EQ(scene_ui.selected_tower != nullptr, c.towers > 0);
        drawn.draw(scene, scene_ui);
    }
}

TEST(SceneSurfaces, DrawsOnTheWindowSurfaceAndOnScreensOfOtherLayouts) {
    test::SdlVideo video;
    test::TempFolder root;
    std::filesystem::create_directories(sprites_dir(root.path()));
    AssetBank bank(root.path());
    bank.load();
    GameState state;
    UiState ui;

    SDL_Window* window = SDL_CreateWindow("view test", 0, 0, 1280, 720, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Surface* window_surface = SDL_GetWindowSurface(window);
    ASSERT_NE(window_surface, nullptr);
    {
        // The inner scope ends this renderer before the window is destroyed, since SDL frees the
        // window's surface together with the window.
        Renderer renderer(window_surface, bank);
        renderer.draw(state, ui);
        EXPECT_EQ(test::pixel(window_surface, 1264, 114), (Rgb{50, 70, 90}));
    }
    SDL_DestroyWindow(window);

    SurfacePtr rgb565(SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 16, SDL_PIXELFORMAT_RGB565));
    Renderer renderer(rgb565.get(), bank);
    renderer.draw(state, ui);
    const Rgb row = test::pixel(rgb565.get(), 1264, 114);
    // RGB565 keeps 5 bits of red and blue and 6 of green, so colours come back slightly off: red
    // 50 is stored as 6 and reads back as about 49.
    EXPECT_NEAR(row.r, 50, 8);
    EXPECT_NEAR(row.g, 70, 8);
    EXPECT_NEAR(row.b, 90, 8);
    // The same ui has been through two draws by now, so this also shows that a draw replaces the
    // shop's rectangles instead of adding to them.
    EXPECT_EQ(ui.shop_rects.size(), test::SHOP_ROW_COUNT);
}

}  // namespace
}  // namespace orvel
