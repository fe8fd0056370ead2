#pragma once
// The tower catalogue: one row per TowerKind in shop order, and the upgrade ladder.

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/enum_text.hpp"
#include "game/kinds.hpp"
#include "game/types.hpp"
#include "lang/text_mark.hpp"

namespace orvel {

// Where a kind of tower may stand: open ground (or any roof), any roof, a
// road, or the roof of one of its own buildings.
enum class Placement { ground, rooftop, road, building };
inline constexpr EnumText<Placement, 4> PLACEMENT_TEXT{{
    {Placement::ground, "ground"},
    {Placement::rooftop, "rooftop"},
    {Placement::road, "road"},
    {Placement::building, "building"},
}};
constexpr const auto& enum_text(Placement) { return PLACEMENT_TEXT; }

// The shop's grouping of the kinds; a label only.
enum class TowerCategory { basic, building, premium };
inline constexpr EnumText<TowerCategory, 3> TOWER_CATEGORY_TEXT{{
    {TowerCategory::basic, "basic"},
    {TowerCategory::building, "building"},
    {TowerCategory::premium, "premium"},
}};
constexpr const auto& enum_text(TowerCategory) { return TOWER_CATEGORY_TEXT; }

// An attack's extra effect: a stun (with chain hops when the kind has them),
// chain hops alone, or a raised kill reward.
enum class TowerSpecial { none, stun, chain, convert };
inline constexpr EnumText<TowerSpecial, 4> TOWER_SPECIAL_TEXT{{
    {TowerSpecial::none, "none"},
    {TowerSpecial::stun, "stun"},
    {TowerSpecial::chain, "chain"},
    {TowerSpecial::convert, "convert"},
}};
constexpr const auto& enum_text(TowerSpecial) { return TOWER_SPECIAL_TEXT; }

// Which enemy in range a tower attacks, in the order the player cycles them:
// farthest along its route, most hit points, fewest hit points, nearest.
enum class TargetMode { first, strongest, weakest, closest };
inline constexpr EnumText<TargetMode, 4> TARGET_MODE_TEXT{{
    {TargetMode::first, "first"},
    {TargetMode::strongest, "strongest"},
    {TargetMode::weakest, "weakest"},
    {TargetMode::closest, "closest"},
}};
constexpr const auto& enum_text(TargetMode) { return TARGET_MODE_TEXT; }

// The mode after `mode` in the player's cycle.
constexpr TargetMode next_target_mode(TargetMode mode) {
    for (std::size_t i = 0; i < TARGET_MODE_TEXT.size(); ++i) {
        if (TARGET_MODE_TEXT[i].first == mode) return TARGET_MODE_TEXT[(i + 1) % TARGET_MODE_TEXT.size()].first;
    }
    return TargetMode::first;
}

// The three stats an upgrade may raise.
enum class UpgradeStat { range, damage, fire };
inline constexpr EnumText<UpgradeStat, 3> UPGRADE_STAT_TEXT{{
    {UpgradeStat::range, "range"},
    {UpgradeStat::damage, "damage"},
    {UpgradeStat::fire, "fire"},
}};
constexpr const auto& enum_text(UpgradeStat) { return UPGRADE_STAT_TEXT; }

// One kind of tower. Fields an entry leaves out keep the defaults below.
struct TowerType {
    std::string name{};              // Korean name for the shop and the HUD
    int cost = 0;                  // gold price
    double range = 0.0;            // attack radius at level 1, pixels
    double damage = 0.0;           // one hit at level 1
    double fire_rate = 0.0;        // attacks per second at level 1
    double splash = 0.0;           // splash radius around the target; 0 for none
    bool pierce = false;           // hits ignore armour
    double slow = 0.0;             // fraction of speed a hit removes; 0 for none
    double slow_dur = 0.0;         // seconds
    Placement placement = Placement::ground;
    std::vector<std::string> buildings{};  // for Placement::building: the allowed rooftops
    Rgb color{};
    int unlock = 1;                // first wave in which the kind may be bought
    TowerCategory category = TowerCategory::basic;
    TowerSpecial special = TowerSpecial::none;
    double stun = 0.0;             // seconds of stun on the main target
    int chain = 0;                 // number of chain hops
    double convert = 0.0;          // kill-reward multiplier of TowerSpecial::convert
    bool contact = false;          // hurts every ground enemy in reach instead of shooting
    bool road_reach = false;       // reach measured along the roads: it grows with the map scale
    bool mobile = false;           // a drone orbiting a moving centre
    double orbit = 60.0;           // orbit radius, pixels
    double orbit_speed = 1.2;      // radians per second
    bool chase = false;            // the orbit centre chases enemies
    double leash = 180.0;          // farthest the centre may go from the pad
    double chase_speed = 70.0;     // pixels per second of the centre

    // Whether the shop of `wave` sells the kind.
    bool unlocked_in(int wave) const { return wave >= unlock; }
};

// An ordered map from kind key to TowerType; iterates in shop order as
// (key, type) pairs. The keys are the TowerKind texts, in kind order.
class TowerCatalogue {
public:
    using Entry = std::pair<std::string, TowerType>;

    template <std::size_t N>
    explicit TowerCatalogue(const Entry (&entries)[N]) : entries_(std::begin(entries), std::end(entries)) {
        static_assert(N == KIND_COUNT<TowerKind>, "the catalogue needs one row per tower kind");
    }

    const TowerType& operator[](TowerKind kind) const { return entries_[static_cast<std::size_t>(kind)].second; }

    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    std::size_t size() const { return entries_.size(); }

    // Null when `key` names no kind.
    const TowerType* find(std::string_view key) const {
        for (const auto& entry : entries_) {
            if (entry.first == key) return &entry.second;
        }
        return nullptr;
    }
    bool contains(std::string_view key) const { return find(key) != nullptr; }

