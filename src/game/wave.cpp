/*
 * Turns a wave number into a list of enemies and runs the cycle of countdown, spawning and waiting
 * for the field to clear. Each `update` either counts down and calls `start_next`, which fills the
 * queue through `compose`, or takes due entries off that queue and builds enemies from them. It
 * does not end a wave: the caller has to do that through `notify_cleared` or `begin_intermission`.
 * Shuffles and route draws share one generator, so an added or reordered draw changes what is
 * drawn after it.
 */
#include "game/wave.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/campus_map.hpp"
#include "game/enemy.hpp"
#include "game/enemy_types.hpp"
#include "game/wave_ease.hpp"
#include "game/wave_recipes.hpp"

namespace orvel {
namespace {

// Bosses lead a wave's queue; an unknown kind is no boss.
bool is_boss(const std::string& kind) {
    const EnemyType* type = ENEMY_TYPES.find(kind);
    return type != nullptr && type->boss;
}

// Rounds down, where `/` cuts toward zero: -1 over 4 gives 0 with remainder -1, and the differing
// signs lower it to -1. `b` must not be zero.
int floor_div(int a, int b) {
    int q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Appends trunc(count) entries (none for a negative count).
void add_entries(std::vector<SpawnEntry>& list, std::string_view kind, double count, double delay) {
    const long long n = std::max(0LL, truncate_toward_zero(count));
    for (long long i = 0; i < n; ++i) list.push_back(SpawnEntry{std::string(kind), delay});
}

// Draws no random numbers, so `wave_makeup` counts the same entries that `compose` shuffles. A
// wave below 1 yields an empty list.
std::vector<SpawnEntry> entries_in_order(int w) {
    std::vector<SpawnEntry> list;
    const double scale = delay_scale(w);
    const auto add = [&](const WaveRow& row, double count) {
        add_entries(list, row.kind, count, row.scaled ? row.delay * scale : row.delay);
    };

    if (w < FIRST_RECIPE_WAVE) {
        for (const WaveRow& row : early_wave_rows(w)) add(row, row.value);
        return list;
    }

    const WaveRecipe& recipe = recipe_for_wave(w);
    // In wave 11 the third recipe gives 2.1 × 11 = 23.1, cut to 23, and so a base of 31; in wave
    // 12 the second keeps the fraction: 9 + 21.6 = 30.6.
    const double per_wave = recipe.base_per_wave * w;
    const double base =
        recipe.base_const + (recipe.truncate_product ? static_cast<double>(truncate_toward_zero(per_wave)) : per_wave);
    double shared = base;  // what the `base_share` rows leave for the `base_rest` row
    for (const WaveRow& row : recipe.rows) {
        double count = 0.0;
        switch (row.rule) {
        case CountRule::fixed: count = row.value; break;
        case CountRule::base_times: count = base * row.value; break;
        case CountRule::base_over: count = base / row.value; break;
        case CountRule::stepped: count = 1 + floor_div(w - row.offset, row.divisor); break;
        case CountRule::base_share:
            count = static_cast<double>(truncate_toward_zero(row.value * base));
            shared -= count;
            break;
        // Must follow the share rows, which lower `shared` first. With a base of 31 they take 6, 5
        // and 6, which leaves 14, so the four counts still add up to 31.
        case CountRule::base_rest: count = shared; break;
        }
        add(row, count);
    }
    return list;
}

// Adds one enemy of `kind` to the tally, keeping the kinds in first-seen order.
void tally(std::vector<KindCount>& counts, const std::string& kind) {
    for (KindCount& entry : counts) {
        if (entry.kind == kind) {
            ++entry.count;
            return;
        }
    }
    counts.push_back({kind, 1});
}

EdgeSet no_blocked_edges() { return {}; }
EdgeThreat no_threat() { return {}; }

}  // namespace

std::vector<KindCount> wave_makeup(int w) {
    std::vector<KindCount> counts;
    // Bosses first, as the composed queue has them.
    for (const SpawnEntry& entry : entries_in_order(w)) {
        if (is_boss(entry.type)) tally(counts, entry.type);
    }
    for (const SpawnEntry& entry : entries_in_order(w)) {
        if (!is_boss(entry.type)) tally(counts, entry.type);
    }
    return counts;
}

// `in_intermission` starts out true, so a new manager is already counting down to wave 1.
WaveManager::WaveManager(const CampusMap& cmap, int total_waves, double first_prep_seconds, double intermission,
                         BlockedFn blocked_source, ThreatFn threat_source, RandomFn random)
    : map(&cmap),
      first_prep(first_prep_seconds),
      intermission_dur(intermission),
      intermission_left(first_prep_seconds),
      total(total_waves),
      get_blocked(blocked_source ? std::move(blocked_source) : BlockedFn(no_blocked_edges)),
      get_threat(threat_source ? std::move(threat_source) : ThreatFn(no_threat)),
      rng(random ? std::move(random) : shared_rng()) {}

std::vector<SpawnEntry> WaveManager::compose(int w) {
    std::vector<SpawnEntry> bosses;
    std::vector<SpawnEntry> rest;
    for (SpawnEntry& entry : entries_in_order(w)) {
        (is_boss(entry.type) ? bosses : rest).push_back(std::move(entry));
    }

    // Back-to-front shuffle: one draw for every entry but the first.
    for (std::size_t i = rest.size(); i-- > 1;) {
        // A draw in [0, 1) times i + 1 picks an index from 0 to i: at i = 4 a draw of 0.5 gives
        // 2.5, cut to 2. With a factor of i no entry could stay in place.
        const double u = rng();
        const auto j = static_cast<std::size_t>(std::max(0LL, truncate_toward_zero(u * static_cast<double>(i + 1))));
        std::swap(rest[i], rest[std::min(j, i)]);  // min: a generator returning 1.0 must not index past i
    }

    bosses.insert(bosses.end(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
    return bosses;
}

std::optional<WaveStart> WaveManager::start_next() {
    if (active || completed) return std::nullopt;
    if (current >= total) {
        completed = true;
        return std::nullopt;
    }
    // Must be read before the countdown is cleared below. The product is cut, not the seconds: 5.7
    // seconds left give 11.4 and so 11 gold.
    const int early =
        in_intermission ? static_cast<int>(truncate_toward_zero(intermission_left * EARLY_GOLD_PER_SECOND)) : 0;

    current += 1;
    queue = compose(current);
    in_wave = static_cast<int>(queue.size());
    spawned = 0;
    spawn_timer = current == 1 ? FIRST_SPAWN_DELAY : LATER_SPAWN_DELAY;
    active = true;
    in_intermission = false;
    intermission_left = 0.0;
    return WaveStart{current, in_wave, early};
}

// Does not look at the queue; `notify_cleared` does. After the last wave `in_intermission` stays
// false, as `start_next` left it, so later updates do nothing.
void WaveManager::begin_intermission() {
    active = false;
    if (current >= total) {
        completed = true;  // no intermission after the last wave
        return;
    }
    in_intermission = true;
    intermission_left = intermission_dur;
}

// An empty queue only means that nothing is left to spawn. The manager keeps no list of living
// enemies, so the caller must know that none remains. A repeated call returns false because
// `active` is already off.
bool WaveManager::notify_cleared() {
    if (!active || !queue.empty()) return false;
    begin_intermission();
    return true;
}

WaveTickResult WaveManager::update(double dt) {
    WaveTickResult result;

    if (in_intermission) {
        intermission_left -= dt;
        // Nothing spawns in the tick in which a wave starts.
        if (intermission_left <= 0) result.started = start_next();
        return result;
    }
    if (!active) return result;

    // The delay is added to whatever the timer holds, so a long tick spawns
    // several entries and the overshoot carries into the next gap.
    spawn_timer -= dt;
    // With 0.1 on the timer, a tick of 0.5 leaves -0.4; a delay of 0.3 brings it to -0.1, so a
    // second entry spawns in the same tick.
    while (spawn_timer <= 0 && !queue.empty()) {
        const SpawnEntry entry = queue.front();
        queue.erase(queue.begin());
        std::shared_ptr<Enemy> enemy = spawn_entry(entry);
        if (!enemy) break;
        result.spawned.push_back(std::move(enemy));
        spawned += 1;
        spawn_timer += entry.delay;
    }
    return result;
}

std::shared_ptr<Enemy> WaveManager::spawn_entry(const SpawnEntry& entry) {
    // Fresh for every entry: a barricade or spike belt may have changed since
    // the last spawn, even within one tick.
    const EdgeSet blocked = get_blocked();
    const EdgeThreat threat = get_threat();
    const double avoid_chance = ENEMY_TYPES.at(entry.type).avoid_chance;
    std::optional<NodePath> route = map->draw_invasion_path(invasion_routes(blocked, threat), rng, avoid_chance);
    // When no route comes back with closed edges and threat taken into account, pick again without
    // passing either.
    if (!route) route = map->pick_invasion_path({}, rng);
    if (!route) return nullptr;
    return std::make_shared<Enemy>(entry.type, *map, std::move(route), enemy_stats(entry.type, current));
}

// Works the routes out again only when the map pointer, the closed edges or the threat differ from
// the last spawn. The returned reference points into `routes_` and holds until the next
// recalculation.
const CampusMap::InvasionRoutes& WaveManager::invasion_routes(const EdgeSet& blocked, const EdgeThreat& threat) {
    if (!routes_ || routes_->map != map || routes_->blocked != blocked || routes_->threat != threat) {
        routes_ = RouteMemo{map, blocked, threat, map->invasion_routes(blocked, threat)};
    }
    return routes_->routes;
}

EnemyOverrides WaveManager::enemy_stats(const std::string& type_key, int wave) const {
    EnemyOverrides stats = scale_for_wave(type_key, wave);
    // Factor and ease are multiplied first, so hit points are rounded once: 55 scaled points at a
    // combined 1.5 give 82.5, rounded to 82. Waves past the end of `hp_eases` get no ease.
    double factor = enemy_hp_factor;
    if (wave >= 1 && static_cast<std::size_t>(wave) <= hp_eases.size()) {
        factor *= hp_eases[static_cast<std::size_t>(wave - 1)];
    }
    if (factor != 1.0 && stats.max_hp) stats.max_hp = level_hp(*stats.max_hp, factor);
    return stats;
}

WaveProgress WaveManager::progress() const {
    WaveProgress out;
    out.wave = current;
    if (in_intermission) {
        out.phase = WavePhase::intermission;
        out.remaining = std::max(0.0, intermission_left);
    } else {
        out.phase = WavePhase::active;
        out.spawned = spawned;
        out.total = in_wave;
    }
    return out;
}

std::vector<KindCount> WaveManager::upcoming() const {
    std::vector<KindCount> counts;
    // The next wave is not composed yet, so its counts come from the tables; calling `compose`
    // here would advance the generator.
    if (in_intermission) return current < total ? wave_makeup(current + 1) : counts;
    if (!active) return counts;
    for (const SpawnEntry& entry : queue) tally(counts, entry.type);
    return counts;
}

}  // namespace orvel
