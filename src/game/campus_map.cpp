/*
 * Turns a map layout into a road graph in canvas pixels and answers geometric questions about it:
 * neighbours, nearest road, placement zones and positions along a path. NodeTable gives each node
 * id an index in order of insertion, and the adjacency lists, the edge ends and the first-edge
 * table are all addressed by that index, so nodes must be added before the edges that join them.
 * The constructor builds these tables once; the const queries below it translate ids to indices
 * and read them. Path queries go through route, which resolves a node path into points, node
 * indices and the edges between them.
 */
#include "game/campus_map.hpp"

#include <algorithm>
#include <stdexcept>

namespace orvel {

// --- NodeTable ----------------------------------------------------------------

namespace {
std::size_t id_hash(const NodeId& id) {
    std::uint64_t h = 1469598103934665603ULL;  // FNV-1a
    for (const char c : id) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    // Folds the high bits into the low ones, since slot_of keeps just the low bits.
    return static_cast<std::size_t>(h ^ (h >> 29));
}
}  // namespace

// Linear probing: returns the slot that holds the id, or the free slot where it would go. The
// table must not be empty, its size must be a power of two for the mask to work, and at least one
// slot must be free or the search for a missing id would not end.
std::size_t NodeTable::slot_of(const NodeId& id) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = id_hash(id) & mask;
    while (slots_[slot] >= 0 && entries_[static_cast<std::size_t>(slots_[slot])].first != id) slot = (slot + 1) & mask;
    return slot;
}

void NodeTable::rehash() {
    // Leaves the table at most a quarter full. With 9 entries the size grows from 16 through 32 to
    // 64, the first that is not below 36.
    std::size_t size = 16;
    while (size < entries_.size() * 4) size *= 2;
    slots_.assign(size, -1);
    for (std::size_t i = 0; i < entries_.size(); ++i) slots_[slot_of(entries_[i].first)] = static_cast<int>(i);
}

void NodeTable::add(const NodeId& id, Point position) {
    if (contains(id)) throw std::invalid_argument("duplicate road node: " + id);
    entries_.emplace_back(id, position);
    // Keeps at least half of the slots free, which also ends the probing in slot_of. The first
    // entry finds no slots at all (0 < 2) and so creates the table; the ninth outgrows 16 slots
    // (16 < 18). The entry is appended beforehand because rehash fills the slots from entries_.
    if (slots_.size() < entries_.size() * 2) {
        rehash();
    } else {
        slots_[slot_of(id)] = static_cast<int>(entries_.size() - 1);
    }
}

const Point* NodeTable::find(const NodeId& id) const {
    // slot_of cannot run on a table without slots, so a table with no nodes is answered here.
    if (slots_.empty()) return nullptr;
    const int index = slots_[slot_of(id)];
    return index < 0 ? nullptr : &entries_[static_cast<std::size_t>(index)].second;
}

const Point& NodeTable::at(const NodeId& id) const {
    if (const Point* p = find(id)) return *p;
    throw std::out_of_range("unknown road node: " + id);
}

std::optional<std::size_t> NodeTable::index_of(const NodeId& id) const {
    if (slots_.empty()) return std::nullopt;
    const int index = slots_[slot_of(id)];
    if (index < 0) return std::nullopt;
    return static_cast<std::size_t>(index);
}

// --- Construction ----------------------------------------------------------------

CampusMap::CampusMap(int width_px, int height_px) : CampusMap(campus_layout(), width_px, height_px) {}

