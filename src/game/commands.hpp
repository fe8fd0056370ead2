#pragma once
// The answer of every player command (place, upgrade, sell, repair, early
// start). Refusals are results, not errors: `ok` false, and for the two
// placements a short `reason` code that the input layer turns into a toast.
// The commands themselves are operations of GameState (game/state.hpp).

#include <memory>
#include <optional>
#include <string>

#include "game/campus_map.hpp"
#include "game/tower_types.hpp"

namespace orvel {

class Tower;
class Barricade;

// How far from a click a barricade still finds its road, in design units
// (the map scales it). Placement and the placement preview share it.
inline constexpr double BARRICADE_REACH = 40.0;

// The zone a tower of `kind` sees at (x, y): road towers snap to roads within
// 48 design units and prefer them over roofs; other towers count roads within 32.
// Placement and the placement preview share it, so the preview never disagrees.
PlacementZone tower_zone_at(const CampusMap& map, const TowerType& kind, double x, double y);

// What repairing the barricade would cost now; absent when there is nothing
// to repair (whole, or broken).
std::optional<int> repair_price(const Barricade& bar);

// Reason codes of refused placements.
namespace reason {
inline constexpr const char* not_playing = "not_playing";
inline constexpr const char* invalid = "invalid";
inline constexpr const char* locked = "locked";
inline constexpr const char* gold = "gold";
inline constexpr const char* placement = "placement";
inline constexpr const char* occupied = "occupied";
inline constexpr const char* road = "road";
inline constexpr const char* softlock = "softlock";
}  // namespace reason

// What a placement at a point would meet, worked out without changing the
// game. The placement commands act on it, and the placement preview shows it,
// so the two can never disagree.
struct PlacementCheck {
    // What the command would answer, in the command's order of checks (gold
    // comes before the site rules); absent when it would build.
    std::optional<std::string> refusal;
    // Refused for the gold alone: every other rule would let it build.
    bool only_gold = false;
    // With a `placement` refusal, the zone type found there.
    std::optional<std::string> zone;

    // Where the piece would stand, and what holds it.
    double x = 0.0;
    double y = 0.0;
    std::optional<std::string> building_id;  // towers on a roof
    std::optional<EdgeId> edge_id;           // towers on a road, barricades
    int price = 0;

    bool ok() const { return !refusal; }
};

struct CommandResult {
    bool ok = false;

    // Refused placements: why; with `placement` also the zone type found
    // there ("rooftop", "road", "ground" or "invalid").
    std::optional<std::string> reason;
    std::optional<std::string> zone;

    // Successful commands, by command.
    std::shared_ptr<Tower> tower;          // place_tower
    std::shared_ptr<Barricade> barricade;  // place_barricade
    std::optional<int> cost;               // upgrade_tower, upgrade_barricade, repair_barricade
    std::optional<int> refund;             // sell_tower, sell_barricade
    std::optional<int> wave;               // start_wave_early: the WaveStart fields ...
    std::optional<int> count;
    std::optional<int> early;
    std::optional<int> interest;           // ... and the interest paid

    static CommandResult refused() { return {}; }
    static CommandResult refused(std::string why, std::optional<std::string> zone_type = std::nullopt) {
        CommandResult result;
        result.reason = std::move(why);
        result.zone = std::move(zone_type);
        return result;
    }
    // Successful upgrades and repairs report the gold paid; sales the gold returned.
    static CommandResult paid(int cost) {
        CommandResult result;
        result.ok = true;
        result.cost = cost;
        return result;
    }
    static CommandResult refunded(int refund) {
        CommandResult result;
        result.ok = true;
        result.refund = refund;
        return result;
    }
};

}  // namespace orvel
