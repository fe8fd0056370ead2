#pragma once
// A battlefield as data: what a map file says, in design units on its own
// canvas. `CampusMap` builds the playable map from it; the application reads
// the files, the core only receives the tables.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/enum_text.hpp"
#include "game/types.hpp"

namespace orvel {

struct BuildingSpec {
    std::string id;    // towers bound to a building name it ("library", "law", ...)
    std::string name;  // label drawn on the building
    double x = 0.0;    // top-left corner and size, design units
    double y = 0.0;
    double w = 0.0;
    double h = 0.0;
    bool rooftop = true;  // towers may stand on its roof
    Rgb color{168, 180, 200};
    friend bool operator==(const BuildingSpec&, const BuildingSpec&) = default;
};

struct RoadNode {
    NodeId id;
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const RoadNode&, const RoadNode&) = default;
};

struct RoadEdge {
    NodeId a;
    NodeId b;
    friend bool operator==(const RoadEdge&, const RoadEdge&) = default;
};

// A branch that keeps to its spine: when it is taken from `first`, the short
// cut costs extra unless spikes on the spine outweigh those on the short cut.
struct SpineRule {
    NodeId first;
    std::vector<EdgeId> spine;
    EdgeId shortcut;
    friend bool operator==(const SpineRule&, const SpineRule&) = default;
};

// Scenery drawn once into the backdrop; the game never reads it.
struct GrassSpec {
    std::uint64_t seed = 7;
    int patches = 80;
    friend bool operator==(const GrassSpec&, const GrassSpec&) = default;
};

enum class DecorationKind { tree, pond };
inline constexpr EnumText<DecorationKind, 2> DECORATION_KIND_TEXT{{
    {DecorationKind::tree, "tree"},
    {DecorationKind::pond, "pond"},
}};
constexpr const auto& enum_text(DecorationKind) { return DECORATION_KIND_TEXT; }

struct Decoration {
    DecorationKind kind = DecorationKind::tree;
    double x = 0.0;  // centre, design units
    double y = 0.0;
    double size = 0.0;  // radius of a tree, half the width of a pond
    friend bool operator==(const Decoration&, const Decoration&) = default;
};

struct MapLayout {
    std::string id;    // the name records and logs use
    std::string name;  // shown to the player
    double width = 960.0;  // canvas, design units; stretched over the window
    double height = 540.0;
    // Pixels per design unit for reaches and distances; absent: the
    // stretch of the canvas over the window.
    std::optional<double> scale;
    std::vector<BuildingSpec> buildings;  // hit-tested first to last
    std::vector<RoadNode> nodes;
    std::vector<RoadEdge> edges;  // neighbour order: breaks every tie of the route search
    NodeId spawn;
    NodeId fork;                  // where the priced branches part
    std::optional<NodeId> gate;   // the way in: no branch turns back through it
    std::string goal;             // the building to defend; its road node has its id
    std::optional<SpineRule> spine_rule;
    GrassSpec grass;
    std::vector<Decoration> decorations;
    friend bool operator==(const MapLayout&, const MapLayout&) = default;
};

// An id of a map, building or road node: 1 to 32 of a-z, 0-9, '-' and
// '_' (a file name, a record's word, half an edge id "a->b").
inline constexpr std::size_t MAX_LAYOUT_ID_BYTES = 32;
constexpr bool is_layout_id(std::string_view text) {
    if (text.empty() || text.size() > MAX_LAYOUT_ID_BYTES) return false;
    for (const char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')) return false;
    return true;
}

// The campus every game was played on before maps came from files, and the
// default still.
const MapLayout& campus_layout();

// A fingerprint of everything the layout says (FNV-1a over its fields): a log
// names its map by id and this, so a changed map is never replayed.
std::uint64_t layout_hash(const MapLayout& layout);

// A map as a log names it.
struct MapStamp {
    std::string id;
    std::uint64_t hash = 0;
    friend bool operator==(const MapStamp&, const MapStamp&) = default;
};

inline MapStamp stamp_of(const MapLayout& layout) { return {layout.id, layout_hash(layout)}; }
const MapStamp& campus_stamp();

}  // namespace orvel
