#include "game/barricade.hpp"

#include <algorithm>

namespace orvel {

namespace {

// Process-wide: a new game keeps counting.
std::string next_barricade_id() {
    static int counter = 0;
    std::string id = "b";
    id += std::to_string(++counter);  // append, not operator+: GCC 12 warns falsely on the latter
    return id;
}

}  // namespace

Barricade::Barricade(EdgeId edge_id_, double x_, double y_, std::optional<int> cost)
    : id(next_barricade_id()),
      edge_id(std::move(edge_id_)),
      x(x_),
      y(y_),
      tier(0),
      name(TIERS[0].name),
      max_hp(TIERS[0].max_hp),
      color(TIERS[0].color),
      thorns(TIERS[0].thorns),
      hp(TIERS[0].max_hp),
      invested(cost.value_or(TIERS[0].cost)),
      alive(true) {}

std::optional<int> Barricade::upgrade_cost() const {
    const auto next = static_cast<std::size_t>(tier) + 1;
    if (tier < 0 || next >= TIERS.size()) return std::nullopt;
    return TIERS[next].cost;
}

BarricadeUpgrade Barricade::upgrade() {
    const std::optional<int> cost = upgrade_cost();
    if (!cost) return {};
    const double ratio = hp / max_hp;
    ++tier;
    const BarricadeTier& row = TIERS[static_cast<std::size_t>(tier)];
    name = row.name;
    max_hp = row.max_hp;
    // A damaged barricade keeps its share, but never less than 35 % (nor 1).
    hp = static_cast<double>(std::max(1LL, round_half_even(max_hp * std::max(0.35, ratio))));
    color = row.color;
    thorns = row.thorns;
    invested += *cost;
    return {true, cost};
}

int Barricade::take_damage(double dmg) {
    if (!is_alive()) return 0;
    hp = std::max(0.0, hp - dmg);
    if (hp <= 0) {
        alive = false;
        hp = 0.0;
    }
    return thorns;
}

void Barricade::repair(double amount) {
    if (!is_alive()) return;
    hp = std::min(static_cast<double>(max_hp), hp + amount);
}

int Barricade::sell_value() const {
    return static_cast<int>(truncate_toward_zero(invested * 0.5 * (hp / max_hp)));
}

}  // namespace orvel