CampusMap::CampusMap(const MapLayout& map_layout, int width_px, int height_px)
    : width(width_px),
      height(height_px),
      scale(map_layout.scale.value_or(static_cast<double>(width_px) / map_layout.width)),
      layout(map_layout),
      stamp(stamp_of(map_layout)),
      spawn_id(map_layout.spawn),
      goal_id(map_layout.goal),
      branch_id(map_layout.fork) {
    // Positions stretch the canvas over the window; `scale` may differ (reaches).
    const double stretch = static_cast<double>(width_px) / map_layout.width;
    for (const BuildingSpec& b : map_layout.buildings) {
        add_building(Building{b.id, b.name, b.x * stretch, b.y * stretch, b.w * stretch, b.h * stretch, b.rooftop,
                              b.color, b.id == map_layout.goal});
    }
    for (const RoadNode& node : map_layout.nodes) add_node(node.id, node.x * stretch, node.y * stretch);
    for (const RoadEdge& edge : map_layout.edges) add_edge(edge.a, edge.b);
    // emplace in add_edge ignores a repeated id, so the index then holds fewer entries than the
    // edge list. "a->b" and "b->a" are different ids and may both exist.
    if (edge_index_.size() != edges.size()) throw std::logic_error("two road edges share an id");

    // Ids that name no node become -1 here instead of throwing, so code using these indices has to
    // test for it.
    spawn_ = node_index_or(spawn_id, -1);
    goal_ = node_index_or(goal_id, -1);
    branch_ = node_index_or(branch_id, -1);
    if (map_layout.gate) gate_ = node_index_or(*map_layout.gate, -1);
    if (const auto& rule = map_layout.spine_rule) {
        spine_first_ = node_index_or(rule->first, -1);
        // An unknown edge still takes its place as -1, which keeps spine_ in step with the rule's
        // list.
        for (const EdgeId& edge : rule->spine) spine_.push_back(edge_index(edge).value_or(-1));
        shortcut_ = edge_index(rule->shortcut).value_or(-1);
    }
    if (branch_ >= 0 && adjacency_[static_cast<std::size_t>(branch_)].size() > MAX_BRANCHES)
        throw std::length_error("too many roads leave the fork");
}

void CampusMap::add_building(Building building) { buildings.push_back(std::move(building)); }

void CampusMap::add_node(const NodeId& id, double x, double y) {
    if (nodes.size() >= MAX_NODES) throw std::length_error("too many road nodes");
    // Throws on a duplicate id before adjacency_ grows, so both keep the same length.
    nodes.add(id, Point{x, y});
    adjacency_.emplace_back();
    // Grow the node x node table of first edges.
    const std::size_t n = nodes.size();
    // The table is stored row by row, so a wider row moves the old cells: going from 2 to 3 nodes,
    // cell (1, 0) moves from index 2 to index 3. New cells stay at -1, meaning no edge.
    std::vector<int> grown(n * n, -1);
    for (std::size_t i = 0; i + 1 < n; ++i)
        for (std::size_t j = 0; j + 1 < n; ++j) grown[i * n + j] = first_edge_[i * (n - 1) + j];
    first_edge_ = std::move(grown);
}

void CampusMap::add_edge(const NodeId& a, const NodeId& b) {
    if (edges.size() >= MAX_EDGES) throw std::length_error("too many road edges");
    const auto ia = nodes.index_of(a);
    const auto ib = nodes.index_of(b);
    if (!ia || !ib) throw std::invalid_argument("road edge with an unknown node: " + a + "->" + b);
    const int index = static_cast<int>(edges.size());
    edges.push_back(Edge{a + "->" + b, a, b});
    edge_index_.emplace(edges.back().id, index);  // keeps the first edge of a repeated id
    const int na = static_cast<int>(*ia);
    const int nb = static_cast<int>(*ib);
    edge_ends_.emplace_back(na, nb);
    edge_lengths_.push_back(distance(nodes.entry(*ia).second, nodes.entry(*ib).second));
    adjacency_[*ia].push_back(Link{nb, index});
    // A road from a node to itself is linked once, not twice.
    if (na != nb) adjacency_[*ib].push_back(Link{na, index});
    const std::size_t n = nodes.size();
    // Fills both directions, but keeps the earliest edge where several join the same two nodes.
    // After "a->b" and then "b->a", a lookup either way finds "a->b".
    for (const auto& [p, q] : {std::pair{*ia, *ib}, std::pair{*ib, *ia}})
        if (first_edge_[p * n + q] < 0) first_edge_[p * n + q] = index;
}

std::optional<int> CampusMap::edge_index(const EdgeId& id) const {
    const auto it = edge_index_.find(id);
    if (it == edge_index_.end()) return std::nullopt;
    return it->second;
}

int CampusMap::node_index_or(const NodeId& id, int fallback) const {
    const auto index = nodes.index_of(id);
    return index ? static_cast<int>(*index) : fallback;
}

// --- Graph and edge geometry ---------------------------------------------------