    // Throws std::out_of_range for an unknown key.
    const TowerType& at(std::string_view key) const {
        if (const TowerType* type = find(key)) return *type;
        throw std::out_of_range("unknown tower kind: " + std::string(key));
    }

    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        out.reserve(entries_.size());
        for (const auto& entry : entries_) out.push_back(entry.first);
        return out;
    }

private:
    std::vector<Entry> entries_;
};

// Inline so that every user sees it initialised, even from its own static data.
inline const TowerCatalogue TOWER_TYPES{{
    {"megaphone", {.name = N_("학생회 확성기"), .cost = 200, .range = 120, .damage = 9, .fire_rate = 7.5,
                   .placement = Placement::ground, .color = {0, 206, 201}, .unlock = 1, .category = TowerCategory::basic}},
    {"cannon", {.name = N_("옥상 대포"), .cost = 400, .range = 170, .damage = 68, .fire_rate = 0.75,
                .splash = 68, .placement = Placement::rooftop, .color = {225, 112, 85}, .unlock = 1,
                .category = TowerCategory::basic}},
    {"cryo", {.name = N_("실험실 냉각기"), .cost = 300, .range = 130, .damage = 8, .fire_rate = 9,
              .slow = 0.55, .slow_dur = 0.5, .placement = Placement::ground, .color = {116, 185, 255},
              .unlock = 1, .category = TowerCategory::basic}},
    {"laser", {.name = N_("관통 레이저"), .cost = 500, .range = 220, .damage = 145, .fire_rate = 0.42,
               .pierce = true, .placement = Placement::rooftop, .color = {253, 203, 110}, .unlock = 1,
               .category = TowerCategory::basic}},
    {"spikes", {.name = N_("스파이크 벨트"), .cost = 200, .range = 36, .damage = 18, .fire_rate = 3.2,
                .slow = 0.18, .slow_dur = 0.35, .placement = Placement::road, .color = {99, 110, 114},
                .unlock = 1, .category = TowerCategory::basic, .contact = true, .road_reach = true}},
    {"tesla", {.name = N_("고전압 코일"), .cost = 420, .range = 140, .damage = 48, .fire_rate = 1.7,
               .placement = Placement::building, .buildings = {"eng1", "eng2", "eng3"},
               .color = {255, 212, 59}, .unlock = 2, .category = TowerCategory::building, .special = TowerSpecial::stun,
               .stun = 0.6, .chain = 3}},
    {"bookCannon", {.name = N_("책대포"), .cost = 460, .range = 165, .damage = 62, .fire_rate = 1.15,
                    .splash = 55, .slow = 0.12, .slow_dur = 0.35, .placement = Placement::building,
                    .buildings = {"library"}, .color = {132, 94, 247}, .unlock = 3,
                    .category = TowerCategory::building}},
    {"debugger", {.name = N_("디버거 빔"), .cost = 520, .range = 180, .damage = 42, .fire_rate = 2.4,
                  .pierce = true, .placement = Placement::building, .buildings = {"ict"},
                  .color = {21, 170, 191}, .unlock = 4, .category = TowerCategory::building, .special = TowerSpecial::chain,
                  .chain = 4}},
    {"gavel", {.name = N_("법망치"), .cost = 580, .range = 95, .damage = 260, .fire_rate = 0.55,
               .pierce = true, .slow = 0.3, .slow_dur = 0.55, .placement = Placement::building,
               .buildings = {"law"}, .color = {73, 80, 87}, .unlock = 5, .category = TowerCategory::building}},
    {"tuitionTrap", {.name = N_("등록금 회수기"), .cost = 640, .range = 110, .damage = 16, .fire_rate = 1.3,
                     .slow = 0.4, .slow_dur = 0.65, .placement = Placement::building,
                     .buildings = {"business"}, .color = {245, 159, 0}, .unlock = 6,
                     .category = TowerCategory::building, .special = TowerSpecial::convert, .convert = 2.2}},
    {"bassCannon", {.name = N_("물결 음파포"), .cost = 700, .range = 150, .damage = 58, .fire_rate = 0.95,
                    .splash = 78, .slow = 0.2, .slow_dur = 0.45, .placement = Placement::building,
                    .buildings = {"music"}, .color = {255, 107, 107}, .unlock = 7,
                    .category = TowerCategory::building, .special = TowerSpecial::stun, .stun = 0.45}},
    {"patrolDrone", {.name = N_("캠퍼스 순찰 드론"), .cost = 2200, .range = 150, .damage = 55,
                     .fire_rate = 2.8, .placement = Placement::rooftop, .color = {32, 201, 151}, .unlock = 8,
                     .category = TowerCategory::premium, .mobile = true, .orbit = 70, .orbit_speed = 1.35,
                     .chase = false}},
    {"siegeDrone", {.name = N_("공중 공성 드론"), .cost = 5000, .range = 195, .damage = 120,
                    .fire_rate = 1.6, .splash = 55, .pierce = true, .slow = 0.15, .slow_dur = 0.35,
                    .placement = Placement::rooftop, .color = {112, 72, 232}, .unlock = 12,
                    .category = TowerCategory::premium, .mobile = true, .orbit = 55, .orbit_speed = 1.8,
                    .chase = true, .leash = 220, .chase_speed = 90}},
}};

// The range scale a kind is built with on a map of `map_scale` (see TowerOptions).
inline double range_scale(const TowerType& kind, double map_scale) { return kind.road_reach ? map_scale : 1.0; }

// Price of the upgrade from level 1 to 2, 2 to 3 and 3 to 4.
inline constexpr std::array<int, 3> UPGRADE_COSTS{120, 220, 380};

}  // namespace orvel
