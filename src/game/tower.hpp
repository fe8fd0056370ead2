#pragma once
// A placed tower: its stats and upgrades, where each kind may stand, and what it
// does every tick (drone flight, targeting, hits with slow, stun, splash and
// chain hops, the spike belt's contact attack).

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/campus_map.hpp"
#include "game/enemy_view.hpp"
#include "game/random.hpp"
#include "game/tower_types.hpp"
#include "game/types.hpp"

namespace orvel {

// Construction options. The player commands pass `range_scale(kind, map scale)`:
// the map scale for kinds whose reach is measured along the roads, else 1.
struct TowerOptions {
    std::optional<std::string> building_id{};
    std::optional<EdgeId> edge_id{};
    double range_scale = 1.0;
};

// Upgrades bought per stat.
struct TowerUpgrades {
    int range = 0;
    int damage = 0;
    int fire = 0;
};

// One upgrade of one stat as the player weighs it: the stat and the damage
// per second (one hit's damage times the fire rate) now and after it, and
// its price (absent at level 4).
struct UpgradePreview {
    UpgradeStat stat = UpgradeStat::damage;
    double before = 0.0;
    double after = 0.0;
    double dps_before = 0.0;
    double dps_after = 0.0;
    std::optional<int> cost{};
};

// Result of Tower::upgrade(): {ok false} on refusal, else {ok true, cost}.
struct TowerUpgrade {
    bool ok = false;
    std::optional<int> cost{};
};

class Tower;

// One attack.
struct Shot {
    std::shared_ptr<Tower> tower;
    // The main target; for a contact tower, the first enemy it hit.
    std::shared_ptr<Enemy> target;
    // Every enemy struck, in order: main target, splash victims, chain hops
    // (for a contact tower: the enemies hit, in list order).
    std::vector<std::shared_ptr<Enemy>> hits;
    bool contact = false;
};

// Hold towers in std::shared_ptr: an attack's Shot and a victim's killed_by
// point back to the tower.
class Tower : public std::enable_shared_from_this<Tower> {
public:
    // Draws exactly one number from `rng` (the starting orbit angle), whatever
    // the kind. Throws std::out_of_range for a key outside TOWER_TYPES.
    Tower(const std::string& type_key, double x, double y, TowerOptions options = {},
          const RandomFn& rng = shared_rng());

    const std::string& id() const { return id_; }      // "t<n>", process-wide counter, never reset
    const std::string& type() const { return type_; }  // kind key of TOWER_TYPES

    // The kind's catalogue entry: name, colour, price, placement and every
    // stat not kept below.
    const TowerType& kind() const { return *kind_; }

    double x() const { return x_; }  // current position; range is measured from here
    double y() const { return y_; }
    double pad_x() const { return pad_x_; }  // fixed placement point
    double pad_y() const { return pad_y_; }
    double home_x() const { return home_x_; }  // centre of a drone's orbit
    double home_y() const { return home_y_; }
    const std::optional<std::string>& building_id() const { return building_id_; }  // rooftop that holds the tower
    const std::optional<EdgeId>& edge_id() const { return edge_id_; }              // road edge that holds the tower

    // The catalogue's distances times the range scale of TowerOptions.
    double base_range() const { return base_range_; }
    double orbit() const { return orbit_; }
    double leash() const { return leash_; }
    double chase_speed() const { return chase_speed_; }
    double orbit_angle() const { return orbit_angle_; }

    int level() const { return level_; }  // 1-4
    const TowerUpgrades& up() const { return up_; }
    TargetMode target_mode() const { return target_mode_; }
    void set_target_mode(TargetMode mode) { target_mode_ = mode; }
    double cooldown() const { return cooldown_; }  // seconds until the next attack may happen
    int invested() const { return invested_; }     // gold spent, the base of the sell value
    int kills() const { return kills_; }  // enemies finished; see damage_dealt() for the hit points removed
    int converted_gold() const { return converted_gold_; }  // gold its convert kills brought in
    void add_converted_gold(int gold) { converted_gold_ += gold; }

    // As a spike belt, for the route threat map.
    SpikeSource spike_source() const { return {x_, y_, range(), edge_id_}; }

    // What one upgrade of a stat adds, as a share of the kind's value.
    static constexpr double RANGE_PER_UP = 0.15;
    static constexpr double DAMAGE_PER_UP = 0.28;
    static constexpr double FIRE_PER_UP = 0.22;

    // Derived stats, with upgrades applied. Here, not in the source file:
    // every tower asks for its reach several times a tick.
    double range() const { return base_range_ * (1.0 + RANGE_PER_UP * up_.range); }
    double damage() const { return kind_->damage * (1.0 + DAMAGE_PER_UP * up_.damage) * dmg_mult_; }
    double fire_rate() const { return kind_->fire_rate * (1.0 + FIRE_PER_UP * up_.fire) * fire_mult_; }

    // One stat's value with the upgrades bought so far.
    double stat(UpgradeStat stat) const;
    // Damage per second against one enemy.
    double dps() const { return damage() * fire_rate(); }
    // What one more upgrade of `stat` would give, by the same rules as upgrade().
    UpgradePreview preview_upgrade(UpgradeStat stat) const;

    // Price of the next upgrade; absent at level 4.
    std::optional<int> upgrade_cost() const;
    // Takes no gold: the caller does.
    TowerUpgrade upgrade(UpgradeStat stat);
    // Undoes the last upgrade, of `stat` for `cost`: the level, the counter
    // and the gold invested go back. False (and nothing changes) when the
    // tower has no upgrade of that stat.
    bool take_back_upgrade(UpgradeStat stat, int cost);
    int sell_value() const;

    // Distance from the current position; the boundary of range counts as in.
    double dist(const Enemy& enemy) const;
    bool in_range(const Enemy& enemy) const;

