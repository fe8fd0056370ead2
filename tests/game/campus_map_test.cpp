/*
 * Checks the campus road graph and the geometry built on it. The map scales a table laid out in
 * design units to pixels once, at construction, and the queries then work on the scaled nodes,
 * edges and buildings. Edge lookups feed the snapping of points to roads, which in turn decides
 * placement zones, while path queries convert between a distance travelled and a position. Table
 * order matters, since it fixes the order of neighbours and settles ties between equally near
 * edges.
 */
#include "game/campus_map.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace orvel {
namespace {

using ::testing::ElementsAre;

class CampusMapTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each one gets its own map.
    CampusMap map;  // 1280 x 720, scale 4/3
    // Design units to pixels.
    double px(double design) const { return design * map.scale; }
};

TEST_F(CampusMapTest, LayoutIsScaledOnceInTableOrder) {
    // The design is 960 wide, so 1280 / 960 = 4/3.
    EXPECT_DOUBLE_EQ(map.scale, 4.0 / 3.0);
    ASSERT_EQ(map.buildings.size(), 15u);
    ASSERT_EQ(map.nodes.size(), 18u);
    ASSERT_EQ(map.edges.size(), 24u);
    EXPECT_EQ(map.buildings.front().id, "commerce");
    EXPECT_EQ(map.buildings[7].name, "SW·ICT관");
    EXPECT_EQ(map.nodes.entry(0).first, "spawn");
    EXPECT_EQ(map.nodes.entry(17).first, "mid");
    EXPECT_EQ(map.edges.front(), (Edge{"spawn->gate", "spawn", "gate"}));
    EXPECT_EQ(map.edges.back().id, "e4->s1");

    // Expected pixels are written to two decimals, hence the tolerance of 0.005: 70 design units x
    // 4/3 = 93.33.
    EXPECT_NEAR(map.nodes.at("spawn").x, 93.33, 0.005);
    EXPECT_NEAR(map.nodes.at("spawn").y, 146.67, 0.005);
    EXPECT_NEAR(map.nodes.at("museum").x, 1093.33, 0.005);
    EXPECT_NEAR(map.nodes.at("museum").y, 626.67, 0.005);

    const Building& commerce = map.buildings.front();
    EXPECT_DOUBLE_EQ(commerce.w, 110 * 4.0 / 3.0);
    EXPECT_EQ(commerce.color, (Rgb{196, 181, 160}));

    // The museum is the goal and the one building whose roof cannot be built on.
    for (const Building& b : map.buildings) {
        const bool museum = b.id == "museum";
        EXPECT_EQ(b.is_goal, museum) << b.id;
        EXPECT_EQ(b.rooftop, !museum) << b.id;
    }
    EXPECT_EQ(map.spawn_id, "spawn");
    EXPECT_EQ(map.goal_id, "museum");
    EXPECT_EQ(map.branch_id, "tower");
}

TEST(CampusMapScale, DesignWidthKeepsDesignUnits) {
    const CampusMap small(960, 540);
    EXPECT_DOUBLE_EQ(small.scale, 1.0);
    EXPECT_EQ(small.nodes.at("w3"), (Point{180, 330}));
    EXPECT_DOUBLE_EQ(small.buildings[14].x, 780);
    EXPECT_EQ(small.height, 540);
    // Looking up an unknown node throws, while neighbors() answers an unknown node with an empty
    // list.
    EXPECT_THROW((void)small.nodes.at("nowhere"), std::out_of_range);
}

TEST_F(CampusMapTest, NeighborsFollowEdgeOrderAndSkipClosedEdges) {
    // Roads run both ways: gate is a neighbour of tower through "gate->tower", which keeps its id
    // when walked backwards.
    EXPECT_THAT(map.neighbors("tower"),
                ElementsAre(Neighbor{"gate", "gate->tower"}, Neighbor{"w1", "tower->w1"},
                            Neighbor{"e1", "tower->e1"}, Neighbor{"c1", "tower->c1"}));
    // An id that matches no edge closes nothing and is no error.
    EXPECT_THAT(map.neighbors("tower", {"tower->e1", "no->such"}),
                ElementsAre(Neighbor{"gate", "gate->tower"}, Neighbor{"w1", "tower->w1"},
                            Neighbor{"c1", "tower->c1"}));
    EXPECT_THAT(map.neighbors("museum"), ElementsAre(Neighbor{"s2", "s2->museum"}));
    EXPECT_TRUE(map.neighbors("nowhere").empty());
}

