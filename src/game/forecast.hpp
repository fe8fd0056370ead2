#pragma once
// What the next wave will do to the museum, worked out ahead by playing it:
// the game as its log stands is played back into copies of its own, each copy
// draws with a seed of its own, and each plays on without commands to the
// wave's end. The real game, its random source and its log are never touched,
// so a forecast may run on another thread from a copy of the log.
// Also the roads the next wave's ground enemies may take, with their chances.

#include <optional>
#include <stop_token>
#include <utility>
#include <vector>

#include "game/difficulty.hpp"
#include "game/enum_text.hpp"
#include "game/game_log.hpp"
#include "game/types.hpp"

namespace orvel {

class GameState;

// Copies played per forecast: each with other draws.
inline constexpr int FORECAST_RUNS = 8;

// How the wave ends for the museum: unharmed in every run, harmed in some,
// fallen in at least one.
enum class ForecastMark { safe, leaks, falls };
inline constexpr EnumText<ForecastMark, 3> FORECAST_MARK_TEXT{{
    {ForecastMark::safe, "safe"},
    {ForecastMark::leaks, "leaks"},
    {ForecastMark::falls, "falls"},
}};
constexpr const auto& enum_text(ForecastMark) { return FORECAST_MARK_TEXT; }

struct WaveForecast {
    int wave = 0;           // the wave played ahead
    int museum_before = 0;  // the museum's hit points now
    int museum_min = 0;     // the fewest it kept in a run (0: it fell)
    int museum_max = 0;     // the most it kept in a run
    ForecastMark mark = ForecastMark::safe;
};

// The next wave played ahead `runs` times from the game the log describes.
// None when that game is not in a countdown (before wave 1 included) or is
// over, or when `stop` was asked for before the end.
std::optional<WaveForecast> forecast_next_wave(const GameLog& log, int runs = FORECAST_RUNS,
                                               std::stop_token stop = {});

// One road the next wave's ground enemies may take, spawn to museum.
struct RouteChance {
    std::vector<Point> points;
    double chance = 0.0;  // of a ground enemy taking it; the routes' chances add up to 1
    friend bool operator==(const RouteChance&, const RouteChance&) = default;
};

struct WaveRoutes {
    std::vector<RouteChance> ground;  // empty when the next wave has no ground enemies
    // The fliers' straight line, from where they appear to the museum, when
    // the next wave has fliers.
    std::optional<std::pair<Point, Point>> flight;
    friend bool operator==(const WaveRoutes&, const WaveRoutes&) = default;
};

// The routes of the wave coming next, from the core's own route choice for
// the barricades and spike belts standing now; draws nothing. Empty outside a
// countdown.
WaveRoutes next_wave_routes(const GameState& game);

// A wave's weight: the sum of the scaled hit points of every enemy it sends on
// that level.
double wave_weight(Difficulty level, int wave);

}  // namespace orvel
