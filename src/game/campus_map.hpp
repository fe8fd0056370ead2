#pragma once
// The campus battlefield: buildings, the road graph and its geometry queries,
// plus the route search that decides which roads ground enemies take.
//
// The map is built once and read-only afterwards. Positions and lengths are
// window pixels; the layout is authored on a 960-unit canvas and multiplied by
// `scale` at construction. Distance limits passed in (`max_dist`, `road_dist`)
// are design units and get multiplied by `scale`.
//
// Threat maps: an empty `EdgeThreat` is the same as no threat at all (it
// selects breadth-first search and turns off the avoiding choice), so every
// threat parameter takes a map and defaults to the empty one. Likewise an empty
// `blocked` / `forbid` set means none.

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/enum_text.hpp"
#include "game/map_layout.hpp"
#include "game/random.hpp"
#include "game/route.hpp"
#include "game/types.hpp"

namespace orvel {

using NodeSet = std::set<NodeId>;

struct Building {
    std::string id;
    std::string name;  // label drawn on the building
    double x = 0.0;    // top-left corner and size, pixels
    double y = 0.0;
    double w = 0.0;
    double h = 0.0;
    bool rooftop = true;  // towers may stand on its roof
    Rgb color{168, 180, 200};
    bool is_goal = false;  // true only for the museum
};

// A road edge; undirected for every query, `a` and `b` only name it.
struct Edge {
    EdgeId id;  // always a + "->" + b
    NodeId a;
    NodeId b;
    friend bool operator==(const Edge&, const Edge&) = default;
};

// Result of `closest_point_on_edge`.
struct EdgeProjection {
    double x = 0.0;  // nearest point on the edge
    double y = 0.0;
    double distance = 0.0;  // from the query point to (x, y)
    double t = 0.0;         // fraction along the edge from `a`, in [0, 1]
};

// Result of `find_road_placement`.
struct RoadSnap {
    Edge edge;
    double x = 0.0;
    double y = 0.0;
    double t = 0.0;
};

// What lies under a point, for placement.
enum class ZoneType { invalid, road, rooftop, ground };
inline constexpr EnumText<ZoneType, 4> ZONE_TYPE_TEXT{{
    {ZoneType::invalid, "invalid"},
    {ZoneType::road, "road"},
    {ZoneType::rooftop, "rooftop"},
    {ZoneType::ground, "ground"},
}};
constexpr const auto& enum_text(ZoneType) { return ZONE_TYPE_TEXT; }

// Result of `get_placement_zone`: a road zone carries `edge` and `snap`, a
// rooftop zone `building`.
struct PlacementZone {
    ZoneType type = ZoneType::invalid;
    std::optional<Edge> edge;
    std::optional<RoadSnap> snap;
    std::optional<Building> building;
};

// Result of `position_along_path`.
struct PathPosition {
    double x = 0.0;
    double y = 0.0;
    bool done = false;  // the distance lies beyond the end of the path
    NodeId from;        // current segment
    NodeId to;
    double t = 0.0;  // fraction along that segment
};

// One branch leaving the fork, priced for `pick_invasion_path`.
struct RouteCandidate {
    NodeId node;        // first node after the fork
    NodePath rest;      // from `node` to the goal
    NodePath path;      // the whole route from the spawn
    EdgeThreat threat;  // threat used for this branch (after the continuity bump)
    double cost = 0.0;  // route length plus threat surcharges, pixels
};

// One neighbour of a node: the node across the edge and the edge's id.
struct Neighbor {
    NodeId node;
    EdgeId edge;
    friend bool operator==(const Neighbor&, const Neighbor&) = default;
};

// A spike belt as the threat builder sees it (a contact tower gives its own,
// `Tower::spike_source`).
struct SpikeSource {
    double x = 0.0;
    double y = 0.0;
    std::optional<double> range;      // pixels; absent = default reach
    std::optional<EdgeId> edge_id;    // the edge it was placed on
    friend bool operator==(const SpikeSource&, const SpikeSource&) = default;
};

// Node positions keyed by id, iterated in insertion order.
class NodeTable {
public:
    using Entry = std::pair<NodeId, Point>;

    void add(const NodeId& id, Point position);

    // Position of a node; throws std::out_of_range for an unknown id.
    const Point& at(const NodeId& id) const;
    const Point* find(const NodeId& id) const;
    bool contains(const NodeId& id) const { return find(id) != nullptr; }
    std::optional<std::size_t> index_of(const NodeId& id) const;

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const Entry& entry(std::size_t index) const { return entries_[index]; }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    // Open addressing over short ids: the path queries look nodes up every
    // frame for every enemy, so this stays a few nanoseconds.
    std::size_t slot_of(const NodeId& id) const;
    void rehash();

