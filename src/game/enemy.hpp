#pragma once
// One zombie on the field: stats, slow and stun, damage, and movement along a
// road route (bashing barricades on the way) or along the fixed flight course.

#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/barricade.hpp"
#include "game/enemy_types.hpp"
#include "game/enum_text.hpp"
#include "game/route.hpp"
#include "game/types.hpp"

namespace orvel {

class CampusMap;
class Tower;

// Built by the game state once per tick, before any enemy moves.
struct MoveContext {
    EdgeSet blocked;                                         // edges closed by live barricades
    std::map<EdgeId, std::shared_ptr<Barricade>> barricades; // the live barricade of each closed edge
    // `blocked` again by the map's edge index, for the lookup every enemy
    // makes every tick; may be left empty, then `blocked` is asked.
    std::vector<bool> closed;

    bool closes(int edge, const EdgeId& id) const {
        if (closed.empty()) return blocked.contains(id);
        return closed[static_cast<std::size_t>(edge)];
    }
};

// A blow that landed on a barricade this tick.
struct BashHit {
    std::shared_ptr<Barricade> barricade;
    int damage = 0; // the enemy's bash value
};

struct MoveResult {
    bool leaked = false; // true exactly on the tick the enemy reaches the museum
    // True only on ticks on which the enemy stands at a closed edge with a
    // live barricade; `bash` then holds the blow, or nothing when none landed.
    bool bashing = false;
    std::optional<BashHit> bash;
};

// What an enemy is doing, for observers: walking its route, striking a
// barricade, or on the flight course.
enum class EnemyState { moving, bashing, flying };
inline constexpr EnumText<EnemyState, 3> ENEMY_STATE_TEXT{{
    {EnemyState::moving, "moving"},
    {EnemyState::bashing, "bashing"},
    {EnemyState::flying, "flying"},
}};
constexpr const auto& enum_text(EnemyState) { return ENEMY_STATE_TEXT; }

class Enemy {
public:
    // `path` shorter than two nodes (or absent) falls back to the straight
    // spawn-to-museum route. Throws std::out_of_range for an unknown kind.
    // The map must outlive every call to update().
    Enemy(const std::string& type_key, const CampusMap& cmap, std::optional<NodePath> path = std::nullopt,
          std::optional<EnemyOverrides> overrides = std::nullopt);

    // Read by everyone; written only by the enemy itself as it moves and is
    // struck, and through the operations below.
    const std::string& id() const { return id_; }
    const std::string& type() const { return type_; }
    const std::string& name() const { return name_; }
    const CampusMap* map() const { return map_; }
    bool flying() const { return flying_; }
    const NodePath& node_path() const { return node_path_; }
    int max_hp() const { return max_hp_; }
    double hp() const { return hp_; }
    double base_speed() const { return base_speed_; }
    double armor() const { return armor_; }
    int gold() const { return gold_; }
    int radius() const { return radius_; }
    const Rgb& color() const { return color_; }
    int bash() const { return bash_; }
    bool alive() const { return alive_; }
    bool reached_end() const { return reached_end_; }
    double distance() const { return distance_; }
    double path_progress() const { return path_progress_; }
    double slow() const { return slow_; }
    double slow_timer() const { return slow_timer_; }
    double stun_timer() const { return stun_timer_; }
    double bash_cd() const { return bash_cd_; }
    EnemyState state() const { return state_; }
    const std::weak_ptr<Tower>& killed_by() const { return killed_by_; }
    const std::vector<Point>& flight() const { return flight_; }
    int flight_seg() const { return flight_seg_; }
    double flight_t() const { return flight_t_; }
    double x() const { return x_; }
    double y() const { return y_; }

    // 0 while stunned, else base_speed reduced by the slow.
    double speed() const;
    bool is_alive() const { return alive_ && hp_ > 0; }

    // The kill's bookkeeping: the tower whose attack left it dead, and the
    // game state paying the reward once.
    void record_killer(std::weak_ptr<Tower> tower) { killed_by_ = std::move(tower); }
    bool rewarded() const { return rewarded_; }
    void mark_rewarded() { rewarded_ = true; }

    // Damage dealt after armour (pierce ignores armour); 0 when already dead.
    double take_damage(double raw, bool pierce = false);
    // Keeps the strongest amount and the longest time, each on its own.
    void apply_slow(double amount, double duration);
    void apply_stun(double duration);

    MoveResult update(double dt, const MoveContext& ctx);
    MoveResult update(double dt) { return update(dt, MoveContext{}); }

private:
    // Tests and benchmarks set up situations through it (tests/support/enemy_test_access.hpp).
    friend struct EnemyTestAccess;

    std::string id_;                // "e<n>", process-wide counter, never reset
    std::string type_;              // kind key of ENEMY_TYPES
    std::string name_;
    const CampusMap* map_ = nullptr;  // shared, not owned
    bool flying_ = false;
    NodePath node_path_;            // the route, always at least two nodes
    int max_hp_ = 0;
    double hp_ = 0.0;
    double base_speed_ = 0.0;       // px/s before debuffs
    double armor_ = 0.0;
    int gold_ = 0;
    int radius_ = 0;
    Rgb color_;
    int bash_ = 0;
    bool alive_ = true;
    bool reached_end_ = false;
    double distance_ = 0.0;         // px along node_path or the flight course
    double path_progress_ = 0.0;    // 0-1
    double slow_ = 0.0;             // 0-0.85, fraction of speed removed
    double slow_timer_ = 0.0;
    double stun_timer_ = 0.0;
    double bash_cd_ = 0.0;
    EnemyState state_ = EnemyState::moving;  // for observers only
    // The tower whose attack left this enemy dead. Weak so that a tower that
    // keeps its target never forms an ownership cycle with it.
    std::weak_ptr<Tower> killed_by_;
    bool rewarded_ = false;         // set by the game state once the kill is paid
    std::vector<Point> flight_;     // six course points; empty for walkers
    int flight_seg_ = 0;            // 0-5
    double flight_t_ = 0.0;         // 0-1 along the current course segment
    double x_ = 0.0;
    double y_ = 0.0;

    // node_path resolved to positions; rebuilt whenever node_path changes.
    Route route_;
    // The place on route_ last asked for, and its distance (no number: none
    // kept). Each tick first asks where the last one ended.
    double spot_distance_ = std::numeric_limits<double>::quiet_NaN();
    RouteSpot spot_;
    const RouteSpot& _spot_at(double distance);

    void _follow(NodePath path);
    void _place(const RouteSpot& spot);
    void _init_flight();
    void _tick_debuffs(double dt);
    double _route_total() const;  // the route's length; 1 for an empty route
    MoveResult _leak();           // reached the museum: gone, and the result says so

    // The steps of update(), one of which runs each tick: a walker at a road
    // closed by a barricade, a walker held by a stun, a walker on its way, and
    // a flier (unless stunned) on its course.
    MoveResult _blocked(double dt, const MoveContext& ctx, const RouteSpot& spot, const EdgeId& edge);
    MoveResult _stunned();
    MoveResult _walk(double dt);
    MoveResult _fly(double dt);
    // At a live barricade: the blow (or the wait for the next one) when in
    // reach of it, else nothing.
    std::optional<MoveResult> _bash(const RouteSpot& spot, const EdgeId& edge, const std::shared_ptr<Barricade>& bar);
    // At a closed road without a barricade: a new route, or backing off.
    void _go_around(double dt, const MoveContext& ctx, const RouteSpot& spot);
};

}  // namespace orvel
