#pragma once
// What the player's commands meet and answer: the placement rules they share
// with the placement preview, and one result record per command. Refusals
// are results, not errors: `ok` false, and for the two placements a `reason`
// that the input layer turns into a toast. The commands are values
// (game/command.hpp) that GameState applies (game/state.hpp).

#include <memory>
#include <optional>
#include <string>
#include <variant>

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

// What each command answers: `ok`, and on success what it did. Refusals
// change nothing.

// place_tower: the new tower, or why not; with `placement` also the zone found there.
struct PlaceTowerResult {
    bool ok = false;
    std::shared_ptr<Tower> tower{};
    std::optional<Refusal> reason{};
    std::optional<ZoneType> zone{};
};

// place_barricade: the new barricade, or why not.
struct PlaceBarricadeResult {
    bool ok = false;
    std::shared_ptr<Barricade> barricade{};
    std::optional<Refusal> reason{};
};

// upgrade_tower, upgrade_barricade, repair_barricade: the gold paid.
struct PaidResult {
    bool ok = false;
    int cost = 0;
};

// sell_tower, sell_barricade: the gold returned.
struct RefundResult {
    bool ok = false;
    int refund = 0;
};

// start_wave_early: the wave's start (as the wave manager reports it) and
// the interest paid with it.
struct EarlyStartResult {
    bool ok = false;
    int wave = 0;
    int count = 0;
    int early = 0;
    int interest = 0;
};

// set_target_mode.
struct TargetModeResult {
    bool ok = false;
};

// What the player did in a countdown that a take-back may undo.
enum class CountdownMoveKind { place_tower, place_barricade, upgrade_tower };
inline constexpr EnumText<CountdownMoveKind, 3> COUNTDOWN_MOVE_KIND_TEXT{{
    {CountdownMoveKind::place_tower, "place_tower"},
    {CountdownMoveKind::place_barricade, "place_barricade"},
    {CountdownMoveKind::upgrade_tower, "upgrade_tower"},
}};
constexpr const auto& enum_text(CountdownMoveKind) { return COUNTDOWN_MOVE_KIND_TEXT; }

// take_back: what was undone and the gold it gave back.
struct TakeBackResult {
    bool ok = false;
    CountdownMoveKind what = CountdownMoveKind::place_tower;
    int refund = 0;
};

// continue_endless: the wave whose countdown starts.
struct ContinueResult {
    bool ok = false;
    int next_wave = 0;
};

// The answer of any command, of the type its command names.
using CommandResult = std::variant<PlaceTowerResult, PlaceBarricadeResult, PaidResult, RefundResult,
                                   EarlyStartResult, TargetModeResult, TakeBackResult, ContinueResult>;

inline bool succeeded(const CommandResult& result) {
    return std::visit([](const auto& r) { return r.ok; }, result);
}

}  // namespace orvel
