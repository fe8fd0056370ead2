#pragma once
// Road barricades: close one road edge to ground enemies while they stand.

#include <array>
#include <optional>
#include <string>

#include "game/types.hpp"
#include "lang/text_mark.hpp"

namespace orvel {

// One row of the tier table. Tier 0's cost is the build price; tier k's cost
// (k >= 1) is the price of upgrading from tier k - 1.
struct BarricadeTier {
    std::string name;
    int max_hp = 0;
    int cost = 0;
    Rgb color;
    int thorns = 0;
};

inline const std::array<BarricadeTier, 4> TIERS{{
    {N_("목재 바리케이드"), 120, 100, {196, 165, 116}, 0},
    {N_("철제 바리케이드"), 260, 200, {138, 155, 176}, 6},
    {N_("강화 방벽"), 480, 200, {92, 124, 250}, 14},
    {N_("최후 요새"), 820, 200, {255, 212, 59}, 24},
}};

// Result of Barricade::upgrade(): {ok false} at the top tier, else {ok true, cost}.
struct BarricadeUpgrade {
    bool ok = false;
    std::optional<int> cost;
};

class Barricade {
public:
    // `cost` is what the player paid to build it (even 0); absent means the
    // tier-0 price.
    Barricade(EdgeId edge_id, double x, double y, std::optional<int> cost = std::nullopt);

    const std::string& id() const { return id_; }    // "b<n>", process-wide counter, never reset
    const EdgeId& edge_id() const { return edge_id_; }  // the closed road edge
    double x() const { return x_; }                     // where it stands (snapped onto the edge)
    double y() const { return y_; }
    int tier() const { return tier_; }  // 0-3
    // The tier's row of TIERS: name, maximum hit points, colour, thorns.
    const BarricadeTier& tier_row() const { return TIERS[static_cast<std::size_t>(tier_)]; }
    const std::string& name() const { return tier_row().name; }
    int max_hp() const { return tier_row().max_hp; }
    Rgb color() const { return tier_row().color; }
    int thorns() const { return tier_row().thorns; }
    double hp() const { return hp_; }         // may become fractional through damage
    int invested() const { return invested_; }  // build cost plus every upgrade paid

    bool is_alive() const { return alive_ && hp_ > 0; }

    // Price of the next tier, absent at the top tier.
    std::optional<int> upgrade_cost() const;

    // Moves one tier up, keeping the share of hit points (at least 35 % of the
    // new maximum). Does not check life or gold: the caller does.
    BarricadeUpgrade upgrade();

    // Returns the thorn damage to deal back to the attacker (also on the
    // destroying blow); 0 and no change when already dead.
    int take_damage(double dmg);

    // Adds hit points up to max_hp; nothing when dead.
    void repair(double amount);

    // Half of what was invested, scaled by remaining health, truncated.
    int sell_value() const;

    // The build price, TIERS[0].cost.
    static int base_cost() { return TIERS[0].cost; }

private:
    friend struct BarricadeTestAccess;  // the tests' hook: places and damages barricades

    std::string id_;
    EdgeId edge_id_;
    double x_ = 0.0;
    double y_ = 0.0;
    int tier_ = 0;
    double hp_ = 0.0;
    int invested_ = 0;
    bool alive_ = true;
};

}  // namespace orvel
