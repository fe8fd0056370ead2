// Resuming a saved game: a 25-wave game's log read from its file and played
// back headless (the goal is at most 0.5 s), and the size of that file.

#include <benchmark/benchmark.h>

#include <random>

#include "app/game_log_file.hpp"
#include "game/frame_time.hpp"
#include "game/log_player.hpp"
#include "tools/simulator.hpp"

namespace {

using namespace orvel;

// The strong player's victory through all 25 waves from the standard start.
const GameLog& whole_game_log() {
    static const GameLog log = [] {
        tools::SimOptions options;
        options.strategy = "strong";
        options.seed = 3;
        return tools::play_game(options).log;
    }();
    return log;
}

void BM_Resume25WaveLog(benchmark::State& state) {
    const std::string file = game_log_bytes(whole_game_log());
    int wave = 0;
    for (auto _ : state) {
        const GameLogRead read = parse_game_log(file);
        const auto game = replay_log(*read.log);
        wave = game->wm().current;
        benchmark::DoNotOptimize(game->score());
    }
    state.counters["wave"] = wave;
    state.counters["ticks"] = static_cast<double>(whole_game_log().tick_count());
    state.counters["file_bytes"] = static_cast<double>(file.size());
}

// The same game's commands with tick lengths that wobble at random as a real
// frame clock's do (mostly 16 and 17 ms, now and then a late frame cut in two):
// the size a player's 25-wave log takes on disk.
void BM_Write25WaveLogOfARealClock(benchmark::State& state) {
    GameLog log = whole_game_log();
    const std::uint64_t ticks = log.tick_count();
    log.ticks.clear();
    std::mt19937 clock(7);
    std::uniform_int_distribution<int> frame_ms(0, 99);
    for (std::uint64_t i = 0; i < ticks; ++i) {
        const int roll = frame_ms(clock);
        if (roll < 2) {
            const FrameTicks late = frame_ticks(0.033);
            for (int k = 0; k < late.count; ++k) log.add_tick(late.dt);
        } else {
            log.add_tick(roll < 35 ? 0.017 : 0.016);
        }
    }
    std::size_t size = 0;
    for (auto _ : state) size = game_log_bytes(log).size();
    state.counters["file_bytes"] = static_cast<double>(size);
}

}  // namespace

BENCHMARK(BM_Resume25WaveLog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write25WaveLogOfARealClock)->Unit(benchmark::kMillisecond);