std::vector<Neighbor> CampusMap::neighbors(const NodeId& node, const EdgeSet& blocked) const {
    // Edges can be walked both ways, so either end may match. The result follows the order of the
    // edge list, and an unknown node gives an empty list.
    std::vector<Neighbor> result;
    for (const Edge& edge : edges) {
        if (blocked.contains(edge.id)) continue;
        if (edge.a == node) {
            result.push_back({edge.b, edge.id});
        } else if (edge.b == node) {
            result.push_back({edge.a, edge.id});
        }
    }
    return result;
}

std::optional<EdgeId> CampusMap::edge_id_between(const NodeId& a, const NodeId& b) const {
    const auto ia = nodes.index_of(a);
    const auto ib = nodes.index_of(b);
    if (!ia || !ib) return std::nullopt;
    // Row is the first node, column the second; the table is symmetric, so the order of the
    // arguments does not matter.
    const int edge = first_edge_[*ia * nodes.size() + *ib];
    if (edge < 0) return std::nullopt;
    return edges[static_cast<std::size_t>(edge)].id;
}

double CampusMap::edge_length(const EdgeId& edge_id) const {
    const auto index = edge_index(edge_id);
    // An unknown edge has length 0 rather than being an error.
    return index ? edge_lengths_[static_cast<std::size_t>(*index)] : 0.0;
}

EdgeProjection CampusMap::project(int edge, double x, double y) const {
    const auto [ia, ib] = edge_ends_[static_cast<std::size_t>(edge)];
    const Point& a = nodes.entry(static_cast<std::size_t>(ia)).second;
    const Point& b = nodes.entry(static_cast<std::size_t>(ib)).second;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length_sq = dx * dx + dy * dy;
    // t is the share of the way from a to b, held to 0 ... 1 so that the point stays on the edge.
    // From (0, 0) to (10, 0), the point (4, 3) gives t = 0.4, the spot (4, 0) and distance 3; x =
    // 12 would stop at t = 1. An edge of no length would divide by zero, so it takes t = 0.
    const double t = length_sq == 0.0 ? 0.0 : std::clamp(((x - a.x) * dx + (y - a.y) * dy) / length_sq, 0.0, 1.0);
    const double px = a.x + t * dx;
    const double py = a.y + t * dy;
    return EdgeProjection{px, py, distance(x, y, px, py), t};
}

std::optional<EdgeProjection> CampusMap::closest_point_on_edge(const EdgeId& edge_id, double x, double y) const {
    const auto index = edge_index(edge_id);
    if (!index) return std::nullopt;
    return project(*index, x, y);
}

std::optional<int> CampusMap::nearest_edge(double x, double y, double max_dist) const {
    std::optional<int> best;
    // The limit grows with the map's scale: 20 at scale 1.5 means 30 pixels. The comparison below
    // is strict, so a road exactly at the limit is not found, and of two equally near edges the
    // earlier one wins.
    double best_dist = max_dist * scale;
    for (int i = 0; i < static_cast<int>(edges.size()); ++i) {
        const double d = project(i, x, y).distance;
        if (d < best_dist) {
            best = i;
            best_dist = d;
        }
    }
    return best;
}

std::optional<Edge> CampusMap::find_nearest_edge(double x, double y, double max_dist) const {
    const auto index = nearest_edge(x, y, max_dist);
    if (!index) return std::nullopt;
    return edges[static_cast<std::size_t>(*index)];
}

std::optional<RoadSnap> CampusMap::find_road_placement(double x, double y, double max_dist) const {
    const auto index = nearest_edge(x, y, max_dist);
    if (!index) return std::nullopt;
    const EdgeProjection p = project(*index, x, y);
    return RoadSnap{edges[static_cast<std::size_t>(*index)], p.x, p.y, p.t};
}

std::optional<Building> CampusMap::find_rooftop_at(double x, double y) const {
    for (const Building& b : buildings) {
        // The borders count as inside, and where rooftops overlap the first in the list is
        // returned.
        if (b.rooftop && b.x <= x && x <= b.x + b.w && b.y <= y && y <= b.y + b.h) return b;
    }
    return std::nullopt;
}

