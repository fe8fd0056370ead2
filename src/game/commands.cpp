// The player's commands and the economy around them. Every refusal is checked
// before anything changes, so a refused command leaves gold, lists and the
// event queue exactly as they were.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "game/state.hpp"

namespace orvel {

namespace {

// Placement distances, in design units (multiplied by the map scale).
constexpr double ROAD_TOWER_REACH = 48.0;   // road towers snap to roads this far
constexpr double OTHER_TOWER_REACH = 32.0;  // other towers count roads this close
constexpr double ROOF_MARGIN = 12.0;        // towers stand this far inside a roof's edges
constexpr double OVERLAP_DIST = 26.0;       // no two pads closer than this
constexpr double SPIKE_SEPARATION = 36.0;   // no two spike belts closer than this

// Repairs cost 15 % of the missing hit points, at least 5 gold.
constexpr double REPAIR_RATE = 0.15;
constexpr int MIN_REPAIR_PRICE = 5;

template <class T>
std::shared_ptr<T> find_by_id(const std::vector<std::shared_ptr<T>>& list, const std::string& id) {
    auto found = std::find_if(list.begin(), list.end(), [&](const auto& item) { return item->id() == id; });
    return found == list.end() ? nullptr : *found;
}

// The place of the first item with that id in its list.
template <class T>
std::optional<std::uint32_t> place_of(const std::vector<std::shared_ptr<T>>& list, const std::string& id) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i]->id() == id) return static_cast<std::uint32_t>(i);
    }
    return std::nullopt;
}

template <class T>
void remove_first(std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& item) {
    auto found = std::find(list.begin(), list.end(), item);
    if (found != list.end()) list.erase(found);
}

}  // namespace

PlacementZone tower_zone_at(const CampusMap& map, const TowerType& kind, double x, double y) {
    const bool on_road = kind.placement == Placement::road;
    return map.get_placement_zone(x, y, on_road, on_road ? ROAD_TOWER_REACH : OTHER_TOWER_REACH);
}

std::optional<int> repair_price(const Barricade& bar) {
    if (!bar.is_alive()) return std::nullopt;
    const double missing = bar.max_hp() - bar.hp();
    if (missing <= 0) return std::nullopt;
    return std::max(MIN_REPAIR_PRICE, static_cast<int>(std::ceil(missing * REPAIR_RATE)));
}

int GameState::shop_wave() const {
    if (wm.current == 0) return 1;
    return wm.in_intermission ? wm.current + 1 : wm.current;
}

std::shared_ptr<Tower> GameState::find_tower(const std::string& tower_id) const {
    return find_by_id(towers, tower_id);
}

std::shared_ptr<Barricade> GameState::find_barricade(const std::string& bar_id) const {
    return find_by_id(barricades, bar_id);
}

namespace {

// Records a refusal found after the gold check: the command names the gold
// first when both fail.
PlacementCheck& refuse(PlacementCheck& check, bool short_of_gold, Refusal why) {
    check.refusal = short_of_gold ? Refusal::gold : why;
    return check;
}

CommandResult refused_by(const PlacementCheck& check) {
    return CommandResult::refused(*check.refusal, check.refusal == Refusal::placement ? check.zone : std::nullopt);
}

}  // namespace

