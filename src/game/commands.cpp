// The player's commands and the economy around them: the one entry that logs
// and runs a command, each command's rules, and the wrappers by id. Every
// refusal is checked before anything changes, so a refused command leaves
// gold, lists and the event queue exactly as they were.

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

// An endless game's wave count: more waves than any game lives through.
constexpr int ENDLESS_TOTAL_WAVES = 1000000;

// Repairs cost 15 % of the missing hit points, at least 5 gold.
constexpr double REPAIR_RATE = 0.15;
constexpr int MIN_REPAIR_PRICE = 5;

// Searches from the front and hands the caller a shared_ptr of its own, or null when no item has
// that id.
template <class T>
std::shared_ptr<T> find_by_id(const std::vector<std::shared_ptr<T>>& list, const std::string& id) {
    auto found = std::find_if(list.begin(), list.end(), [&](const auto& item) { return item->id() == id; });
    return found == list.end() ? nullptr : *found;
}

// The place of the first item with that id in its list.
template <class T>
ListPlace place_of(const std::vector<std::shared_ptr<T>>& list, const std::string& id) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i]->id() == id) return static_cast<std::uint32_t>(i);
    }
    return std::nullopt;
}

// Matches by pointer, not by id, and does nothing when the item is absent. Erasing keeps the order
// of the rest but moves later items down: once index 1 goes, the old index 3 is index 2. A
// ListPlace is therefore good only until the next removal before it.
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

// Rounds up before applying the minimum: 50 missing hit points give 7.5, so 8 gold; 10 missing
// give 1.5, rounded to 2 and raised to 5. Callers must treat an absent price as a refusal, not as
// free.
std::optional<int> repair_price(const Barricade& bar) {
    if (!bar.is_alive()) return std::nullopt;
    const double missing = bar.max_hp() - bar.hp();
    if (missing <= 0) return std::nullopt;
    return std::max(MIN_REPAIR_PRICE, static_cast<int>(std::ceil(missing * REPAIR_RATE)));
}

// The wave that tower unlocks are judged by. A countdown counts as the wave it leads to: with
// current at 3 the shop is at wave 4 during the intermission and stays at 4 once that wave runs.
// Before the first wave it is 1.
int GameState::shop_wave() const {
    if (wm_.current == 0) return 1;
    return wm_.in_intermission ? wm_.current + 1 : wm_.current;
}

std::shared_ptr<Tower> GameState::find_tower(const std::string& tower_id) const {
    return find_by_id(towers_, tower_id);
}

std::shared_ptr<Barricade> GameState::find_barricade(const std::string& bar_id) const {
    return find_by_id(barricades_, bar_id);
}

namespace {

// Records a refusal found after the gold check: the command names the gold
// first when both fail.
PlacementCheck& refuse(PlacementCheck& check, bool short_of_gold, Refusal why) {
    // Checks made before the price is known pass false, so their own reason stands whatever the
    // gold.
    check.refusal = short_of_gold ? Refusal::gold : why;
    return check;
}

// The object at a command's place in its list; null for none.
template <class T>
std::shared_ptr<T> at_place(const std::vector<std::shared_ptr<T>>& list, const ListPlace& place) {
    // The emptiness test must come before the dereference. The result shares ownership, which
    // keeps the piece alive for the caller after take_off has removed it from the list.
    return place && *place < list.size() ? list[*place] : nullptr;
}

// A place past the end of the list names nothing, as none does.
template <class T>
void keep_in_list(ListPlace& place, const std::vector<std::shared_ptr<T>>& list) {
    if (place && *place >= list.size()) place.reset();
}

}  // namespace

