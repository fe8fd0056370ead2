#include "game/state.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "game/wave_ease.hpp"

namespace orvel {

namespace {

// One source for the whole game, whatever callable was given: copies of the
// result all advance the same generator, so a generator that keeps its state
// by value never splits into two streams repeating each other's numbers.
RandomFn one_source(RandomFn given, const std::shared_ptr<RandomSource>& seeded) {
    if (!given) return [seeded] { return seeded->uniform(); };
    auto source = std::make_shared<RandomFn>(std::move(given));
    return [source] { return (*source)(); };
}

// The combo pays extra gold every fifth kill of a chain.
constexpr int COMBO_STEP = 5;
constexpr int COMBO_STEP_GOLD = 2;

double squared_span(double dx, double dy) { return dx * dx + dy * dy; }
double squared_span(const Enemy& a, const Enemy& b) { return squared_span(a.x() - b.x(), a.y() - b.y()); }

template <class T>
void keep_alive(std::vector<std::shared_ptr<T>>& list) {
    std::erase_if(list, [](const std::shared_ptr<T>& item) { return !item->is_alive(); });
}

// How far each enemy after the first `known` of the list stands from the
// nearest of those; the largest of these, zero when none joined, infinite
// when there is none to measure from. A newcomer so near an enemy the towers
// have accounted for is, to a resting tower, that enemy having taken one more
// step (see GameState::update).
double newcomers_leap(const EnemyList& list, std::size_t known) {
    // Squared until the end: one square root.
    double leap = 0.0;
    for (std::size_t i = known; i < list.size(); ++i) {
        double nearest = std::numeric_limits<double>::infinity();
        for (std::size_t k = 0; k < known; ++k) {
            nearest = std::min(nearest, squared_span(*list[i], *list[k]));
        }
        leap = std::max(leap, nearest);
    }
    return std::sqrt(leap);
}

}  // namespace

GameState::GameState(GameOptions options)
    : GameState(options, options.seed ? *options.seed : shared_random().next_seed()) {}

GameState::GameState(GameOptions options, std::uint64_t seed)
    : source_(options.rng ? nullptr : std::make_shared<RandomSource>(seed)),
      rng_(one_source(options.rng, source_)),
      map_(options.map ? std::move(options.map) : std::make_shared<const CampusMap>()),
      difficulty_(options.difficulty),
      gold_(options.gold.value_or(difficulty_rules(options.difficulty).gold)),
      museum_hp_(options.museum_hp.value_or(difficulty_rules(options.difficulty).museum_hp)),
      max_museum_hp_(museum_hp_),
      interest_rate_(options.interest_rate),
      max_interest_(options.max_interest),
      total_waves_(options.total_waves),
      wm_(*map_, options.total_waves, options.first_prep, options.intermission,
          [this] { return blocked_edges(); }, [this] { return spike_threat(); }, rng_),
      stats_(gold_, museum_hp_) {
    const DifficultyRules& rules = difficulty_rules(difficulty_);
    wm_.enemy_hp_factor = rules.enemy_hp_factor;
    wm_.hp_eases = wave_eases(rules.enemy_hp_factor, rules.max_wave_rise, options.total_waves);
    log_.seed = seed;
    log_.replayable = !options.rng;
    log_.difficulty = difficulty_;
    log_.map = map_->stamp;
    log_.map_layout = std::shared_ptr<const MapLayout>(map_, &map_->layout);
    log_.start_date = std::move(options.start_date);
}

void GameState::reseed_for_forecast(std::uint64_t seed) {
    if (source_) source_->seed(seed);
    log_.replayable = false;
}

GameStats GameState::stats() const { return stats_.snapshot(time_, score_, gold_, museum_hp_, towers_); }

void GameState::earn(GoldSource source, int amount) {
    gold_ += amount;
    stats_.earned(source, amount);
}

void GameState::spend(GoldUse use, int amount) {
    gold_ -= amount;
    stats_.spent(use, amount);
}

EdgeSet GameState::blocked_edges() const {
    EdgeSet blocked;
    for (const auto& bar : barricades_) {
        if (bar->is_alive()) blocked.insert(bar->edge_id());
    }
    return blocked;
}

EdgeThreat GameState::spike_threat() const {
    // Compared belt by belt with the last ones first: a list is made only
    // when they changed.
    std::size_t same = 0;
    bool changed = false;
    for (const auto& tower : towers_) {
        if (!tower->kind().contact) continue;
        if (same == spike_sources_.size() || tower->spike_source() != spike_sources_[same]) {
            changed = true;
            break;
        }
        ++same;
    }
    if (changed || same != spike_sources_.size()) {
        std::vector<SpikeSource> spikes;
        for (const auto& tower : towers_) {
            if (tower->kind().contact) spikes.push_back(tower->spike_source());
        }
        spike_threat_ = map_->build_spike_threat(spikes);
        spike_sources_ = std::move(spikes);
    }
    return spike_threat_;
}

std::vector<GameEvent> GameState::drain_events() { return std::exchange(events_, {}); }

void GameState::drain_events(std::vector<GameEvent>& into) {
    into.clear();
    std::swap(into, events_);
}

TickResult GameState::update(double dt) {
    TickResult result;
    update(dt, result);
    return result;
}

void GameState::update(double dt, TickResult& result) {
    result.shots.clear();
    result.spawned.clear();
    if (!playing()) return;

    log_.add_tick(dt);
    ++ticks_run_;
    time_ += dt;

    if (combo_timer_ > 0) {
        combo_timer_ -= dt;
        if (combo_timer_ <= 0) combo_ = 0;
    }

    // How much nearer any enemy may have come to a tower since the towers'
    // last look: the last moves, unless enemies joined or changed otherwise.
    const bool same_enemies = enemies_as_left();
    const std::size_t known = enemies_.size();
    WaveTickResult wave_tick = wm_.update(dt);
    if (wave_tick.started) {
        stats_.wave_started(wave_tick.started->wave, time_);
        countdown_moves_.clear();
        emit(WaveStartEvent{wave_tick.started->wave, wave_tick.started->count, wave_tick.started->early,
                            std::nullopt});
    }
    enemies_.insert(enemies_.end(), wave_tick.spawned.begin(), wave_tick.spawned.end());

    // A newcomer counts as a step from the nearest enemy already there: the
    // towers resting since their last look stay sure of it, as they are of
    // that enemy. Spawns come out near the last ones, so most of them rest on.
    const double step = same_enemies ? enemy_step_ + newcomers_leap(enemies_, known) : EnemyView::UNKNOWN_STEP;
    // Nobody moves while the towers act.
    tower_view_.assign(enemies_, step);
    // Most towers cool down or rest: one quick pass without branches finds
    // the few that act, and only they are called on.
    acting_towers_.resize(towers_.size());
    std::size_t acting = 0;
    for (const auto& tower : towers_) {
        acting_towers_[acting] = tower.get();
        acting += tower->prepare(dt, step) ? 1 : 0;
    }
    for (std::size_t i = 0; i < acting; ++i) {
        if (std::optional<Shot> shot = acting_towers_[i]->act(tower_view_, dt)) {
            emit(TowerShotEvent{shot->tower, shot->target, shot->contact});
            result.shots.push_back(std::move(*shot));
        }
    }

    for (const auto& enemy : enemies_) {
        if (!enemy->alive() && enemy->hp() <= 0 && !enemy->reached_end()) _on_kill(enemy);
    }

    // One context for every move: a barricade broken by one enemy still
    // blocks (and still stands, dead) for the enemies after it this tick.
    const MoveContext& ctx = move_context();

    // Nothing joins or leaves the list during the moves, so walking it by
    // index sees the same enemies a snapshot would.
    double longest_move = 0.0;  // squared
    for (std::size_t i = 0, movers = enemies_.size(); i < movers; ++i) {
        Enemy* enemy = enemies_[i].get();
        if (!enemy->is_alive()) continue;
        // Moving costs hit points only at a barricade's thorns.
        const double hp_before = enemy->hp();
        const double x_before = enemy->x();
        const double y_before = enemy->y();
        const MoveResult move = enemy->update(dt, ctx);
        longest_move = std::max(longest_move, squared_span(enemy->x() - x_before, enemy->y() - y_before));
        if (enemy->hp() < hp_before) stats_.thorns(hp_before - enemy->hp());
        if (!move.leaked) continue;
        stats_.leaked(enemy->type());
        _damage_museum(leak_amount(enemy->type(), wm_.current));
        combo_ = 0;
        if (!playing()) break;
    }

    enemy_step_ = std::sqrt(longest_move);
    keep_alive(barricades_);
    keep_alive(enemies_);
    remember_enemy_spots();

    if (wm_.active && wm_.queue.empty() && enemies_.empty() && playing()) {
        const int cleared = wm_.current;
        wm_.notify_cleared();
        stats_.wave_ended(time_, score_, gold_, museum_hp_, true);
        emit(WaveClearedEvent{cleared});
    }

    if (wm_.completed && enemies_.empty() && playing()) {
        status_ = GameStatus::victory;
        emit(VictoryEvent{score_});
    }

    if (!playing()) log_.result = GameResult{score_, wm_.current, won()};
    result.spawned = std::move(wave_tick.spawned);
}

const MoveContext& GameState::move_context() {
    // Built again only when a barricade came, went, broke or was mended: most
    // ticks reuse the last one. It holds the barricades it names, so no
    // address in the key can belong to a newer one.
    bool same = move_context_key_.size() == barricades_.size();
    for (std::size_t i = 0; same && i < barricades_.size(); ++i) {
        same = move_context_key_[i] == std::pair<const Barricade*, bool>{barricades_[i].get(), barricades_[i]->is_alive()};
    }
    if (same) return move_context_;

    move_context_ = MoveContext{};
    move_context_.blocked = blocked_edges();
    move_context_.closed.assign(map_->edges.size(), false);
    move_context_key_.clear();
    for (const auto& bar : barricades_) {
        if (bar->is_alive()) {
            move_context_.barricades.emplace(bar->edge_id(), bar);
            if (const std::optional<int> edge = map_->edge_index(bar->edge_id())) {
                move_context_.closed[static_cast<std::size_t>(*edge)] = true;
            }
        }
        move_context_key_.emplace_back(bar.get(), bar->is_alive());
    }
    return move_context_;
}

bool GameState::enemies_as_left() const {
    if (enemies_.size() != enemy_spots_.size()) return false;
    for (std::size_t i = 0; i < enemies_.size(); ++i) {
        const Enemy* enemy = enemies_[i].get();
        const EnemySpot& spot = enemy_spots_[i];
        if (!enemy || enemy != spot.enemy || enemy->x() != spot.x || enemy->y() != spot.y) return false;
    }
    return true;
}

void GameState::remember_enemy_spots() {
    enemy_spots_.clear();
    for (const auto& enemy : enemies_) {
        if (enemy) enemy_spots_.push_back({enemy.get(), enemy->x(), enemy->y()});
    }
}

void GameState::_on_kill(const std::shared_ptr<Enemy>& enemy) {
    if (enemy->rewarded()) return;
    enemy->mark_rewarded();

    const int base = enemy->gold();
    double factor = 1.0;
    if (const std::shared_ptr<Tower> killer = enemy->killed_by().lock();
        killer && killer->kind().special == TowerSpecial::convert) {
        factor = killer->kind().convert != 0 ? killer->kind().convert : 1.0;
        killer->add_converted_gold(static_cast<int>(truncate_toward_zero(base * factor)));
    }
    const int reward = static_cast<int>(round_half_even(base * factor));

    combo_ += 1;
    combo_timer_ = COMBO_WINDOW;
    const int bonus = combo_ >= COMBO_STEP ? (combo_ / COMBO_STEP) * COMBO_STEP_GOLD : 0;
    const int paid = reward + bonus;

    earn(GoldSource::kills, reward);
    earn(GoldSource::combo, bonus);
    stats_.killed();
    score_ += paid * 10 + static_cast<int>(truncate_toward_zero(enemy->max_hp())) + combo_ * 5;
    emit(EnemyKilledEvent{enemy, paid});
}

void GameState::_damage_museum(int amount) {
    const int before = museum_hp_;
    museum_hp_ = std::max(0, museum_hp_ - amount);
    stats_.lost_lives(before - museum_hp_);
    emit(MuseumDamageEvent{amount});
    if (museum_hp_ <= 0 && playing()) {
        status_ = GameStatus::gameover;
        stats_.wave_ended(time_, score_, gold_, museum_hp_, false);
        emit(GameoverEvent{score_, wm_.current});
    }
}

std::shared_ptr<Enemy> GameState::add_enemy(const std::string& type_key, int wave,
                                            const std::optional<EnemyOverrides>& overrides) {
    const double avoid_chance = ENEMY_TYPES.at(type_key).avoid_chance;
    std::optional<NodePath> route = map_->pick_invasion_path(blocked_edges(), rng_, spike_threat(), avoid_chance);
    EnemyOverrides stats = wm_.enemy_stats(type_key, wave);
    if (overrides) {
        const EnemyOverrides& o = *overrides;
        if (o.name) stats.name = o.name;
        if (o.flying) stats.flying = o.flying;
        if (o.max_hp) stats.max_hp = o.max_hp;
        if (o.hp) stats.hp = o.hp;
        if (o.speed) stats.speed = o.speed;
        if (o.armor) stats.armor = o.armor;
        if (o.gold) stats.gold = o.gold;
        if (o.radius) stats.radius = o.radius;
        if (o.color) stats.color = o.color;
        if (o.bash) stats.bash = o.bash;
    }
    auto enemy = std::make_shared<Enemy>(type_key, *map_, std::move(route), std::move(stats));
    enemies_.push_back(enemy);
    return enemy;
}

}  // namespace orvel