PlacementCheck GameState::check_tower(const std::string& type_key, double x, double y) const {
    PlacementCheck check;
    check.x = x;
    check.y = y;
    if (!playing()) return refuse(check, false, Refusal::not_playing);
    const TowerType* kind = TOWER_TYPES.find(type_key);
    if (!kind) return refuse(check, false, Refusal::invalid);
    if (!Tower::unlocked(type_key, shop_wave())) return refuse(check, false, Refusal::locked);
    check.price = kind->cost;
    // The site rules are still worked out when the gold is short, so that the
    // preview can tell "only the gold" from "not here".
    const bool short_of_gold = gold < check.price;

    const PlacementZone zone = tower_zone_at(*map, *kind, x, y);
    if (!Tower::can_place(type_key, zone)) {
        check.zone = zone.type;
        return refuse(check, short_of_gold, Refusal::placement);
    }

    const double margin = ROOF_MARGIN * map->scale;
    const double overlap = OVERLAP_DIST * map->scale;
    const double spike_gap = SPIKE_SEPARATION * map->scale;

    if (zone.type == ZoneType::rooftop && zone.building) {
        const Building& b = *zone.building;
        check.building_id = b.id;
        check.x = std::max(std::min(x, b.x + b.w - margin), b.x + margin);
        check.y = std::max(std::min(y, b.y + b.h - margin), b.y + margin);
    } else if (zone.type == ZoneType::road && zone.snap) {
        check.edge_id = zone.snap->edge.id;
        check.x = zone.snap->x;
        check.y = zone.snap->y;
        // Contact towers (spike belts) keep a gap between each other along the road.
        if (kind->contact) {
            for (const auto& other : towers) {
                if (other->kind().contact && distance(other->x(), other->y(), check.x, check.y) < spike_gap) {
                    return refuse(check, short_of_gold, Refusal::occupied);
                }
            }
        }
    }
    for (const auto& other : towers) {
        if (distance(other->pad_x(), other->pad_y(), check.x, check.y) < overlap) {
            return refuse(check, short_of_gold, Refusal::occupied);
        }
    }
    if (short_of_gold) {
        check.only_gold = true;
        return refuse(check, true, Refusal::gold);
    }
    return check;
}

CommandResult GameState::place_tower(const std::string& type_key, double x, double y) {
    log_command({.kind = LogCommandKind::place_tower, .key = type_key, .x = x, .y = y});
    const PlacementCheck check = check_tower(type_key, x, y);
    if (!check.ok()) return refused_by(check);

    TowerOptions options{check.building_id, check.edge_id, range_scale(TOWER_TYPES.at(type_key), map->scale)};
    auto tower = std::make_shared<Tower>(type_key, check.x, check.y, std::move(options), rng_);
    spend(GoldUse::towers, check.price);
    towers.push_back(tower);
    stats_.tower_placed(tower);
    emit(TowerPlacedEvent{tower, check.price});
    CommandResult result;
    result.ok = true;
    result.tower = std::move(tower);
    return result;
}

PlacementCheck GameState::check_barricade(double x, double y) const {
    PlacementCheck check;
    check.x = x;
    check.y = y;
    if (!playing()) return refuse(check, false, Refusal::not_playing);
    check.price = Barricade::base_cost();
    const bool short_of_gold = gold < check.price;
    const std::optional<RoadSnap> snap = map->find_road_placement(x, y, BARRICADE_REACH);
    if (!snap) return refuse(check, short_of_gold, Refusal::road);
    check.x = snap->x;
    check.y = snap->y;
    check.edge_id = snap->edge.id;

    EdgeSet blocked = blocked_edges();
    if (blocked.contains(snap->edge.id)) return refuse(check, short_of_gold, Refusal::occupied);
    blocked.insert(snap->edge.id);
    if (!map->is_path_possible(blocked)) return refuse(check, short_of_gold, Refusal::softlock);
    if (short_of_gold) {
        check.only_gold = true;
        return refuse(check, true, Refusal::gold);
    }
    return check;
}

CommandResult GameState::place_barricade(double x, double y) {
    log_command({.kind = LogCommandKind::place_barricade, .x = x, .y = y});
    const PlacementCheck check = check_barricade(x, y);
    if (!check.ok()) return refused_by(check);

    spend(GoldUse::barricades, check.price);
    auto barricade = std::make_shared<Barricade>(*check.edge_id, check.x, check.y, check.price);
    barricades.push_back(barricade);
    emit(BarricadePlacedEvent{barricade});
    CommandResult result;
    result.ok = true;
    result.barricade = std::move(barricade);
    return result;
}

CommandResult GameState::upgrade_tower(const std::string& tower_id, UpgradeStat stat) {
    log_command({.kind = LogCommandKind::upgrade_tower, .key = std::string(to_string(stat)), .target = tower_place(tower_id)});
    const std::shared_ptr<Tower> tower = find_tower(tower_id);
    if (!tower) return CommandResult::refused();
    const std::optional<int> price = tower->upgrade_cost();
    if (!price || gold < *price) return CommandResult::refused();
    const TowerUpgrade upgrade = tower->upgrade(stat);
    if (!upgrade.ok) return CommandResult::refused();
    const int cost = upgrade.cost.value_or(*price);
    spend(GoldUse::upgrades, cost);
    return CommandResult::paid(cost);
}

