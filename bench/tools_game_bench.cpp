// A whole game at 60 ticks per second with the built-in strategy, measured as
// game seconds played per wall-clock second ("x_realtime").

#include <benchmark/benchmark.h>

#include <optional>

#include "tools/simulator.hpp"

namespace {

using namespace orvel::tools;

void run_games(benchmark::State& state, std::optional<int> gold, const char* strategy = "basic") {
    SimOptions options;
    options.dt = 1.0 / 60.0;
    options.gold = gold;
    options.strategy = strategy;
    double game_seconds = 0.0;
    GameReport report;
    for (auto _ : state) {
        report = play_game(options);
        game_seconds += report.time;
    }
    state.counters["x_realtime"] = benchmark::Counter(game_seconds, benchmark::Counter::kIsRate);
    state.counters["wave"] = report.wave;
    state.counters["victory"] = report.status == orvel::GameStatus::victory ? 1 : 0;
    state.counters["ticks"] = static_cast<double>(report.ticks);
}

// The standard start: the basic strategy falls around wave 11.
void BM_GameStandardStart(benchmark::State& state) { run_games(state, 520); }
// A rich start: the strategy builds up to ~140 towers and plays all 25 waves.
void BM_GameAll25Waves(benchmark::State& state) { run_games(state, 30000); }

// A player's whole game: the strong strategy wins all 25 waves from the
// standard start with the towers a player can afford.
void BM_GameStrongAll25Waves(benchmark::State& state) { run_games(state, std::nullopt, "strong"); }

BENCHMARK(BM_GameStandardStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameStrongAll25Waves)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameAll25Waves)->Unit(benchmark::kMillisecond);

}  // namespace
