#include "game/barricade.hpp"

#include <algorithm>
#include <atomic>

namespace orvel {

namespace {

// Process-wide: a new game keeps counting, and a forecast on another thread
// counts along.
std::string next_barricade_id() {
    static std::atomic<int> counter{0};
    std::string id = "b";
    id += std::to_string(++counter);  // append, not operator+: GCC 12 warns falsely on the latter
    return id;
}

}  // namespace

Barricade::Barricade(EdgeId edge_id, double x, double y, std::optional<int> cost)
    : id_(next_barricade_id()),
      edge_id_(std::move(edge_id)),
      x_(x),
      y_(y),
      hp_(TIERS[0].max_hp),
      invested_(cost.value_or(TIERS[0].cost)) {}

std::optional<int> Barricade::upgrade_cost() const {
    const auto next = static_cast<std::size_t>(tier_) + 1;
    if (tier_ < 0 || next >= TIERS.size()) return std::nullopt;
    return TIERS[next].cost;
}

BarricadeUpgrade Barricade::upgrade() {
    const std::optional<int> cost = upgrade_cost();
    if (!cost) return {};
    const double ratio = hp_ / max_hp();
    ++tier_;
    // A damaged barricade keeps its share, but never less than 35 % (nor 1).
    hp_ = static_cast<double>(std::max(1LL, round_half_even(max_hp() * std::max(0.35, ratio))));
    invested_ += *cost;
    return {true, cost};
}

int Barricade::take_damage(double dmg) {
    if (!is_alive()) return 0;
    hp_ = std::max(0.0, hp_ - dmg);
    if (hp_ <= 0) {
        alive_ = false;
        hp_ = 0.0;
    }
    return thorns();
}

void Barricade::repair(double amount) {
    if (!is_alive()) return;
    hp_ = std::min(static_cast<double>(max_hp()), hp_ + amount);
}

int Barricade::sell_value() const {
    return static_cast<int>(truncate_toward_zero(invested_ * 0.5 * (hp_ / max_hp())));
}

}  // namespace orvel
