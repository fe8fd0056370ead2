#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/campus_map.hpp"
#include "game/enemy.hpp"
#include "game/random.hpp"
#include "game/tower.hpp"
#include "support/enemy_test_access.hpp"
#include "support/tower_test_access.hpp"

namespace orvel {
namespace {

using ::testing::ElementsAre;

// Towers stand at (400, 300) in open field coordinates; enemies are placed by
// hand (their own movement plays no part here). Freshmen have no armour, so
// hit points drop by the raw damage.
class TowerCombat : public ::testing::Test {
protected:
    static constexpr double TX = 400.0;
    static constexpr double TY = 300.0;

    std::shared_ptr<Tower> tower(const std::string& key, double x = TX, double y = TY) {
        SequenceRng rng{0.0};  // orbit angle 0
        return std::make_shared<Tower>(key, x, y, TowerOptions{}, rng.fn());
    }

    std::shared_ptr<Enemy> enemy(double x, double y, double hp = 1000.0, bool flying = false) {
        auto e = std::make_shared<Enemy>("freshman", map);
        EnemyTestAccess::place(*e, x, y);
        EnemyTestAccess::set_max_hp(*e, 1000);
        EnemyTestAccess::set_hp(*e, hp);
        EnemyTestAccess::set_flying(*e, flying);
        enemies.push_back(e);
        return e;
    }