TEST_F(CampusMapTest, EdgeLookupWorksInEitherDirection) {
    EXPECT_EQ(map.edge_id_between("museum", "s2"), "s2->museum");
    EXPECT_EQ(map.edge_id_between("s2", "museum"), "s2->museum");
    EXPECT_EQ(map.edge_id_between("spawn", "museum"), std::nullopt);
    EXPECT_EQ(map.edge_id_between("spawn", "nowhere"), std::nullopt);

    EXPECT_NEAR(map.edge_length("spawn->gate"), 122.93, 0.005);
    // An unknown id, including a reversed one, has length 0 instead of throwing. Ids should
    // therefore come from edge_id_between, which accepts the nodes in either order.
    EXPECT_DOUBLE_EQ(map.edge_length("gate->spawn"), 0.0);  // ids name one direction only
}

TEST_F(CampusMapTest, ProjectionOntoEdgeClampsToItsEnds) {
    const Point a = map.nodes.at("e4");
    const Point b = map.nodes.at("s2");  // e4->s2 runs straight down
    // The point lies 30 px to the side of the middle, so its foot is at t = 0.5 and the distance
    // is purely horizontal.
    const auto middle = map.closest_point_on_edge("e4->s2", a.x + 30, (a.y + b.y) / 2);
    ASSERT_TRUE(middle);
    EXPECT_DOUBLE_EQ(middle->x, a.x);
    EXPECT_NEAR(middle->y, (a.y + b.y) / 2, 1e-9);
    EXPECT_NEAR(middle->distance, 30, 1e-9);
    EXPECT_NEAR(middle->t, 0.5, 1e-12);

    const auto before = map.closest_point_on_edge("e4->s2", a.x, a.y - 50);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->t, 0.0);
    EXPECT_DOUBLE_EQ(before->distance, 50);
    // Beyond the end, t stays at 1 and the distance is measured to the node itself: offsets 3 and
    // 4 give 5.
    const auto beyond = map.closest_point_on_edge("e4->s2", b.x + 3, b.y + 4);
    ASSERT_TRUE(beyond);
    EXPECT_EQ(beyond->t, 1.0);
    EXPECT_DOUBLE_EQ(beyond->distance, 5);

    EXPECT_FALSE(map.closest_point_on_edge("s2->e4", 0, 0));
}

TEST(CampusMapNearestEdge, LimitIsStrictAndScaled) {
    const CampusMap small(960, 540);  // design units are pixels here
    // e4->s2 is the vertical x = 620; nothing else lies within 40 of (660, 350).
    EXPECT_FALSE(small.find_nearest_edge(660, 350));
    // The limit itself is excluded: 660 is exactly 40 from the road at x = 620 and misses, 659.9
    // is 39.9 away and hits. The same goes for an explicit limit, where 650 is exactly 30 away.
    ASSERT_TRUE(small.find_nearest_edge(659.9, 350));
    EXPECT_EQ(small.find_nearest_edge(659.9, 350)->id, "e4->s2");
    EXPECT_FALSE(small.find_nearest_edge(650, 350, 30));

    const CampusMap wide;  // 40 design units = 53.33 px
    const Point e4 = wide.nodes.at("e4");
    // The default limit grows with the map, so 53 px is still inside 53.33 and 53.34 px is not.
    EXPECT_TRUE(wide.find_nearest_edge(e4.x + 53, e4.y + 100));
    EXPECT_FALSE(wide.find_nearest_edge(e4.x + 53.34, e4.y + 100));
}

TEST_F(CampusMapTest, EquallyNearEdgesGoToTheEarlierOne) {
    // w1 is the end of tower->w1 (#3), w1->w2 (#6) and w1->mid (#10).
    const Point w1 = map.nodes.at("w1");
    // All three edges pass through w1 at distance zero, so only their order in the table can
    // decide.
    EXPECT_EQ(map.find_nearest_edge(w1.x, w1.y)->id, "tower->w1");

    const auto snap = map.find_road_placement(w1.x, w1.y);
    ASSERT_TRUE(snap);
    EXPECT_EQ(snap->edge.id, "tower->w1");
    // The winning edge runs towards w1, so the snap sits at its end, t = 1, and not at its start.
    EXPECT_DOUBLE_EQ(snap->t, 1.0);
}