    std::vector<Entry> entries_;
    std::vector<int> slots_;  // entry index, or -1 for an empty slot
};

class CampusMap {
public:
    // Route rules.
    static constexpr double SPIKE_PENALTY = 220.0;      // px of cost per unit of threat on an edge
    static constexpr double IMPROVEMENT_TOLERANCE = 0.01;
    static constexpr double SPIKE_PAD = 10.0;           // design units added to a spike's reach
    static constexpr double DEFAULT_SPIKE_RANGE = 36.0; // design units, for spikes without a range
    static constexpr double ON_EDGE_THREAT = 1.35;
    static constexpr double PROXIMITY_THREAT = 0.35;    // + PROXIMITY_FALLOFF * (1 - d / reach)
    static constexpr double PROXIMITY_FALLOFF = 0.9;
    static constexpr double CONTINUITY_MARGIN = 0.8;
    static constexpr double CONTINUITY_BUMP = 2.4;
    static constexpr double FORK_TAX = 297.0;           // px per unit of threat on the branch's first edge
    static constexpr double WEIGHT_FLOOR = 40.0;
    static constexpr double WEIGHT_EXPONENT = 2.35;
    static constexpr double DEFAULT_AVOID_CHANCE = 0.62;

    // Placement limits, design units (the ground margin is pixels).
    static constexpr double ROAD_SNAP_DIST = 40.0;  // default of the road queries
    static constexpr double ROAD_ZONE_DIST = 32.0;  // roads near non-road towers
    static constexpr double ROAD_CLEARANCE = 16.0;  // closer than this to a road is never ground
    static constexpr double GROUND_MARGIN = 10.0;   // pixels from the window border

    // The campus.
    explicit CampusMap(int width = 1280, int height = 720);
    // Throws std::invalid_argument (or std::length_error) for a layout whose
    // roads name unknown nodes or exceed the limits; the map reader checks
    // files first and says what is wrong.
    explicit CampusMap(const MapLayout& layout, int width = 1280, int height = 720);

    // Most road nodes and edges a map may have.
    static constexpr std::size_t MAX_NODES = 32;
    static constexpr std::size_t MAX_EDGES = 64;
    static constexpr std::size_t MAX_BRANCHES = 8;  // edges leaving the fork

    // Read-only after construction.
    int width;
    int height;
    double scale;
    MapLayout layout;  // as given: its name and scenery for the view
    MapStamp stamp;
    NodeTable nodes;
    std::vector<Edge> edges;  // neighbour order; decides every first-found tie-break
    // Place of an edge in `edges`; nothing for an unknown id.
    std::optional<int> edge_index(const EdgeId& id) const;
    std::vector<Building> buildings;
    NodeId spawn_id;
    NodeId goal_id;
    NodeId branch_id;

    // --- Geometry -------------------------------------------------------------

    std::vector<Neighbor> neighbors(const NodeId& node, const EdgeSet& blocked = {}) const;
    std::optional<EdgeId> edge_id_between(const NodeId& a, const NodeId& b) const;
    double edge_length(const EdgeId& edge_id) const;  // 0.0 for an unknown id
    std::optional<EdgeProjection> closest_point_on_edge(const EdgeId& edge_id, double x, double y) const;
    std::optional<Edge> find_nearest_edge(double x, double y, double max_dist = ROAD_SNAP_DIST) const;
    std::optional<RoadSnap> find_road_placement(double x, double y, double max_dist = ROAD_SNAP_DIST) const;
    std::optional<Building> find_rooftop_at(double x, double y) const;
    PlacementZone get_placement_zone(double x, double y, bool prefer_road = false,
                                     double road_dist = ROAD_SNAP_DIST) const;

    // Path queries use node positions only; every id must be a node of this map.
    // The route resolved once, for a walker that asks every tick; throws
    // std::invalid_argument for fewer than two nodes.
    Route route(const NodePath& path) const;
    double path_length(const NodePath& path) const;
    double path_length(const std::optional<NodePath>& path) const;
    PathPosition position_along_path(const NodePath& path, double distance) const;
    PathPosition position_along_path(const std::optional<NodePath>& path, double distance) const;
    PathProjection closest_on_path(const NodePath& path, double x, double y) const;
    PathProjection closest_on_path(const std::optional<NodePath>& path, double x, double y) const;

    // --- Routes ---------------------------------------------------------------

    // Breadth-first when `edge_threat` is empty, weighted otherwise. `forbid`
    // nodes may not be entered, except the goal; the start is never tested.
    std::optional<NodePath> find_path(const NodeId& start, const NodeId& goal, const EdgeSet& blocked = {},
                                      const EdgeThreat& edge_threat = {}, const NodeSet& forbid = {},
                                      double spike_penalty = SPIKE_PENALTY) const;

    // +inf for an absent route or one of fewer than two nodes.
    double path_cost(const NodePath& path, const EdgeThreat& threat = {}, double pen = SPIKE_PENALTY) const;
    double path_cost(const std::optional<NodePath>& path, const EdgeThreat& threat = {},
                     double pen = SPIKE_PENALTY) const;

