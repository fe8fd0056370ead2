#pragma once
// Built-in players for the headless simulator. A strategy acts on the game
// between ticks through the player's own commands, and is deterministic: the
// same game gets the same moves.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/kinds.hpp"
#include "game/state.hpp"

namespace orvel::tools {

class Strategy {
public:
    virtual ~Strategy() = default;
    virtual std::string name() const = 0;
    // Called between ticks; may issue any number of commands.
    virtual void act(GameState& game) = 0;
};

// Lets the waves run and never spends a coin.
class NoneStrategy final : public Strategy {
public:
    std::string name() const override { return "none"; }
    void act(GameState&) override {}
};

// One step of a build order. Positions are design units (scaled by
// the map when placed).
struct PlanStep {
    enum class Kind { tower, barricade, upgrade_all, fill };
    Kind kind = Kind::tower;
    // Kind::tower and Kind::fill: the kind to place; Kind::upgrade_all: only
    // towers of this kind (every tower when none)
    std::optional<TowerKind> tower;
    double x = 0.0;
    double y = 0.0;
    int level = 0;      // Kind::upgrade_all: raise the towers to this level
    // Kind::fill places the kind on every free spot of a grid around (x, y)
    // within `reach` design units, nearest first.
    double reach = 0.0;
};

// Whether a placement of `kind` anywhere would be refused only for the gold
// or the unlock, as GameState::check_tower says first of all; found without
// working out a spot, since a plan saving up asks every frame.
bool placement_waits(const GameState& game, const std::string& kind);

// Short names for writing build orders.
namespace plan_steps {
inline PlanStep tower(TowerKind kind, double x, double y) { return {PlanStep::Kind::tower, kind, x, y}; }
inline PlanStep barricade(double x, double y) { return {PlanStep::Kind::barricade, std::nullopt, x, y}; }
inline PlanStep upgrade_all(int level) { return {PlanStep::Kind::upgrade_all, std::nullopt, 0, 0, level}; }
inline PlanStep upgrade_kind(TowerKind kind, int level) { return {PlanStep::Kind::upgrade_all, kind, 0, 0, level}; }
inline PlanStep fill_around(TowerKind kind, double x, double y, double reach) {
    return {PlanStep::Kind::fill, kind, x, y, 0, reach};
}
}  // namespace plan_steps

// Which built-in build orders place each kind, on every map: a new kind is
// placed by a plan or says here that it is not, and tests hold the plans to
// this table.
struct KindInPlans {
    TowerKind kind;
    bool basic = false;
    bool strong = false;
};
inline constexpr auto KINDS_IN_PLANS = kind_table<TowerKind, KindInPlans>({
    {TowerKind::megaphone, true, true},
    {TowerKind::cannon, true, false},
    {TowerKind::cryo, true, true},
    {TowerKind::laser, true, true},
    {TowerKind::spikes, true, true},
    {TowerKind::tesla, false, true},
    {TowerKind::bookCannon, true, false},
    {TowerKind::debugger, false, false},
    {TowerKind::gavel, true, true},
    {TowerKind::tuitionTrap, false, false},
    {TowerKind::bassCannon, false, true},
    {TowerKind::patrolDrone, true, false},
    {TowerKind::siegeDrone, true, true},
});

// Plays a fixed build order. Steps wait for gold and unlocks (so a dear step
// saves up for itself), and are skipped when the spot is refused. Keeps its
// barricades standing and starts waves early while nothing leaks.
class PlanStrategy final : public Strategy {
public:
    PlanStrategy(std::string name, std::vector<PlanStep> plan);

    std::string name() const override { return name_; }
    void act(GameState& game) override;

private:
    // True when the step is done or can never be done; false while waiting.
    bool try_step(GameState& game, const PlanStep& step);
    bool fill(GameState& game, const PlanStep& step);
    void keep_barricades(GameState& game);
    void maybe_start_early(GameState& game, bool waiting);

    std::string name_;
    std::vector<PlanStep> plan_;
    std::size_t next_ = 0;
    std::size_t fill_next_ = 0;  // next grid spot of the current fill step
    // The current fill step's grid, worked out once: the step waits for gold
    // over many ticks.
    std::size_t fill_spots_step_ = SIZE_MAX;
    std::vector<Point> fill_spots_;
    // Plan step and the barricade built for it. Held, not looked up by id
    // every tick: once broken it stays dead, as the game's own list drops it.
    std::vector<std::pair<std::size_t, std::shared_ptr<Barricade>>> barricades_;
    // An upgrade round waiting for gold: its step, the towers it chose among
    // and the price of the cheapest upgrade. Nobody else builds or upgrades,
    // so until the gold is there the choice stands and is not made again.
    struct UpgradeWait {
        std::size_t step = 0;
        std::size_t towers = 0;
        int price = 0;
    };
    std::optional<UpgradeWait> upgrade_wait_;
    int wave_seen_ = -1;
    int hp_at_wave_start_ = 0;
};

// A beginner's order on the campus: towers along the road every enemy takes
// to the fork, barricades that close two of its three branches, upgrades in
// rounds, and at the end every free spot near that road filled with more towers.
const std::vector<PlanStep>& basic_plan();

// A seasoned player's order on the campus (strong_plan.cpp).
const std::vector<PlanStep>& strong_plan();

// The build orders of the other shipped maps, a file a map: positions are
// spots of one map, so every map has plans of its own.
const std::vector<PlanStep>& twin_gates_basic_plan();
const std::vector<PlanStep>& twin_gates_strong_plan();
const std::vector<PlanStep>& terrace_basic_plan();
const std::vector<PlanStep>& terrace_strong_plan();

// The build order of a strategy on the map with this id; null when the map
// has none (a player's own map) or the strategy builds nothing.
const std::vector<PlanStep>* find_plan(std::string_view strategy, std::string_view map_id);

// "basic", "strong" or "none" on the campus; null for any other name.
std::unique_ptr<Strategy> make_strategy(const std::string& name);
// The same on the map with this id; also null for a plan the map has none of.
std::unique_ptr<Strategy> make_strategy(const std::string& name, std::string_view map_id);

// The names make_strategy accepts.
std::vector<std::string> strategy_names();

}  // namespace orvel::tools
