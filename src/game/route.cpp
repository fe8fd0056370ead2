/*
 * Turns a line of points into two length tables and answers position queries from them. The
 * constructor fills both; at() walks steps_, where a zero-length segment counts as 1, while
 * closest() measures by along_, where it adds nothing. For the points (0,0), (3,4), (3,4), steps_
 * is 5, 1 and along_ is 0, 5, 5.
 */
#include "game/route.hpp"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace orvel {

namespace {

struct SegmentProjection {
    double x = 0.0;
    double y = 0.0;
    double distance = 0.0;
};

SegmentProjection project(const Point& a, const Point& b, double x, double y) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    double length_sq = dx * dx + dy * dy;
    // Coinciding ends would give 0/0; with 1 here t becomes 0 and the result is a.
    if (length_sq == 0.0) length_sq = 1.0;
    // Clamping keeps the result on the segment: from (0,0) to (10,0), the query (14,3) gives 1.4,
    // cut to 1.
    const double t = std::clamp(((x - a.x) * dx + (y - a.y) * dy) / length_sq, 0.0, 1.0);
    const double px = a.x + t * dx;
    const double py = a.y + t * dy;
    return {px, py, distance(x, y, px, py)};
}

}  // namespace

Route::Route(std::vector<Point> points, std::vector<int> nodes, std::vector<int> edges)
    : points_(std::move(points)), nodes_(std::move(nodes)), edges_(std::move(edges)) {
    // Tests the members, as the parameters are already moved from.
    if (points_.size() < 2 || nodes_.size() != points_.size() || edges_.size() + 1 != points_.size())
        throw std::invalid_argument("a route needs two points or more, with a node for each and an edge between each");
    steps_.reserve(edges_.size());
    along_.reserve(points_.size());
    along_.push_back(0.0);
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
        const double length = distance(points_[i], points_[i + 1]);
        // Must not be zero, because at() divides by it.
        steps_.push_back(length == 0.0 ? 1.0 : length);
        along_.push_back(along_.back() + length);
    }
}

RouteSpot Route::at(double distance_along) const {
    // Successive subtraction, segment by segment: the same arithmetic on every
    // call, so a position never depends on where the walker stood before.
    double remaining = std::max(0.0, distance_along);
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        // A distance exactly on a joint stays on the earlier segment with t = 1, so the very end
        // is not yet done.
        if (remaining <= steps_[i]) {
            const double t = remaining / steps_[i];
            const Point& a = points_[i];
            const Point& b = points_[i + 1];
            return RouteSpot{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, false, i, t};
        }
        remaining -= steps_[i];
    }
    const Point& last = points_.back();
    return RouteSpot{last.x, last.y, true, steps_.size() - 1, 1.0};
}

PathProjection Route::closest(double x, double y) const {
    // Without segments the query point itself comes back, with both distances 0.
    PathProjection best{0.0, 0.0, x, y};
    double best_dist = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
        const SegmentProjection p = project(points_[i], points_[i + 1], x, y);
        if (p.distance < best_dist) {
            best_dist = p.distance;
            best = PathProjection{along_[i] + distance(points_[i].x, points_[i].y, p.x, p.y), p.distance, p.x, p.y};
        }
    }
    return best;
}

}  // namespace orvel
