// Route choice at spawn time: every spawned ground enemy calls
// pick_invasion_path with the threat of the spike belts on the map.
#include <benchmark/benchmark.h>

#include "game/campus_map.hpp"

namespace {

using orvel::CampusMap;
using orvel::EdgeThreat;
using orvel::SpikeSource;

// An unupgraded spike belt on the middle of each of three edges.
std::vector<SpikeSource> three_spike_belts(const CampusMap& map) {
    std::vector<SpikeSource> spikes;
    for (const char* id : {"tower->c1", "w1->w2", "e2->e3"}) {
        for (const auto& edge : map.edges) {
            if (edge.id != id) continue;
            const auto a = map.nodes.at(edge.a);
            const auto b = map.nodes.at(edge.b);
            spikes.push_back({(a.x + b.x) / 2, (a.y + b.y) / 2, 48.0, edge.id});
        }
    }
    return spikes;
}

void BM_PickInvasionPathThreeSpikes(benchmark::State& state) {
    const CampusMap map;
    const EdgeThreat threat = map.build_spike_threat(three_spike_belts(map));
    const orvel::EdgeSet blocked{"c2->c3"};  // one barricade standing
    orvel::RandomSource source(1);
    const orvel::RandomFn rng = source.fn();
    for (auto _ : state) benchmark::DoNotOptimize(map.pick_invasion_path(blocked, rng, threat, 0.62));
}
BENCHMARK(BM_PickInvasionPathThreeSpikes);

// What the game does per spawn: rebuild the threat from its belts, then choose.
void BM_SpikeThreatAndPick(benchmark::State& state) {
    const CampusMap map;
    const auto spikes = three_spike_belts(map);
    orvel::RandomSource source(1);
    const orvel::RandomFn rng = source.fn();
    for (auto _ : state) {
        const EdgeThreat threat = map.build_spike_threat(spikes);
        benchmark::DoNotOptimize(map.pick_invasion_path({}, rng, threat, 0.62));
    }
}
BENCHMARK(BM_SpikeThreatAndPick);

void BM_PickInvasionPathOpenMap(benchmark::State& state) {
    const CampusMap map;
    orvel::RandomSource source(1);
    const orvel::RandomFn rng = source.fn();
    for (auto _ : state) benchmark::DoNotOptimize(map.pick_invasion_path({}, rng));
}
BENCHMARK(BM_PickInvasionPathOpenMap);

}  // namespace

namespace {

// Enemies move with these every frame.
const orvel::NodePath WEST_ROUTE{"spawn", "gate", "tower", "w1", "w2", "w3", "w4", "s1", "s2", "museum"};

void BM_PositionAlongPath(benchmark::State& state) {
    const CampusMap map;
    const double half = map.path_length(WEST_ROUTE) / 2;
    double d = half;
    for (auto _ : state) {
        benchmark::DoNotOptimize(map.position_along_path(WEST_ROUTE, d));
        d = d > half + 10 ? half : d + 0.5;
    }
}
BENCHMARK(BM_PositionAlongPath);

void BM_ClosestOnPath(benchmark::State& state) {
    const CampusMap map;
    const auto p = map.position_along_path(WEST_ROUTE, map.path_length(WEST_ROUTE) / 2);
    for (auto _ : state) benchmark::DoNotOptimize(map.closest_on_path(WEST_ROUTE, p.x + 3, p.y - 2));
}
BENCHMARK(BM_ClosestOnPath);

}  // namespace