// Works in stages: game state, kind and unlock first, then the ground, then the distance to other
// towers, and the gold last. The returned x and y start as the click and move to the roof or road
// position once one is found, so the distance tests use the final spot and not the click.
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
    const bool short_of_gold = gold_ < check.price;

    const PlacementZone zone = tower_zone_at(*map_, *kind, x, y);
    if (!Tower::can_place(type_key, zone)) {
        // The zone is filled in even when the refusal turns out to be gold; run(PlaceTower) passes
        // it on only with a placement refusal.
        check.zone = zone.type;
        return refuse(check, short_of_gold, Refusal::placement);
    }

    const double margin = ROOF_MARGIN * map_->scale;
    const double overlap = OVERLAP_DIST * map_->scale;
    const double spike_gap = SPIKE_SEPARATION * map_->scale;

    if (zone.type == ZoneType::rooftop && zone.building) {
        const Building& b = *zone.building;
        check.building_id = b.id;
        // Pulls the spot inside the roof. With a roof from x = 100, 80 wide, and a margin of 12, a
        // click at 175 lands on 168. The lower bound is applied last, so on a roof narrower than
        // two margins it wins: 20 wide gives an upper bound of 108 and a lower one of 112, and the
        // result is 112.
        check.x = std::max(std::min(x, b.x + b.w - margin), b.x + margin);
        check.y = std::max(std::min(y, b.y + b.h - margin), b.y + margin);
    } else if (zone.type == ZoneType::road && zone.snap) {
        check.edge_id = zone.snap->edge.id;
        check.x = zone.snap->x;
        check.y = zone.snap->y;
        // Contact towers (spike belts) keep a gap between each other along the road.
        if (kind->contact) {
            // Only contact towers are compared here, by x() and y() and with the wider gap; the
            // loop after this still tests them against every tower's pad.
            for (const auto& other : towers_) {
                if (other->kind().contact && distance(other->x(), other->y(), check.x, check.y) < spike_gap) {
                    return refuse(check, short_of_gold, Refusal::occupied);
                }
            }
        }
    }
    for (const auto& other : towers_) {
        if (distance(other->pad_x(), other->pad_y(), check.x, check.y) < overlap) {
            return refuse(check, short_of_gold, Refusal::occupied);
        }
    }
    // Reached only when the site passed every test, which is what only_gold promises. A bad site
    // with too little gold also reports gold, but leaves only_gold false.
    if (short_of_gold) {
        check.only_gold = true;
        return refuse(check, true, Refusal::gold);
    }
    return check;
}

// Acts on the checked position, not on the command's raw coordinates. A passed check also means
// the kind exists, so the at() lookup below finds it. The tower is constructed with rng_ only
// after the check, so a refused placement builds nothing that could draw from it.
PlaceTowerResult GameState::run(const PlaceTower& command) {
    const PlacementCheck check = check_tower(command.kind, command.x, command.y);
    if (!check.ok()) {
        return {.reason = check.refusal, .zone = check.refusal == Refusal::placement ? check.zone : std::nullopt};
    }

    TowerOptions options{check.building_id, check.edge_id, range_scale(TOWER_TYPES.at(command.kind), map_->scale)};
    auto tower = std::make_shared<Tower>(command.kind, check.x, check.y, std::move(options), rng_);
    spend(GoldUse::towers, check.price);
    towers_.push_back(tower);
    stats_.tower_placed(tower);
    note_move({.kind = CountdownMoveKind::place_tower, .tower = tower, .barricade = nullptr});
    emit(TowerPlacedEvent{tower, check.price});
    return {.ok = true, .tower = std::move(tower)};
}

// Finds a road first, then tests that its edge is free, then that the routes survive. As with
// towers, a shortage of gold takes over the reported reason, while only_gold is set only if
// everything else passed.
PlacementCheck GameState::check_barricade(double x, double y) const {
    PlacementCheck check;
    check.x = x;
    check.y = y;
    if (!playing()) return refuse(check, false, Refusal::not_playing);
    check.price = Barricade::base_cost();
    const bool short_of_gold = gold_ < check.price;
    const std::optional<RoadSnap> snap = map_->find_road_placement(x, y, BARRICADE_REACH);
    if (!snap) return refuse(check, short_of_gold, Refusal::road);
    check.x = snap->x;
    check.y = snap->y;
    check.edge_id = snap->edge.id;

    // A local copy, so the trial edge added below does not touch the game. The occupied test has
    // to come before the insert, since afterwards the edge would be found every time.
    EdgeSet blocked = blocked_edges();
    if (blocked.contains(snap->edge.id)) return refuse(check, short_of_gold, Refusal::occupied);
    blocked.insert(snap->edge.id);
    if (!map_->is_path_possible(blocked)) return refuse(check, short_of_gold, Refusal::softlock);
    if (short_of_gold) {
        check.only_gold = true;
        return refuse(check, true, Refusal::gold);
    }
    return check;
}

