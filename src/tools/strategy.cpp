#include "tools/strategy.hpp"

#include <algorithm>
#include <array>

namespace orvel::tools {

namespace {

using Kind = PlanStep::Kind;

PlanStep tower(const char* kind, double x, double y) { return {Kind::tower, kind, x, y, 0}; }
PlanStep barricade(double x, double y) { return {Kind::barricade, "", x, y, 0}; }
PlanStep upgrade_all(int level) { return {Kind::upgrade_all, "", 0, 0, level}; }

// Upgrades go round the stats in this order.
constexpr std::array<const char*, 3> UPGRADE_ORDER{"damage", "fire", "range"};

// Repair once a barricade has lost this share of its hit points.
constexpr double REPAIR_BELOW = 0.6;

}  // namespace

const std::vector<PlanStep>& BasicStrategy::default_plan() {
    // Every ground route runs spawn, gate, tower (the fork): the first towers
    // guard that stretch, later ones the branches and the museum approach.
    static const std::vector<PlanStep> plan{
        tower("megaphone", 430, 170),  // open ground beside the fork
        tower("cannon", 196, 182),     // social sciences roof, over the gate road
        tower("spikes", 255, 135),     // on gate->tower
        tower("cryo", 250, 72),        // dental roof
        barricade(400, 120),           // closes tower->e1: the long eastern arc
        tower("laser", 440, 225),      // library roof
        tower("megaphone", 286, 72),
        tower("tesla", 130, 243),      // engineering 1, over the western spine
        upgrade_all(2),
        tower("bookCannon", 490, 270),
        tower("spikes", 365, 190),     // on tower->c1
        tower("debugger", 552, 117),
        tower("gavel", 690, 334),      // law roof, near the museum
        tower("tuitionTrap", 690, 274),
        tower("bassCannon", 577, 402),
        upgrade_all(3),
        tower("patrolDrone", 505, 215),
        tower("cannon", 445, 60),      // media roof
        tower("spikes", 305, 160),     // on tower->w1
        upgrade_all(4),
        tower("laser", 722, 157),      // humanities roof
        tower("siegeDrone", 75, 55),   // commerce roof
        tower("tesla", 130, 300),      // engineering 2
        tower("cannon", 230, 373),     // engineering 3
        upgrade_all(4),
    };
    return plan;
}

BasicStrategy::BasicStrategy() : plan_(default_plan()) {}

BasicStrategy::BasicStrategy(std::vector<PlanStep> plan) : plan_(std::move(plan)) {}

void BasicStrategy::act(GameState& game) {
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

bool BasicStrategy::try_step(GameState& game, const PlanStep& step) {
    const double s = game.map->scale;
    switch (step.kind) {
    case Kind::tower: {
        const CommandResult result = game.place_tower(step.tower, step.x * s, step.y * s);
        if (result.ok) return true;
        // Wait for gold or the unlock; a spot that does not suit is skipped.
        return result.reason != reason::gold && result.reason != reason::locked;
    }
    case Kind::barricade: {
        const CommandResult result = game.place_barricade(step.x * s, step.y * s);
        if (result.ok) {
            barricade_id_ = result.barricade->id;
            return true;
        }
        return result.reason != reason::gold;
    }
    case Kind::upgrade_all:
        // Lowest level first, earliest placed on a tie.
        while (true) {
            std::shared_ptr<Tower> lowest;
            for (const auto& t : game.towers) {
                if (t->level < step.level && (!lowest || t->level < lowest->level)) lowest = t;
            }
            if (!lowest) return true;
            const char* stat = UPGRADE_ORDER[static_cast<std::size_t>(lowest->level - 1) % UPGRADE_ORDER.size()];
            if (!game.upgrade_tower(lowest->id, stat).ok) return false;
        }
    }
    return true;
}

void BasicStrategy::keep_barricades(GameState& game) {
    if (!barricade_id_) return;
    const std::shared_ptr<Barricade> bar = game.find_barricade(*barricade_id_);
    if (!bar) {
        // Broken: build it again at the same place on the next pass.
        barricade_id_.reset();
        for (std::size_t i = 0; i < next_; ++i) {
            if (plan_[i].kind == Kind::barricade) {
                const double s = game.map->scale;
                const CommandResult result = game.place_barricade(plan_[i].x * s, plan_[i].y * s);
                if (result.ok) barricade_id_ = result.barricade->id;
                break;
            }
        }
        return;
    }
    if (bar->hp < bar->max_hp * REPAIR_BELOW) game.repair_barricade(bar->id);
}

void BasicStrategy::maybe_start_early(GameState& game, bool waiting) {
    if (game.wm.current != wave_seen_) {
        wave_seen_ = game.wm.current;
        hp_at_wave_start_ = game.museum_hp;
    }
    // Strong enough: the last wave leaked nothing, and the build order waits
    // for money, which the early bonus and interest bring.
    const bool leaked = game.museum_hp < hp_at_wave_start_;
    if (game.wm.in_intermission && waiting && !leaked && game.enemies.empty()) game.start_wave_early();
}

std::unique_ptr<Strategy> make_strategy(const std::string& name) {
    if (name == "basic") return std::make_unique<BasicStrategy>();
    if (name == "none") return std::make_unique<NoneStrategy>();
    return nullptr;
}

std::vector<std::string> strategy_names() { return {"basic", "none"}; }

}  // namespace orvel::tools
