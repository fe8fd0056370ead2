/*
 * Moves one enemy a tick at a time and keeps its hit points, slow, stun and bash cooldown.
 * update() runs down the timers, then hands fliers to _fly() and walkers to a step chosen by
 * whether their current road is closed and whether they are stunned. A walker's position follows
 * from distance_ on route_, looked up through _spot_at(), while a flier's follows from flight_seg_
 * and flight_t_. _follow() has to run before a route is asked for a place, and map_ has to be set
 * before _follow().
 */
#include "game/enemy.hpp"

#include <algorithm>
#include <atomic>
#include <utility>

#include "game/campus_map.hpp"

namespace orvel {

namespace {

// A slow leaves at least 15% of base speed, so 68 px/s drops no lower than 10.2; a full stop takes
// a stun.
constexpr double MAX_SLOW = 0.85;
constexpr double BASH_INTERVAL = 0.55;   // seconds between blows
constexpr double BASH_REACH = 28.0;      // design units from the closed edge
constexpr double BASH_SEGMENT_T = 0.35;  // beyond this share of the segment, bash regardless
constexpr double APPROACH_FACTOR = 0.5;  // half speed towards a barricade out of reach
// Has to equal the number of points _init_flight() lays out. If they differed, _fly() would
// rebuild the course each tick and put the flier back at its start.
constexpr std::size_t FLIGHT_POINTS = 6;

// Process-wide: a new game keeps counting, and a forecast on another thread
// counts along.
std::string next_enemy_id() {
    static std::atomic<int> counter{0};
    std::string id = "e";
    id += std::to_string(++counter);  // append, not operator+: GCC 12 warns falsely on the latter
    return id;
}

MoveResult leaked() {
    MoveResult result;
    result.leaked = true;
    return result;
}

// Two points in the same place count as 1 apart, because _fly() divides by this length.
double segment_length(const Point& a, const Point& b) {
    const double length = distance(a, b);
    return length == 0.0 ? 1.0 : length;
}

}  // namespace

Enemy::Enemy(const std::string& type_key, const CampusMap& cmap, std::optional<NodePath> path,
             std::optional<EnemyOverrides> overrides) {
    // An unknown key throws here, before an id is drawn, so a failed construction uses up no
    // number.
    const EnemyType& base = ENEMY_TYPES.at(type_key);
    const EnemyOverrides o = overrides.value_or(EnemyOverrides{});

    id_ = next_enemy_id();
    type_ = type_key;
    map_ = &cmap;

    name_ = o.name.value_or(base.name);
    flying_ = o.flying.value_or(base.flying);
    max_hp_ = o.max_hp.value_or(base.max_hp);
    base_speed_ = o.speed.value_or(base.speed);
    armor_ = o.armor.value_or(base.armor);
    gold_ = o.gold.value_or(base.gold);
    radius_ = o.radius.value_or(base.radius);
    color_ = o.color.value_or(base.color);
    bash_ = o.bash.value_or(base.bash);
    // Comes after max_hp_ because it defaults to the overridden maximum: an override of 720
    // without hp starts the enemy at 720.
    hp_ = o.hp.value_or(static_cast<double>(max_hp_));

    // No road edge joins spawn and museum, so the fallback never meets a barricade.
    if (path && path->size() >= 2) {
        _follow(std::move(*path));
    } else {
        _follow({cmap.spawn_id, cmap.goal_id});
    }

    state_ = flying_ ? EnemyState::flying : EnemyState::moving;
    if (flying_) {
        _init_flight();
        x_ = flight_.front().x;
        y_ = flight_.front().y;
    } else {
        _place(_spot_at(0.0));
    }
}

void Enemy::_follow(NodePath path) {
    route_ = map_->route(path);
    node_path_ = std::move(path);
    // NaN differs from every number, so the next _spot_at() asks the new route even for an
    // unchanged distance.
    spot_distance_ = std::numeric_limits<double>::quiet_NaN();
}

const RouteSpot& Enemy::_spot_at(double distance_along) {
    // The same distance on the same route gives the same place: only a new
    // distance or a new route (see _follow) asks the route again.
    if (distance_along != spot_distance_) {
        spot_ = route_.at(distance_along);
        spot_distance_ = distance_along;
    }
    return spot_;
}

void Enemy::_place(const RouteSpot& spot) {
    x_ = spot.x;
    y_ = spot.y;
}

double Enemy::speed() const {
    if (stun_timer_ > 0) return 0.0;
    return base_speed_ * std::max(0.0, 1.0 - slow_);
}

double Enemy::take_damage(double raw, bool pierce) {
    if (!is_alive()) return 0.0;
    double dealt = std::max(0.0, raw);
    if (!pierce && armor_ > 0) dealt *= 1.0 - armor_;
    hp_ = std::max(0.0, hp_ - dealt);
    if (hp_ <= 0) {
        alive_ = false;
        hp_ = 0.0;
    }
    return dealt;
}

void Enemy::apply_slow(double amount, double duration) {
    // A slow of 0.3 with 2 s left, hit by 0.5 for 1 s, becomes 0.5 for 2 s.
    if (amount > slow_ || duration > slow_timer_) {
        slow_ = std::min(MAX_SLOW, std::max(slow_, amount));
        slow_timer_ = std::max(slow_timer_, duration);
    }
}

void Enemy::apply_stun(double duration) { stun_timer_ = std::max(stun_timer_, duration); }

void Enemy::_tick_debuffs(double dt) {
    if (slow_timer_ > 0) {
        slow_timer_ -= dt;
        if (slow_timer_ <= 0) {
            slow_timer_ = 0.0;
            // speed() reads slow_ and not the timer, so the amount has to be cleared when the time
            // runs out.
            slow_ = 0.0;
        }
    }
    if (stun_timer_ > 0) stun_timer_ = std::max(0.0, stun_timer_ - dt);
}

void Enemy::_init_flight() {
    const Point s = map_->nodes.at(map_->spawn_id);
    const Point g = map_->nodes.at(map_->goal_id);
    const double k = map_->scale;
    // Offsets in design units grow with the map scale. The two middle points are shares of the
    // summed end coordinates: from (0, 100) to (1000, 300) at scale 1 they are (400, 100) and
    // (700, 275).
    flight_ = {
        s,
        {s.x + 120 * k, s.y - 50 * k},
        {(s.x + g.x) * 0.4, (s.y + g.y) * 0.35 - 40 * k},
        {(s.x + g.x) * 0.7, (s.y + g.y) * 0.55 + 55 * k},
        {g.x - 30 * k, g.y - 20 * k},
        g,
    };
    flight_seg_ = 0;
    flight_t_ = 0.0;
}

double Enemy::_route_total() const {
    const double total = route_.length();
    return total == 0 ? 1.0 : total;
}

MoveResult Enemy::_leak() {
    // Hit points stay as they were, so reached_end_ is what tells a leak from a kill.
    reached_end_ = true;
    alive_ = false;
    return leaked();
}

MoveResult Enemy::update(double dt, const MoveContext& ctx) {
    if (!is_alive()) return {};
    _tick_debuffs(dt);
    // Runs down during a stun too, so an enemy may strike as soon as it wakes.
    bash_cd_ = std::max(0.0, bash_cd_ - dt);
    if (flying_) return stun_timer_ > 0 ? _stunned() : _fly(dt);

    path_progress_ = std::min(1.0, distance_ / _route_total());
    // A copy, since _spot_at() returns a reference to spot_, which later steps of the same tick
    // overwrite.
    const RouteSpot spot = _spot_at(distance_);
    if (spot.done) return _leak();

    const int edge = route_.edge(spot.segment);
    const EdgeId* eid = edge < 0 ? nullptr : &map_->edges[static_cast<std::size_t>(edge)].id;
    // Asked before the stun, so a stunned enemy at a barricade still goes through _blocked();
    // _bash() then withholds the blow. A negative edge index means no road edge, which cannot be
    // closed.
    if (eid && ctx.closes(edge, *eid)) return _blocked(dt, ctx, spot, *eid);
    if (stun_timer_ > 0) return _stunned();
    return _walk(dt);
}

MoveResult Enemy::_stunned() {
    // A walker stays where its route puts it; a flier simply hangs in the air.
    if (!flying_) _place(_spot_at(distance_));
    return {};
}

MoveResult Enemy::_walk(double dt) {
    state_ = EnemyState::moving;
    distance_ += speed() * dt;
    const RouteSpot& pos = _spot_at(distance_);
    _place(pos);

    // No snapping back onto the route is needed here: the position is a point
    // of the route itself, found from the distance walked.

    if (pos.done) return _leak();
    path_progress_ = std::min(1.0, distance_ / _route_total());
    return {};
}

MoveResult Enemy::_blocked(double dt, const MoveContext& ctx, const RouteSpot& spot, const EdgeId& edge) {
    std::shared_ptr<Barricade> bar;
    // Shares ownership, so the barricade outlives the blow and can be handed on in the result.
    if (const auto found = ctx.barricades.find(edge); found != ctx.barricades.end()) bar = found->second;

    if (bar && bar->is_alive()) {
        if (std::optional<MoveResult> struck = _bash(spot, edge, bar)) return std::move(*struck);
        distance_ += speed() * dt * APPROACH_FACTOR;
    } else {
        _go_around(dt, ctx, spot);
    }
    _place(_spot_at(distance_));
    return {};
}

std::optional<MoveResult> Enemy::_bash(const RouteSpot& spot, const EdgeId& edge,
                                       const std::shared_ptr<Barricade>& bar) {
    const CampusMap& cmap = *map_;
    double mx = x_;
    double my = y_;
    // Without a closest point the target stays the enemy's own position, at distance 0.
    if (const auto closest = cmap.closest_point_on_edge(edge, x_, y_)) {
        mx = closest->x;
        my = closest->y;
    }
    // Reach scales with the map: at scale 0.5 it is 14 px.
    const bool in_reach = orvel::distance(x_, y_, mx, my) < BASH_REACH * cmap.scale || spot.t > BASH_SEGMENT_T;
    if (!in_reach) return std::nullopt;

    state_ = EnemyState::bashing;
    // Only the drawn position moves to the barricade; distance_ is kept, so the walker later
    // resumes from its place on the route.
    x_ = mx;
    y_ = my;
    MoveResult result;
    result.bashing = true;
    // The first blow lands at once, as the cooldown starts at 0. With ticks of 0.1 s the next
    // follows on the sixth tick after it.
    if (bash_cd_ <= 0 && stun_timer_ <= 0) {
        bash_cd_ = BASH_INTERVAL;
        const int thorns = bar->take_damage(bash_);
        // Thorns ignore armour and may kill the striker; its blow is still reported.
        if (thorns != 0) take_damage(thorns, true);
        result.bash = BashHit{bar, bash_};
    }
    return result;
}

// Closed without a barricade to strike (it broke this tick): go around.
void Enemy::_go_around(double dt, const MoveContext& ctx, const RouteSpot& spot) {
    const CampusMap& cmap = *map_;
    const NodeId& from = cmap.nodes.entry(static_cast<std::size_t>(route_.node(spot.segment))).first;
    const std::optional<NodePath> route = cmap.find_path(from, cmap.goal_id, ctx.blocked);
    if (route && route->size() >= 2) {
        _follow(*route);
        // The old distance means nothing on the new route, so the enemy joins at the point nearest
        // to where it stands instead of at the start.
        const PathProjection hit = route_.closest(x_, y_);
        distance_ = hit.distance;
        x_ = hit.x;
        y_ = hit.y;
    } else {
        // Nowhere to go: back off at full speed, stunned or not.
        distance_ = std::max(0.0, distance_ - base_speed_ * dt);
    }
}

MoveResult Enemy::_fly(double dt) {
    if (flight_.size() != FLIGHT_POINTS) _init_flight();  // turned into a flier after construction
    const int last_seg = static_cast<int>(flight_.size()) - 1;

    double rem = speed() * dt;
    // Movement left over at a course point carries into the next segment, so a long tick may pass
    // several. With 10 left in the segment and 25 to go, 15 remain for the next one.
    while (rem > 0 && flight_seg_ < last_seg) {
        const auto seg = static_cast<std::size_t>(flight_seg_);
        const double length = segment_length(flight_[seg], flight_[seg + 1]);
        const double left = (1.0 - flight_t_) * length;
        if (rem < left) {
            flight_t_ += rem / length;
            rem = 0.0;
        } else {
            rem -= left;
            ++flight_seg_;
            flight_t_ = 0.0;
        }
    }

    if (flight_seg_ >= last_seg) {
        x_ = flight_.back().x;
        y_ = flight_.back().y;
        path_progress_ = 1.0;
        return _leak();
    }

    const auto seg = static_cast<std::size_t>(flight_seg_);
    const Point& a = flight_[seg];
    const Point& b = flight_[seg + 1];
    x_ = a.x + (b.x - a.x) * flight_t_;
    y_ = a.y + (b.y - a.y) * flight_t_;

    double total = 0.0;
    double travelled = 0.0;
    for (std::size_t i = 0; i + 1 < flight_.size(); ++i) {
        const double length = orvel::distance(flight_[i], flight_[i + 1]);
        total += length;
        if (i < seg) travelled += length;
    }
    travelled += segment_length(a, b) * flight_t_;
    if (total == 0) total = 1.0;
    distance_ = travelled;
    // The cap matters when a zero-length segment, counted as 1 in travelled but 0 in total, would
    // push the share above 1.
    path_progress_ = std::min(1.0, travelled / total);
    return {};
}

}  // namespace orvel
