#pragma once
// The answer of every player command (place, upgrade, sell, repair, early
// start). Refusals are results, not errors: `ok` false, and for the two
// placements a `reason` that the input layer turns into a toast.
// The commands themselves are operations of GameState (game/state.hpp).

#include <memory>
#include <optional>
#include <string>

#include "game/campus_map.hpp"
#include "game/enum_text.hpp"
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

// Why a placement was refused: the game is over, no such kind, not on sale
// yet, too little gold, the wrong ground for the kind, too close to another
// piece, no road near a barricade, or a barricade that would close every route.
enum class Refusal { not_playing, invalid, locked, gold, placement, occupied, road, softlock };
inline constexpr EnumText<Refusal, 8> REFUSAL_TEXT{{
    {Refusal::not_playing, "not_playing"},
    {Refusal::invalid, "invalid"},
    {Refusal::locked, "locked"},
    {Refusal::gold, "gold"},
    {Refusal::placement, "placement"},
    {Refusal::occupied, "occupied"},
    {Refusal::road, "road"},
    {Refusal::softlock, "softlock"},
}};
constexpr const auto& enum_text(Refusal) { return REFUSAL_TEXT; }

// What a placement at a point would meet, worked out without changing the
// game. The placement commands act on it, and the placement preview shows it,
// so the two can never disagree.
struct PlacementCheck {
    // What the command would answer, in the command's order of checks (gold
    // comes before the site rules); absent when it would build.
    std::optional<Refusal> refusal;
    // Refused for the gold alone: every other rule would let it build.
    bool only_gold = false;
    // With a `placement` refusal, the zone type found there.
    std::optional<ZoneType> zone;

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

    // Refused placements: why; with `placement` also the zone type found there.
    std::optional<Refusal> reason;
    std::optional<ZoneType> zone;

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
    static CommandResult refused(Refusal why, std::optional<ZoneType> zone_type = std::nullopt) {
        CommandResult result;
        result.reason = why;
        result.zone = zone_type;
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
