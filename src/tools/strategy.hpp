#pragma once
// Built-in players for the headless simulator. A strategy acts on the game
// between ticks through the player's own commands, and is deterministic: the
// same game gets the same moves.

#include <memory>
#include <optional>
#include <string>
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
    enum class Kind { tower, barricade, upgrade_all };
    Kind kind = Kind::tower;
    std::string tower;  // Kind::tower: the tower kind
    double x = 0.0;
    double y = 0.0;
    int level = 0;      // Kind::upgrade_all: raise every tower to this level
};

// A fixed build order: towers on good spots around the fork and along the
// branches, a barricade that closes the eastern arc, upgrades in rounds. Steps
// wait for gold and unlocks, and are skipped when the spot is refused. Keeps
// its barricade repaired and starts waves early while nothing leaks.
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
    void keep_barricades(GameState& game);
    void maybe_start_early(GameState& game, bool waiting);

    std::vector<PlanStep> plan_;
    std::size_t next_ = 0;
    std::optional<std::string> barricade_id_;
    int wave_seen_ = -1;
    int hp_at_wave_start_ = 0;
};

// "basic" or "none"; null for any other name.
std::unique_ptr<Strategy> make_strategy(const std::string& name);

// The names make_strategy accepts.
std::vector<std::string> strategy_names();

}  // namespace orvel::tools
