// Tower construction, stats, upgrades and the placement and unlock rules.

#include "game/tower.hpp"

#include <algorithm>
#include <atomic>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>

namespace orvel {
namespace {

// Process-wide: a new game keeps counting, so ids never repeat in one run
// (a forecast on another thread counts along).
std::atomic<std::uint64_t> tower_counter{0};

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
    id_ = make_id(++tower_counter);
    type_ = type_key;

    x_ = pad_x_ = home_x_ = px;
    y_ = pad_y_ = home_y_ = py;
    building_id_ = std::move(options.building_id);
    edge_id_ = std::move(options.edge_id);

    const double scale = options.range_scale;
    base_range_ = kind.range * scale;
    orbit_ = kind.orbit * scale;
    leash_ = kind.leash * scale;
    chase_speed_ = kind.chase_speed * scale;
    // Every kind draws, drone or not, so the shared sequence never depends on
    // which towers were bought.
    orbit_angle_ = rng() * 2.0 * std::numbers::pi;

    invested_ = kind.cost;
}

std::optional<int> Tower::upgrade_cost() const {
    if (level_ >= MAX_LEVEL || level_ < 1) return std::nullopt;
    return UPGRADE_COSTS[static_cast<std::size_t>(level_ - 1)];
}

TowerUpgrade Tower::upgrade(UpgradeStat stat) {
    int* counter = nullptr;
    switch (stat) {
    case UpgradeStat::range: counter = &up_.range; break;
    case UpgradeStat::damage: counter = &up_.damage; break;
    case UpgradeStat::fire: counter = &up_.fire; break;
    }
    if (counter == nullptr) return {};
    const auto price = upgrade_cost();
    if (!price) return {};
    ++*counter;
    ++level_;
    // The last look was made with the old reach.
    if (stat == UpgradeStat::range) quiet_gap_ = -std::numeric_limits<double>::infinity();
    invested_ += *price;
    return {true, *price};
}

double Tower::stat(UpgradeStat stat) const {
    switch (stat) {
    case UpgradeStat::range: return range();
    case UpgradeStat::damage: return damage();
    case UpgradeStat::fire: return fire_rate();
    }
    return 0.0;
}

UpgradePreview Tower::preview_upgrade(UpgradeStat which) const {
    UpgradePreview preview{which, stat(which), stat(which), dps(), dps(), upgrade_cost()};
    if (!preview.cost) return preview;
    // The same tower one upgrade on; a copy draws nothing and touches nothing.
    Tower next(*this);
    next.upgrade(which);
    preview.after = next.stat(which);
    preview.dps_after = next.dps();
    return preview;
}

bool Tower::take_back_upgrade(UpgradeStat stat, int cost) {
    int* counter = nullptr;
    switch (stat) {
    case UpgradeStat::range: counter = &up_.range; break;
    case UpgradeStat::damage: counter = &up_.damage; break;
    case UpgradeStat::fire: counter = &up_.fire; break;
    }
    if (counter == nullptr || *counter == 0 || level_ <= 1) return false;
    --*counter;
    --level_;
    if (stat == UpgradeStat::range) quiet_gap_ = -std::numeric_limits<double>::infinity();
    invested_ -= cost;
    return true;
}

int Tower::sell_value() const { return static_cast<int>(truncate_toward_zero(invested_ * SELL_SHARE)); }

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
    return kind != nullptr && kind->unlocked_in(wave);
}

}  // namespace orvel
