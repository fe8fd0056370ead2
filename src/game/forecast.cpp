#include "game/forecast.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

#include "game/enemy_types.hpp"
#include "game/log_player.hpp"
#include "game/state.hpp"
#include "game/wave_ease.hpp"

namespace orvel {

namespace {

// The copies play on as the game program does at 60 frames a second.
constexpr double FORECAST_TICK = 1.0 / 60.0;
// Game time a copy may play past the log before it is given up on: far more
// than any countdown and wave take, so only a wave that cannot end reaches it.
constexpr double FORECAST_TIME_LIMIT = 1200.0;

// Mixes the bits of a seed (splitmix64), so that neighbouring games, waves
// and runs draw streams that have nothing in common.
std::uint64_t mixed(std::uint64_t value) {
    value += 0x9E3779B97F4A7C15ULL;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ULL;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBULL;
    return value ^ (value >> 31);
}

// The seed of one run: the game's, the wave's and the run's own.
std::uint64_t run_seed(std::uint64_t game_seed, int wave, int run) {
    return mixed(mixed(mixed(game_seed) ^ static_cast<std::uint64_t>(wave)) ^ static_cast<std::uint64_t>(run));
}

bool in_countdown(const GameState& game) {
    const WaveManager& wm = game.wm();
    return game.playing() && wm.in_intermission && !wm.completed && wm.current < wm.total;
}

// The game the log describes, played into a fresh copy with the events
// dropped on the way; null when `stop` was asked for first.
std::unique_ptr<GameState> played_back(const GameLog& log, const std::stop_token& stop) {
    LogPlayer player(log);
    std::vector<GameEvent> dropped;
    player.step();  // the commands before the first tick
    while (!player.finished()) {
        if (stop.stop_requested()) return nullptr;
        player.step();
        player.game().drain_events(dropped);
    }
    player.game().drain_events(dropped);
    return player.take_game();
}

// Plays the copy without commands until wave `wave` has started and been
// cleared, or the game has ended; false when `stop` was asked for first.
bool play_wave(GameState& copy, int wave, const std::stop_token& stop) {
    const double give_up = copy.time() + FORECAST_TIME_LIMIT;
    TickResult tick;
    std::vector<GameEvent> dropped;
    while (copy.playing() && copy.time() < give_up) {
        const WaveManager& wm = copy.wm();
        if (wm.current >= wave && !wm.active) break;
        if (stop.stop_requested()) return false;
        copy.update(FORECAST_TICK, tick);
        copy.drain_events(dropped);
    }
    return true;
}

}  // namespace

std::optional<WaveForecast> forecast_next_wave(const GameLog& log, int runs, std::stop_token stop) {
    if (runs < 1 || !log.replayable || !plays_back_today(log.simulation_version, log.difficulty) || log.result) {
        return std::nullopt;
    }

    WaveForecast forecast;
    bool fell = false;
    for (int run = 0; run < runs; ++run) {
        if (stop.stop_requested()) return std::nullopt;
        const std::unique_ptr<GameState> copy = played_back(log, stop);
        if (!copy) return std::nullopt;
        if (run == 0) {
            if (!in_countdown(*copy)) return std::nullopt;
            forecast.wave = copy->wm().current + 1;
            forecast.museum_before = copy->museum_hp();
            forecast.museum_min = forecast.museum_before;
            forecast.museum_max = 0;
        }
        copy->reseed_for_forecast(run_seed(log.seed, forecast.wave, run));
        if (!play_wave(*copy, forecast.wave, stop)) return std::nullopt;

        const int museum = copy->museum_hp();
        forecast.museum_min = std::min(forecast.museum_min, museum);
        forecast.museum_max = std::max(forecast.museum_max, museum);
        fell = fell || museum <= 0 || copy->status() == GameStatus::gameover;
    }

    if (fell) {
        forecast.mark = ForecastMark::falls;
    } else if (forecast.museum_min < forecast.museum_before) {
        forecast.mark = ForecastMark::leaks;
    } else {
        forecast.mark = ForecastMark::safe;
    }
    return forecast;
}

namespace {

// Chance of each candidate for one ground enemy of avoid chance `avoid`, as
// draw_invasion_path draws: with threat, it avoids with that chance (weights
// falling with the cost) and otherwise picks uniformly; without, uniformly.
std::vector<double> branch_chances(const std::vector<RouteCandidate>& candidates, bool has_threat, double avoid) {
    const std::size_t count = candidates.size();
    const double uniform = 1.0 / static_cast<double>(count);
    std::vector<double> chances(count, uniform);
    if (!has_threat) return chances;

    std::vector<double> weights(count);
    double total = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        weights[i] = 1.0 / std::pow(std::max(CampusMap::WEIGHT_FLOOR, candidates[i].cost), CampusMap::WEIGHT_EXPONENT);
        total += weights[i];
    }
    for (std::size_t i = 0; i < count; ++i) {
        // With no weight at all the avoiding draw never lands and takes the last branch.
        const double avoided = total > 0.0 ? weights[i] / total : (i + 1 == count ? 1.0 : 0.0);
        chances[i] = avoid * avoided + (1.0 - avoid) * uniform;
    }
    return chances;
}

std::vector<Point> points_of(const CampusMap& map, const NodePath& path) {
    std::vector<Point> points;
    points.reserve(path.size());
    for (const NodeId& node : path) points.push_back(map.nodes.at(node));
    return points;
}

}  // namespace

