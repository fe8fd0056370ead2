#pragma once
// Built-in players for the headless simulator. A strategy acts on the game
// between ticks through the player's own commands, and is deterministic: the
// same game gets the same moves.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

// One step of the basic build order. Positions are design units (scaled by
// the map when placed).
struct PlanStep {
    enum class Kind { tower, barricade, upgrade_all, fill };
    Kind kind = Kind::tower;
    std::string tower;  // Kind::tower and Kind::fill: the tower kind
    double x = 0.0;
    double y = 0.0;
    int level = 0;      // Kind::upgrade_all: raise every tower to this level
    // Kind::fill places the kind on every free spot of a grid around (x, y)
    // within `reach` design units, nearest first.
    double reach = 0.0;
};

// A fixed build order: towers along the road every enemy takes to the fork,
// barricades that close two of its three branches, upgrades in rounds, and
// at the end every free spot near that road filled with more towers. Steps
// wait for gold and unlocks, and are skipped when the spot is refused. Keeps
// its barricades standing and starts waves early while nothing leaks.
class BasicStrategy final : public Strategy {
public:
    BasicStrategy();
    explicit BasicStrategy(std::vector<PlanStep> plan);

    std::string name() const override { return "basic"; }
    void act(GameState& game) override;

    static const std::vector<PlanStep>& default_plan();

private:
    // True when the step is done or can never be done; false while waiting.
    bool try_step(GameState& game, const PlanStep& step);
    bool fill(GameState& game, const PlanStep& step);
    void keep_barricades(GameState& game);
    void maybe_start_early(GameState& game, bool waiting);

    std::vector<PlanStep> plan_;
    std::size_t next_ = 0;
    std::size_t fill_next_ = 0;  // next grid spot of the current fill step
    std::vector<std::pair<std::size_t, std::string>> barricades_;  // plan step, barricade id
    int wave_seen_ = -1;
    int hp_at_wave_start_ = 0;
};

// "basic" or "none"; null for any other name.
std::unique_ptr<Strategy> make_strategy(const std::string& name);

// The names make_strategy accepts.
std::vector<std::string> strategy_names();

}  // namespace orvel::tools