// The edge id can be dereferenced because a check passes only after a road snap has filled it in.
// The price paid is handed to the barricade as well.
PlaceBarricadeResult GameState::run(const PlaceBarricade& command) {
    const PlacementCheck check = check_barricade(command.x, command.y);
    if (!check.ok()) return {.reason = check.refusal};

    spend(GoldUse::barricades, check.price);
    auto barricade = std::make_shared<Barricade>(*check.edge_id, check.x, check.y, check.price);
    barricades_.push_back(barricade);
    note_move({.kind = CountdownMoveKind::place_barricade, .tower = nullptr, .barricade = barricade});
    emit(BarricadePlacedEvent{barricade});
    return {.ok = true, .barricade = std::move(barricade)};
}

PaidResult GameState::run(const UpgradeTower& command) {
    const std::shared_ptr<Tower> tower = at_place(towers_, command.tower);
    if (!tower) return {};
    const std::optional<int> price = tower->upgrade_cost();
    if (!price || gold_ < *price) return {};
    // The upgrade runs before the gold is spent, so if the tower refuses this stat nothing has
    // been paid. The cost the upgrade reports takes precedence over the price asked earlier.
    const TowerUpgrade upgrade = tower->upgrade(command.stat);
    if (!upgrade.ok) return {};
    const int cost = upgrade.cost.value_or(*price);
    spend(GoldUse::upgrades, cost);
    // The move keeps the stat and the exact cost, because a take-back must reverse this one step
    // and return that amount.
    note_move({.kind = CountdownMoveKind::upgrade_tower, .tower = tower, .barricade = nullptr, .stat = command.stat,
               .cost = cost});
    return {.ok = true, .cost = cost};
}

RefundResult GameState::run(const SellTower& command) {
    const std::shared_ptr<Tower> tower = at_place(towers_, command.tower);
    if (!tower) return {};
    // Pays sell_value() even for a tower built in this countdown; the full investment comes back
    // through RefundTower or TakeBack. The value is worked out before the tower leaves the list.
    return {.ok = true, .refund = take_off(tower, tower->sell_value())};
}

PaidResult GameState::run(const UpgradeBarricade& command) {
    const std::shared_ptr<Barricade> bar = at_place(barricades_, command.barricade);
    if (!bar || !bar->is_alive()) return {};
    const std::optional<int> price = bar->upgrade_cost();
    if (!price || gold_ < *price) return {};
    const BarricadeUpgrade upgrade = bar->upgrade();
    if (!upgrade.ok) return {};
    const int cost = upgrade.cost.value_or(*price);
    // No countdown move is noted here, so a take-back does not undo a barricade upgrade as a step
    // of its own.
    spend(GoldUse::barricades, cost);
    return {.ok = true, .cost = cost};
}

PaidResult GameState::run(const RepairBarricade& command) {
    const std::shared_ptr<Barricade> bar = at_place(barricades_, command.barricade);
    if (!bar) return {};
    const std::optional<int> price = repair_price(*bar);
    if (!price || gold_ < *price) return {};
    // The price was taken from the damage before the repair; asking again after repair() would see
    // the mended barricade. The repair amount is all the missing hit points, so there are no
    // partial repairs.
    spend(GoldUse::repairs, *price);
    bar->repair(bar->max_hp() - bar->hp());
    return {.ok = true, .cost = *price};
}

RefundResult GameState::run(const SellBarricade& command) {
    const std::shared_ptr<Barricade> bar = at_place(barricades_, command.barricade);
    if (!bar) return {};
    return {.ok = true, .refund = take_off(bar, bar->sell_value())};
}

EarlyStartResult GameState::run(const StartWaveEarly&) {
    if (!wm_.in_intermission) return {};
    // Interest is taken on the gold held before the early-start bonus is earned, so the bonus
    // bears none. It is capped: 250 gold at a rate of 0.1 would give 25, but a cap of 20 makes it
    // 20.
    const int interest =
        std::min(max_interest_, static_cast<int>(truncate_toward_zero(gold_ * interest_rate_)));
    const std::optional<WaveStart> started = wm_.start_next();
    if (!started) return {};
    stats_.wave_started(started->wave, time_);
    // The countdown is over, so its moves can no longer be taken back and its pieces are worth
    // only their normal sale value from here on.
    countdown_moves_.clear();
    earn(GoldSource::early_start, started->early);
    earn(GoldSource::interest, interest);
    emit(WaveStartEvent{started->wave, started->count, started->early, interest});
    return {.ok = true, .wave = started->wave, .count = started->count, .early = started->early, .interest = interest};
}