WaveRoutes next_wave_routes(const GameState& game) {
    WaveRoutes routes;
    if (!in_countdown(game)) return routes;
    const CampusMap& map = *game.map();

    // The next wave's walkers, kind by kind, and whether anything flies.
    std::vector<KindCount> walkers;
    int walker_count = 0;
    for (const KindCount& kind : game.wm().upcoming()) {
        if (ENEMY_TYPES.at(kind.kind).flying) {
            routes.flight = std::pair{map.nodes.at(map.spawn_id), map.nodes.at(map.goal_id)};
        } else if (kind.count > 0) {
            walkers.push_back(kind);
            walker_count += kind.count;
        }
    }
    if (walker_count == 0) return routes;

    const EdgeSet blocked = game.blocked_edges();
    const EdgeThreat threat = game.spike_threat();
    std::vector<RouteCandidate> candidates = map.route_candidates(blocked, threat);
    bool has_threat = !threat.empty();
    if (candidates.empty()) {
        // No branch from the fork: the plain shortest way, or, when even that
        // is closed, a uniform pick on the open map, as a spawn falls back.
        if (const std::optional<NodePath> plain = map.find_path(map.spawn_id, map.goal_id, blocked)) {
            routes.ground.push_back({points_of(map, *plain), 1.0});
            return routes;
        }
        candidates = map.route_candidates();
        has_threat = false;
        if (candidates.empty()) {
            if (const std::optional<NodePath> open = map.find_path(map.spawn_id, map.goal_id)) {
                routes.ground.push_back({points_of(map, *open), 1.0});
            }
            return routes;
        }
    }

    std::vector<double> chances(candidates.size(), 0.0);
    for (const KindCount& kind : walkers) {
        const std::vector<double> own = branch_chances(candidates, has_threat, ENEMY_TYPES.at(kind.kind).avoid_chance);
        const double share = static_cast<double>(kind.count) / walker_count;
        for (std::size_t i = 0; i < candidates.size(); ++i) chances[i] += share * own[i];
    }
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        routes.ground.push_back({points_of(map, candidates[i].path), chances[i]});
    }
    return routes;
}

double wave_weight(Difficulty level, int wave) {
    if (wave < 1) return 0.0;
    const DifficultyRules& rules = difficulty_rules(level);
    const std::vector<double> eases = wave_eases(rules.enemy_hp_factor, rules.max_wave_rise, wave);
    const double ease = eases.empty() ? 1.0 : eases.back();
    return scaled_wave_weight(wave, rules.enemy_hp_factor * ease);
}

}  // namespace orvel