    // Threat per edge from the spike belts on the roads.
    EdgeThreat build_spike_threat(std::span<const SpikeSource> spikes) const;

    // A copy of `threat` with the western short cut made expensive when the
    // branch starts at `w1` and its spine is not much more threatened.
    EdgeThreat _with_branch_continuity(const NodeId& first, const EdgeThreat& threat = {}) const;

    // The priced branches from the fork, in edge-list order (empty when the
    // fork is unreachable or no branch reaches the goal).
    std::vector<RouteCandidate> route_candidates(const EdgeSet& blocked = {},
                                                 const EdgeThreat& edge_threat = {}) const;

    // The route of a newly spawned ground enemy. Draws two numbers when the
    // threat map is non-empty, one when it is empty, none on a fallback.
    std::optional<NodePath> pick_invasion_path(const EdgeSet& blocked = {}, const RandomFn& rng = shared_rng(),
                                               const EdgeThreat& edge_threat = {},
                                               double avoid_chance = DEFAULT_AVOID_CHANCE) const;

    bool is_path_possible(const EdgeSet& blocked = {}) const;

private:
    // Dense forms of the graph for the route search (indices follow `nodes`
    // and `edges`); the public names above stay the interface.
    using EdgeMask = std::uint64_t;
    using NodeMask = std::uint32_t;
    using DenseThreat = std::array<double, MAX_EDGES>;
    struct Link {
        int node;
        int edge;
    };
    struct IndexPath {
        std::array<int, 2 * MAX_NODES> nodes;  // filled up to `size`
        int size = 0;
        void push(int node) { nodes[static_cast<std::size_t>(size++)] = node; }
        int back() const { return nodes[static_cast<std::size_t>(size - 1)]; }
        bool contains(int node) const;
    };
    struct Branch {
        int node = -1;
        IndexPath rest;
        IndexPath path;
        double cost = 0.0;
    };
    using Branches = std::array<Branch, MAX_BRANCHES>;

    void add_building(Building building);
    void add_node(const NodeId& id, double x, double y);
    void add_edge(const NodeId& a, const NodeId& b);
    int node_index_or(const NodeId& id, int fallback) const;
    EdgeMask blocked_mask(const EdgeSet& blocked) const;
    NodeMask node_mask(const NodeSet& names) const;
    bool dense_threat(const EdgeThreat& threat, DenseThreat& out) const;  // false when empty
    EdgeProjection project(int edge, double x, double y) const;
    std::optional<int> nearest_edge(double x, double y, double max_dist) const;
    bool search(int start, int goal, EdgeMask blocked, const DenseThreat* threat, NodeMask forbid,
                double penalty, IndexPath& out) const;
    // search() by node index, answered by node names; none for a missing node.
    std::optional<NodePath> named_search(int start, int goal, EdgeMask blocked, const DenseThreat* threat,
                                         NodeMask forbid, double penalty) const;
    double dense_path_cost(const IndexPath& path, const DenseThreat* threat, double pen) const;
    bool continuity_bump(int first, const DenseThreat& threat) const;
    // Fills `out` with the priced branches; -1 when the fork is unreachable.
    int build_branches(EdgeMask blocked, const DenseThreat& threat, bool has_threat, Branches& out) const;
    NodePath to_names(const IndexPath& path) const;

public:
    // The priced branches for one set of closed edges and one threat map:
    // what pick_invasion_path works out before it draws, kept for the draws
    // of every spawn until either changes.
    class InvasionRoutes {
        friend class CampusMap;
        EdgeMask blocked_ = 0;
        bool has_threat_ = false;
        int count_ = -1;  // -1: the fork is unreachable
        Branches branches_{};
    };
    InvasionRoutes invasion_routes(const EdgeSet& blocked = {}, const EdgeThreat& edge_threat = {}) const;
    // pick_invasion_path's draw among routes worked out beforehand: the same
    // route and the same draws.
    std::optional<NodePath> draw_invasion_path(const InvasionRoutes& routes, const RandomFn& rng,
                                               double avoid_chance = DEFAULT_AVOID_CHANCE) const;

private:
    std::vector<std::vector<Link>> adjacency_;  // per node, in edge-list order
    std::vector<std::pair<int, int>> edge_ends_;
    std::vector<double> edge_lengths_;
    std::vector<int> first_edge_;  // node x node -> first edge joining them, or -1
    std::unordered_map<EdgeId, int> edge_index_;
    int spawn_ = -1, goal_ = -1, branch_ = -1, gate_ = -1;
    // The spine rule by index: its first node, its spine's edges, its short cut.
    int spine_first_ = -1;
    std::vector<int> spine_;
    int shortcut_ = -1;
};

}  // namespace orvel
