#include "game/enemy.hpp"

#include <algorithm>
#include <utility>

#include "game/campus_map.hpp"

namespace orvel {

namespace {

constexpr double MAX_SLOW = 0.85;
constexpr double BASH_INTERVAL = 0.55;   // seconds between blows
constexpr double BASH_REACH = 28.0;      // design units from the closed edge
constexpr double BASH_SEGMENT_T = 0.35;  // beyond this share of the segment, bash regardless
constexpr double APPROACH_FACTOR = 0.5;  // half speed towards a barricade out of reach
constexpr std::size_t FLIGHT_POINTS = 6;

// Process-wide: a new game keeps counting.
std::string next_enemy_id() {
    static int counter = 0;
    std::string id = "e";
    id += std::to_string(++counter);  // append, not operator+: GCC 12 warns falsely on the latter
    return id;
}

MoveResult leaked() {
    MoveResult result;
    result.leaked = true;
    return result;
}

double segment_length(const Point& a, const Point& b) {
    const double length = distance(a, b);
    return length == 0.0 ? 1.0 : length;
}

}  // namespace

Enemy::Enemy(const std::string& type_key, const CampusMap& cmap, std::optional<NodePath> path,
             std::optional<EnemyOverrides> overrides) {
    const EnemyType& base = ENEMY_TYPES.at(type_key);
    const EnemyOverrides o = overrides.value_or(EnemyOverrides{});

    id = next_enemy_id();
    type = type_key;
    map = &cmap;

    name = o.name.value_or(base.name);
    flying = o.flying.value_or(base.flying);
    max_hp = o.max_hp.value_or(base.max_hp);
    base_speed = o.speed.value_or(base.speed);
    armor = o.armor.value_or(base.armor);
    gold = o.gold.value_or(base.gold);
    radius = o.radius.value_or(base.radius);
    color = o.color.value_or(base.color);
    bash = o.bash.value_or(base.bash);
    hp = o.hp.value_or(static_cast<double>(max_hp));

    // No road edge joins spawn and museum, so the fallback never meets a barricade.
    if (path && path->size() >= 2) {
        _follow(std::move(*path));
    } else {
        _follow({cmap.spawn_id, cmap.goal_id});
    }

    state = flying ? EnemyState::flying : EnemyState::moving;
    if (flying) {
        _init_flight();
        x = flight.front().x;
        y = flight.front().y;
    } else {
        _place(route_.at(0.0));
    }
}

void Enemy::_follow(NodePath path) {
    route_ = map->route(path);
    node_path = std::move(path);
}

void Enemy::_place(const RouteSpot& spot) {
    x = spot.x;
    y = spot.y;
}

double Enemy::speed() const {
    if (stun_timer > 0) return 0.0;
    return base_speed * std::max(0.0, 1.0 - slow);
}

double Enemy::take_damage(double raw, bool pierce) {
    if (!is_alive()) return 0.0;
    double dealt = std::max(0.0, raw);
    if (!pierce && armor > 0) dealt *= 1.0 - armor;
    hp = std::max(0.0, hp - dealt);
    if (hp <= 0) {
        alive = false;
        hp = 0.0;
    }
    return dealt;
}

void Enemy::apply_slow(double amount, double duration) {
    if (amount > slow || duration > slow_timer) {
        slow = std::min(MAX_SLOW, std::max(slow, amount));
        slow_timer = std::max(slow_timer, duration);
    }
}

void Enemy::apply_stun(double duration) { stun_timer = std::max(stun_timer, duration); }

void Enemy::_tick_debuffs(double dt) {
    if (slow_timer > 0) {
        slow_timer -= dt;
        if (slow_timer <= 0) {
            slow_timer = 0.0;
            slow = 0.0;
        }
    }
    if (stun_timer > 0) stun_timer = std::max(0.0, stun_timer - dt);
}

void Enemy::_init_flight() {
    const Point s = map->nodes.at(map->spawn_id);
    const Point g = map->nodes.at(map->goal_id);
    const double k = map->scale;
    flight = {
        s,
        {s.x + 120 * k, s.y - 50 * k},
        {(s.x + g.x) * 0.4, (s.y + g.y) * 0.35 - 40 * k},
        {(s.x + g.x) * 0.7, (s.y + g.y) * 0.55 + 55 * k},
        {g.x - 30 * k, g.y - 20 * k},
        g,
    };
    flight_seg = 0;
    flight_t = 0.0;
}

double Enemy::_route_total() const {
    const double total = route_.length();
    return total == 0 ? 1.0 : total;
}

MoveResult Enemy::_leak() {
    reached_end = true;
    alive = false;
    return leaked();
}

MoveResult Enemy::update(double dt, const MoveContext& ctx) {
    if (!is_alive()) return {};
    _tick_debuffs(dt);
    bash_cd = std::max(0.0, bash_cd - dt);
    if (flying) return stun_timer > 0 ? _stunned() : _fly(dt);

    path_progress = std::min(1.0, distance / _route_total());
    const RouteSpot spot = route_.at(distance);
    if (spot.done) return _leak();

    const int edge = route_.edge(spot.segment);
    const EdgeId* eid = edge < 0 ? nullptr : &map->edges[static_cast<std::size_t>(edge)].id;
    if (eid && ctx.closes(edge, *eid)) return _blocked(dt, ctx, spot, *eid);
    if (stun_timer > 0) return _stunned();
    return _walk(dt);
}

MoveResult Enemy::_stunned() {
    // A walker stays where its route puts it; a flier simply hangs in the air.
    if (!flying) _place(route_.at(distance));
    return {};
}

MoveResult Enemy::_walk(double dt) {
    state = EnemyState::moving;
    distance += speed() * dt;
    const RouteSpot pos = route_.at(distance);
    _place(pos);

    // No snapping back onto the route is needed here: the position is a point
    // of the route itself, found from the distance walked.

    if (pos.done) return _leak();
    path_progress = std::min(1.0, distance / _route_total());
    return {};
}

MoveResult Enemy::_blocked(double dt, const MoveContext& ctx, const RouteSpot& spot, const EdgeId& edge) {
    std::shared_ptr<Barricade> bar;
    if (const auto found = ctx.barricades.find(edge); found != ctx.barricades.end()) bar = found->second;

    if (bar && bar->is_alive()) {
        if (std::optional<MoveResult> struck = _bash(spot, edge, bar)) return std::move(*struck);
        distance += speed() * dt * APPROACH_FACTOR;
    } else {
        _go_around(dt, ctx, spot);
    }
    _place(route_.at(distance));
    return {};
}

std::optional<MoveResult> Enemy::_bash(const RouteSpot& spot, const EdgeId& edge,
                                       const std::shared_ptr<Barricade>& bar) {
    const CampusMap& cmap = *map;
    double mx = x;
    double my = y;
    if (const auto closest = cmap.closest_point_on_edge(edge, x, y)) {
        mx = closest->x;
        my = closest->y;
    }
    const bool in_reach = orvel::distance(x, y, mx, my) < BASH_REACH * cmap.scale || spot.t > BASH_SEGMENT_T;
    if (!in_reach) return std::nullopt;

    state = EnemyState::bashing;
    x = mx;
    y = my;
    MoveResult result;
    result.bashing = true;
    if (bash_cd <= 0 && stun_timer <= 0) {
        bash_cd = BASH_INTERVAL;
        const int thorns = bar->take_damage(bash);
        if (thorns != 0) take_damage(thorns, true);
        result.bash = BashHit{bar, bash};
    }
    return result;
}

// Closed without a barricade to strike (it broke this tick): go around.
void Enemy::_go_around(double dt, const MoveContext& ctx, const RouteSpot& spot) {
    const CampusMap& cmap = *map;
    const NodeId& from = cmap.nodes.entry(static_cast<std::size_t>(route_.node(spot.segment))).first;
    const std::optional<NodePath> route = cmap.find_path(from, cmap.goal_id, ctx.blocked);
    if (route && route->size() >= 2) {
        _follow(*route);
        const PathProjection hit = route_.closest(x, y);
        distance = hit.distance;
        x = hit.x;
        y = hit.y;
    } else {
        // Nowhere to go: back off at full speed, stunned or not.
        distance = std::max(0.0, distance - base_speed * dt);
    }
}

MoveResult Enemy::_fly(double dt) {
    if (flight.size() != FLIGHT_POINTS) _init_flight();  // turned into a flier after construction
    const int last_seg = static_cast<int>(flight.size()) - 1;

    double rem = speed() * dt;
    while (rem > 0 && flight_seg < last_seg) {
        const auto seg = static_cast<std::size_t>(flight_seg);
        const double length = segment_length(flight[seg], flight[seg + 1]);
        const double left = (1.0 - flight_t) * length;
        if (rem < left) {
            flight_t += rem / length;
            rem = 0.0;
        } else {
            rem -= left;
            ++flight_seg;
            flight_t = 0.0;
        }
    }

    if (flight_seg >= last_seg) {
        x = flight.back().x;
        y = flight.back().y;
        path_progress = 1.0;
        return _leak();
    }

    const auto seg = static_cast<std::size_t>(flight_seg);
    const Point& a = flight[seg];
    const Point& b = flight[seg + 1];
    x = a.x + (b.x - a.x) * flight_t;
    y = a.y + (b.y - a.y) * flight_t;

    double total = 0.0;
    double travelled = 0.0;
    for (std::size_t i = 0; i + 1 < flight.size(); ++i) {
        const double length = orvel::distance(flight[i], flight[i + 1]);
        total += length;
        if (i < seg) travelled += length;
    }
    travelled += segment_length(a, b) * flight_t;
    if (total == 0) total = 1.0;
    distance = travelled;
    path_progress = std::min(1.0, travelled / total);
    return {};
}

}  // namespace orvel
