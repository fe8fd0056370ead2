#include "tools/strategy.hpp"

#include <algorithm>
#include <array>

#include "game/map_layout.hpp"

namespace orvel::tools {

namespace {

using Kind = PlanStep::Kind;
using namespace plan_steps;

// Spacing of the fill grid, design units: a little over the overlap distance.
constexpr double FILL_STEP = 27.0;

// The fill grid around (x, y), nearest first (row-major on a tie).
std::vector<Point> fill_spots(double x, double y, double reach) {
    std::vector<Point> spots;
    const int n = static_cast<int>(reach / FILL_STEP);
    for (int j = -n; j <= n; ++j) {
        for (int i = -n; i <= n; ++i) {
            const Point p{x + i * FILL_STEP, y + j * FILL_STEP};
            if (distance(p.x, p.y, x, y) <= reach) spots.push_back(p);
        }
    }
    std::stable_sort(spots.begin(), spots.end(), [&](const Point& a, const Point& b) {
        return distance(a.x, a.y, x, y) < distance(b.x, b.y, x, y);
    });
    return spots;
}

// Upgrades go round the stats in this order.
constexpr std::array<UpgradeStat, 3> UPGRADE_ORDER{UpgradeStat::damage, UpgradeStat::fire, UpgradeStat::range};

// A placement refused only until gold comes in or the kind unlocks.
bool waits(const PlacementCheck& check) {
    return check.refusal == Refusal::gold || check.refusal == Refusal::locked;
}

}  // namespace

bool placement_waits(const GameState& game, const std::string& kind) {
    const TowerType* type = TOWER_TYPES.find(kind);
    if (!game.playing() || type == nullptr) return false;
    return !type->unlocked_in(game.shop_wave()) || game.gold() < type->cost;
}

namespace {

// Repair once a barricade has lost this share of its hit points.
constexpr double REPAIR_BELOW = 0.6;

}  // namespace

const std::vector<PlanStep>& basic_plan() {
    // Every ground route runs spawn, gate, tower (the fork): the first towers
    // guard that stretch, later ones the branches and the museum approach.
    static const std::vector<PlanStep> plan{
        tower(TowerKind::megaphone, 245, 83),   // dental roof, over the gate road
        tower(TowerKind::spikes, 240, 134),     // on gate->tower
        tower(TowerKind::megaphone, 200, 170),  // social sciences roof
        tower(TowerKind::spikes, 290, 137),
        tower(TowerKind::cryo, 275, 83),        // dental roof
        barricade(400, 120),           // closes tower->e1: the long eastern arc
        tower(TowerKind::spikes, 195, 132),
        tower(TowerKind::megaphone, 170, 170),
        tower(TowerKind::spikes, 110, 118),     // on spawn->gate
        tower(TowerKind::laser, 215, 55),       // dental roof
        barricade(300, 160),           // closes tower->w1: everyone takes the centre
        tower(TowerKind::spikes, 330, 139),
        tower(TowerKind::megaphone, 105, 70),   // commerce roof, by the spawn
        tower(TowerKind::spikes, 365, 190),     // on tower->c1
        tower(TowerKind::laser, 440, 225),      // library roof, over tower->c1
        tower(TowerKind::cannon, 225, 198),     // social sciences roof
        upgrade_all(2),
        tower(TowerKind::bookCannon, 490, 270),
        tower(TowerKind::megaphone, 75, 45),
        tower(TowerKind::cryo, 45, 70),
        tower(TowerKind::gavel, 690, 334),      // law roof, near the museum
        upgrade_all(3),
        tower(TowerKind::laser, 445, 60),       // media roof
        tower(TowerKind::patrolDrone, 505, 215),
        tower(TowerKind::megaphone, 430, 170),  // open ground beside the fork
        upgrade_all(4),
        tower(TowerKind::siegeDrone, 45, 40),   // commerce roof
        tower(TowerKind::laser, 475, 45),
        upgrade_all(4),
        fill_around(TowerKind::laser, 255, 135, 200),  // around the gate road
        upgrade_all(4),
        fill_around(TowerKind::megaphone, 255, 135, 200),
        upgrade_all(4),
        fill_around(TowerKind::laser, 480, 300, 150),  // along the centre branch
        fill_around(TowerKind::cryo, 480, 300, 150),
        fill_around(TowerKind::laser, 700, 430, 150),  // the museum approach
        fill_around(TowerKind::megaphone, 700, 430, 150),
        upgrade_all(4),
    };
    return plan;
}

PlanStrategy::PlanStrategy(std::string name, std::vector<PlanStep> plan)
    : name_(std::move(name)), plan_(std::move(plan)) {}

void PlanStrategy::act(GameState& game) {
    if (!game.playing()) return;
    keep_barricades(game);
    bool waiting = false;
    while (next_ < plan_.size()) {
        if (!try_step(game, plan_[next_])) {
            waiting = true;
            break;
        }
        ++next_;
    }
    maybe_start_early(game, waiting || next_ >= plan_.size());
}

bool PlanStrategy::try_step(GameState& game, const PlanStep& step) {
    const double s = game.map()->scale;
    switch (step.kind) {
    case Kind::tower: {
        const std::string kind(to_string(*step.tower));
        // Waits for gold or the unlock by asking, not by commanding: the
        // game's log keeps every command, and a player does not click in vain
        // sixty times a second.
        if (placement_waits(game, kind) || waits(game.check_tower(kind, step.x * s, step.y * s))) return false;
        const PlaceTowerResult result = game.apply(PlaceTower{kind, step.x * s, step.y * s});
        if (result.ok) return true;
        // A spot that does not suit is skipped.
        return result.reason != Refusal::gold && result.reason != Refusal::locked;
    }
    case Kind::barricade: {
        if (waits(game.check_barricade(step.x * s, step.y * s))) return false;
        const PlaceBarricadeResult result = game.apply(PlaceBarricade{step.x * s, step.y * s});
        if (result.ok) {
            barricades_.emplace_back(next_, result.barricade);
            return true;
        }
        return result.reason != Refusal::gold;
    }
    case Kind::fill:
        return fill(game, step);
    case Kind::upgrade_all:
        if (upgrade_wait_ && upgrade_wait_->step == next_ && upgrade_wait_->towers == game.towers().size() &&
            game.gold() < upgrade_wait_->price) {
            return false;
        }
        upgrade_wait_.reset();
        // Lowest level first, earliest placed on a tie.
        while (true) {
            std::shared_ptr<Tower> lowest;
            for (const auto& t : game.towers()) {
                const bool chosen = !step.tower || t->type() == to_string(*step.tower);
                if (chosen && t->level() < step.level && (!lowest || t->level() < lowest->level())) lowest = t;
            }
            if (!lowest) return true;
            const std::optional<int> price = lowest->upgrade_cost();
            if (!price) return false;
            if (game.gold() < *price) {
                upgrade_wait_ = UpgradeWait{next_, game.towers().size(), *price};
                return false;
            }
            const auto turn = static_cast<std::size_t>(lowest->level() - 1);
            const UpgradeStat stat = UPGRADE_ORDER[turn % UPGRADE_ORDER.size()];
            if (!game.upgrade_tower(lowest->id(), stat).ok) return false;
        }
    }
    return true;
}

bool PlanStrategy::fill(GameState& game, const PlanStep& step) {
    if (fill_spots_step_ != next_) {
        fill_spots_ = fill_spots(step.x, step.y, step.reach);
        fill_spots_step_ = next_;
    }
    const std::vector<Point>& spots = fill_spots_;
    const double s = game.map()->scale;
    const std::string kind(to_string(*step.tower));
    for (; fill_next_ < spots.size(); ++fill_next_) {
        // Saving up for the next spot: no need to look at it yet.
        if (placement_waits(game, kind)) return false;
        const PlacementCheck check = game.check_tower(kind, spots[fill_next_].x * s, spots[fill_next_].y * s);
        if (waits(check)) return false;
        if (!check.ok()) continue;  // a spot that does not suit
        const PlaceTowerResult result =
            game.apply(PlaceTower{kind, spots[fill_next_].x * s, spots[fill_next_].y * s});
        if (!result.ok && (result.reason == Refusal::gold || result.reason == Refusal::locked)) return false;
    }
    fill_next_ = 0;
    return true;
}

void PlanStrategy::keep_barricades(GameState& game) {
    const double s = game.map()->scale;
    for (auto& [step, bar] : barricades_) {
        if (bar->is_alive()) {
            const std::optional<int> price = repair_price(*bar);
            if (bar->hp() < bar->max_hp() * REPAIR_BELOW && price && game.gold() >= *price) {
                game.repair_barricade(bar->id());
            }
            continue;
        }
        // Broken: build it again where it stood, once it can be.
        if (!game.check_barricade(plan_[step].x * s, plan_[step].y * s).ok()) continue;
        const PlaceBarricadeResult result = game.apply(PlaceBarricade{plan_[step].x * s, plan_[step].y * s});
        if (result.ok) bar = result.barricade;
    }
}

void PlanStrategy::maybe_start_early(GameState& game, bool waiting) {
    if (game.wm().current != wave_seen_) {
        wave_seen_ = game.wm().current;
        hp_at_wave_start_ = game.museum_hp();
    }
    // Strong enough: the last wave leaked nothing, and the build order waits
    // for money, which the early bonus and interest bring.
    const bool leaked = game.museum_hp() < hp_at_wave_start_;
    if (game.wm().in_intermission && waiting && !leaked && game.enemies().empty()) game.apply(StartWaveEarly{});
}

namespace {

// Every build order by strategy and map; "none" builds nothing and is no plan.
struct MapPlan {
    std::string_view strategy;
    std::string_view map;
    const std::vector<PlanStep>& (*plan)();
};
constexpr std::array<MapPlan, 6> PLANS{{
    {"basic", "campus", basic_plan},
    {"strong", "campus", strong_plan},
    {"basic", "twin_gates", twin_gates_basic_plan},
    {"strong", "twin_gates", twin_gates_strong_plan},
    {"basic", "terrace", terrace_basic_plan},
    {"strong", "terrace", terrace_strong_plan},
}};
constexpr std::string_view NONE_STRATEGY = "none";

}  // namespace

const std::vector<PlanStep>* find_plan(std::string_view strategy, std::string_view map_id) {
    for (const MapPlan& entry : PLANS) {
        if (entry.strategy == strategy && entry.map == map_id) return &entry.plan();
    }
    return nullptr;
}

std::unique_ptr<Strategy> make_strategy(const std::string& name) { return make_strategy(name, campus_layout().id); }

std::unique_ptr<Strategy> make_strategy(const std::string& name, std::string_view map_id) {
    if (name == NONE_STRATEGY) return std::make_unique<NoneStrategy>();
    if (const std::vector<PlanStep>* plan = find_plan(name, map_id)) return std::make_unique<PlanStrategy>(name, *plan);
    return nullptr;
}

std::vector<std::string> strategy_names() {
    std::vector<std::string> names;
    for (const MapPlan& entry : PLANS) {
        if (std::find(names.begin(), names.end(), entry.strategy) == names.end()) names.emplace_back(entry.strategy);
    }
    names.emplace_back(NONE_STRATEGY);
    return names;
}

}  // namespace orvel::tools