TEST_F(CampusMapTest, RoadSnapLandsOnTheNearestEdge) {
    const Point e4 = map.nodes.at("e4");
    const Point s2 = map.nodes.at("s2");
    // A quarter of the way down the edge and 20 px beside it: the snap must drop the sideways
    // offset and keep t = 0.25.
    const auto snap = map.find_road_placement(e4.x - 20, e4.y + (s2.y - e4.y) / 4);
    ASSERT_TRUE(snap);
    EXPECT_EQ(snap->edge.id, "e4->s2");
    EXPECT_DOUBLE_EQ(snap->x, e4.x);
    EXPECT_NEAR(snap->y, e4.y + (s2.y - e4.y) / 4, 1e-9);
    EXPECT_NEAR(snap->t, 0.25, 1e-12);
    EXPECT_FALSE(map.find_road_placement(px(5), px(400)));
}

TEST_F(CampusMapTest, RooftopHitIncludesBordersAndSkipsTheMuseum) {
    const Building& commerce = map.buildings[0];
    EXPECT_EQ(map.find_rooftop_at(commerce.x, commerce.y)->id, "commerce");
    // The corner opposite the origin belongs to the roof too; 0.01 px further right does not.
    EXPECT_EQ(map.find_rooftop_at(commerce.x + commerce.w, commerce.y + commerce.h)->id, "commerce");
    EXPECT_FALSE(map.find_rooftop_at(commerce.x + commerce.w + 0.01, commerce.y));
    EXPECT_FALSE(map.find_rooftop_at(px(850), px(500)));  // inside the museum
}

// One point with the zone it must get. `road_dist` is in design units like the coordinates, and
// `detail` stays empty for ground and invalid zones, which name neither an edge nor a building.
struct ZoneCase {
    const char* label;
    double x, y;  // design units
    bool prefer_road;
    double road_dist;
    const char* type;
    const char* detail;  // edge id for roads, building id for roofs
};

class PlacementZoneTable : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(PlacementZoneTable, ClassifiesThePoint) {
    const CampusMap map;
    const ZoneCase& c = GetParam();
    // The ground margin is in pixels; feed pixel positions near the window border as they are.
    const bool pixels = c.x < 0 || c.y < 0;
    // One negative coordinate switches both to pixels, so a pixel case must negate both: {-10,
    // -400} is the pixel (10, 400).
    const double x = pixels ? -c.x : c.x * map.scale;
    const double y = pixels ? -c.y : c.y * map.scale;
    // `prefer_road` settles overlaps: (405, 250) is on the library roof and near c1->c2, and gets
    // the roof without it, the road with it. Off the roofs the road limit decides: (655, 400) is
    // 35 from the road at x = 620, ground for a limit of 32 but road for 48. At (632, 400) the
    // distance of 12 exceeds a limit of 10, yet is too close to the road for ground, so the zone
    // is invalid.
    const PlacementZone zone = map.get_placement_zone(x, y, c.prefer_road, c.road_dist);
    EXPECT_EQ(to_string(zone.type), c.type);
    // Copied into a std::string so that == below compares text, not pointers.
    const std::string type = c.type;
    // The optional parts follow the type exactly: edge and snap come together for a road, a
    // building for a rooftop, and nothing otherwise.
    EXPECT_EQ(zone.edge.has_value(), type == "road");
    EXPECT_EQ(zone.snap.has_value(), type == "road");
    EXPECT_EQ(zone.building.has_value(), type == "rooftop");
    if (type == "road") {
        EXPECT_EQ(zone.edge->id, c.detail);
        EXPECT_EQ(zone.snap->edge.id, c.detail);
    }
    if (type == "rooftop") {
        EXPECT_EQ(zone.building->id, c.detail);
    }
}