TargetModeResult GameState::run(const SetTargetMode& command) {
    const std::shared_ptr<Tower> tower = at_place(towers_, command.tower);
    if (!tower) return {};
    tower->set_target_mode(command.mode);
    return {.ok = true};
}

void GameState::note_move(CountdownMove move) {
    // Moves outside a countdown are dropped, so a piece placed during a wave never counts as built
    // this countdown.
    if (in_countdown()) countdown_moves_.push_back(std::move(move));
}

// Shared by selling, refunding and taking back; the caller decides the refund and must hold its
// own pointer to the tower. Forgetting its moves keeps a later take-back from reaching a tower
// that is gone: after placing A, upgrading A and placing B, selling A leaves only B's placement.
int GameState::take_off(const std::shared_ptr<Tower>& tower, int refund) {
    remove_first(towers_, tower);
    forget_moves_of(tower.get());
    earn(GoldSource::sales, refund);
    return refund;
}

int GameState::take_off(const std::shared_ptr<Barricade>& bar, int refund) {
    remove_first(barricades_, bar);
    forget_moves_of(bar.get());
    earn(GoldSource::sales, refund);
    return refund;
}

void GameState::forget_moves_of(const void* piece) {
    // A piece is known by its address alone, so one function serves towers and barricades. The
    // field a move does not use is null and cannot match a real piece.
    std::erase_if(countdown_moves_, [piece](const CountdownMove& move) {
        return move.tower.get() == piece || move.barricade.get() == piece;
    });
}

// Looks for the placement move only. An older tower merely upgraded in this countdown does not
// qualify for a full refund.
bool GameState::built_this_countdown(const Tower& tower) const {
    return std::ranges::any_of(countdown_moves_, [&](const CountdownMove& move) {
        return move.kind == CountdownMoveKind::place_tower && move.tower.get() == &tower;
    });
}

bool GameState::built_this_countdown(const Barricade& bar) const {
    return std::ranges::any_of(countdown_moves_, [&](const CountdownMove& move) {
        return move.kind == CountdownMoveKind::place_barricade && move.barricade.get() == &bar;
    });
}

int GameState::sale_value(const Tower& tower) const {
    return built_this_countdown(tower) ? tower.invested() : tower.sell_value();
}

int GameState::sale_value(const Barricade& bar) const {
    return built_this_countdown(bar) ? bar.invested() : bar.sell_value();
}

std::optional<CountdownMoveKind> GameState::next_take_back() const {
    if (!in_countdown() || countdown_moves_.empty()) return std::nullopt;
    return countdown_moves_.back().kind;
}

TakeBackResult GameState::run(const TakeBack&) {
    if (!next_take_back()) return {};
    // This must be a copy: take_off erases the piece's moves, this one among them, and a reference
    // into the list would then dangle.
    const CountdownMove move = countdown_moves_.back();
    int refund = 0;
    switch (move.kind) {
    case CountdownMoveKind::place_tower:
        if (std::find(towers_.begin(), towers_.end(), move.tower) == towers_.end()) return {};
        refund = take_off(move.tower, move.tower->invested());
        break;
    case CountdownMoveKind::place_barricade:
        if (std::find(barricades_.begin(), barricades_.end(), move.barricade) == barricades_.end()) return {};
        refund = take_off(move.barricade, move.barricade->invested());
        break;
    case CountdownMoveKind::upgrade_tower:
        if (!move.tower->take_back_upgrade(move.stat, move.cost)) return {};
        refund = move.cost;
        // Only this entry goes, because the tower stays and its earlier moves must remain
        // undoable. After placing a tower and upgrading it twice, three take-backs undo the second
        // upgrade, the first, then the placement. The placement cases need no pop, since take_off
        // clears their moves.
        countdown_moves_.pop_back();
        earn(GoldSource::sales, refund);
        break;
    }
    return {.ok = true, .what = move.kind, .refund = refund};
}

