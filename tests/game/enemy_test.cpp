/*
 * Drives single enemies on a real CampusMap by calling update by hand, with no game around them.
 * Damage, slow and stun change state that the next update reads; that update then walks, flies,
 * bashes, re-routes or backs off, and its MoveResult tells whether the enemy leaked or struck. For
 * the barricade tests the fixture places a walker on one edge, builds a barricade there and wraps
 * it in a MoveContext, in that order, before the update. The context shares the barricade with the
 * test, so damage done through it can be read straight from the test's own pointer.
 */
#include "game/enemy.hpp"

#include <gtest/gtest.h>

#include "game/campus_map.hpp"
#include "support/barricade_test_access.hpp"
#include "support/enemy_test_access.hpp"

namespace orvel {
namespace {

// spawn, gate, tower, then the centre branch through c1.
const NodePath CENTRE_ROUTE{"spawn", "gate", "tower", "c1", "c2", "e4", "s2", "museum"};
// This is the edge between the third and fourth nodes of CENTRE_ROUTE. place_on_closed_edge relies
// on that when it measures the way to `tower`, so the route and this id must change together.
const EdgeId CLOSED = "tower->c1";

class EnemyTest : public ::testing::Test {
protected:
    // Positions and lengths are in scaled pixels, so an offset given in map units has to be
    // multiplied by map.scale: 40 units are 53.33 px.
    const CampusMap map;  // 1280 x 720, scale 4/3

    // Passing std::nullopt as the path means no route at all, which is different from leaving the
    // argument out and getting CENTRE_ROUTE.
    std::shared_ptr<Enemy> make(const std::string& kind, std::optional<NodePath> path = CENTRE_ROUTE,
                                std::optional<EnemyOverrides> overrides = std::nullopt) const {
        return std::make_shared<Enemy>(kind, map, std::move(path), std::move(overrides));
    }

    // Puts a walker at fraction `t` of the `tower->c1` segment of its route.
    void place_on_closed_edge(Enemy& enemy, double t) const {
        // Distance is counted from the start of the route, so the way from spawn to tower comes
        // first. This fits only an enemy that still follows CENTRE_ROUTE.
        const double before = map.path_length(NodePath{"spawn", "gate", "tower"});
        EnemyTestAccess::walk_to(enemy, before + t * map.edge_length(CLOSED));
    }

    // Builds a barricade halfway between the two nodes, at t = 0.5 of the edge.
    std::shared_ptr<Barricade> barricade_on_closed_edge(double hp = 120, int upgrades = 0) const {
        const Point a = map.nodes.at("tower");
        const Point b = map.nodes.at("c1");
        auto bar = std::make_shared<Barricade>(CLOSED, (a.x + b.x) / 2, (a.y + b.y) / 2);
        for (int i = 0; i < upgrades; ++i) bar->upgrade();
        // Set after the upgrades, so the hit points asked for hold whatever upgrading does to
        // them.
        BarricadeTestAccess::set_hp(*bar, hp);
        return bar;
    }

