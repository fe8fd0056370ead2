#pragma once
// Small value types and number helpers shared by the whole simulation core.

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace orvel {

// A position in window pixels (origin top left, y downwards).
struct Point {
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const Point&, const Point&) = default;
};

// sqrt rather than std::hypot: several times faster in the per-tick hot paths,
// and the coordinates are far too small to overflow.
inline double distance(double ax, double ay, double bx, double by) {
    const double dx = bx - ax;
    const double dy = by - ay;
    return std::sqrt(dx * dx + dy * dy);
}
inline double distance(const Point& a, const Point& b) { return distance(a.x, a.y, b.x, b.y); }

// An RGB colour, each channel 0-255.
struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Road-graph names: node ids ("spawn", "tower", ...) and edge ids ("s2->museum").
using NodeId = std::string;
using EdgeId = std::string;
using NodePath = std::vector<NodeId>;        // a route: node ids from start to goal
using EdgeSet = std::set<EdgeId>;            // closed edges
using EdgeThreat = std::map<EdgeId, double>; // threat weight per edge, missing = 0

// Game numbers: "rounded" goes to the nearest integer with exact halves to the
// even neighbour (82.5 -> 82, 15.5 -> 16); "truncated" cuts toward zero.
inline long long round_half_even(double value) { return std::llrint(std::nearbyint(value)); }
inline long long truncate_toward_zero(double value) { return static_cast<long long>(std::trunc(value)); }

}  // namespace orvel
