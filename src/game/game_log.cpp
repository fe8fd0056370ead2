/*
 * Stores a game's ticks as runs of equal length: add_tick lengthens the last run or opens a new
 * one, tick_count sums the runs, and same_play compares whole logs through them.
 */
#include "game/game_log.hpp"

#include <bit>

namespace orvel {

bool operator==(const TickRun& a, const TickRun& b) {
    // Bit for bit: a replay must pass the very same numbers.
    return std::bit_cast<std::uint64_t>(a.dt) == std::bit_cast<std::uint64_t>(b.dt) && a.count == b.count;
}

std::uint64_t GameLog::tick_count() const {
    std::uint64_t total = 0;
    for (const TickRun& run : ticks) total += run.count;
    return total;
}

void GameLog::add_tick(double dt) {
    // Only the last run is compared, which keeps the order: 0.016, 0.016, 0.02, 0.016 become runs
    // of 2, 1 and 1.
    if (!ticks.empty() && std::bit_cast<std::uint64_t>(ticks.back().dt) == std::bit_cast<std::uint64_t>(dt)) {
        ++ticks.back().count;
    } else {
        ticks.push_back({dt, 1});
    }
}

// map_layout is left out as well, since the stamp in map stands for it.
bool GameLog::same_play(const GameLog& other) const {
    return simulation_version == other.simulation_version && seed == other.seed &&
           replayable == other.replayable && difficulty == other.difficulty && map == other.map && ticks == other.ticks &&
           commands == other.commands && result == other.result;
}

}  // namespace orvel