RefundResult GameState::run(const RefundTower& command) {
    const std::shared_ptr<Tower> tower = at_place(towers_, command.tower);
    // Membership in the move list is what earns the full investment; the tower need not be the
    // latest move, unlike with TakeBack.
    if (!tower || !in_countdown() || !built_this_countdown(*tower)) return {};
    return {.ok = true, .refund = take_off(tower, tower->invested())};
}

RefundResult GameState::run(const RefundBarricade& command) {
    const std::shared_ptr<Barricade> bar = at_place(barricades_, command.barricade);
    if (!bar || !in_countdown() || !built_this_countdown(*bar)) return {};
    return {.ok = true, .refund = take_off(bar, bar->invested())};
}

ContinueResult GameState::run(const ContinueEndless&) {
    // Also refuses a second call, as the first one sets the status back to playing.
    if (status_ != GameStatus::victory) return {};
    status_ = GameStatus::playing;
    endless_ = true;
    // The game goes on, so the result already in the log no longer stands.
    log_.result.reset();
    // The manager knows no last wave any more; the recipes and their scaling
    // go on past it.
    wm_.total = ENDLESS_TOTAL_WAVES;
    wm_.completed = false;
    wm_.begin_intermission();
    return {.ok = true, .next_wave = wm_.current + 1};
}

CommandResult GameState::apply(const Command& command) {
    // Logged before it runs and whether or not it succeeds. The places must be checked against the
    // lists as they are now, because running the command may add or remove pieces.
    log_.commands.push_back({ticks_run_, as_logged(command)});
    return std::visit([this](const auto& given) -> CommandResult { return run(given); }, command);
}

// Works on its own copy, turning a place past the end into no place. at_place treats both alike,
// so the logged form gets the same answer as the given one. Fields are found by the names tower
// and barricade at compile time; a place under another name would be logged unchanged.
Command GameState::as_logged(Command command) const {
    std::visit(
        [this]<class C>([[maybe_unused]] C& c) {
            if constexpr (requires { &C::tower; }) keep_in_list(c.tower, towers_);
            if constexpr (requires { &C::barricade; }) keep_in_list(c.barricade, barricades_);
        },
        command);
    return command;
}

PlaceTowerResult GameState::place_tower(const std::string& type_key, double x, double y) {
    return apply(PlaceTower{type_key, x, y});
}

PlaceBarricadeResult GameState::place_barricade(double x, double y) { return apply(PlaceBarricade{x, y}); }

PaidResult GameState::upgrade_tower(const std::string& tower_id, UpgradeStat stat) {
    // The id becomes a place before apply is called. An unknown id gives no place, and the command
    // is still logged and then refused; the other wrappers by id work the same way.
    return apply(UpgradeTower{tower_place(tower_id), stat});
}

RefundResult GameState::sell_tower(const std::string& tower_id) { return apply(SellTower{tower_place(tower_id)}); }

PaidResult GameState::upgrade_barricade(const std::string& bar_id) {
    return apply(UpgradeBarricade{barricade_place(bar_id)});
}

PaidResult GameState::repair_barricade(const std::string& bar_id) {
    return apply(RepairBarricade{barricade_place(bar_id)});
}

RefundResult GameState::sell_barricade(const std::string& bar_id) {
    return apply(SellBarricade{barricade_place(bar_id)});
}

EarlyStartResult GameState::start_wave_early() { return apply(StartWaveEarly{}); }

TargetModeResult GameState::set_target_mode(const std::string& tower_id, TargetMode mode) {
    return apply(SetTargetMode{tower_place(tower_id), mode});
}

TakeBackResult GameState::take_back() { return apply(TakeBack{}); }

ContinueResult GameState::continue_endless() { return apply(ContinueEndless{}); }

RefundResult GameState::refund_tower(const std::string& tower_id) { return apply(RefundTower{tower_place(tower_id)}); }

RefundResult GameState::refund_barricade(const std::string& bar_id) {
    return apply(RefundBarricade{barricade_place(bar_id)});
}

ListPlace GameState::tower_place(const std::string& tower_id) const {
    return place_of(towers_, tower_id);
}

ListPlace GameState::barricade_place(const std::string& bar_id) const {
    return place_of(barricades_, bar_id);
}

}  // namespace orvel