CommandResult GameState::sell_tower(const std::string& tower_id) {
    log_command({.kind = LogCommandKind::sell_tower, .target = tower_place(tower_id)});
    const std::shared_ptr<Tower> tower = find_tower(tower_id);
    if (!tower) return CommandResult::refused();
    remove_first(towers, tower);
    const int refund = tower->sell_value();
    earn(GoldSource::sales, refund);
    return CommandResult::refunded(refund);
}

CommandResult GameState::upgrade_barricade(const std::string& bar_id) {
    log_command({.kind = LogCommandKind::upgrade_barricade, .target = barricade_place(bar_id)});
    const std::shared_ptr<Barricade> bar = find_barricade(bar_id);
    if (!bar || !bar->is_alive()) return CommandResult::refused();
    const std::optional<int> price = bar->upgrade_cost();
    if (!price || gold < *price) return CommandResult::refused();
    const BarricadeUpgrade upgrade = bar->upgrade();
    if (!upgrade.ok) return CommandResult::refused();
    const int cost = upgrade.cost.value_or(*price);
    spend(GoldUse::barricades, cost);
    return CommandResult::paid(cost);
}

CommandResult GameState::repair_barricade(const std::string& bar_id) {
    log_command({.kind = LogCommandKind::repair_barricade, .target = barricade_place(bar_id)});
    const std::shared_ptr<Barricade> bar = find_barricade(bar_id);
    if (!bar) return CommandResult::refused();
    const std::optional<int> price = repair_price(*bar);
    if (!price || gold < *price) return CommandResult::refused();
    spend(GoldUse::repairs, *price);
    bar->repair(bar->max_hp() - bar->hp());
    return CommandResult::paid(*price);
}

CommandResult GameState::sell_barricade(const std::string& bar_id) {
    log_command({.kind = LogCommandKind::sell_barricade, .target = barricade_place(bar_id)});
    const std::shared_ptr<Barricade> bar = find_barricade(bar_id);
    if (!bar) return CommandResult::refused();
    remove_first(barricades, bar);
    const int refund = bar->sell_value();
    earn(GoldSource::sales, refund);
    return CommandResult::refunded(refund);
}

CommandResult GameState::start_wave_early() {
    log_command({.kind = LogCommandKind::start_wave_early});
    if (!wm.in_intermission) return CommandResult::refused();
    const int interest =
        std::min(max_interest, static_cast<int>(truncate_toward_zero(gold * interest_rate)));
    const std::optional<WaveStart> started = wm.start_next();
    if (!started) return CommandResult::refused();
    stats_.wave_started(started->wave, time);
    earn(GoldSource::early_start, started->early);
    earn(GoldSource::interest, interest);
    emit(WaveStartEvent{started->wave, started->count, started->early, interest});
    CommandResult result;
    result.ok = true;
    result.wave = started->wave;
    result.count = started->count;
    result.early = started->early;
    result.interest = interest;
    return result;
}

CommandResult GameState::set_target_mode(const std::string& tower_id, TargetMode mode) {
    log_command({.kind = LogCommandKind::set_target_mode, .key = std::string(to_string(mode)), .target = tower_place(tower_id)});
    const std::shared_ptr<Tower> tower = find_tower(tower_id);
    if (!tower) return CommandResult::refused();
    tower->set_target_mode(mode);
    CommandResult result;
    result.ok = true;
    return result;
}

void GameState::log_command(LogCommand command) {
    command.tick = ticks_run_;
    log_.commands.push_back(std::move(command));
}

std::optional<std::uint32_t> GameState::tower_place(const std::string& tower_id) const {
    return place_of(towers, tower_id);
}

std::optional<std::uint32_t> GameState::barricade_place(const std::string& bar_id) const {
    return place_of(barricades, bar_id);
}

}  // namespace orvel