    // Lists the edge both as blocked and with its barricade. Tests that fill in `blocked` alone
    // get a closed edge with nothing to strike, which leads to re-routing or backing off instead
    // of bashing.
    static MoveContext closed_by(const std::shared_ptr<Barricade>& bar) {
        MoveContext ctx;
        ctx.blocked.insert(bar->edge_id());
        ctx.barricades[bar->edge_id()] = bar;
        return ctx;
    }
};

// --- Construction -------------------------------------------------------------

TEST_F(EnemyTest, IdsCountUpAcrossAllEnemies) {
    const auto first = make("freshman");
    const auto second = make("glider");
    // rfind from position 0 can match only at the start, so this asserts the prefix before the
    // rest is read as a number. The numbers are compared with each other because the count depends
    // on how many enemies earlier tests made.
    ASSERT_EQ(first->id().rfind('e', 0), 0u);
    EXPECT_EQ(std::stoi(second->id().substr(1)), std::stoi(first->id().substr(1)) + 1);
}

TEST_F(EnemyTest, WalkerStartsAtTheFirstNodeWithCatalogueStats) {
    const auto e = make("shield");
    EXPECT_EQ(e->type(), "shield");
    EXPECT_EQ(e->name(), "학생회 방패병");
    EXPECT_EQ(e->max_hp(), 200);
    EXPECT_DOUBLE_EQ(e->hp(), 200);
    EXPECT_DOUBLE_EQ(e->base_speed(), 52);
    EXPECT_DOUBLE_EQ(e->armor(), 0.62);
    EXPECT_EQ(e->gold(), 28);
    EXPECT_EQ(e->bash(), 14);
    EXPECT_EQ(e->state(), EnemyState::moving);
    EXPECT_EQ(e->node_path(), CENTRE_ROUTE);
    EXPECT_NEAR(e->x(), 93.333, 1e-3);
    EXPECT_NEAR(e->y(), 146.667, 1e-3);
    EXPECT_TRUE(e->is_alive());
    EXPECT_TRUE(e->flight().empty());
    EXPECT_EQ(e->killed_by().lock(), nullptr);
}

// A route needs two nodes to have a segment to walk along, so none, one and zero nodes all end up
// as spawn to museum.
TEST_F(EnemyTest, MissingOrOneNodeRouteFallsBackToTheStraightLine) {
    const NodePath straight{"spawn", "museum"};
    EXPECT_EQ(make("freshman", std::nullopt)->node_path(), straight);
    EXPECT_EQ(make("freshman", NodePath{"spawn"})->node_path(), straight);
    EXPECT_EQ(make("freshman", NodePath{})->node_path(), straight);
}

TEST_F(EnemyTest, OverridesWinAndHpOverrideStartsWounded) {
    // The wave scaling is itself a set of overrides, so further fields can be laid over it. Here
    // hp alone is added, which leaves the maximum at the scaled 720 and starts the boss at 100.
    EnemyOverrides o = scale_for_wave("boss", 3);
    o.hp = 100;
    const auto boss = make("boss", CENTRE_ROUTE, o);
    EXPECT_EQ(boss->name(), "졸업유예 수습생");
    EXPECT_EQ(boss->max_hp(), 720);
    EXPECT_DOUBLE_EQ(boss->hp(), 100);
    EXPECT_DOUBLE_EQ(boss->base_speed(), 18);
    EXPECT_EQ(boss->bash(), 16);
    EXPECT_EQ(boss->radius(), 22);  // always from the catalogue
    EXPECT_EQ(boss->color(), (Rgb{255, 71, 87}));

    EnemyOverrides zero;
    zero.armor = 0.0;  // a present field wins whatever its value
    zero.gold = 0;
    const auto e = make("professor", CENTRE_ROUTE, zero);
    EXPECT_DOUBLE_EQ(e->armor(), 0.0);
    EXPECT_EQ(e->gold(), 0);
    // Neither hp nor max_hp is overridden, so it starts at the kind's full 320.
    EXPECT_DOUBLE_EQ(e->hp(), 320);
}

TEST_F(EnemyTest, UnknownKindIsRejected) { EXPECT_THROW(make("dean"), std::out_of_range); }

// --- Damage and debuffs ---------------------------------------------------------

TEST_F(EnemyTest, ArmourReducesOnlyNonPiercingHits) {
    struct Case { double raw; bool pierce; double dealt; };
    // Armour of 0.62 lets 38 of 100 through, and piercing skips it. A negative hit counts as 0
    // with or without piercing; otherwise it would heal.
    const Case cases[] = {{100, false, 38}, {100, true, 100}, {-20, false, 0}, {-20, true, 0}};
    for (const auto& c : cases) {
        const auto shield = make("shield");
        EXPECT_NEAR(shield->take_damage(c.raw, c.pierce), c.dealt, 1e-9) << c.raw << " " << c.pierce;
        EXPECT_NEAR(shield->hp(), 200 - c.dealt, 1e-9);
    }
}

TEST_F(EnemyTest, OverkillReportsFullDamageAndTheDeadTakeNoMore) {
    const auto e = make("freshman");
    // The return value is the damage of the hit, not the hit points lost: a freshman has 55, yet
    // 80 is reported while hp stops at 0.
    EXPECT_DOUBLE_EQ(e->take_damage(80), 80);
    EXPECT_DOUBLE_EQ(e->hp(), 0);
    EXPECT_FALSE(e->alive());
    // A kill and a leak both end with alive() false; reached_end() tells them apart.
    EXPECT_FALSE(e->reached_end());
    EXPECT_DOUBLE_EQ(e->take_damage(10), 0);
    // A dead enemy ignores update, so it neither walks on nor leaks.
    const MoveResult r = e->update(0.1, {});
    EXPECT_FALSE(r.leaked);
    EXPECT_DOUBLE_EQ(e->distance(), 0);
}

// Amount and time are kept apart, each as the larger of old and new. 0.55 for 0.5 s followed by
// 0.18 for 1.0 s gives 0.55 for 1.0 s, a mix that neither call asked for.
TEST_F(EnemyTest, SlowKeepsStrongestAmountAndLongestTimeAndExpiresAtOnce) {
    const auto e = make("freshman", std::nullopt);
    e->apply_slow(0.55, 0.5);
    e->apply_slow(0.18, 1.0);
    EXPECT_DOUBLE_EQ(e->slow(), 0.55);
    EXPECT_DOUBLE_EQ(e->slow_timer(), 1.0);
    EXPECT_NEAR(e->speed(), 68 * 0.45, 1e-9);

    e->apply_slow(0.9, 0.2);
    // The amount is capped at 0.85, so a slow by itself cannot bring a walker to a halt. The
    // shorter 0.2 s leaves the timer as it was.
    EXPECT_DOUBLE_EQ(e->slow(), 0.85);
    EXPECT_DOUBLE_EQ(e->slow_timer(), 1.0);

    e->update(0.6, {});
    // With 0.4 s left the slow is still at full strength: it does not fade, it drops to zero when
    // the timer ends.
    EXPECT_DOUBLE_EQ(e->slow(), 0.85);
    e->update(0.5, {});  // timer runs out
    EXPECT_DOUBLE_EQ(e->slow(), 0.0);
    EXPECT_DOUBLE_EQ(e->slow_timer(), 0.0);
    EXPECT_DOUBLE_EQ(e->speed(), 68);
}

TEST_F(EnemyTest, StunsDoNotAddUpAndStopTheSpeed) {
    const auto e = make("freshman");
    e->apply_stun(0.5);
    e->apply_stun(0.3);
    // The longer stun wins: 0.5, not 0.8.
    EXPECT_DOUBLE_EQ(e->stun_timer(), 0.5);
    EXPECT_DOUBLE_EQ(e->speed(), 0);
}

TEST_F(EnemyTest, StunnedWalkerStandsOnAnOpenRoad) {
    const auto e = make("athlete");
    EnemyTestAccess::walk_to(*e, 100);
    const double x = e->x(), y = e->y();
    e->apply_stun(0.3);
    e->update(0.2, {});
    EXPECT_DOUBLE_EQ(e->distance(), 100);
    EXPECT_DOUBLE_EQ(e->x(), x);
    EXPECT_DOUBLE_EQ(e->y(), y);
    e->update(0.2, {});  // stun ends during this tick's debuff step: it walks again
    // The timer had 0.1 s left, but it is counted down before the move, so the walker gets the
    // whole 0.2 s tick: 108 * 0.2 = 21.6 px, not half of it.
    EXPECT_NEAR(e->distance(), 100 + 108 * 0.2, 1e-9);
}

TEST_F(EnemyTest, StunnedFlierHangsInPlace) {
    const auto e = make("glider");
    // It flies for a second first, because standing still at progress 0 would prove nothing.
    e->update(1.0, {});
    const double x = e->x(), y = e->y(), progress = e->path_progress();
    ASSERT_GT(progress, 0);
    e->apply_stun(1.0);
    e->update(0.5, {});
    EXPECT_DOUBLE_EQ(e->x(), x);
    EXPECT_DOUBLE_EQ(e->y(), y);
    EXPECT_DOUBLE_EQ(e->path_progress(), progress);
    // A stun does not change the state, so the flier still counts as flying while it hangs.
    EXPECT_EQ(e->state(), EnemyState::flying);
}

// --- Walking ----------------------------------------------------------------------

TEST_F(EnemyTest, WalkerAdvancesBySpeedTimesDt) {
    const auto e = make("freshman");
    e->apply_slow(0.5, 10);
    const MoveResult r = e->update(0.5, {});
    EXPECT_FALSE(r.leaked);
    EXPECT_FALSE(r.bashing);
    // 68 px/s halved by the slow, over 0.5 s, is 17 px. The slow lasts 10 s, so it holds for the
    // whole tick.
    EXPECT_NEAR(e->distance(), 17, 1e-9);
    const PathPosition pos = map.position_along_path(CENTRE_ROUTE, 17);
    EXPECT_DOUBLE_EQ(e->x(), pos.x);
    EXPECT_DOUBLE_EQ(e->y(), pos.y);
    EXPECT_NEAR(e->path_progress(), 17 / map.path_length(CENTRE_ROUTE), 1e-12);
}

TEST_F(EnemyTest, WalkerLeaksOnTheTickItsDistancePassesTheRouteLength) {
    const auto e = make("freshman", NodePath{"s2", "museum"});
    const double length = map.path_length(e->node_path());

    EnemyTestAccess::walk_to(*e, length);
    // Speed 0 keeps the walker exactly on the route's length, which shows that the distance must
    // exceed the length, not just equal it.
    EnemyTestAccess::set_base_speed(*e, 0);  // exactly at the end is not yet through
    EXPECT_FALSE(e->update(0.1, {}).leaked);
    EXPECT_TRUE(e->alive());

    EnemyTestAccess::set_base_speed(*e, 100);
    // At 100 px/s a tick of 0.1 covers 10 px, so starting 15 px short the first tick ends 5 px
    // before the end and the second 5 px past it.
    EnemyTestAccess::walk_to(*e, length - 15);
    EXPECT_FALSE(e->update(0.1, {}).leaked);
    EXPECT_TRUE(e->update(0.1, {}).leaked);
    EXPECT_FALSE(e->alive());
    EXPECT_TRUE(e->reached_end());
    EXPECT_DOUBLE_EQ(e->hp(), 55);  // a leak leaves hit points alone
    EXPECT_FALSE(e->update(0.1, {}).leaked);  // only on that one tick
}

// --- Bashing ----------------------------------------------------------------------

TEST_F(EnemyTest, WalkerBashesWhereItStandsWhetherBarricadeIsAheadOrBehind) {
    // The barricade stands at 0.5, so 0.1 has it ahead and 0.9 has it behind. In both cases the
    // walker strikes from where it is, without first walking to the barricade.
    for (const double t : {0.1, 0.9}) {
        SCOPED_TRACE(t);
        const auto e = make("freshman");
        place_on_closed_edge(*e, t);
        const double distance = e->distance(), x = e->x(), y = e->y();
        const auto bar = barricade_on_closed_edge();

        const MoveResult r = e->update(0.1, closed_by(bar));
        EXPECT_FALSE(r.leaked);
        EXPECT_TRUE(r.bashing);
        ASSERT_TRUE(r.bash.has_value());
        EXPECT_EQ(r.bash->barricade, bar);
        EXPECT_EQ(r.bash->damage, 8);
        EXPECT_DOUBLE_EQ(bar->hp(), 112);
        EXPECT_EQ(e->state(), EnemyState::bashing);
        EXPECT_DOUBLE_EQ(e->distance(), distance);
        EXPECT_NEAR(e->x(), x, 1e-9);
        EXPECT_NEAR(e->y(), y, 1e-9);
        // The first blow lands at once, since the cooldown starts at zero. It is then set to the
        // full 0.55; the tick that struck is not taken off.
        EXPECT_DOUBLE_EQ(e->bash_cd(), 0.55);
    }
}

TEST_F(EnemyTest, BlowsLandEvery055SecondsAndThornsIgnoreArmour) {
    const auto shield = make("shield");
    place_on_closed_edge(*shield, 0.5);
    // Thorns of 6 cost the shield 6 per blow; with its armour of 0.62 applied it would lose only
    // 2.28.
    const auto bar = barricade_on_closed_edge(260, 1);  // tier 1: thorns 6
    const MoveContext ctx = closed_by(bar);

    struct Tick { double dt; bool blow; };
    // After the first blow 0.54 leaves 0.01 of the cooldown, so 0.02 strikes. The overshoot is not
    // carried over: the cooldown is 0.55 again, 0.3 leaves 0.25, and 0.26 strikes a third time.
    const Tick ticks[] = {{0.1, true}, {0.54, false}, {0.02, true}, {0.3, false}, {0.26, true}};
    int blows = 0;
    for (const auto& tick : ticks) {
        const MoveResult r = shield->update(tick.dt, ctx);
        // Bashing is reported for each tick at the barricade, including those between blows; only
        // `bash` marks a blow that landed.
        EXPECT_TRUE(r.bashing);
        EXPECT_EQ(r.bash.has_value(), tick.blow) << "blow " << blows;
        if (tick.blow) ++blows;
        EXPECT_DOUBLE_EQ(shield->hp(), 200 - 6 * blows);
        EXPECT_DOUBLE_EQ(bar->hp(), 260 - 14 * blows);
    }
}

TEST_F(EnemyTest, StunnedWalkerDoesNotStrikeButItsCooldownRunsDown) {
    const auto e = make("freshman");
    place_on_closed_edge(*e, 0.5);
    const auto bar = barricade_on_closed_edge();
    const MoveContext ctx = closed_by(bar);
    ASSERT_TRUE(e->update(0.1, ctx).bash.has_value());

    e->apply_stun(1.0);
    const MoveResult r = e->update(0.6, ctx);
    EXPECT_TRUE(r.bashing);
    EXPECT_FALSE(r.bash.has_value());
    // The 0.6 s tick outlasts the 0.55 cooldown, which stops at 0 instead of going negative.
    EXPECT_DOUBLE_EQ(e->bash_cd(), 0.0);
    EXPECT_DOUBLE_EQ(bar->hp(), 112);

    // 0.4 s of the stun remained, so this tick ends it, and the cooldown is already at zero.
    e->update(0.5, ctx);  // stun over: strikes at once
    EXPECT_DOUBLE_EQ(bar->hp(), 104);
}

TEST_F(EnemyTest, ThornsCanKillTheBasher) {
    const auto e = make("swarm");
    EnemyTestAccess::set_hp(*e, 10);
    place_on_closed_edge(*e, 0.5);
    const auto bar = barricade_on_closed_edge(820, 3);  // thorns 24
    const MoveResult r = e->update(0.1, closed_by(bar));
    EXPECT_TRUE(r.bash.has_value());
    EXPECT_FALSE(e->is_alive());
    EXPECT_FALSE(e->reached_end());
    // The blow lands before the thorns kill, so the barricade still loses 5.
    EXPECT_DOUBLE_EQ(bar->hp(), 815);
}

TEST_F(EnemyTest, WalkerOffTheEdgeApproachesAtHalfSpeed) {
    const auto e = make("freshman");
    place_on_closed_edge(*e, 0.2);
    const double distance = e->distance();
    // Only the position on screen moves; the distance along the route stays, so the two disagree
    // when the update starts.
    EnemyTestAccess::place(*e, e->x() - 40 * map.scale, e->y());  // well off the road, not yet a third along it
    const auto bar = barricade_on_closed_edge();
    const MoveResult r = e->update(0.5, closed_by(bar));
    EXPECT_FALSE(r.bashing);
    // One 0.5 is the halved speed, the other the tick length: 68 * 0.5 * 0.5 = 17 px. The distance
    // grows along the route, and the walker is then put on the route's point for it, so it is back
    // on the road after one tick.
    EXPECT_NEAR(e->distance(), distance + 68 * 0.5 * 0.5, 1e-9);
    const PathPosition pos = map.position_along_path(CENTRE_ROUTE, e->distance());
    EXPECT_DOUBLE_EQ(e->x(), pos.x);
    EXPECT_DOUBLE_EQ(e->y(), pos.y);
    EXPECT_DOUBLE_EQ(bar->hp(), 120);
}

// --- Re-routing and backing off ------------------------------------------------------

TEST_F(EnemyTest, SecondEnemyReRoutesWhenTheFirstBreaksTheBarricade) {
    const auto first = make("freshman");
    const auto second = make("freshman");
    place_on_closed_edge(*first, 0.5);
    place_on_closed_edge(*second, 0.3);
    const double old_x = second->x(), old_y = second->y();
    // 8 hit points are exactly one freshman's blow, so the first walker brings the barricade down.
    const auto bar = barricade_on_closed_edge(8);
    const MoveContext ctx = closed_by(bar);  // built once for the whole tick

    EXPECT_TRUE(first->update(0.1, ctx).bash.has_value());
    EXPECT_FALSE(bar->is_alive());

    // The context still lists the edge as blocked although its barricade is dead. The second
    // walker therefore cannot bash and cannot walk on, and looks for another way.
    const MoveResult r = second->update(0.1, ctx);
    EXPECT_FALSE(r.bashing);
    EXPECT_FALSE(r.leaked);
    ASSERT_GE(second->node_path().size(), 2u);
    EXPECT_EQ(second->node_path().front(), "tower");  // from the start of the closed edge
    EXPECT_EQ(second->node_path().back(), "museum");
    for (std::size_t i = 0; i + 1 < second->node_path().size(); ++i) {
        EXPECT_NE(map.edge_id_between(second->node_path()[i], second->node_path()[i + 1]), CLOSED);
    }
    // Jumped to the closest point of the new route, off the closed edge.
    const PathProjection hit = map.closest_on_path(second->node_path(), old_x, old_y);
    // Distance now counts along the new route, which begins at tower, so it cannot be compared
    // with the value from before the switch.
    EXPECT_NEAR(second->distance(), hit.distance, 1e-9);
    EXPECT_NEAR(second->x(), hit.x, 1e-9);
    EXPECT_NEAR(second->y(), hit.y, 1e-9);
    EXPECT_GT(distance(old_x, old_y, second->x(), second->y()), 1.0);
    EXPECT_GT(map.closest_point_on_edge(CLOSED, second->x(), second->y())->distance, 1.0);
}

// The walker keeps the place it last found on its route; whatever happens
// (a stun, a re-route, backing off, a hand setting its distance) the place it
// stands on is the route's point for its distance, as a fresh look-up says.
TEST_F(EnemyTest, EveryTicksPlaceIsTheRoutesPointForItsDistance) {
    const auto e = make("athlete");
    place_on_closed_edge(*e, 0.3);
    MoveContext closed;
    closed.blocked.insert(CLOSED);
    MoveContext no_way_out;
    no_way_out.blocked.insert("spawn->gate");
    // The route is read afresh on each call, because re-routing replaces it and a copy taken
    // before the loop would be out of date after the first tick.
    const auto expect_on_route = [&](int tick) {
        const PathPosition at = map.position_along_path(e->node_path(), e->distance());
        EXPECT_DOUBLE_EQ(e->x(), at.x) << "tick " << tick;
        EXPECT_DOUBLE_EQ(e->y(), at.y) << "tick " << tick;
    };
    for (int tick = 0; tick < 120 && e->is_alive(); ++tick) {
        if (tick == 10) e->apply_stun(0.2);
        // Moves the distance backwards, to a point the walker has already passed. A remembered
        // place that could only advance would give the wrong position here.
        if (tick == 40) EnemyTestAccess::set_distance(*e, e->distance() - 30);
        if (tick == 60) EnemyTestAccess::set_distance(*e, 10);  // back on spawn->gate
        // The conditional yields a temporary context, and binding it to a const reference keeps it
        // alive until the end of the tick.
        const MoveContext& ctx = tick == 0 ? closed : (tick >= 60 && tick < 64 ? no_way_out : MoveContext{});
        e->update(0.05, ctx);
        expect_on_route(tick);
        if (tick == 0) {
            EXPECT_EQ(e->node_path().front(), "tower") << "re-routed";
        }
    }
}

TEST_F(EnemyTest, ClosedEdgeWithoutAnyWayAroundBacksOffNeverBelowZero) {
    struct Case { const char* what; double start; bool stunned; double slow; double after; };
    const Case cases[] = {
        {"plain", 50, false, 0, 50 - 6.8},
        {"stunned", 50, true, 0, 50 - 6.8},
        {"slowed", 50, false, 0.5, 50 - 6.8},  // backs off at the unslowed speed
        {"near the start", 3, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto e = make("freshman");
        EnemyTestAccess::walk_to(*e, c.start);  // on spawn->gate, the only way out of the spawn
        if (c.stunned) e->apply_stun(5);
        if (c.slow > 0) e->apply_slow(c.slow, 5);
        MoveContext ctx;
        ctx.blocked.insert("spawn->gate");
        const MoveResult r = e->update(0.1, ctx);
        EXPECT_FALSE(r.leaked);
        EXPECT_NEAR(e->distance(), c.after, 1e-9);
        EXPECT_EQ(e->node_path(), CENTRE_ROUTE);
        const PathPosition pos = map.position_along_path(CENTRE_ROUTE, e->distance());
        EXPECT_DOUBLE_EQ(e->x(), pos.x);
        EXPECT_DOUBLE_EQ(e->y(), pos.y);
    }
}

// --- Flight -------------------------------------------------------------------------

TEST_F(EnemyTest, FlightCourseRunsThroughSixPoints) {
    const auto e = make("balloon", CENTRE_ROUTE);
    ASSERT_EQ(e->flight().size(), 6u);
    // The course starts at the same place as a walker on the spawn node. The points are written to
    // two decimals, hence the tolerance of 0.005.
    const Point expected[] = {{93.33, 146.67},  {253.33, 80.00},   {474.67, 217.33},
                              {830.67, 498.67}, {1053.33, 600.00}, {1093.33, 626.67}};
    double length = 0;
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(e->flight()[i].x, expected[i].x, 0.005) << i;
        EXPECT_NEAR(e->flight()[i].y, expected[i].y, 0.005) << i;
        if (i > 0) length += distance(e->flight()[i - 1], e->flight()[i]);
    }
    EXPECT_NEAR(length, 1180.27, 0.005);
    EXPECT_EQ(e->state(), EnemyState::flying);
    EXPECT_DOUBLE_EQ(e->x(), e->flight()[0].x);
    EXPECT_DOUBLE_EQ(e->y(), e->flight()[0].y);
}

// The context blocks an edge to show that a flier pays no heed to it. Distances are chosen at 100
// px/s, so a tick of dt seconds covers 100 * dt px.
TEST_F(EnemyTest, FlierCrossesSegmentsIgnoresBarricadesAndLeaksAtTheEnd) {
    const auto e = make("glider");
    const double first_leg = distance(e->flight()[0], e->flight()[1]);
    EnemyTestAccess::set_base_speed(*e, 100);
    MoveContext ctx;
    ctx.blocked.insert("spawn->gate");

    // Past the first corner by 10 px in one tick.
    const MoveResult r = e->update((first_leg + 10) / 100, ctx);
    EXPECT_FALSE(r.leaked);
    EXPECT_FALSE(r.bashing);
    // What is left of a tick after a corner is spent on the next segment. The first leg is about
    // 173.33 px, so a tick of 183.33 px ends 10 px into segment 1, which is about 260.47 px long,
    // giving t of roughly 0.038.
    EXPECT_EQ(e->flight_seg(), 1);
    const Point a = e->flight()[1], b = e->flight()[2];
    const double t = 10 / distance(a, b);
    EXPECT_NEAR(e->flight_t(), t, 1e-9);
    EXPECT_NEAR(e->x(), a.x + (b.x - a.x) * t, 1e-9);
    EXPECT_NEAR(e->y(), a.y + (b.y - a.y) * t, 1e-9);
    EXPECT_NEAR(e->distance(), first_leg + 10, 1e-9);
    EXPECT_NEAR(e->path_progress(), (first_leg + 10) / 1180.2699, 1e-5);

    // Just short of the museum, then through.
    EXPECT_FALSE(e->update((1180.27 - first_leg - 10 - 1) / 100, ctx).leaked);
    // Six points make five segments, so 4 is the last one. The flier is now 1 px from the end, and
    // the 2 px of the next tick carry it over.
    EXPECT_EQ(e->flight_seg(), 4);
    EXPECT_TRUE(e->update(0.02, ctx).leaked);
    EXPECT_TRUE(e->reached_end());
    EXPECT_FALSE(e->alive());
    EXPECT_DOUBLE_EQ(e->path_progress(), 1.0);
    // The overshoot is dropped: the flier ends exactly on the last point with progress at 1.0.
    EXPECT_DOUBLE_EQ(e->x(), e->flight()[5].x);
    EXPECT_DOUBLE_EQ(e->y(), e->flight()[5].y);
    EXPECT_FALSE(e->update(0.02, ctx).leaked);
}

// The flag decides, not the kind: a car given flying gets the six-point course, and a balloon
// denied it has no course at all.
TEST_F(EnemyTest, FlyingOverrideMakesAWalkerFly) {
    EnemyOverrides o;
    o.flying = true;
    const auto e = make("car", CENTRE_ROUTE, o);
    EXPECT_TRUE(e->flying());
    EXPECT_EQ(e->flight().size(), 6u);
    o.flying = false;
    EXPECT_TRUE(make("balloon", CENTRE_ROUTE, o)->flight().empty());
}

}  // namespace
}  // namespace orvel
