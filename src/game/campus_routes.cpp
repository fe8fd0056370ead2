// Route search over the campus roads: breadth-first and weighted search, spike
// threat, and the branch choice of newly spawned ground enemies. Internally the
// graph is walked by index (see the dense members of CampusMap) so the per-spawn
// choice allocates nothing but the route it returns.
#include <algorithm>
#include <cmath>

#include "game/campus_map.hpp"

namespace orvel {

// Converts ids, closed edges and threat maps into indices, bit masks and arrays, searches the road
// graph in that form, and turns the result back into node names. For a new ground enemy the
// spawn-to-fork way is searched first, then one way to the goal per open edge leaving the fork,
// and each joined route is priced in pixels. The draw then takes one of those routes, or the plain
// shortest way when there are none. Priced routes hold only for the closed edges and threat they
// were built from. A null threat pointer means breadth-first search throughout, so whether a
// threat map is empty matters as well as its values.
bool CampusMap::IndexPath::contains(int node) const {
    return std::find(nodes.begin(), nodes.begin() + size, node) != nodes.begin() + size;
}

// Edge ids are unique on this map (its edges join distinct pairs of nodes),
// so the index of an id is its only edge.
CampusMap::EdgeMask CampusMap::blocked_mask(const EdgeSet& blocked) const {
    EdgeMask mask = 0;
    for (const EdgeId& id : blocked) {
        // Ids that are not on this map are skipped. The one must be widened to the 64-bit mask
        // type before the shift, since an index can reach MAX_EDGES - 1 = 63.
        if (const auto index = edge_index(id)) mask |= EdgeMask{1} << *index;
    }
    return mask;
}

CampusMap::NodeMask CampusMap::node_mask(const NodeSet& names) const {
    NodeMask mask = 0;
    for (const NodeId& id : names)
        if (const auto index = nodes.index_of(id)) mask |= NodeMask{1} << *index;
    return mask;
}

bool CampusMap::dense_threat(const EdgeThreat& threat, DenseThreat& out) const {
    // Callers pass an uninitialised array, so the slots in use are zeroed first; those beyond
    // `edges.size()` stay unset and must not be read.
    std::fill_n(out.begin(), edges.size(), 0.0);
    for (const auto& [id, weight] : threat) {
        if (const auto index = edge_index(id)) out[static_cast<std::size_t>(*index)] = weight;
    }
    // The answer depends on the map being empty, not on its values: a map holding only zeros or
    // unknown ids still selects the weighted search.
    return !threat.empty();
}

// Both searches record in `pred` the node each one was reached from, and the route is read back
// from the goal along it. `start` and `goal` must be valid node indices. `out` is meaningful only
// when the result is true.
bool CampusMap::search(int start, int goal, EdgeMask blocked, const DenseThreat* threat, NodeMask forbid,
                       double penalty, IndexPath& out) const {
    constexpr int NO_ENTRY = -2;
    constexpr int NONE = -1;
    std::array<int, MAX_NODES> pred;
    pred.fill(NO_ENTRY);
    pred[static_cast<std::size_t>(start)] = NONE;
    // A closed edge is refused even when it leads to the goal; only the `forbid` test is waived
    // there.
    const auto enterable = [&](const Link& link) {
        if ((blocked >> link.edge) & 1U) return false;
        return link.node == goal || ((forbid >> link.node) & 1U) == 0;
    };

    if (threat == nullptr) {
        // Breadth-first: fewest edges, first found in edge-list order.
        std::array<int, MAX_NODES> queue;
        std::size_t head = 0;
        std::size_t tail = 0;
        queue[tail++] = start;
        while (head < tail) {
            const int current = queue[head++];
            if (current == goal) break;
            for (const Link& link : adjacency_[static_cast<std::size_t>(current)]) {
                // Nodes are marked when queued, not when taken out, so each enters the queue at
                // most once and MAX_NODES slots are enough. The start holds NONE rather than
                // NO_ENTRY and is never entered again.
                if (!enterable(link) || pred[static_cast<std::size_t>(link.node)] != NO_ENTRY) continue;
                pred[static_cast<std::size_t>(link.node)] = current;
                queue[tail++] = link.node;
            }
        }
    } else {
        // Weighted: the open list keeps insertion order, which breaks ties; a
        // distance must improve by more than the tolerance to replace the old
        // one, so the first-found predecessor survives near-ties.
        std::array<double, MAX_NODES> dist;
        std::array<int, MAX_NODES> open;
        std::size_t open_size = 0;
        // `dist` is not initialised; an entry may be read only once its node's bit is set in
        // `seen`.
        NodeMask seen = NodeMask{1} << start;
        NodeMask in_open = NodeMask{1} << start;
        dist[static_cast<std::size_t>(start)] = 0.0;
        open[open_size++] = start;
        while (open_size > 0) {
            std::size_t best = 0;
            // The strict comparison leaves the earliest listed node in front when distances are
            // equal.
            for (std::size_t i = 1; i < open_size; ++i)
                if (dist[static_cast<std::size_t>(open[i])] < dist[static_cast<std::size_t>(open[best])]) best = i;
            const int current = open[best];
            // Closing the gap by shifting keeps the list in insertion order. Moving the last entry
            // into the hole would be quicker but would change which of two equal routes wins.
            std::copy(open.begin() + static_cast<std::ptrdiff_t>(best) + 1,
                      open.begin() + static_cast<std::ptrdiff_t>(open_size), open.begin() + static_cast<std::ptrdiff_t>(best));
            --open_size;
            in_open &= ~(NodeMask{1} << current);
            // The goal ends the search when it is taken out, not when first reached, because a
            // cheaper way to it may still turn up while it waits in the open list.
            if (current == goal) break;
            const double base = dist[static_cast<std::size_t>(current)];
            for (const Link& link : adjacency_[static_cast<std::size_t>(current)]) {
                if (!enterable(link)) continue;
                // The step is in pixels: an edge 100 px long with threat 1.35 and penalty 220
                // costs 100 + 297 = 397.
                const auto e = static_cast<std::size_t>(link.edge);
                // Negative weights are outside the rules; read them as 0 so the search always ends.
                const double step = edge_lengths_[e] + penalty * std::max(0.0, (*threat)[e]);
                const double candidate = base + step;
                const NodeMask bit = NodeMask{1} << link.node;
                const auto n = static_cast<std::size_t>(link.node);
                // With an old distance of 500, a candidate of 499.995 is ignored and one of 499.98
                // replaces it.
                if ((seen & bit) == 0 || candidate < dist[n] - IMPROVEMENT_TOLERANCE) {
                    seen |= bit;
                    dist[n] = candidate;
                    pred[n] = current;
                    // A node already waiting keeps its place and only its distance changes, so the
                    // list never holds a node twice and cannot outgrow MAX_NODES.
                    if ((in_open & bit) == 0) {
                        in_open |= bit;
                        open[open_size++] = link.node;
                    }
                }
            }
        }
    }

    if (pred[static_cast<std::size_t>(goal)] == NO_ENTRY && start != goal) return false;
    // Walk back from the goal, then reverse into walking order.
    out.size = 0;
    int node = goal;
    while (true) {
        if (out.size >= static_cast<int>(MAX_NODES)) return false;  // a cycle cannot happen; refuse rather than overrun
        out.push(node);
        if (node == start) break;
        node = pred[static_cast<std::size_t>(node)];
        if (node < 0) return false;
    }
    std::reverse(out.nodes.begin(), out.nodes.begin() + out.size);
    return true;
}

NodePath CampusMap::to_names(const IndexPath& path) const {
    NodePath names;
    names.reserve(static_cast<std::size_t>(path.size));
    for (int i = 0; i < path.size; ++i) names.push_back(nodes.entry(static_cast<std::size_t>(path.nodes[static_cast<std::size_t>(i)])).first);
    return names;
}

std::optional<NodePath> CampusMap::find_path(const NodeId& start, const NodeId& goal, const EdgeSet& blocked,
                                             const EdgeThreat& edge_threat, const NodeSet& forbid,
                                             double spike_penalty) const {
    // This comes before the id lookup, so equal ids give a one-node route even for a name that is
    // not on the map.
    if (start == goal) return NodePath{goal};
    const auto s = nodes.index_of(start);
    const auto g = nodes.index_of(goal);
    if (!s || !g) return std::nullopt;
    DenseThreat threat;
    const bool weighted = dense_threat(edge_threat, threat);
    return named_search(static_cast<int>(*s), static_cast<int>(*g), blocked_mask(blocked), weighted ? &threat : nullptr,
                        node_mask(forbid), spike_penalty);
}

std::optional<NodePath> CampusMap::named_search(int start, int goal, EdgeMask blocked, const DenseThreat* threat,
                                                NodeMask forbid, double penalty) const {
    IndexPath path;
    // The index tests must come first, as search() uses both as array subscripts without checking
    // them.
    if (start < 0 || goal < 0 || !search(start, goal, blocked, threat, forbid, penalty, path)) return std::nullopt;
    return to_names(path);
}

// Each pair adds its length plus `pen` x the threat of the first edge joining
// it; the public and the internal form add in exactly the same way.
double CampusMap::dense_path_cost(const IndexPath& path, const DenseThreat* threat, double pen) const {
    if (path.size < 2) return std::numeric_limits<double>::infinity();
    const std::size_t n = nodes.size();
    double total = 0.0;
    for (int i = 1; i < path.size; ++i) {
        const auto a = static_cast<std::size_t>(path.nodes[static_cast<std::size_t>(i - 1)]);
        const auto b = static_cast<std::size_t>(path.nodes[static_cast<std::size_t>(i)]);
        // The table is flat, row `a` and column `b`. A pair with no joining edge gives -1 and adds
        // its straight-line length without threat.
        const int edge = first_edge_[a * n + b];
        const double weight = (threat != nullptr && edge >= 0) ? (*threat)[static_cast<std::size_t>(edge)] : 0.0;
        total += distance(nodes.entry(a).second, nodes.entry(b).second) + pen * weight;
    }
    return total;
}

// Works on names, so it also prices routes that did not come from the search. An id that is not a
// node throws std::out_of_range from `nodes.at`.
double CampusMap::path_cost(const NodePath& path, const EdgeThreat& threat, double pen) const {
    if (path.size() < 2) return std::numeric_limits<double>::infinity();
    double total = 0.0;
    for (std::size_t i = 1; i < path.size(); ++i) {
        double weight = 0.0;
        if (const auto edge = edge_id_between(path[i - 1], path[i])) {
            if (const auto it = threat.find(*edge); it != threat.end()) weight = it->second;
        }
        total += distance(nodes.at(path[i - 1]), nodes.at(path[i])) + pen * weight;
    }
    return total;
}

double CampusMap::path_cost(const std::optional<NodePath>& path, const EdgeThreat& threat, double pen) const {
    return path ? path_cost(*path, threat, pen) : std::numeric_limits<double>::infinity();
}

EdgeThreat CampusMap::build_spike_threat(std::span<const SpikeSource> spikes) const {
    EdgeThreat threat;
    const double pad = SPIKE_PAD * scale;
    for (const SpikeSource& spike : spikes) {
        // A given range is already in pixels, while the default and the pad are design units and
        // need `scale`. At scale 1 a belt without a range reaches 36 + 10 = 46 px.
        const double reach = spike.range.value_or(DEFAULT_SPIKE_RANGE * scale) + pad;
        // The belt's own edge gets this on top of the proximity share below. A belt lying right on
        // its edge gives 1.35 + 0.35 + 0.9 = 2.6, which is 572 px at the default penalty. Several
        // belts add up.
        if (spike.edge_id) threat[*spike.edge_id] += ON_EDGE_THREAT;
        for (std::size_t i = 0; i < edges.size(); ++i) {
            const double d = project(static_cast<int>(i), spike.x, spike.y).distance;
            if (d > reach) continue;  // an edge exactly at the reach still counts
            // The share falls in a straight line from 1.25 at the edge itself to 0.35 at full
            // reach; halfway it is 0.35 + 0.45 = 0.8.
            threat[edges[i].id] += PROXIMITY_THREAT + PROXIMITY_FALLOFF * (1.0 - d / reach);
        }
    }
    return threat;
}

// A branch with a spine rule keeps to its spine unless spikes there
// outweigh the short cut by more than the margin.
bool CampusMap::continuity_bump(int first, const DenseThreat& threat) const {
    // The second test matters when there is no spine rule: `spine_first_` is then -1 and must not
    // match a missing node.
    if (first != spine_first_ || spine_first_ < 0) return false;
    const auto at = [&](int edge) { return edge < 0 ? 0.0 : threat[static_cast<std::size_t>(edge)]; };
    double spine = 0.0;
    for (const int edge : spine_) spine += at(edge);
    // With no spikes at all this reads 0 <= 0.8 and holds, so the bump applies on a quiet map too.
    // A spine threat of 2.6 against an untouched short cut gives 2.6 <= 0.8 and drops it.
    return spine <= at(shortcut_) + CONTINUITY_MARGIN;
}

// The same rule as continuity_bump(), on a map keyed by id. The two must stay in step, because
// route_candidates() reports this map beside a cost worked out with the other. The bump adds the
// short cut's entry if it is absent, so a copy of an empty map can come back non-empty.
EdgeThreat CampusMap::_with_branch_continuity(const NodeId& first, const EdgeThreat& threat) const {
    EdgeThreat copy = threat;
    const auto& rule = layout.spine_rule;
    if (!rule || first != rule->first) return copy;
    const auto at = [&](const EdgeId& id) {
        const auto it = copy.find(id);
        return it == copy.end() ? 0.0 : it->second;
    };
    double spine = 0.0;
    for (const EdgeId& edge : rule->spine) spine += at(edge);
    if (spine <= at(rule->shortcut) + CONTINUITY_MARGIN) copy[rule->shortcut] += CONTINUITY_BUMP;
    return copy;
}

// `threat` must be filled even when `has_threat` is false, since the continuity rule reads it
// either way.
int CampusMap::build_branches(EdgeMask blocked, const DenseThreat& threat, bool has_threat, Branches& out) const {
    if (spawn_ < 0 || goal_ < 0 || branch_ < 0) return -1;
    IndexPath to_fork;
    if (!search(spawn_, branch_, blocked, has_threat ? &threat : nullptr, 0, SPIKE_PENALTY, to_fork)) return -1;

    // Keeps a branch from running back through the fork, the spawn or the gate. The branch's own
    // first node is the start of its search and so is not tested.
    NodeMask forbid = (NodeMask{1} << branch_) | (NodeMask{1} << spawn_);
    if (gate_ >= 0) forbid |= NodeMask{1} << gate_;
    DenseThreat branch_threat;
    int count = 0;
    for (const Link& link : adjacency_[static_cast<std::size_t>(branch_)]) {
        // The search begins beyond this edge and would never see that it is closed.
        if ((blocked >> link.edge) & 1U) continue;
        if (to_fork.contains(link.node)) continue;  // the way back
        // The branch threat is the caller's plus, for the western branch, the continuity bump.
        const bool bump = continuity_bump(link.node, threat);
        const bool branch_has_threat = has_threat || bump;
        const DenseThreat* priced = nullptr;
        if (bump && shortcut_ >= 0) {
            // The bump goes into a copy so that it does not carry over to the branches priced
            // after this one.
            branch_threat = threat;
            branch_threat[static_cast<std::size_t>(shortcut_)] += CONTINUITY_BUMP;
            priced = &branch_threat;
        } else if (branch_has_threat) {
            priced = &threat;
        }
        Branch& branch = out[static_cast<std::size_t>(count)];
        // On failure `count` stays put and the next branch overwrites this slot, so the filled
        // entries are always the first `count`.
        if (!search(link.node, goal_, blocked, branch_has_threat ? priced : nullptr, forbid, SPIKE_PENALTY, branch.rest))
            continue;
        branch.node = link.node;
        // The way to the fork and the rest are joined here, each up to MAX_NODES long, which is
        // why IndexPath has room for twice that.
        branch.path = to_fork;
        if (branch.path.back() != link.node) branch.path.push(link.node);
        for (int i = 1; i < branch.rest.size; ++i) {
            const int next = branch.rest.nodes[static_cast<std::size_t>(i)];
            if (next != branch.path.back()) branch.path.push(next);
        }
        // The tax comes on top of the normal threat cost of the same edge. A first edge with
        // threat 2.6 adds 220 x 2.6 = 572 in the path cost and 297 x 2.6 = 772.2 as tax. It uses
        // the caller's threat without the bump.
        const int first_edge = first_edge_[static_cast<std::size_t>(branch_) * nodes.size() + static_cast<std::size_t>(link.node)];
        const double fork_tax =
            (has_threat && first_edge >= 0) ? FORK_TAX * threat[static_cast<std::size_t>(first_edge)] : 0.0;
        branch.cost = dense_path_cost(branch.path, priced, SPIKE_PENALTY) + fork_tax;
        ++count;
    }
    return count;
}

std::vector<RouteCandidate> CampusMap::route_candidates(const EdgeSet& blocked, const EdgeThreat& edge_threat) const {
    DenseThreat threat;
    const bool has_threat = dense_threat(edge_threat, threat);
    Branches branches;
    const int count = build_branches(blocked_mask(blocked), threat, has_threat, branches);
    std::vector<RouteCandidate> result;
    // A count of -1 for an unreachable fork skips the loop and gives an empty list, just as 0
    // does.
    for (int i = 0; i < count; ++i) {
        const Branch& b = branches[static_cast<std::size_t>(i)];
        const NodeId& node = nodes.entry(static_cast<std::size_t>(b.node)).first;
        result.push_back(RouteCandidate{node, to_names(b.rest), to_names(b.path),
                                        _with_branch_continuity(node, edge_threat), b.cost});
    }
    return result;
}

CampusMap::InvasionRoutes CampusMap::invasion_routes(const EdgeSet& blocked, const EdgeThreat& edge_threat) const {
    InvasionRoutes routes;
    DenseThreat threat;
    routes.has_threat_ = dense_threat(edge_threat, threat);
    // The mask is kept with the routes because the fallback in draw_invasion_path() searches again
    // and must respect the same closed edges.
    routes.blocked_ = blocked_mask(blocked);
    routes.count_ = build_branches(routes.blocked_, threat, routes.has_threat_, routes.branches_);
    return routes;
}

std::optional<NodePath> CampusMap::pick_invasion_path(const EdgeSet& blocked, const RandomFn& rng,
                                                      const EdgeThreat& edge_threat, double avoid_chance) const {
    return draw_invasion_path(invasion_routes(blocked, edge_threat), rng, avoid_chance);
}

std::optional<NodePath> CampusMap::draw_invasion_path(const InvasionRoutes& routes, const RandomFn& rng,
                                                      double avoid_chance) const {
    const int count = routes.count_;
    const bool has_threat = routes.has_threat_;
    const Branches& branches = routes.branches_;
    // No draw on a fallback: the plain shortest way, as find_path finds it.
    if (count <= 0) return named_search(spawn_, goal_, routes.blocked_, nullptr, 0, SPIKE_PENALTY);

    // Without threat the short circuit skips this draw. The order of the draws is part of the
    // result: swapping them changes every route a seeded generator yields.
    const bool avoiding = has_threat && rng() < avoid_chance;
    // Stands when rounding leaves `r` just above zero after the last weight has been subtracted.
    int chosen = count - 1;
    if (avoiding) {
        // Cheaper branches are likelier: weight = 1 / max(floor, cost)^exponent.
        std::array<double, MAX_BRANCHES> weights;
        double total = 0.0;
        for (int i = 0; i < count; ++i) {
            const auto k = static_cast<std::size_t>(i);
            // Costs of 1000 and 2000 give weights in the ratio 2^2.35, about 5.1 to 1, so the
            // cheaper branch is taken about 84 times in 100. The floor gives all costs below 40 px
            // the same weight and rules out a division by zero.
            weights[k] = 1.0 / std::pow(std::max(WEIGHT_FLOOR, branches[k].cost), WEIGHT_EXPONENT);
            total += weights[k];
        }
        if (total == 0.0) total = 1.0;
        double r = rng() * total;
        for (int i = 0; i < count; ++i) {
            r -= weights[static_cast<std::size_t>(i)];
            if (r <= 0.0) {
                chosen = i;
                break;
            }
        }
    } else {
        // An even choice that ignores cost, also used under threat when the avoid draw fails. With
        // three branches, u = 0.5 gives 1.5 and picks index 1.
        const double u = rng();
        // The remainder maps a draw of exactly 1.0 back to index 0 instead of one past the end.
        const auto pick = truncate_toward_zero(u * count) % count;
        chosen = static_cast<int>(pick < 0 ? pick + count : pick);
    }
    return to_names(branches[static_cast<std::size_t>(chosen)].path);
}

bool CampusMap::is_path_possible(const EdgeSet& blocked) const {
    // Threat only raises the cost of a road and never closes it, so the closed edges alone decide
    // and the breadth-first search is enough.
    return find_path(spawn_id, goal_id, blocked).has_value();
}

}  // namespace orvel
