// Tower construction, stats, upgrades and the placement and unlock rules.

#include "game/tower.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <numbers>
#include <string>

namespace orvel {
namespace {

// Process-wide: a new game keeps counting, so ids never repeat in one run.
std::uint64_t tower_counter = 0;

constexpr double SELL_SHARE = 0.55;
constexpr int MAX_LEVEL = 4;

// "t<n>". Written into a buffer: GCC 12 warns falsely (-Wrestrict) on the
// inlined string concatenation.
std::string make_id(std::uint64_t number) {
    std::array<char, 24> text{'t'};
    const auto end = std::to_chars(text.data() + 1, text.data() + text.size(), number).ptr;
    return std::string(text.data(), end);
}

}  // namespace

Tower::Tower(const std::string& type_key, double px, double py, TowerOptions options, const RandomFn& rng)
    : kind_(&TOWER_TYPES.at(type_key)) {
    const TowerType& kind = *kind_;
    id = make_id(++tower_counter);
    type = type_key;

    x = pad_x = home_x = px;
    y = pad_y = home_y = py;
    building_id = std::move(options.building_id);
    edge_id = std::move(options.edge_id);

    const double scale = options.range_scale;
    base_range = kind.range * scale;
    orbit = kind.orbit * scale;
    leash = kind.leash * scale;
    chase_speed = kind.chase_speed * scale;
    // Every kind draws, drone or not, so the shared sequence never depends on
    // which towers were bought.
    orbit_angle = rng() * 2.0 * std::numbers::pi;

    invested = kind.cost;
}

std::optional<int> Tower::upgrade_cost() const {
    if (level >= MAX_LEVEL || level < 1) return std::nullopt;
    return UPGRADE_COSTS[static_cast<std::size_t>(level - 1)];
}

TowerUpgrade Tower::upgrade(UpgradeStat stat) {
    int* counter = nullptr;
    switch (stat) {
    case UpgradeStat::range: counter = &up.range; break;
    case UpgradeStat::damage: counter = &up.damage; break;
    case UpgradeStat::fire: counter = &up.fire; break;
    }
    if (counter == nullptr) return {};
    const auto price = upgrade_cost();
    if (!price) return {};
    ++*counter;
    ++level;
    invested += *price;
    return {true, *price};
}

int Tower::sell_value() const { return static_cast<int>(truncate_toward_zero(invested * SELL_SHARE)); }

bool Tower::can_place(const std::string& type_key, const PlacementZone& zone) {
    const TowerType* kind = TOWER_TYPES.find(type_key);
    if (kind == nullptr || zone.type == ZoneType::invalid) return false;
    switch (kind->placement) {
    case Placement::building:
        if (zone.type != ZoneType::rooftop || !zone.building) return false;
        return std::find(kind->buildings.begin(), kind->buildings.end(), zone.building->id) != kind->buildings.end();
    case Placement::rooftop: return zone.type == ZoneType::rooftop;
    case Placement::road: return zone.type == ZoneType::road;
    case Placement::ground: return zone.type == ZoneType::ground || zone.type == ZoneType::rooftop;
    }
    return false;
}

bool Tower::can_place(const std::string& type_key, const std::optional<PlacementZone>& zone) {
    return zone && can_place(type_key, *zone);
}

bool Tower::unlocked(const std::string& type_key, int wave) {
    const TowerType* kind = TOWER_TYPES.find(type_key);
    return kind != nullptr && wave >= kind->unlock;
}

}  // namespace orvel
