// One tower pass of a busy wave: thirty towers of every kind against a hundred
// enemies spread over the three branches of the campus.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "../tests/support/enemy_test_access.hpp"
#include "../tests/support/tower_test_access.hpp"
#include "game/campus_map.hpp"
#include "game/enemy.hpp"
#include "game/random.hpp"
#include "game/tower.hpp"

namespace orvel {
namespace {

constexpr double DT = 1.0 / 60.0;

struct Field {
    CampusMap map;
    EnemyList enemies;
    std::vector<std::shared_ptr<Tower>> towers;

    Field() {
        const auto routes = map.route_candidates();
        SequenceRng rng{0.3};
        for (int i = 0; i < 100; ++i) {
            const NodePath& path = routes[static_cast<std::size_t>(i) % routes.size()].path;
            const double along = map.path_length(path) * (0.05 + 0.9 * (i / 100.0));
            const PathPosition at = map.position_along_path(path, along);
            // Every tenth one flies, the rest walk; none dies during the run.
            auto enemy = std::make_shared<Enemy>(i % 10 == 0 ? "glider" : "freshman", map, path);
            EnemyTestAccess::place(*enemy, at.x, at.y);
            EnemyTestAccess::set_path_progress(*enemy, along / map.path_length(path));
            EnemyTestAccess::set_hp(*enemy, 1e15);
            enemies.push_back(enemy);
        }
        const std::vector<std::string> keys = TOWER_TYPES.keys();
        for (int i = 0; i < 30; ++i) {
            const std::string& key = keys[static_cast<std::size_t>(i) % keys.size()];
            const NodePath& path = routes[static_cast<std::size_t>(i) % routes.size()].path;
            const PathPosition at = map.position_along_path(path, map.path_length(path) * (0.1 + 0.8 * (i / 30.0)));
            // Spike belts (contact towers) lie on the road, everything else a little beside it.
            const bool contact = TOWER_TYPES.at(key).contact;
            const double offset = contact ? 0.0 : 45.0;
            towers.push_back(std::make_shared<Tower>(key, at.x + offset, at.y - offset,
                                                     TowerOptions{.range_scale = range_scale(TOWER_TYPES.at(key), map.scale)},
                                                     rng.fn()));
        }
    }
};

// Steady play: cooldowns run, so only some towers attack in a given tick.
void BM_TowerPassSteady(benchmark::State& state) {
    Field field;
    std::size_t shots = 0;
    for (auto _ : state) {
        for (const auto& tower : field.towers) {
            if (auto shot = tower->update(field.enemies, DT)) ++shots;
        }
        benchmark::DoNotOptimize(shots);
    }
    state.counters["shots_per_pass"] = benchmark::Counter(static_cast<double>(shots), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TowerPassSteady);

// Worst case: every tower is ready and attacks in the same tick.
void BM_TowerPassAllReady(benchmark::State& state) {
    Field field;
    std::size_t shots = 0;
    for (auto _ : state) {
        for (const auto& tower : field.towers) {
            TowerTestAccess::set_cooldown(*tower, 0.0);
            if (auto shot = tower->update(field.enemies, DT)) ++shots;
        }
        benchmark::DoNotOptimize(shots);
    }
    state.counters["shots_per_pass"] = benchmark::Counter(static_cast<double>(shots), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TowerPassAllReady);

}  // namespace
}  // namespace orvel
