// The forecast of the next wave: played ahead on copies from the game's log,
// never touching the game itself; and the routes of the next wave with their
// chances, worked out without a draw.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <stop_token>
#include <string>
#include <vector>

#include "game/forecast.hpp"
#include "game/state.hpp"
#include "support/game_snapshot.hpp"

namespace orvel {
namespace {

constexpr double TICK = 1.0 / 60.0;

// An ended game is never in a countdown here, whatever phase its waves report.
bool in_countdown(const GameState& game) {
    return game.playing() && game.wm().progress().phase == WavePhase::intermission;
}

// Straight interpolation between two named nodes: t = 0 gives a, t = 1 gives b and 0.5 the
// midpoint.
Point along(const GameState& game, const char* a, const char* b, double t) {
    const Point pa = game.map()->nodes.at(a);
    const Point pb = game.map()->nodes.at(b);
    return {pa.x + (pb.x - pa.x) * t, pa.y + (pb.y - pa.y) * t};
}

// A spike belt on the one road every walker takes, and a megaphone over it.
void build_strong_defence(GameState& game) {
    const Point spot = along(game, "gate", "tower", 0.5);
    // A failed ASSERT leaves only this helper, not the test that called it; the test would go on
    // with a weaker defence.
    ASSERT_TRUE(game.place_tower("spikes", spot.x, spot.y).ok);
    ASSERT_TRUE(game.place_tower("megaphone", 245, 83).ok);
}

struct Played {
    std::vector<std::string> ticks;  // the whole state after each tick
    GameLog log;
};

// Plays to the end of wave `last`: each countdown is cut short after a second.
// `at_countdown_tick` is called before every tick of a countdown.
Played play_recorded(int last, const std::function<void(const GameState&)>& at_countdown_tick) {
    GameState game{GameOptions{.seed = 77}};
    build_strong_defence(game);
    std::vector<std::string> ticks;
    int countdown_ticks = 0;
    // Stops as soon as wave `last` is over, before the callback can see the countdown that follows
    // it.
    while (game.playing() && !(game.wm().current == last && !game.wm().active)) {
        if (in_countdown(game)) {
            at_countdown_tick(game);
            // Sixty ticks of 1/60 s make the second. The callback has already run for this tick,
            // so each countdown gives exactly 60 calls.
            if (++countdown_ticks == 60) {
                countdown_ticks = 0;
                game.start_wave_early();
            }
        }
        game.update(TICK);
        game.drain_events();
        std::string tick = testing::whole_state(game);
        // The log's sizes join the snapshot, so a tick or command that a forecast slipped into the
        // game's own log shows up at the very tick it happened.
        tick += "log " + std::to_string(game.log().tick_count()) + " " + std::to_string(game.log().commands.size());
        ticks.push_back(std::move(tick));
    }
    return {ticks, game.log()};
}

TEST(ForecastTest, AskingForForecastsChangesNothingInTheGame) {
    int forecasts = 0;
    const Played asked = play_recorded(3, [&](const GameState& game) {
        // Two runs per forecast keep this affordable, as it is asked at every countdown tick.
        const std::optional<WaveForecast> forecast = forecast_next_wave(game.log(), 2);
        ASSERT_TRUE(forecast);
        EXPECT_EQ(forecast->wave, game.wm().current + 1);
        EXPECT_EQ(forecast->museum_before, game.museum_hp());
        ++forecasts;
    });
    const Played plain = play_recorded(3, [](const GameState&) {});
    // Countdowns before waves 1, 2 and 3, 60 calls each. Without this count the comparison could
    // pass with no forecast ever asked.
    EXPECT_EQ(forecasts, 3 * 60);
    // The loop below indexes both lists by the length of the first.
    ASSERT_EQ(asked.ticks.size(), plain.ticks.size());
    for (std::size_t i = 0; i < asked.ticks.size(); ++i) ASSERT_EQ(asked.ticks[i], plain.ticks[i]) << "tick " << i;
    EXPECT_TRUE(asked.log.same_play(plain.log));
    EXPECT_TRUE(asked.log.replayable);
}

TEST(ForecastTest, TheSameLogForecastsAlike) {
    GameState game{GameOptions{.seed = 5}};
    // About 3.3 seconds of play, so the forecast has to pick the game up in the middle of its
    // countdown.
    for (int i = 0; i < 200; ++i) game.update(TICK);
    const GameLog log = game.log();
    const std::optional<WaveForecast> first = forecast_next_wave(log, 3);
    const std::optional<WaveForecast> second = forecast_next_wave(log, 3);
    ASSERT_TRUE(first && second);
    // Each forecast makes three runs of its own, yet the spread between them must depend on
    // nothing but the log.
    EXPECT_EQ(first->museum_min, second->museum_min);
    EXPECT_EQ(first->museum_max, second->museum_max);
    EXPECT_EQ(first->mark, second->mark);
    EXPECT_TRUE(game.log().same_play(log));  // asked from a copy: the game's own log is as it was
}

TEST(ForecastTest, AStrongDefenceIsSafeAndNoDefenceFalls) {
    GameState defended{GameOptions{.seed = 11}};
    build_strong_defence(defended);
    const std::optional<WaveForecast> safe = forecast_next_wave(defended.log());
    ASSERT_TRUE(safe);
    EXPECT_EQ(safe->wave, 1);
    EXPECT_EQ(safe->museum_before, defended.museum_hp());
    // Lowest and highest both equal the starting value: no run lost a single point.
    EXPECT_EQ(safe->museum_min, safe->museum_before);
    EXPECT_EQ(safe->museum_max, safe->museum_before);
    EXPECT_EQ(safe->mark, ForecastMark::safe);

    // Without towers every walker gets through: find the countdown before the
    // wave that ends the game.
    GameState bare{GameOptions{.difficulty = Difficulty::hard, .seed = 11}};
    std::optional<WaveForecast> last;
    while (bare.playing()) {
        // True while the countdown still stands at its full intermission length, so it is forecast
        // at its start and not again on every tick.
        if (in_countdown(bare) && bare.wm().progress().remaining == bare.wm().intermission_dur) {
            last = forecast_next_wave(bare.log(), 2);
            ASSERT_TRUE(last);
            EXPECT_LT(last->museum_min, last->museum_before) << "wave " << last->wave;
        }
        bare.update(TICK);
        bare.drain_events();
    }
    ASSERT_EQ(bare.status(), GameStatus::gameover);
    ASSERT_TRUE(last);
    // The forecast kept from the last countdown must be for the very wave in which the museum
    // fell.
    EXPECT_EQ(last->wave, bare.wm().current);
    EXPECT_EQ(last->museum_min, 0);
    EXPECT_EQ(last->mark, ForecastMark::falls);
}

TEST(ForecastTest, LeaksMarkAWaveThatHarmsWithoutEndingTheGame) {
    GameState bare{GameOptions{.seed = 3}};
    const std::optional<WaveForecast> forecast = forecast_next_wave(bare.log());
    ASSERT_TRUE(forecast);
    // Strictly between nothing and the starting value: at 0 the mark would be falls, and with no
    // loss it would be safe.
    EXPECT_GT(forecast->museum_min, 0);
    EXPECT_LT(forecast->museum_min, forecast->museum_before);
    EXPECT_EQ(forecast->mark, ForecastMark::leaks);
}

TEST(ForecastTest, AStopAskedForEndsTheForecastWithNone) {
    GameState game{GameOptions{.seed = 9}};
    game.update(TICK);
    std::stop_source stop;
    stop.request_stop();
    EXPECT_FALSE(forecast_next_wave(game.log(), FORECAST_RUNS, stop.get_token()));
    // A token whose source never asked for a stop changes nothing, so the empty answer above is
    // due to the stop and not to the log.
    EXPECT_TRUE(forecast_next_wave(game.log(), 1, std::stop_source{}.get_token()));
}

TEST(ForecastTest, NoForecastOutsideACountdown) {
    GameState game{GameOptions{.seed = 4}};
    ASSERT_TRUE(game.start_wave_early().ok);
    // No tick has passed since the start: the command alone ends the countdown.
    EXPECT_FALSE(forecast_next_wave(game.log()));
    EXPECT_TRUE(next_wave_routes(game).ground.empty());
    EXPECT_FALSE(next_wave_routes(game).flight);

    // A game that is over has no next wave.
    GameState lost{GameOptions{.difficulty = Difficulty::hard, .seed = 4}};
    while (lost.playing()) lost.update(0.25);
    EXPECT_FALSE(forecast_next_wave(lost.log()));
    EXPECT_TRUE(next_wave_routes(lost).ground.empty());

    // A log that cannot be played back forecasts nothing.
    GameLog unplayable = GameState{GameOptions{.seed = 4}}.log();
    // The log is otherwise a fresh, playable one, so the flag alone decides.
    unplayable.replayable = false;
    EXPECT_FALSE(forecast_next_wave(unplayable));
    EXPECT_FALSE(forecast_next_wave(GameState{GameOptions{.seed = 4}}.log(), 0));
}

double chance_sum(const WaveRoutes& routes) {
    // The start value sets the type of the sum: a plain 0 would cut every partial sum down to an
    // int.
    return std::accumulate(routes.ground.begin(), routes.ground.end(), 0.0,
                           [](double sum, const RouteChance& route) { return sum + route.chance; });
}

TEST(ForecastTest, RoutesShareTheWalkersAndABarricadeClosesOne) {
    GameState game{GameOptions{.seed = 2}};
    const CampusMap& map = *game.map();
    const WaveRoutes open = next_wave_routes(game);
    ASSERT_EQ(open.ground.size(), 3u);  // west, east and centre from the fork
    EXPECT_NEAR(chance_sum(open), 1.0, 1e-12);
    for (const RouteChance& route : open.ground) {
        EXPECT_NEAR(route.chance, 1.0 / 3.0, 1e-12);
        // Guards front and back below against an empty route.
        ASSERT_GE(route.points.size(), 2u);
        EXPECT_EQ(route.points.front(), map.nodes.at(map.spawn_id));
        EXPECT_EQ(route.points.back(), map.nodes.at(map.goal_id));
    }
    EXPECT_FALSE(open.flight);  // wave 1 only walks

    const Point centre = along(game, "tower", "c1", 0.5);
    ASSERT_TRUE(game.place_barricade(centre.x, centre.y).ok);
    const WaveRoutes closed = next_wave_routes(game);
    // The blocked route is dropped, not kept with a chance of zero, and the other two share its
    // third: 1/2 each.
    ASSERT_EQ(closed.ground.size(), 2u);
    EXPECT_NEAR(chance_sum(closed), 1.0, 1e-12);
    const Point c1 = map.nodes.at("c1");
    for (const RouteChance& route : closed.ground) {
        EXPECT_NEAR(route.chance, 0.5, 1e-12);
        EXPECT_EQ(std::count(route.points.begin(), route.points.end(), c1), 0);
    }
}

TEST(ForecastTest, SpikesTiltTheChancesByEachKindsAvoidance) {
    GameState game{GameOptions{.seed = 2}};
    const Point spot = along(game, "tower", "c1", 0.5);
    ASSERT_TRUE(game.place_tower("spikes", spot.x, spot.y).ok);
    const WaveRoutes routes = next_wave_routes(game);
    // Unlike a barricade, spikes leave the route open and only make it less likely.
    ASSERT_EQ(routes.ground.size(), 3u);
    EXPECT_NEAR(chance_sum(routes), 1.0, 1e-12);

    // Avoiding, the walkers take west, east and centre with about 0.374,
    // 0.503 and 0.123; otherwise each a third. Wave 1: three freshmen (avoid
    // 0.72) and one swarm (0.82).
    const double avoided[] = {0.374, 0.503, 0.123};
    for (std::size_t i = 0; i < 3; ++i) {
        // A walker avoids with its kind's chance and otherwise picks evenly. For the centre, a
        // freshman gives 0.72 * 0.123 + 0.28 / 3, about 0.182.
        const double freshman = 0.72 * avoided[i] + 0.28 / 3;
        const double swarm = 0.82 * avoided[i] + 0.18 / 3;
        // Weighted by head count, three freshmen to one swarm: the centre ends near 0.177 instead
        // of 0.333. The tolerance covers the three-decimal shares above, whose order must match
        // that of the routes.
        EXPECT_NEAR(routes.ground[i].chance, 0.75 * freshman + 0.25 * swarm, 2e-3) << "route " << i;
    }
}

TEST(ForecastTest, FliersGetTheirStraightLine) {
    // Nothing is built here, so the easy level has to carry the museum through four undefended
    // waves; the check in the loop confirms that it does.
    GameState game{GameOptions{.difficulty = Difficulty::easy, .seed = 2}};
    for (int wave = 0; wave < 4; ++wave) {
        ASSERT_TRUE(game.start_wave_early().ok);
        while (game.wm().active) game.update(0.25);
        ASSERT_TRUE(game.playing());
    }
    // Wave 5 brings a glider.
    const WaveRoutes routes = next_wave_routes(game);
    ASSERT_TRUE(routes.flight);
    EXPECT_EQ(routes.flight->first, game.map()->nodes.at(game.map()->spawn_id));
    EXPECT_EQ(routes.flight->second, game.map()->nodes.at(game.map()->goal_id));
    // The flight line stands apart from the ground routes: the glider takes no share of the
    // walkers' chances.
    EXPECT_NEAR(chance_sum(routes), 1.0, 1e-12);
}

}  // namespace
}  // namespace orvel
