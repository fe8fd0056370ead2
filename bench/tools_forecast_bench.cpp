// The forecast's cost for one countdown: FORECAST_RUNS copies of a basic
// player's game played back from its log and on to the next wave's end.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <variant>

#include "game/forecast.hpp"
#include "tools/simulator.hpp"

namespace {

using namespace orvel;

// The basic player's game on normal, as its log stood on the first tick of
// the countdown before each wave; before wave 1 (which the player starts at
// once), as it stood before the start.
const std::map<int, GameLog>& countdown_logs() {
    static const std::map<int, GameLog> logs = [] {
        std::map<int, GameLog> found;
        tools::SimOptions options;
        options.seed = 4;
        GameLog first = tools::play_game(options, [&](const GameState& game, const TickResult&,
                                                      const std::vector<GameEvent>&) {
                            if (!game.playing() || !game.wm().in_intermission) return;
                            found.try_emplace(game.wm().current + 1, game.log());
                        }).log;
        first.ticks.clear();
        first.result.reset();
        const auto start = std::find_if(first.commands.begin(), first.commands.end(), [](const LogCommand& c) {
            return std::holds_alternative<StartWaveEarly>(c.command);
        });
        first.commands.erase(start, first.commands.end());
        found.try_emplace(1, std::move(first));
        return found;
    }();
    return logs;
}

void BM_ForecastCountdown(benchmark::State& state) {
    const int wave = static_cast<int>(state.range(0));
    const auto found = countdown_logs().find(wave);
    if (found == countdown_logs().end()) {
        state.SkipWithError("the game never reached that countdown");
        return;
    }
    const GameLog& log = found->second;
    int museum = 0;
    for (auto _ : state) {
        const std::optional<WaveForecast> forecast = forecast_next_wave(log);
        museum = forecast ? forecast->museum_min : -1;
        benchmark::DoNotOptimize(museum);
    }
    state.counters["ticks_in_log"] = static_cast<double>(log.tick_count());
    state.counters["museum_min"] = museum;
    state.counters["runs"] = FORECAST_RUNS;
}

}  // namespace

BENCHMARK(BM_ForecastCountdown)
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
