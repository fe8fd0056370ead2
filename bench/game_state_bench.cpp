// One tick of the game at wave-24 load: 99 enemies spread along their routes,
// 30 towers of mixed kinds (3 of them spike belts) and 2 barricades; and the
// same field with a smaller or larger horde (wave 24's mix, repeated), to show
// how the tick grows.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "../tests/support/enemy_test_access.hpp"
#include "../tests/support/game_test_access.hpp"
#include "game/state.hpp"

namespace {

using namespace orvel;

struct Spot {
    const char* kind;
    double x, y;  // design units
};

// Valid spots around the road every enemy takes, and the branches behind it.
const std::vector<Spot> TOWER_SPOTS{
    {"megaphone", 245, 83},  {"spikes", 240, 134},    {"megaphone", 200, 170}, {"spikes", 290, 137},
    {"cryo", 275, 83},       {"spikes", 365, 190},    {"megaphone", 170, 170}, {"laser", 215, 55},
    {"megaphone", 105, 70},  {"cannon", 225, 198},    {"laser", 440, 225},     {"bookCannon", 490, 270},
    {"megaphone", 75, 45},   {"cryo", 45, 70},        {"gavel", 690, 334},     {"tuitionTrap", 690, 274},
    {"bassCannon", 577, 402}, {"debugger", 552, 117}, {"tesla", 130, 243},     {"tesla", 130, 300},
    {"laser", 445, 60},      {"patrolDrone", 505, 215}, {"megaphone", 430, 170}, {"siegeDrone", 45, 40},
    {"laser", 475, 45},      {"cannon", 230, 373},    {"laser", 722, 157},     {"cryo", 480, 170},
    {"megaphone", 460, 150}, {"cannon", 790, 365},
};

// `enemies` = 0: wave 24 exactly as composed.
std::unique_ptr<GameState> wave24_game(RandomSource& source, std::size_t enemies = 0) {
    auto game = std::make_unique<GameState>(GameOptions{.gold = 1000000, .rng = source.fn()});
    GameState& g = *game;
    const double s = g.map()->scale;
    GameTestAccess::wm(g).current = 24;
    GameTestAccess::wm(g).in_intermission = false;
    GameTestAccess::wm(g).active = true;

    for (const Spot& spot : TOWER_SPOTS) g.place_tower(spot.kind, spot.x * s, spot.y * s);
    g.place_barricade(400 * s, 120 * s);  // tower->e1
    g.place_barricade(300 * s, 160 * s);  // tower->w1

    // The whole wave on the field, spread from the spawn to near the museum.
    const std::vector<SpawnEntry> queue = GameTestAccess::wm(g).compose(24);
    const std::size_t count = enemies == 0 ? queue.size() : enemies;
    for (std::size_t i = 0; i < count; ++i) {
        auto enemy = g.add_enemy(queue[i % queue.size()].type, 24);
        const double share = static_cast<double>(i) / static_cast<double>(count);
        if (enemy->flying()) {
            EnemyTestAccess::set_flight_seg(*enemy, static_cast<int>(share * 5));
        } else {
            EnemyTestAccess::walk_to(*enemy, share * g.map()->path_length(enemy->node_path()) * 0.95);
        }
    }
    g.drain_events();
    return game;
}

void run_ticks(benchmark::State& state, std::size_t enemies) {
    RandomSource source{24};
    {
        const auto sample = wave24_game(source, enemies);
        int spikes = 0;
        for (const auto& t : sample->towers()) spikes += t->kind().contact;
        state.counters["enemies"] = static_cast<double>(sample->enemies().size());
        state.counters["towers"] = static_cast<double>(sample->towers().size());
        state.counters["spikes"] = spikes;
        state.counters["barricades"] = static_cast<double>(sample->barricades().size());
    }
    std::unique_ptr<GameState> game;
    std::vector<GameEvent> dropped;
    int ticks_on_this_field = 0;
    for (auto _ : state) {
        // A fresh field every few ticks, so the load stays that of wave 24.
        if (!game || ticks_on_this_field == 10) {
            state.PauseTiming();
            game = wave24_game(source, enemies);
            ticks_on_this_field = 0;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(game->update(1.0 / 60.0));
        ++ticks_on_this_field;
        game->drain_events(dropped);
    }
}

void BM_TickAtWave24(benchmark::State& state) { run_ticks(state, 0); }
BENCHMARK(BM_TickAtWave24)->Unit(benchmark::kMicrosecond);

void BM_TickEnemies(benchmark::State& state) { run_ticks(state, static_cast<std::size_t>(state.range(0))); }
BENCHMARK(BM_TickEnemies)->Arg(25)->Arg(100)->Arg(400)->Arg(800)->Unit(benchmark::kMicrosecond);

}  // namespace