    // Whether a kind may stand in `zone`; false for a missing zone, an
    // invalid one or an unknown kind.
    static bool can_place(const std::string& type_key, const PlacementZone& zone);
    static bool can_place(const std::string& type_key, const std::optional<PlacementZone>& zone);
    // Whether the kind is on sale in the shop of `wave`; false for an unknown kind.
    static bool unlocked(const std::string& type_key, int wave);

    // One tick: drone movement, cooldown, then at most one attack. The tower
    // must be held by a std::shared_ptr. Null entries in the list are skipped.
    // Within the view's step a tower that saw every enemy far out of reach
    // knows it still has nothing to aim at, without looking.
    std::optional<Shot> update(const EnemyView& enemies, double dt) {
        if (!prepare(dt, enemies.step())) return std::nullopt;
        return act(enemies, dt);
    }
    // update() in two halves, for a game that first prepares every tower and
    // then lets the few that must act in turn. The first half depends on
    // nothing another tower's attack changes.
    // The steps that need no enemy: the cooldown, and the rest's gap shrunk
    // by `enemy_step` as in EnemyView. True when the tower acts this tick: a
    // drone always, any other tower once cooled and not resting. Without
    // branches: every tower takes it every tick, and whether a tower is
    // cooling, resting or ready changes too often to guess well.
    bool prepare(double dt, double enemy_step) {
        _shrink_gap(enemy_step);
        _cool(dt);
        // A quiet tower keeps cooldown 0: it tries again next tick.
        return kind_->mobile | ((cooldown_ == 0.0) & !_quiet());
    }
    // The rest of the tick, after a prepare() that said so.
    std::optional<Shot> act(const EnemyView& enemies, double dt) {
        if (kind_->mobile) return _drone_update(enemies, dt);
        return _look(enemies);
    }
    // The same with a view made for this call; `enemy_step` as the view's step.
    std::optional<Shot> update(const EnemyList& enemies, double dt, double enemy_step = EnemyView::UNKNOWN_STEP);
    // The alive enemy in range that the target mode picks; earliest on a tie.
    std::shared_ptr<Enemy> acquire(const EnemyList& enemies) const;
    // Strikes `target` (and splash victims, chain hops) and credits kills.
    Shot fire(const std::shared_ptr<Enemy>& target, const EnemyList& enemies);
    // Drone movement; nothing for towers that are not mobile.
    void _mobile(double dt, const EnemyView& enemies);

    // Hit points this tower's attacks removed, splash and chain hops included;
    // a killing blow counts only the hit points its victim still had.
    double damage_dealt() const { return damage_dealt_; }

private:
    friend struct TowerTestAccess;  // the tests' hook: places and primes towers

    // First, side by side: what every tower reads every tick, so that a
    // tower cooling down or resting costs one cache line.
    // An entry of TOWER_TYPES, which lives as long as the program; never null.
    const TowerType* kind_;
    double cooldown_ = 0.0;
    // What the last look that found nothing learned: every enemy stood at
    // least `quiet_gap_` beyond the reach. Shrunk by every enemy step since;
    // minus infinity (or, after an unknown step, no number) when the tower
    // must look. A range upgrade resets it.
    double quiet_gap_ = -std::numeric_limits<double>::infinity();
    std::string id_;
    std::string type_;
    double x_ = 0.0;
    double y_ = 0.0;
    double pad_x_ = 0.0;
    double pad_y_ = 0.0;
    double home_x_ = 0.0;
    double home_y_ = 0.0;
    std::optional<std::string> building_id_;
    std::optional<EdgeId> edge_id_;
    double base_range_ = 0.0;
    double orbit_ = 0.0;
    double leash_ = 0.0;
    double chase_speed_ = 0.0;
    double orbit_angle_ = 0.0;
    int level_ = 1;
    TowerUpgrades up_;
    TargetMode target_mode_ = TargetMode::first;
    int invested_ = 0;
    int kills_ = 0;
    // Multipliers on damage and fire rate that nothing in the game changes yet.
    double dmg_mult_ = 1.0;
    double fire_mult_ = 1.0;
    int converted_gold_ = 0;
    double damage_dealt_ = 0.0;

    // The search behind acquire(): the list's entry of the target, or null.
    // Also gives how far beyond the reach the nearest enemy, dead or alive,
    // stands (zero or less when one is within the reach).
    const std::shared_ptr<Enemy>* _scan(const EnemyView& enemies, double& gap) const;
    // A quiet tower looks again once an enemy may have come this close to its
    // reach: far more than the rounding of the positions and distances involved.
    static constexpr double QUIET_MARGIN = 1.0;

    // The steps of prepare(), here in the header since every tower takes
    // them every tick and most stop there.

    // An unknown step is infinite: it leaves minus infinity, or no number
    // when no enemy was out (infinity less infinity). Either is not quiet.
    void _shrink_gap(double enemy_step) { quiet_gap_ -= enemy_step; }
    void _cool(double dt) { cooldown_ = std::max(0.0, cooldown_ - dt); }
    // True when no enemy can be within reach: nothing to look for. A drone,
    // which moves itself, acts whatever this says.
    bool _quiet() const { return quiet_gap_ > QUIET_MARGIN; }
    // A drone's act(): its flight, then an attack once cooled.
    std::optional<Shot> _drone_update(const EnemyView& enemies, double dt);
    // The search and the attack, for a tower ready to fire.
    std::optional<Shot> _look(const EnemyView& enemies);

    // Every blow of an attack lands through here so that the damage count
    // sees it.
    void strike(Enemy& enemy, double raw);
    std::optional<Shot> contact_attack(const EnemyView& enemies);
    void credit_kill(Enemy& enemy);
};

}  // namespace orvel