// Negative coordinates mark pixel positions (for the 10-px window margin).
INSTANTIATE_TEST_SUITE_P(
    Zones, PlacementZoneTable,
    ::testing::Values(
        ZoneCase{"roof corner", 20, 20, false, 32, "rooftop", "commerce"},
        ZoneCase{"roof far corner", 130, 90, false, 32, "rooftop", "commerce"},
        ZoneCase{"roof beside road", 405, 250, false, 32, "rooftop", "library"},
        ZoneCase{"road beats roof", 405, 250, true, 48, "road", "c1->c2"},
        ZoneCase{"road at 30", 650, 400, false, 32, "road", "e4->s2"},
        ZoneCase{"ground at 35", 655, 400, false, 32, "ground", ""},
        ZoneCase{"road at 35 for road towers", 655, 400, true, 48, "road", "e4->s2"},
        ZoneCase{"too close with a short road limit", 632, 400, true, 10, "invalid", ""},
        ZoneCase{"museum body", 900, 450, false, 32, "invalid", ""},
        ZoneCase{"left margin", -10, -400, false, 32, "invalid", ""},
        ZoneCase{"inside left margin", -11, -400, false, 32, "ground", ""},
        ZoneCase{"bottom margin", -600, -710, false, 32, "invalid", ""},
        ZoneCase{"inside bottom margin", -600, -709, false, 32, "ground", ""}),
    [](const auto& info) {
        std::string name = info.param.label;
        // GoogleTest accepts only letters, digits and underscores in these names, so "roof corner"
        // becomes "roof_corner". Labels must still differ after that, as duplicate names are
        // rejected.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(CampusMapTest, PathLengthSumsSegments) {
    EXPECT_NEAR(map.path_length(NodePath{"spawn", "gate", "tower"}), 376.61, 0.005);
    EXPECT_EQ(map.path_length(NodePath{"spawn"}), 0.0);
    EXPECT_EQ(map.path_length(NodePath{}), 0.0);
    // A missing path counts like an empty one, so a failed route search can be passed straight in.
    EXPECT_EQ(map.path_length(std::optional<NodePath>{}), 0.0);
}

TEST_F(CampusMapTest, PositionAlongPathAtTheEnds) {
    const NodePath path{"e4", "s2"};  // straight down
    const Point e4 = map.nodes.at("e4");
    const Point s2 = map.nodes.at("s2");
    const double length = map.path_length(path);

    // A negative distance is held at the start of the path.
    const PathPosition start = map.position_along_path(path, -5);
    EXPECT_EQ(start.x, e4.x);
    EXPECT_EQ(start.y, e4.y);
    EXPECT_EQ(start.t, 0.0);
    EXPECT_FALSE(start.done);
    EXPECT_EQ(start.from, "e4");
    EXPECT_EQ(start.to, "s2");

    const PathPosition end = map.position_along_path(path, length);
    // Standing exactly on the last node is not yet done; `done` needs a distance past the full
    // length. Code that waits for arrival must therefore step beyond the end, as the 0.001 px
    // below does.
    EXPECT_FALSE(end.done);
    EXPECT_EQ(end.t, 1.0);
    EXPECT_DOUBLE_EQ(end.y, s2.y);

    const PathPosition beyond = map.position_along_path(path, length + 0.001);
    EXPECT_TRUE(beyond.done);
    EXPECT_EQ(beyond.x, s2.x);
    EXPECT_EQ(beyond.y, s2.y);
    EXPECT_EQ(beyond.from, "e4");
    EXPECT_EQ(beyond.to, "s2");
    EXPECT_EQ(beyond.t, 1.0);
}

TEST_F(CampusMapTest, PositionAlongPathInALaterSegment) {
    const NodePath path{"spawn", "gate", "tower"};
    const double first = map.edge_length("spawn->gate");
    // The whole first segment plus a quarter of the second, so t is relative to the second
    // segment, not to the path.
    const PathPosition p = map.position_along_path(path, first + map.edge_length("gate->tower") / 4);
    EXPECT_EQ(p.from, "gate");
    EXPECT_EQ(p.to, "tower");
    EXPECT_NEAR(p.t, 0.25, 1e-12);
    const Point gate = map.nodes.at("gate");
    const Point tower = map.nodes.at("tower");
    EXPECT_NEAR(p.x, gate.x + (tower.x - gate.x) / 4, 1e-9);
    EXPECT_NEAR(p.y, gate.y + (tower.y - gate.y) / 4, 1e-9);
}

TEST_F(CampusMapTest, PositionAlongARepeatedNodeTakesOnePixel) {
    const NodePath path{"gate", "gate", "tower"};
    // The two equal nodes form a segment of length zero that is counted as 1 px, so a distance of
    // 0.5 is half way through it.
    const PathPosition on_repeat = map.position_along_path(path, 0.5);
    EXPECT_EQ(on_repeat.from, "gate");
    EXPECT_EQ(on_repeat.to, "gate");
    EXPECT_EQ(on_repeat.t, 0.5);
    // That extra pixel shifts everything after it: the tower is reached at 1 + the length of
    // gate->tower.
    const PathPosition after = map.position_along_path(path, 1.0 + map.edge_length("gate->tower"));
    EXPECT_FALSE(after.done);
    EXPECT_EQ(after.to, "tower");
}

TEST_F(CampusMapTest, PositionOnAShortPathIsTheSpawn) {
    const Point spawn = map.nodes.at("spawn");
    // With fewer than two nodes there is no segment to stand on. The position falls back to the
    // spawn even though `from` and `to` still name the path's own node, c1.
    const PathPosition one = map.position_along_path(NodePath{"c1"}, 10);
    EXPECT_TRUE(one.done);
    EXPECT_EQ(one.x, spawn.x);
    EXPECT_EQ(one.y, spawn.y);
    EXPECT_EQ(one.from, "c1");
    EXPECT_EQ(one.to, "c1");
    EXPECT_EQ(one.t, 1.0);

    const PathPosition none = map.position_along_path(std::optional<NodePath>{}, 10);
    EXPECT_TRUE(none.done);
    // Without a path the ends named are the map's spawn and goal.
    EXPECT_EQ(none.from, "spawn");
    EXPECT_EQ(none.to, "museum");
}

TEST_F(CampusMapTest, ClosestOnPathMeasuresArcLength) {
    const NodePath path{"spawn", "gate", "tower"};
    const double along = map.edge_length("spawn->gate") + 40;
    const PathPosition on = map.position_along_path(path, along);
    // The reverse of position_along_path: the point found at `along` must project back to the same
    // distance.
    const PathProjection p = map.closest_on_path(path, on.x, on.y);
    EXPECT_NEAR(p.dist_to_path, 0.0, 1e-9);
    EXPECT_NEAR(p.distance, along, 1e-9);
    EXPECT_NEAR(p.x, on.x, 1e-9);

    // Off the end: the last node, a positive distance to it.
    const Point tower = map.nodes.at("tower");
    // Beyond the last node the distance along the path stops at its full length, and the 6 px left
    // over appear only in `dist_to_path`.
    const PathProjection past = map.closest_on_path(path, tower.x + 6, tower.y);
    EXPECT_NEAR(past.distance, map.path_length(path), 1e-9);
    EXPECT_NEAR(past.dist_to_path, 6, 1e-9);

    // The gate ends one segment and starts the next. Both give the same distance along the path,
    // so it does not matter which one wins.
    const PathProjection shared = map.closest_on_path(path, map.nodes.at("gate").x, map.nodes.at("gate").y);
    EXPECT_NEAR(shared.distance, map.edge_length("spawn->gate"), 1e-9);
}

TEST_F(CampusMapTest, ClosestOnShortPathIsTheQueryPoint) {
    for (const auto& path : {std::optional<NodePath>{}, std::optional<NodePath>{NodePath{"gate"}}}) {
        // Unlike position_along_path, which falls back to the spawn, this returns the query point
        // with both distances zero. A caller cannot tell that from a point lying at the start of a
        // real path, so it has to check the path first.
        const PathProjection p = map.closest_on_path(path, 12.5, 40);
        EXPECT_EQ(p.distance, 0.0);
        EXPECT_EQ(p.dist_to_path, 0.0);
        EXPECT_EQ(p.x, 12.5);
        EXPECT_EQ(p.y, 40);
    }
}

}  // namespace
}  // namespace orvel
