#pragma once
// A road route resolved to positions: the points, the length of every segment
// and what lies under it, so that a walker finds its place every tick without
// looking node ids up. Built by CampusMap::route; read-only afterwards.

#include <cstddef>
#include <vector>

#include "game/types.hpp"

namespace orvel {

// Result of `closest_on_path` and `Route::closest`.
struct PathProjection {
    double distance = 0.0;      // path length from the first node to (x, y)
    double dist_to_path = 0.0;  // from the query point to (x, y)
    double x = 0.0;
    double y = 0.0;
};

// A place on a route: the point, and the segment it lies on.
struct RouteSpot {
    double x = 0.0;
    double y = 0.0;
    bool done = false;      // the distance lies beyond the end of the route
    std::size_t segment = 0;  // from point `segment` to point `segment + 1`
    double t = 0.0;         // fraction along that segment
};

class Route {
public:
    Route() = default;
    // `nodes` and `edges` are the map's indices of each point's node and of
    // the road edge under each segment (-1: none); at least two points.
    Route(std::vector<Point> points, std::vector<int> nodes, std::vector<int> edges);

    std::size_t segments() const { return edges_.size(); }
    // Sum of the segment lengths, first to last.
    double length() const { return along_.empty() ? 0.0 : along_.back(); }
    int node(std::size_t point) const { return nodes_[point]; }
    int edge(std::size_t segment) const { return edges_[segment]; }
    const Point& point(std::size_t index) const { return points_[index]; }

    // The place `distance` along the route (clamped at 0). A segment of zero
    // length still takes one step; beyond the end: the last point, done.
    RouteSpot at(double distance) const;
    // The nearest point of the route to (x, y); the first segment wins a tie.
    PathProjection closest(double x, double y) const;

private:
    std::vector<Point> points_;
    std::vector<int> nodes_;
    std::vector<int> edges_;
    std::vector<double> steps_;  // walked length of each segment (zero counts as 1)
    std::vector<double> along_;  // length of the route up to each point
};

}  // namespace orvel