    CampusMap map;
    EnemyList enemies;
};

TEST_F(TowerCombat, InRangeIncludesTheBoundary) {
    const auto t = tower("megaphone");  // range 120
    const auto on = enemy(TX + 120.0, TY);
    const auto out = enemy(TX, TY - 120.001);
    EXPECT_DOUBLE_EQ(t->dist(*on), 120.0);
    EXPECT_TRUE(t->in_range(*on));
    EXPECT_FALSE(t->in_range(*out));
}

TEST_F(TowerCombat, TargetModesPickWithEarliestOnTies) {
    struct Placement {
        double dx, dy, progress, hp;
        bool flying;
    };
    // e0 flies; e5 is out of range with the best of everything; e6 is dead.
    const std::vector<Placement> placements = {
        {-60, 0, 0.4, 50, true}, {0, 40, 0.7, 60, false},  {30, 0, 0.7, 90, false},  {0, -30, 0.2, 90, false},
        {100, 0, 0.1, 50, false}, {130, 0, 0.9, 500, false}, {10, 0, 0.95, 0, false},
    };
    for (const Placement& s : placements) {
        EnemyTestAccess::set_path_progress(*enemy(TX + s.dx, TY + s.dy, s.hp, s.flying), s.progress);
    }
    EnemyTestAccess::set_alive(*enemies[6], false);

    struct Case {
        TargetMode mode;
        std::size_t expected;
    };
    const auto t = tower("megaphone");
    EXPECT_EQ(t->target_mode(), TargetMode::first) << "a new tower";
    for (const Case& c : std::vector<Case>{{TargetMode::first, 1}, {TargetMode::strongest, 2},
                                           {TargetMode::weakest, 0}, {TargetMode::closest, 2}}) {
        t->set_target_mode(c.mode);
        EXPECT_EQ(t->acquire(enemies), enemies[c.expected]) << to_string(c.mode);
    }
    EXPECT_EQ(t->acquire({enemies[5], enemies[6]}), nullptr);
}

TEST_F(TowerCombat, CooldownIsSetNotAddedAndStaysZeroWithoutTarget) {
    const auto t = tower("megaphone");  // 7.5 shots per second
    EXPECT_FALSE(t->update(enemies, 0.05).has_value());
    EXPECT_EQ(t->cooldown(), 0.0);

    enemy(TX + 50.0, TY);
    std::vector<int> fired_ticks;
    for (int tick = 0; tick < 7; ++tick) {
        if (t->update(enemies, 0.05)) fired_ticks.push_back(tick);
    }
    // 1 / 7.5 s rounds up to three ticks of 0.05 s; the overshoot is lost.
    EXPECT_THAT(fired_ticks, ElementsAre(0, 3, 6));
    EXPECT_DOUBLE_EQ(enemies[0]->hp(), 1000.0 - 3 * 9.0);
}

// A tower that saw every enemy far out of reach rests while they cannot have
// come near; it must shoot on exactly the ticks, and at exactly the enemies,
// of a tower that looks every tick. Enemies walk in from afar at different
// speeds, one stops at the very edge of the reach, one joins mid-way, and the
// reach grows once. Aiming towers and the contact belt alike.
TEST_F(TowerCombat, ARestingTowerShootsLikeOneThatLooksEveryTick) {
    struct Walker {
        double x, y, vx, vy;  // per tick
        bool stops_at_reach;  // at the exact edge of the reach, no further
    };
    // The bound passed on is the fastest walker's step, and the fastest are
    // the ones that come in: a tower that rested a tick too long would miss them.
    const std::vector<Walker> walkers = {
        {TX + 200.0, TY, -2.0, 0.0, true},
        {TX + 400.0, TY + 30.0, -2.0, 0.0, false},
        {TX - 300.0, TY - 250.0, 0.9, 0.8, false},  // diagonal: its step is longer than either axis
        {TX, TY + 500.0, 0.0, -1.0, false},
    };
    constexpr double DT = 1.0 / 60.0;
    constexpr int JOIN_TICK = 150;
    constexpr int UPGRADE_TICK = 260;

    for (const char* kind : {"megaphone", "spikes"}) {
        SCOPED_TRACE(kind);
        enemies.clear();
        for (const Walker& w : walkers) enemy(w.x, w.y);
        const auto resting = tower(kind);
        const auto looking = tower(kind);
        const double stop_x = TX + resting->range();
        int shots = 0;
        for (int tick = 0; tick < 600; ++tick) {
            double step = 0.0;
            for (std::size_t i = 0; i < walkers.size(); ++i) {
                const Walker& w = walkers[i];
                Enemy& e = *enemies[i];
                if (w.stops_at_reach && e.x() + w.vx <= stop_x) {
                    step = std::max(step, std::abs(e.x() - stop_x));
                    EnemyTestAccess::place(e, stop_x, e.y());
                    continue;
                }
                EnemyTestAccess::place(e, e.x() + w.vx, e.y() + w.vy);
                step = std::max(step, std::hypot(w.vx, w.vy));
            }
            if (tick == JOIN_TICK) {
                // Appears in reach: no bound on how far it came.
                enemy(TX + 0.8 * resting->range(), TY - 0.5 * resting->range());
                step = INFINITY;
            }
            if (tick == UPGRADE_TICK) {
                ASSERT_TRUE(resting->upgrade(UpgradeStat::range).ok);
                ASSERT_TRUE(looking->upgrade(UpgradeStat::range).ok);
            }
            for (auto& e : enemies) EnemyTestAccess::set_hp(*e, 1000.0);  // both towers strike the same enemies: keep them standing
            const auto a = resting->update(enemies, DT, step);
            const auto b = looking->update(enemies, DT);
            ASSERT_EQ(a.has_value(), b.has_value()) << "tick " << tick;
            if (a) {
                EXPECT_EQ(a->target, b->target) << "tick " << tick;
                EXPECT_EQ(a->hits, b->hits) << "tick " << tick;
                ++shots;
            }
        }
        EXPECT_GT(shots, 20) << "the walkers come into reach";
    }
}

// A grown reach is looked with at once, even by a tower resting on what the
// old reach saw.
TEST_F(TowerCombat, ARangeUpgradeEndsTheRest) {
    const auto t = tower("megaphone");
    const auto e = enemy(TX + t->range() * (1.0 + Tower::RANGE_PER_UP / 2.0), TY);
    EXPECT_FALSE(t->update(enemies, 0.016, 0.0).has_value());  // out of reach: it rests
    EXPECT_FALSE(t->update(enemies, 0.016, 0.0).has_value());
    ASSERT_TRUE(t->upgrade(UpgradeStat::range).ok);
    const auto shot = t->update(enemies, 0.016, 0.0);
    ASSERT_TRUE(shot.has_value());
    EXPECT_EQ(shot->target, e);
}

TEST_F(TowerCombat, ShotNamesTowerTargetAndHits) {
    const auto t = tower("cryo");
    const auto e = enemy(TX + 50.0, TY);
    const auto shot = t->update(enemies, 0.016);
    ASSERT_TRUE(shot.has_value());
    EXPECT_EQ(shot->tower, t);
    EXPECT_EQ(shot->target, e);
    EXPECT_THAT(shot->hits, ElementsAre(e));
    EXPECT_FALSE(shot->contact);
    EXPECT_DOUBLE_EQ(e->hp(), 992.0);
    EXPECT_DOUBLE_EQ(e->slow(), 0.55);
    EXPECT_DOUBLE_EQ(e->slow_timer(), 0.5);
    EXPECT_DOUBLE_EQ(t->cooldown(), 1.0 / 9.0);
}

TEST_F(TowerCombat, SplashFallsToZeroAtTheRadiusAroundTheTarget) {
    const auto t = tower("cannon");  // damage 68, splash 68, range 170
    const auto target = enemy(TX + 160.0, TY);
    const auto edge = enemy(TX + 160.0 + 68.0, TY);            // exactly at the radius, out of tower range
    const auto half = enemy(TX + 160.0, TY + 34.0, 1000, true); // a flier halfway out
    const auto beyond = enemy(TX + 160.0 - 68.5, TY);           // near the tower, outside the splash

    const Shot shot = t->fire(target, enemies);
    EXPECT_THAT(shot.hits, ElementsAre(target, edge, half));
    EXPECT_DOUBLE_EQ(target->hp(), 1000.0 - 68.0);
    EXPECT_DOUBLE_EQ(edge->hp(), 1000.0);
    EXPECT_DOUBLE_EQ(half->hp(), 1000.0 - 68.0 * 0.65 * 0.5);
    EXPECT_DOUBLE_EQ(beyond->hp(), 1000.0);
}

TEST_F(TowerCombat, TeslaChainsThreeHopsWithHalfStunsAndNoRepeats) {
    const auto t = tower("tesla");  // damage 48, stun 0.6, chain 3
    const double px = TX + 50.0, py = TY;
    const auto target = enemy(px, py);
    const auto hop1 = enemy(px + 60.0, py);
    const auto hop2 = enemy(px + 60.0, py + 70.0);
    // From hop2 the nearest is hop1 (70), already struck: the chain goes on to hop3 (75).
    const auto hop3 = enemy(px + 60.0, py + 145.0);
    const auto spare = enemy(px + 60.0, py + 200.0);  // within reach of hop3, but the chain is spent

    const Shot shot = t->fire(target, enemies);
    EXPECT_THAT(shot.hits, ElementsAre(target, hop1, hop2, hop3));
    EXPECT_NEAR(1000.0 - target->hp(), 48.0, 1e-9);
    EXPECT_NEAR(1000.0 - hop1->hp(), 33.6, 1e-9);
    EXPECT_NEAR(1000.0 - hop2->hp(), 23.52, 1e-9);
    EXPECT_NEAR(1000.0 - hop3->hp(), 16.464, 1e-9);
    EXPECT_EQ(spare->hp(), 1000.0);
    EXPECT_DOUBLE_EQ(target->stun_timer(), 0.6);
    for (const auto& hop : {hop1, hop2, hop3}) EXPECT_DOUBLE_EQ(hop->stun_timer(), 0.3);
    EXPECT_EQ(spare->stun_timer(), 0.0);
}

TEST_F(TowerCombat, ChainHopsReachStrictlyUnderEightyPixels) {
    const auto t = tower("debugger");  // piercing, 4 hops
    const auto target = enemy(420.0, 300.0);
    const auto at_limit = enemy(420.0, 140.5);     // exactly 80 from hop1, 159.5 from the target
    const auto hop1 = enemy(420.0, 220.5);         // 79.5 from the target
    const auto flier = enemy(500.0, 300.0, 1000, true);  // exactly 80 from the target

    const Shot shot = t->fire(target, enemies);
    EXPECT_THAT(shot.hits, ElementsAre(target, hop1));
    EXPECT_EQ(at_limit->hp(), 1000.0);
    EXPECT_EQ(flier->hp(), 1000.0);
    EXPECT_DOUBLE_EQ(hop1->hp(), 1000.0 - 42.0 * 0.7);
    EXPECT_EQ(hop1->stun_timer(), 0.0);  // "chain", not "stun": no stuns

    // Moved 44.9 from hop1, the flier is chained like any other, and from it
    // at_limit (71.7 away) is within reach.
    EnemyTestAccess::place(*flier, 460.0, 200.0);
    const Shot again = t->fire(target, enemies);
    EXPECT_THAT(again.hits, ElementsAre(target, hop1, flier, at_limit));
}

TEST_F(TowerCombat, FirstHopStartsFromATargetTheMainHitKilled) {
    const auto t = tower("debugger");
    const auto target = enemy(TX + 20.0, TY, 10.0);
    const auto near_target = enemy(TX + 20.0 + 70.0, TY);
    const Shot shot = t->fire(target, enemies);
    EXPECT_FALSE(target->is_alive());
    EXPECT_THAT(shot.hits, ElementsAre(target, near_target));
}

TEST_F(TowerCombat, BassCannonStunsAndSlowsOnlyTheMainTarget) {
    const auto t = tower("bassCannon");  // stun 0.45, slow 0.2, splash 78, no chain
    const auto target = enemy(TX + 50.0, TY);
    const auto splashed = enemy(TX + 50.0 + 39.0, TY);
    const auto chain_reach = enemy(TX + 50.0, TY + 79.0);  // outside the splash, inside hop reach

    const Shot shot = t->fire(target, enemies);
    EXPECT_THAT(shot.hits, ElementsAre(target, splashed));
    EXPECT_DOUBLE_EQ(target->stun_timer(), 0.45);
    EXPECT_DOUBLE_EQ(target->slow(), 0.2);
    EXPECT_EQ(splashed->stun_timer(), 0.0);
    EXPECT_EQ(splashed->slow(), 0.0);
    EXPECT_DOUBLE_EQ(splashed->hp(), 1000.0 - 58.0 * 0.65 * 0.5);
    EXPECT_EQ(chain_reach->hp(), 1000.0);
}

TEST_F(TowerCombat, SpikeBeltHitsEveryWalkerInReachAndIgnoresFliers) {
    SequenceRng rng{0.0};
    const auto belt = std::make_shared<Tower>("spikes", TX, TY, TowerOptions{.range_scale = 4.0 / 3.0}, rng.fn());
    const auto flier = enemy(TX + 5.0, TY, 1000, true);
    const auto far = enemy(TX + 48.5, TY);
    const auto near = enemy(TX - 10.0, TY);
    const auto edge = enemy(TX, TY + 48.0);
    const auto dead = enemy(TX + 1.0, TY, 0.0);
    EnemyTestAccess::set_alive(*dead, false);

    const auto shot = belt->update(enemies, 0.016);
    ASSERT_TRUE(shot.has_value());
    EXPECT_TRUE(shot->contact);
    EXPECT_EQ(shot->tower, belt);
    EXPECT_EQ(shot->target, near);
    EXPECT_THAT(shot->hits, ElementsAre(near, edge));
    for (const auto& e : {near, edge}) {
        EXPECT_DOUBLE_EQ(e->hp(), 982.0);
        EXPECT_DOUBLE_EQ(e->slow(), 0.18);
        EXPECT_DOUBLE_EQ(e->slow_timer(), 0.35);
    }
    EXPECT_EQ(flier->hp(), 1000.0);
    EXPECT_EQ(far->hp(), 1000.0);
    EXPECT_DOUBLE_EQ(belt->cooldown(), 1.0 / 3.2);
}

TEST_F(TowerCombat, IdleSpikeBeltStrikesOnTheTickAWalkerArrives) {
    const auto belt = tower("spikes");  // range 36
    const auto walker = enemy(TX + 60.0, TY);
    enemy(TX, TY, 1000, true);  // a flier overhead does not count
    EXPECT_FALSE(belt->update(enemies, 0.016).has_value());
    EXPECT_EQ(belt->cooldown(), 0.0);
    EnemyTestAccess::place(*walker, TX + 30.0, walker->y());
    const auto shot = belt->update(enemies, 0.016);
    ASSERT_TRUE(shot.has_value());
    EXPECT_EQ(shot->target, walker);
}

TEST_F(TowerCombat, KillsBySplashChainAndContactAreCredited) {
    const auto cannon = tower("cannon");
    const auto target = enemy(TX + 50.0, TY);
    const auto splash_victim = enemy(TX + 50.0 + 10.0, TY, 5.0);
    cannon->fire(target, enemies);
    EXPECT_FALSE(splash_victim->is_alive());
    EXPECT_EQ(splash_victim->killed_by().lock(), cannon);
    EXPECT_TRUE(target->killed_by().expired());
    EXPECT_EQ(cannon->kills(), 1);

    enemies.clear();
    const auto tesla = tower("tesla");
    const auto main = enemy(TX + 50.0, TY, 20.0);
    const auto hop = enemy(TX + 50.0 + 30.0, TY, 20.0);
    const auto survivor = enemy(TX + 50.0 + 60.0, TY, 1000.0);
    const Shot shot = tesla->fire(main, enemies);
    EXPECT_THAT(shot.hits, ElementsAre(main, hop, survivor));
    EXPECT_EQ(main->killed_by().lock(), tesla);
    EXPECT_EQ(hop->killed_by().lock(), tesla);
    EXPECT_TRUE(survivor->killed_by().expired());
    EXPECT_EQ(tesla->kills(), 2);

    // Dead enemies are neither struck nor credited again.
    tesla->fire(survivor, enemies);
    EXPECT_EQ(main->killed_by().lock(), tesla);
    EXPECT_EQ(tesla->kills(), 2);

    enemies.clear();
    const auto belt = tower("spikes");
    const auto walker = enemy(TX + 10.0, TY, 18.0);
    belt->update(enemies, 0.016);
    EXPECT_EQ(walker->killed_by().lock(), belt);
    EXPECT_EQ(belt->kills(), 1);
}

// The damage count takes the hit points actually removed: after armour, and
// a killing blow only up to what its victim had left.
TEST_F(TowerCombat, DamageDealtCountsHitPointsRemovedBySplashChainAndContact) {
    struct Foe {
        double dx, dy, hp, armor;
    };
    struct Case {
        const char* what;
        std::string kind;
        std::vector<Foe> foes;  // the first is the target
        double expected;
    };
    const std::vector<Case> cases = {
        {"plain hit", "cryo", {{50, 0, 1000, 0}}, 8.0},
        {"armour is taken off", "cryo", {{50, 0, 1000, 0.5}}, 4.0},
        {"pierce ignores armour", "laser", {{50, 0, 1000, 0.5}}, 145.0},
        {"overkill counts the hit points left", "gavel", {{50, 0, 30, 0}}, 30.0},
        {"splash, one victim killed", "cannon", {{50, 0, 1000, 0}, {60, 0, 5, 0}, {50, 34, 1000, 0}},
         68.0 + 5.0 + 68.0 * 0.65 * 0.5},
        {"chain hops, two killed", "tesla", {{50, 0, 20, 0}, {80, 0, 20, 0}, {110, 0, 1000, 0}},
         20.0 + 20.0 + 48.0 * 0.7 * 0.7},
        {"contact hits every walker", "spikes", {{10, 0, 10, 0}, {-20, 0, 1000, 0}}, 10.0 + 18.0},
    };
    for (const Case& c : cases) {
        enemies.clear();
        for (const Foe& f : c.foes) EnemyTestAccess::set_armor(*enemy(TX + f.dx, TY + f.dy, f.hp), f.armor);
        const auto t = tower(c.kind);
        ASSERT_TRUE(t->update(enemies, 0.016).has_value()) << c.what;
        EXPECT_NEAR(t->damage_dealt(), c.expected, 1e-9) << c.what;
    }
}

TEST_F(TowerCombat, DamageDealtIsKeptPerTowerAndSkipsTheDead) {
    const auto first = tower("gavel");  // damage 260
    const auto second = tower("gavel");
    const auto big = enemy(TX + 50.0, TY, 300.0);
    first->fire(big, enemies);
    EXPECT_DOUBLE_EQ(first->damage_dealt(), 260.0);
    EXPECT_EQ(second->damage_dealt(), 0.0);
    second->fire(big, enemies);
    EXPECT_DOUBLE_EQ(second->damage_dealt(), 40.0);
    EXPECT_FALSE(big->is_alive());
    // A dead enemy gives nothing more.
    first->fire(big, enemies);
    EXPECT_DOUBLE_EQ(first->damage_dealt(), 260.0);
}

TEST_F(TowerCombat, PatrolDroneCirclesItsPadOnASquashedOrbit) {
    const auto drone = tower("patrolDrone");  // orbit 70, 1.35 rad/s
    drone->update(enemies, 1.0);
    EXPECT_DOUBLE_EQ(drone->orbit_angle(), 1.35);
    EXPECT_DOUBLE_EQ(drone->x(), TX + std::cos(1.35) * 70.0);
    EXPECT_DOUBLE_EQ(drone->y(), TY + std::sin(1.35) * 70.0 * 0.62);
    EXPECT_EQ(drone->home_x(), TX);

    drone->upgrade(UpgradeStat::range);
    drone->update(enemies, 0.0);
    EXPECT_DOUBLE_EQ(drone->x(), TX + std::cos(1.35) * 75.6);
}

TEST_F(TowerCombat, SiegeDroneChasesUpToItsLeashAndDriftsBack) {
    const auto drone = tower("siegeDrone");  // leash 220, range 195: focus limit 317.5
    const auto far = enemy(TX + 300.0, TY, 1e9);
    for (int i = 0; i < 20; ++i) drone->update(enemies, 0.1);  // 180 px of chase
    EXPECT_NEAR(drone->home_x(), TX + 180.0, 1e-9);
    for (int i = 0; i < 20; ++i) drone->update(enemies, 0.1);
    EXPECT_NEAR(drone->home_x(), TX + 220.0, 1e-9);
    EXPECT_NEAR(drone->home_y(), TY, 1e-9);
    EXPECT_LT(far->hp(), 1e9);  // its attacks come from the orbit and reach the enemy

    // Nothing within the limit: drift back at 0.45 x chase speed.
    EnemyTestAccess::place(*far, TX + 320.0, far->y());
    drone->update(enemies, 1.0);
    EXPECT_NEAR(drone->home_x(), TX + 220.0 - 40.5, 1e-9);

    // Within 2 px of the pad the centre stays put.
    TowerTestAccess::set_home(*drone, TX + 1.5, drone->home_y());
    drone->update(enemies, 1.0);
    EXPECT_EQ(drone->home_x(), TX + 1.5);
}

TEST_F(TowerCombat, SiegeDroneLeashClampsAlongTheLineFromThePad) {
    const auto drone = tower("siegeDrone");
    TowerTestAccess::set_home(*drone, TX + 210.0, TY);
    enemy(TX + 210.0, TY + 100.0, 1e9);  // 232.6 from the pad: within the focus limit
    drone->update(enemies, 1.0);         // 90 px straight down would leave the leash
    const double from_pad = std::hypot(drone->home_x() - TX, drone->home_y() - TY);
    EXPECT_NEAR(from_pad, 220.0, 1e-9);
    const double expected_angle = std::atan2(90.0, 210.0);  // direction of the unclamped centre
    EXPECT_NEAR(std::atan2(drone->home_y() - TY, drone->home_x() - TX), expected_angle, 1e-12);
}

}  // namespace
}  // namespace orvel