// The order of the tests decides the zone. With prefer_road a road within road_dist beats a
// rooftop; without it the rooftop comes first, and the road is then tried with ROAD_ZONE_DIST,
// leaving road_dist unused. What remains is ground unless it lies too near a road, on a building
// or at the canvas border.
PlacementZone CampusMap::get_placement_zone(double x, double y, bool prefer_road, double road_dist) const {
    const auto road_zone = [](RoadSnap snap) {
        // The edge is copied before the snap is moved into the zone.
        PlacementZone zone{ZoneType::road, snap.edge, std::nullopt, std::nullopt};
        zone.snap = std::move(snap);
        return zone;
    };
    if (prefer_road) {
        if (auto snap = find_road_placement(x, y, road_dist)) return road_zone(std::move(*snap));
    }
    if (auto roof = find_rooftop_at(x, y)) return PlacementZone{ZoneType::rooftop, std::nullopt, std::nullopt, std::move(roof)};
    if (auto snap = find_road_placement(x, y, prefer_road ? road_dist : ROAD_ZONE_DIST)) {
        return road_zone(std::move(*snap));
    }
    if (nearest_edge(x, y, ROAD_CLEARANCE)) return PlacementZone{ZoneType::invalid, {}, {}, {}};
    // Rooftop buildings have already returned above, so a hit here is a building that cannot be
    // built on.
    for (const Building& b : buildings) {
        if (b.x <= x && x <= b.x + b.w && b.y <= y && y <= b.y + b.h) return PlacementZone{ZoneType::invalid, {}, {}, {}};
    }
    // Strict on all four sides: a point exactly on the margin is invalid.
    if (GROUND_MARGIN < x && x < width - GROUND_MARGIN && GROUND_MARGIN < y && y < height - GROUND_MARGIN) {
        return PlacementZone{ZoneType::ground, {}, {}, {}};
    }
    return PlacementZone{ZoneType::invalid, {}, {}, {}};
}

// --- Path geometry ------------------------------------------------------------

Route CampusMap::route(const NodePath& path) const {
    std::vector<Point> points;
    std::vector<int> indices;
    std::vector<int> under;
    points.reserve(path.size());
    indices.reserve(path.size());
    under.reserve(path.size());
    for (const NodeId& id : path) {
        const auto index = nodes.index_of(id);
        if (!index) throw std::out_of_range("unknown road node: " + id);
        points.push_back(nodes.entry(*index).second);
        indices.push_back(static_cast<int>(*index));
        // Each node after the first adds the edge that leads to it, so n nodes give n - 1 entries.
        // Nodes 4, 7, 2 give the edges 4-7 and 7-2; a pair that no road joins gives -1.
        if (indices.size() > 1)
            under.push_back(first_edge_[static_cast<std::size_t>(indices[indices.size() - 2]) * nodes.size() + *index]);
    }
    return Route(std::move(points), std::move(indices), std::move(under));
}

double CampusMap::path_length(const NodePath& path) const { return path.size() < 2 ? 0.0 : route(path).length(); }

double CampusMap::path_length(const std::optional<NodePath>& path) const {
    return path ? path_length(*path) : 0.0;
}

PathPosition CampusMap::position_along_path(const NodePath& path, double distance_along) const {
    // A path without a segment cannot be walked, so this reports the spawn's position as already
    // done. The node names come from the path when it has one node, else from the spawn and the
    // goal.
    if (path.size() < 2) {
        const Point& spawn = nodes.at(spawn_id);
        return PathPosition{spawn.x, spawn.y, true, path.empty() ? spawn_id : path.front(),
                            path.empty() ? goal_id : path.back(), 1.0};
    }
    const RouteSpot at = route(path).at(distance_along);
    return PathPosition{at.x, at.y, at.done, path[at.segment], path[at.segment + 1], at.t};
}

PathPosition CampusMap::position_along_path(const std::optional<NodePath>& path, double distance_along) const {
    // A missing path is treated like an empty one, so it also ends at the spawn.
    return position_along_path(path ? *path : NodePath{}, distance_along);
}

PathProjection CampusMap::closest_on_path(const NodePath& path, double x, double y) const {
    // Without a segment the query point itself comes back, with zeros for the other values.
    return path.size() < 2 ? PathProjection{0.0, 0.0, x, y} : route(path).closest(x, y);
}

PathProjection CampusMap::closest_on_path(const std::optional<NodePath>& path, double x, double y) const {
    return path ? closest_on_path(*path, x, y) : PathProjection{0.0, 0.0, x, y};
}

}  // namespace orvel
