/*
 * Checks how a campus map finds, prices and picks routes from spawn over the fork at tower to the
 * museum. Spike belts are turned into a threat weight per edge; the searches, costs and candidates
 * take that map as an argument, and pick_invasion_path draws one candidate with numbers the caller
 * supplies. An empty threat map gives the route with the fewest edges, any other the cheapest by
 * length plus threat. Closed edges are passed in the same way, so the tests vary the arguments and
 * leave the fixture's map as it is.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/campus_map.hpp"

namespace orvel {
namespace {

using ::testing::ElementsAre;
using ::testing::Not;
using ::testing::Contains;

// The routes the tests expect. Counted in edges, WEST has nine, EAST, CENTRE_SHORT and
// WEST_SHORT_CUT eight and CENTRE seven, which is why a search without threat answers CENTRE.
const NodePath WEST{"spawn", "gate", "tower", "w1", "w2", "w3", "w4", "s1", "s2", "museum"};
const NodePath EAST{"spawn", "gate", "tower", "e1", "e2", "e3", "e4", "s2", "museum"};
const NodePath CENTRE{"spawn", "gate", "tower", "c1", "c2", "e4", "s2", "museum"};
// One edge more than CENTRE but shorter on the ground, 1300.56 px against 1346.60, so this is the
// centre route once lengths are compared.
const NodePath CENTRE_SHORT{"spawn", "gate", "tower", "c1", "mid", "c3", "s1", "s2", "museum"};
// Turns off at w1 to mid instead of going on to w2. It has fewer edges than WEST and is shorter
// too, so WEST needs a penalty on w1->mid to be chosen.
const NodePath WEST_SHORT_CUT{"spawn", "gate", "tower", "w1", "mid", "c3", "s1", "s2", "museum"};

class RoutesTest : public ::testing::Test {
protected:
    CampusMap map;

    // An unupgraded spike belt (range 48 px) on the middle of an edge.
    SpikeSource spike_on(const EdgeId& edge_id, std::optional<double> range = 48.0) const {
        for (const Edge& e : map.edges) {
            if (e.id != edge_id) continue;
            const Point a = map.nodes.at(e.a);
            const Point b = map.nodes.at(e.b);
            // Midway on the straight line between the end nodes, so at distance 0 from the edge,
            // where proximity gives its full 1.25.
            return SpikeSource{(a.x + b.x) / 2, (a.y + b.y) / 2, range, edge_id};
        }
        // ADD_FAILURE marks the test as failed and carries on; the fatal gtest macros return
        // without a value and so can't be used in a function that returns a SpikeSource.
        ADD_FAILURE() << "no edge " << edge_id;
        return {};
    }
    EdgeThreat threat_of(const EdgeId& edge_id) const {
        return map.build_spike_threat(std::vector<SpikeSource>{spike_on(edge_id)});
    }
};

// --- find_path --------------------------------------------------------------------

TEST_F(RoutesTest, BreadthFirstTakesFewestEdgesNotShortest) {
    EXPECT_EQ(map.find_path("spawn", "museum"), CENTRE);
    // Four edges from c1 over c2, against five over mid.
    EXPECT_THAT(*map.find_path("c1", "museum"), ElementsAre("c1", "c2", "e4", "s2", "museum"));
}

TEST_F(RoutesTest, AnyNonEmptyThreatMapSelectsWeightedSearch) {
    // Weights of 0 (even on an unknown edge) still switch to the length-weighted search.
    for (const EdgeThreat& threat : {EdgeThreat{{"tower->c1", 0.0}}, EdgeThreat{{"no->such", 0.0}}}) {
        EXPECT_THAT(*map.find_path("c1", "museum", {}, threat), ElementsAre("c1", "mid", "c3", "s1", "s2", "museum"));
    }
    // An explicitly empty map counts as no threat: both calls stay breadth-first.
    EXPECT_EQ(map.find_path("c1", "museum", {}, EdgeThreat{}), map.find_path("c1", "museum"));
}

// From c1 the way over mid saves 46.04 px. One unit of threat at the default 220 px outweighs that
// saving; the last argument lowers the price to 1 px per unit, which doesn't.
TEST_F(RoutesTest, WeightedSearchAvoidsThreatenedEdges) {
    // 220 px per unit of threat on c1->mid pushes the search back to the c2 route.
    EXPECT_THAT(*map.find_path("c1", "museum", {}, {{"c1->mid", 1.0}}),
                ElementsAre("c1", "c2", "e4", "s2", "museum"));
    // A small penalty leaves the shorter route alone.
    EXPECT_THAT(*map.find_path("c1", "museum", {}, {{"c1->mid", 1.0}}, {}, 1.0),
                ElementsAre("c1", "mid", "c3", "s1", "s2", "museum"));
}

TEST_F(RoutesTest, WeightedSearchKeepsTheFirstFoundWithinTheTolerance) {
    // From c1 to c3 the c2 way is found first; threat on c1->mid makes the mid way
    // better by `gain`, which must exceed 0.01 to replace it.
    const double via_c2 = map.edge_length("c1->c2") + map.edge_length("c2->c3");
    const double via_mid = map.edge_length("c1->mid") + map.edge_length("mid->c3");
    for (const auto& [gain, expected] : {std::pair{0.005, NodePath{"c1", "c2", "c3"}},
                                         std::pair{0.02, NodePath{"c1", "mid", "c3"}}}) {
        // Solves via_mid + 220 * weight = via_c2 - gain for the weight. With gain 0.005 the search
        // stays with c2, with 0.02 it changes over to mid.
        const double weight = (via_c2 - gain - via_mid) / 220.0;
        EXPECT_EQ(map.find_path("c1", "c3", {}, {{"c1->mid", weight}}), expected) << "gain " << gain;
    }
}

// A start that is also the goal gives a route of one node, not an absent one, in both search
// modes.
TEST_F(RoutesTest, StartEqualsGoalIsAOneNodeRoute) {
    EXPECT_THAT(*map.find_path("w3", "w3"), ElementsAre("w3"));
    EXPECT_THAT(*map.find_path("w3", "w3", {}, {{"w2->w3", 1.0}}), ElementsAre("w3"));
}

TEST_F(RoutesTest, CutOffGoalIsAbsentInBothModes) {
    const EdgeSet cut{"s2->museum"};
    // Both modes must report a cut-off goal as an absent route; the threat in the next call is
    // there to select the weighted search. An unknown goal is answered the same way.
    EXPECT_FALSE(map.find_path("spawn", "museum", cut));
    EXPECT_FALSE(map.find_path("spawn", "museum", cut, {{"tower->c1", 2.6}}));
    EXPECT_FALSE(map.find_path("spawn", "nowhere"));
}

// A closed id counts whichever way the edge is walked: e4->c2 stops the step from c2 to e4. Once
// tower->w1 is closed as well, e1 wins its tie with the way over c1, c2 and c3, again six edges
// past the fork.
TEST_F(RoutesTest, ClosedEdgesAreNeverWalkedAndTiesGoToTheFirstFound) {
    // With these closed, the w1, e1 and c1 ways all need six edges past the fork; w1 comes first in edge order.
    const auto path = map.find_path("spawn", "museum", {"e4->c2", "c1->mid"});
    EXPECT_EQ(path, WEST_SHORT_CUT);
    EXPECT_EQ(map.find_path("spawn", "museum", {"e4->c2", "c1->mid", "tower->w1"}),
              (NodePath{"spawn", "gate", "tower", "e1", "e2", "e3", "e4", "s2", "museum"}));
}

TEST_F(RoutesTest, ForbidKeepsTheSearchOutExceptForTheGoal) {
    const NodeSet fork{"tower", "spawn", "gate"};
    // An empty and a filled map, so that the forbidden nodes are tried in the breadth-first and in
    // the weighted search.
    for (const EdgeThreat& threat : {EdgeThreat{}, EdgeThreat{{"c1->c2", 5.0}}}) {
        const auto path = map.find_path("c1", "museum", {}, threat, fork);
        ASSERT_TRUE(path);
        EXPECT_THAT(*path, Not(Contains("tower")));
    }
    // Without forbid, a c1->c2 closure plus a threatened c1->mid would send it back over the fork.
    const EdgeSet closed{"c1->c2", "c1->mid"};
    // With both ways on from c1 closed, what is left is the way back to tower. Forbidding the fork
    // takes that too, so the next call finds no route.
    EXPECT_THAT(*map.find_path("c1", "museum", closed), Contains("tower"));
    EXPECT_FALSE(map.find_path("c1", "museum", closed, {}, fork));

    // The goal may be entered even when forbidden; the start is never tested.
    EXPECT_THAT(*map.find_path("c1", "tower", {}, {}, {"tower"}), ElementsAre("c1", "tower"));
    EXPECT_THAT(*map.find_path("c1", "tower", {}, {{"tower->c1", 1.0}}, {"tower"}), ElementsAre("c1", "tower"));
    EXPECT_THAT(*map.find_path("tower", "w1", {}, {}, {"tower"}), ElementsAre("tower", "w1"));
}

// The argument is the set of closed edges. One edge before or after the branches is enough to seal
// the museum; at the fork it takes the first edges of all three branches, since two closed still
// leave e1.
TEST_F(RoutesTest, PathPossibleUntilTheMuseumIsSealed) {
    EXPECT_TRUE(map.is_path_possible());
    EXPECT_TRUE(map.is_path_possible({"tower->c1", "tower->w1"}));
    EXPECT_FALSE(map.is_path_possible({"gate->tower"}));
    EXPECT_FALSE(map.is_path_possible({"s2->museum"}));
    EXPECT_FALSE(map.is_path_possible({"tower->w1", "tower->e1", "tower->c1"}));
}

// --- path_cost --------------------------------------------------------------------

TEST_F(RoutesTest, PathCostAddsThreatPerEdgeInEitherDirection) {
    const NodePath path{"spawn", "gate", "tower"};
    const double length = map.path_length(path);
    EXPECT_DOUBLE_EQ(map.path_cost(path), length);
    // 0.5 x 220 = 110 px on top of the length. The third argument below replaces the 220, so the
    // same threat adds 50, and it is charged although the walk goes from tower to gate.
    EXPECT_NEAR(map.path_cost(path, {{"gate->tower", 0.5}}), length + 110, 1e-9);
    const NodePath backwards{"tower", "gate", "spawn"};
    EXPECT_NEAR(map.path_cost(backwards, {{"gate->tower", 0.5}}, 100), length + 50, 1e-9);
}

TEST_F(RoutesTest, PathCostOfShortOrEdgelessRoutes) {
    // One node or no route at all costs infinity, so in a comparison by cost neither can beat a
    // real route.
    EXPECT_EQ(map.path_cost(NodePath{"spawn"}), std::numeric_limits<double>::infinity());
    EXPECT_EQ(map.path_cost(std::optional<NodePath>{}), std::numeric_limits<double>::infinity());
    // No edge joins spawn and museum: straight-line length, no threat.
    const double straight = distance(map.nodes.at("spawn"), map.nodes.at("museum"));
    EXPECT_DOUBLE_EQ(map.path_cost(NodePath{"spawn", "museum"}, {{"spawn->museum", 3.0}}), straight);
}

// --- build_spike_threat -------------------------------------------------------------

TEST_F(RoutesTest, SpikeOnItsOwnEdgeGivesTwoPointSix) {
    const EdgeThreat threat = threat_of("tower->c1");
    // Edges out of reach get no entry. A size of 1 says that from the middle of this edge the belt
    // doesn't reach the edges that meet it at its ends.
    ASSERT_EQ(threat.size(), 1u);
    EXPECT_NEAR(threat.at("tower->c1"), 2.6, 1e-12);
}

TEST_F(RoutesTest, SpikesAddUp) {
    const SpikeSource one = spike_on("tower->c1");
    const EdgeThreat threat = map.build_spike_threat(std::vector<SpikeSource>{one, one});
    EXPECT_NEAR(threat.at("tower->c1"), 5.2, 1e-12);

    const SpikeSource loose{one.x, one.y, one.range, std::nullopt};  // not placed on an edge: proximity only
    // At distance 0 proximity is 0.35 + 0.9 = 1.25. The other 1.35 of the 2.6 comes from naming
    // the edge.
    EXPECT_NEAR(map.build_spike_threat(std::vector<SpikeSource>{loose}).at("tower->c1"), 1.25, 1e-12);
}

// Proximity is 0.35 plus 0.9 times the share of the reach that is left. At 46 of 46 nothing is
// left and 0.35 remains, so threat begins with a step; 0.01 px further out the edge has no entry
// and the map is empty.
TEST(SpikeReach, EdgeExactlyAtReachCountsWithTheDefaultRange) {
    const CampusMap small(960, 540);  // pad 10, default range 36: reach 46
    // e4->s2 is the vertical x = 620; (666, 350) lies exactly 46 from it and further from every other edge.
    const EdgeThreat at_reach = small.build_spike_threat(std::vector<SpikeSource>{{666, 350, std::nullopt, std::nullopt}});
    ASSERT_EQ(at_reach.size(), 1u);
    EXPECT_NEAR(at_reach.at("e4->s2"), 0.35, 1e-12);
    EXPECT_TRUE(small.build_spike_threat(std::vector<SpikeSource>{{666.01, 350, std::nullopt, std::nullopt}}).empty());
    // A given range replaces the default: 30 + 10 = 40.
    const EdgeThreat ranged = small.build_spike_threat(std::vector<SpikeSource>{{640, 350, 30.0, std::nullopt}});
    // x = 640 is 20 px from the edge, half of the reach of 40, so the threat is 0.35 + 0.45 = 0.8.
    EXPECT_NEAR(ranged.at("e4->s2"), 0.35 + 0.9 * 0.5, 1e-12);
}

// A belt with neither reach nor edge: the default reach (36 x scale) plus the
// pad, proximity only.
TEST_F(RoutesTest, BeltWithoutReachOrEdgeUsesTheDefaultReach) {
    const SpikeSource s = spike_on("tower->c1");
    const EdgeThreat plain = map.build_spike_threat(std::vector<SpikeSource>{{s.x, s.y, std::nullopt, std::nullopt}});
    EXPECT_NEAR(plain.at("tower->c1"), 1.25, 1e-12);
}

// --- _with_branch_continuity ------------------------------------------------------

TEST_F(RoutesTest, ContinuityBumpsTheWesternShortCut) {
    // 2.4 x 220 = 528 px lifts the short cut from 1408.92 to 1936.92, above WEST's 1649.37, so the
    // western branch keeps to its spine. The other branches get no bump.
    EXPECT_EQ(map._with_branch_continuity("w1"), (EdgeThreat{{"w1->mid", 2.4}}));
    EXPECT_EQ(map._with_branch_continuity("e1"), EdgeThreat{});

    const EdgeThreat given{{"w1->w2", 0.8}};
    const EdgeThreat bumped = map._with_branch_continuity("w1", given);
    EXPECT_EQ(bumped, (EdgeThreat{{"w1->w2", 0.8}, {"w1->mid", 2.4}}));  // spine == short cut + 0.8 still bumps
    EXPECT_EQ(given, (EdgeThreat{{"w1->w2", 0.8}}));                      // the caller's map is untouched

    // 0.5 + 0.31 = 0.81 on the spine is over the margin of 0.8, so the map comes back as given.
    // Below, 1.0 is within 0.5 + 0.8 and the bump is added to the short cut's own threat: 0.5 +
    // 2.4 = 2.9.
    EXPECT_EQ(map._with_branch_continuity("w1", {{"w2->w3", 0.5}, {"w3->w4", 0.31}}),
              (EdgeThreat{{"w2->w3", 0.5}, {"w3->w4", 0.31}}));
    EXPECT_NEAR(map._with_branch_continuity("w1", {{"w1->w2", 1.0}, {"w1->mid", 0.5}}).at("w1->mid"), 2.9, 1e-12);
}

// --- candidates and pick_invasion_path ---------------------------------------------

TEST_F(RoutesTest, OpenMapHasThreeBranchesWithTheirCosts) {
    // The order w1, e1, c1 matters: the draws in the later tests are mapped to branches by it.
    const auto candidates = map.route_candidates();
    ASSERT_EQ(candidates.size(), 3u);
    EXPECT_EQ(candidates[0].node, "w1");
    EXPECT_EQ(candidates[0].path, WEST);
    EXPECT_THAT(candidates[0].rest, ElementsAre("w1", "w2", "w3", "w4", "s1", "s2", "museum"));
    // This is the map the branch was searched with, bump included. The cost holds none of the
    // bump, because WEST doesn't walk w1->mid.
    EXPECT_EQ(candidates[0].threat, (EdgeThreat{{"w1->mid", 2.4}}));
    EXPECT_NEAR(candidates[0].cost, 1649.37, 0.005);
    EXPECT_EQ(candidates[1].path, EAST);
    EXPECT_TRUE(candidates[1].threat.empty());
    EXPECT_NEAR(candidates[1].cost, 1454.47, 0.005);
    EXPECT_EQ(candidates[2].path, CENTRE);  // breadth-first, although the mid route is shorter
    EXPECT_NEAR(candidates[2].cost, 1346.60, 0.005);
}

struct UniformCase {
    double u;
    NodePath expected;
};

// The draw is split into equal shares with the lower bound included: 1/3 is already EAST and 2/3
// already CENTRE. Without threat there is nothing to avoid, so one number is enough.
TEST_F(RoutesTest, OpenMapChoiceIsUniformOverOneDraw) {
    for (const auto& [u, expected] : {UniformCase{0.0, WEST}, UniformCase{0.3333, WEST}, UniformCase{1.0 / 3, EAST},
                                      UniformCase{0.6666, EAST}, UniformCase{2.0 / 3, CENTRE},
                                      UniformCase{0.9999, CENTRE}}) {
        SequenceRng rng{u};
        EXPECT_EQ(map.pick_invasion_path({}, rng.fn()), expected) << "u = " << u;
        EXPECT_EQ(rng.draws(), 1u);
    }
}

// Shares follow the number of candidates left, so with the centre closed the split lies at 0.5.
TEST_F(RoutesTest, ClosedBranchLeavesTwoCandidates) {
    const EdgeSet closed{"tower->c1"};
    EXPECT_EQ(map.route_candidates(closed).size(), 2u);
    SequenceRng low{0.4999};
    EXPECT_EQ(map.pick_invasion_path(closed, low.fn()), WEST);
    SequenceRng high{0.5};
    EXPECT_EQ(map.pick_invasion_path(closed, high.fn()), EAST);
}

// The belt sits before c1, on an edge both centre routes share, yet the route changes: a filled
// map means a search by length, and mid is shorter. The 572 is 2.6 x 220; the other branches keep
// their costs.
TEST_F(RoutesTest, SpikeOnTheCentreReroutesAndTaxesIt) {
    const EdgeThreat threat = threat_of("tower->c1");
    const auto candidates = map.route_candidates({}, threat);
    ASSERT_EQ(candidates.size(), 3u);
    EXPECT_EQ(candidates[0].path, WEST);
    EXPECT_NEAR(candidates[0].cost, 1649.37, 0.005);
    EXPECT_EQ(candidates[1].path, EAST);
    EXPECT_NEAR(candidates[1].cost, 1454.47, 0.005);
    EXPECT_EQ(candidates[2].path, CENTRE_SHORT);
    EXPECT_NEAR(candidates[2].cost, 2644.76, 0.005);  // 1300.56 + 572 threat + 772.2 fork tax
}

// u1 decides whether this pick avoids threat, u2 then chooses the branch.
struct AvoidCase {
    double u1;
    double u2;
    NodePath expected;
};

// Avoiding weights on that map: about 0.374 (w1), 0.503 (e1), 0.123 (c1);
// cumulative 0.374 and 0.877.
TEST_F(RoutesTest, AvoidingPicksByCostWeight) {
    const EdgeThreat threat = threat_of("tower->c1");
    for (const auto& [u1, u2, expected] :
         {AvoidCase{0.0, 0.37, WEST}, AvoidCase{0.61, 0.38, EAST}, AvoidCase{0.3, 0.87, EAST},
          AvoidCase{0.3, 0.88, CENTRE_SHORT}, AvoidCase{0.3, 0.9999, CENTRE_SHORT},
          // not avoiding (u1 >= 0.62): uniform over three
          AvoidCase{0.62, 0.9, CENTRE_SHORT}, AvoidCase{0.9, 0.5, EAST}}) {
        // A u1 of 0.61 avoids, 0.62 doesn't. When avoiding, u2 is held against the cumulative
        // weights: 0.37 is below 0.374 and gives WEST, 0.38 EAST; 0.87 is below 0.877, 0.88 above
        // it.
        SequenceRng rng{u1, u2};
        EXPECT_EQ(map.pick_invasion_path({}, rng.fn(), threat), expected) << u1 << " " << u2;
        EXPECT_EQ(rng.draws(), 2u);
    }
}

TEST_F(RoutesTest, AvoidChanceComesFromTheCaller) {
    const EdgeThreat threat = threat_of("tower->c1");
    SequenceRng never{0.0, 0.9};  // avoid chance 0: still spends u1, then uniform
    EXPECT_EQ(map.pick_invasion_path({}, never.fn(), threat, 0.0), CENTRE_SHORT);
    // The first number is spent even when its outcome is settled, so changing the chance doesn't
    // shift the numbers later picks get from a shared source.
    EXPECT_EQ(never.draws(), 2u);
    SequenceRng eager{0.85, 0.9};  // 0.85 < 0.9: avoiding
    EXPECT_EQ(map.pick_invasion_path({}, eager.fn(), threat, 0.9), CENTRE_SHORT);
    SequenceRng eager_low{0.85, 0.5};
    EXPECT_EQ(map.pick_invasion_path({}, eager_low.fn(), threat, 0.9), EAST);
}

TEST_F(RoutesTest, SpikesOnTheSpineReleaseTheWesternShortCut) {
    // 2.6 on w1->w2 is over the 0.8 margin, so the short cut isn't bumped and costs its bare
    // length. The spine would cost 1649.37 + 572 = 2221.37.
    const EdgeThreat threat = threat_of("w1->w2");
    EXPECT_EQ(threat, (EdgeThreat{{"w1->w2", threat.at("w1->w2")}}));
    EXPECT_NEAR(threat.at("w1->w2"), 2.6, 1e-12);
    const auto candidates = map.route_candidates({}, threat);
    ASSERT_EQ(candidates.size(), 3u);
    EXPECT_EQ(candidates[0].path, WEST_SHORT_CUT);
    EXPECT_EQ(candidates[0].threat, threat);  // no bump
    EXPECT_NEAR(candidates[0].cost, 1408.92, 0.005);
    SequenceRng rng{0.9, 0.0};
    EXPECT_EQ(map.pick_invasion_path({}, rng.fn(), threat), WEST_SHORT_CUT);
}

struct DrawCase {
    const char* label;
    EdgeSet blocked;
    EdgeThreat threat;
    std::size_t draws;
    std::optional<NodePath> expected;
};

// Without candidates nothing is drawn. A zero weight still makes the map count as threat: it costs
// a second draw and turns the centre route to mid. In the two-draw cases 0.9 means not avoiding
// and 0.9999 picks the third branch.
TEST_F(RoutesTest, DrawsZeroOneOrTwoNumbers) {
    const EdgeThreat spike = threat_of("tower->c1");
    const std::vector<DrawCase> cases{
        {"absent threat", {}, {}, 1, CENTRE},
        {"zero-weight threat", {}, {{"s1->s2", 0.0}}, 2, CENTRE_SHORT},
        {"spike", {}, spike, 2, CENTRE_SHORT},
        {"fork unreachable", {"gate->tower"}, spike, 0, std::nullopt},
        {"every branch closed", {"tower->w1", "tower->e1", "tower->c1"}, spike, 0, std::nullopt},
        {"museum sealed", {"s2->museum"}, {}, 0, std::nullopt},
    };
    for (const DrawCase& c : cases) {
        SequenceRng rng{0.9, 0.9999};
        EXPECT_EQ(map.pick_invasion_path(c.blocked, rng.fn(), c.threat), c.expected) << c.label;
        EXPECT_EQ(rng.draws(), c.draws) << c.label;
    }
}

TEST_F(RoutesTest, RoutesNeverDoubleBackOverTheFork) {
    // Close the centre's way on so a rest search would like to return over the fork.
    const EdgeSet blocked{"c1->c2"};
    for (const RouteCandidate& c : map.route_candidates(blocked, {{"c1->mid", 3.0}})) {
        // A second tower would mean that the search from the branch node had gone back over the
        // fork, which 3.0 x 220 = 660 px on c1->mid makes tempting.
        EXPECT_EQ(std::count(c.path.begin(), c.path.end(), "tower"), 1) << c.node;
        for (std::size_t i = 1; i < c.path.size(); ++i) {
            EXPECT_NE(c.path[i], c.path[i - 1]);
            const auto edge = map.edge_id_between(c.path[i - 1], c.path[i]);
            // Asserted because the next line dereferences it.
            ASSERT_TRUE(edge);
            EXPECT_FALSE(blocked.contains(*edge));
        }
    }
}

TEST_F(RoutesTest, EveryRouteRunsFromSpawnOverTheForkToTheMuseum) {
    const EdgeThreat threat = map.build_spike_threat(
        std::vector<SpikeSource>{spike_on("tower->c1"), spike_on("w1->w2"), spike_on("e2->e3")});
    // The picks are random, so the checks are ones that must hold for whichever branch comes. Even
    // rounds run under threat, odd ones with the defaults.
    for (int i = 0; i < 50; ++i) {
        const auto path = i % 2 == 0 ? map.pick_invasion_path({}, shared_rng(), threat) : map.pick_invasion_path();
        ASSERT_TRUE(path);
        // The slices below take three nodes from the front and two from the back; this keeps their
        // iterators inside the path.
        ASSERT_GE(path->size(), 5u);
        EXPECT_THAT(NodePath(path->begin(), path->begin() + 3), ElementsAre("spawn", "gate", "tower"));
        EXPECT_THAT(NodePath(path->end() - 2, path->end()), ElementsAre("s2", "museum"));
    }
}

}  // namespace
}  // namespace orvel
