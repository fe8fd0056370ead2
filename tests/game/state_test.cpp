// The game tick: kill rewards and the combo, leaks and defeat, wave clearing
// and victory, barricades during moves, and the event queue.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "game/state.hpp"
#include "support/barricade_test_access.hpp"
#include "support/enemy_test_access.hpp"
#include "support/game_snapshot.hpp"
#include "support/game_test_access.hpp"

namespace orvel {
namespace {

// Leaves every field but hp empty, so walker() keeps the wave-1 values for the rest.
EnemyOverrides with_hp(double hp) {
    EnemyOverrides o;
    o.hp = hp;
    return o;
}

// A route along the centre branch; its first edge is spawn->gate.
const NodePath CENTRE_ROUTE{"spawn", "gate", "tower", "c1", "c2", "e4", "s2", "museum"};

// The helpers push straight into the game's lists through GameTestAccess, so nothing is bought, no
// event is queued and no route is drawn while a scene is set up. The source is declared before the
// game because the game's initialiser calls source.fn(), and members are built in order of
// declaration.
class GameStateTest : public ::testing::Test {
protected:
    RandomSource source{1234};
    GameState game{GameOptions{.rng = source.fn()}};

    // A wave-1 enemy of `kind` on the centre route, added to the game.
    std::shared_ptr<Enemy> walker(const std::string& kind, EnemyOverrides overrides = {}) {
        // The wave-1 stats come first and only hp and gold are then taken from the overrides. A
        // test that sets speed or max_hp here would see no effect.
        EnemyOverrides stats = scale_for_wave(kind, 1);
        if (overrides.hp) stats.hp = overrides.hp;
        if (overrides.gold) stats.gold = overrides.gold;
        auto enemy = std::make_shared<Enemy>(kind, *game.map(), CENTRE_ROUTE, stats);
        GameTestAccess::enemies(game).push_back(enemy);
        return enemy;
    }

    std::shared_ptr<Tower> tower(const std::string& kind, double x = 600, double y = 20) {
        auto placed = std::make_shared<Tower>(kind, x, y, TowerOptions{}, source.fn());
        GameTestAccess::towers(game).push_back(placed);
        return placed;
    }

    // An enemy that died of damage dealt by `killer` (or by nothing).
    std::shared_ptr<Enemy> killed(const std::string& kind, const std::shared_ptr<Tower>& killer,
                                  std::optional<int> gold = std::nullopt) {
        EnemyOverrides overrides;
        overrides.gold = gold;
        auto enemy = walker(kind, overrides);
        // The dead enemy stays in the game's list, so the next tick finds it there. That tick pays
        // for it unless the test has already passed it to on_kill, because a second report of the
        // same enemy is ignored.
        enemy->take_damage(1e9, true);
        if (killer) enemy->record_killer(killer);
        return enemy;
    }

    // Empties the queue as it reads, so a second call in the same test returns only what was
    // queued in between.
    std::vector<EventType> drained_types() {
        std::vector<EventType> types;
        for (const GameEvent& event : game.drain_events()) types.push_back(event.type);
        return types;
    }
};

// A generator that keeps its state by value and writes down the number of
// each draw: two copies of it would draw the same numbers again.
struct CountingGenerator {
    // The log is shared by all copies while the counter below belongs to each copy. A copied
    // generator would therefore write a number that is already in the log.
    std::shared_ptr<std::vector<int>> drawn;
    int next = 0;
    double operator()() {
        drawn->push_back(next);
        // The number is logged before the counter goes up, so the log starts at 0. The values
        // returned are 0.37, 0.74, then 1.11 wrapped to 0.11, which keeps them in [0, 1).
        return std::fmod(0.37 * ++next, 1.0);
    }
};

TEST(GameStateRandom, TheWholeGameDrawsFromOneSourceWhateverCallableIsGiven) {
    auto drawn = std::make_shared<std::vector<int>>();
    GameState game{GameOptions{.rng = CountingGenerator{drawn}}};
    ASSERT_TRUE(game.start_wave_early().ok);                  // the wave manager shuffles
    ASSERT_TRUE(game.place_tower("megaphone", 300, 620).ok);  // the state draws an orbit
    game.add_enemy("freshman");                               // and a route
    for (int i = 0; i < 100; ++i) game.update(0.1);           // spawns draw their routes
    // With only a draw or two the comparison below would prove little, so the scene must have
    // drawn at least six times.
    ASSERT_GT(drawn->size(), 5u);
    // A single stream logs 0, 1, 2 and so on without a gap. If the wave manager held its own copy
    // of the generator, the log would fall back to a number already written, as in 0, 1, 0.
    std::vector<int> one_stream(drawn->size());
    std::iota(one_stream.begin(), one_stream.end(), 0);
    EXPECT_EQ(*drawn, one_stream) << "no number is drawn twice";
}

TEST_F(GameStateTest, StartsWithTheDefaultOptions) {
    EXPECT_EQ(game.gold(), 520);
    EXPECT_EQ(game.museum_hp(), 28);
    EXPECT_EQ(game.max_museum_hp(), 28);
    EXPECT_EQ(game.wm().total, 25);
    EXPECT_DOUBLE_EQ(game.wm().intermission_left, 18.0);
    EXPECT_DOUBLE_EQ(game.wm().intermission_dur, 7.0);
    EXPECT_DOUBLE_EQ(game.interest_rate(), 0.012);
    EXPECT_EQ(game.max_interest(), 35);
    EXPECT_TRUE(game.playing());
    EXPECT_EQ(game.status(), GameStatus::playing);
    EXPECT_DOUBLE_EQ(game.map()->scale, 4.0 / 3.0);

    GameState custom{GameOptions{.gold = 7, .museum_hp = 3, .total_waves = 2, .first_prep = 5}};
    EXPECT_EQ(custom.gold(), 7);
    EXPECT_EQ(custom.max_museum_hp(), 3);
    EXPECT_EQ(custom.wm().total, 2);
    EXPECT_DOUBLE_EQ(custom.wm().intermission_left, 5.0);
}

TEST_F(GameStateTest, AnEndedGameTicksNothing) {
    for (GameStatus ended : {GameStatus::gameover, GameStatus::victory}) {
        SCOPED_TRACE(to_string(ended));
        GameState frozen{GameOptions{.rng = source.fn()}};
        GameTestAccess::set_status(frozen, ended);
        GameTestAccess::set_combo(frozen, 3);
        GameTestAccess::set_combo_timer(frozen, 1.0);
        // The event is queued before the frozen tick so that the test can also see that update()
        // leaves the queue alone.
        GameTestAccess::emit(frozen, MuseumDamageEvent{1});
        auto enemy = std::make_shared<Enemy>("freshman", *frozen.map(), CENTRE_ROUTE);
        GameTestAccess::enemies(frozen).push_back(enemy);

        // Thirty seconds is longer than both the 18 s countdown and the 1 s left on the combo, so
        // a tick that ran any part of the game would change one of the values below.
        const TickResult result = frozen.update(30.0);

        EXPECT_TRUE(result.shots.empty());
        EXPECT_TRUE(result.spawned.empty());
        EXPECT_DOUBLE_EQ(frozen.time(), 0.0);
        EXPECT_DOUBLE_EQ(frozen.combo_timer(), 1.0);
        EXPECT_EQ(frozen.combo(), 3);
        EXPECT_DOUBLE_EQ(frozen.wm().intermission_left, 18.0);
        EXPECT_DOUBLE_EQ(enemy->distance(), 0.0);
        EXPECT_EQ(frozen.enemies().size(), 1u);
        EXPECT_EQ(frozen.events().size(), 1u);
    }
}

struct KillCase {
    const char* tower;  // nullptr: no killer
    std::optional<int> gold;
    int paid;
    int score;
    int converted;
};

TEST_F(GameStateTest, FirstKillPaysByKiller) {
    // The score is worked out from the gold paid, after rounding: 22 x 10 + 55 + 5 = 280 and 9 x
    // 10 + 55 + 5 = 150. The tuitionTrap pays 2.2 times the enemy's gold, so 4 becomes 8.8, which
    // is rounded to 9 for the player and cut to 8 in the tower's own converted total.
    const std::vector<KillCase> cases{
        {"megaphone", std::nullopt, 10, 160, 0},  // 10 x 10 + 55 + 1 x 5
        {"tuitionTrap", std::nullopt, 22, 280, 22},
        {"tuitionTrap", 4, 9, 150, 8},  // 8.8 rounded and truncated
        {nullptr, std::nullopt, 10, 160, 0},
    };
    for (const KillCase& c : cases) {
        SCOPED_TRACE(c.tower ? c.tower : "no killer");
        // Each case needs a new game, since the expected score includes the combo term for a first
        // kill and the gold is measured from the starting 520.
        GameState fresh{GameOptions{.rng = source.fn()}};
        std::shared_ptr<Tower> killer =
            c.tower ? std::make_shared<Tower>(c.tower, 600, 20, TowerOptions{}, source.fn()) : nullptr;
        EnemyOverrides stats = scale_for_wave("freshman", 1);
        if (c.gold) stats.gold = c.gold;
        auto enemy = std::make_shared<Enemy>("freshman", *fresh.map(), CENTRE_ROUTE, stats);
        enemy->take_damage(1e9, true);
        enemy->record_killer(killer);

        // The enemy is never put in the game's list, so the reward is tested without a tick and
        // nothing else can add to the gold or the events.
        GameTestAccess::on_kill(fresh, enemy);
        GameTestAccess::on_kill(fresh, enemy);  // a second report is ignored

        EXPECT_EQ(fresh.gold(), 520 + c.paid);
        EXPECT_EQ(fresh.score(), c.score);
        EXPECT_EQ(fresh.combo(), 1);
        EXPECT_DOUBLE_EQ(fresh.combo_timer(), 2.5);
        if (killer) {
            EXPECT_EQ(killer->converted_gold(), c.converted);
        }
        const auto events = fresh.drain_events();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].type_name(), "enemy_killed");
        EXPECT_EQ(events[0].get<EnemyKilledEvent>().gold, c.paid);
        EXPECT_EQ(events[0].get<EnemyKilledEvent>().enemy, enemy);
    }
}

TEST_F(GameStateTest, ComboAddsGoldFromTheFifthAndTenthKill) {
    const auto megaphone = tower("megaphone");
    std::vector<int> paid;
    for (int kill = 1; kill <= 10; ++kill) {
        const int before = game.gold();
        GameTestAccess::on_kill(game, killed("freshman", megaphone));
        paid.push_back(game.gold() - before);
    }
    // The bonus goes up by 2 at every fifth kill of the chain: kills 5 to 9 pay 10 + 2 and kill 10
    // pays 10 + 4. No tick runs between the kills, so the combo timer cannot lapse.
    EXPECT_EQ(paid, (std::vector<int>{10, 10, 10, 10, 12, 12, 12, 12, 12, 14}));
    EXPECT_EQ(game.combo(), 10);
}

TEST_F(GameStateTest, ComboLapsesBeforeTheKillsOfTheTickItRunsOut) {
    GameTestAccess::on_kill(game, killed("freshman", nullptr));
    GameTestAccess::on_kill(game, killed("freshman", nullptr));
    // Takes the timer from 2.5 to 0.5 s. The two dead enemies are still in the list during this
    // tick, and a combo that stays at 2 shows that they are not counted again.
    game.update(2.0);
    EXPECT_EQ(game.combo(), 2);

    // The timer runs out in this tick, then a megaphone kills: the chain restarts.
    auto victim = walker("freshman", with_hp(1.0));
    // Standing 20 units from the victim puts it within the megaphone's reach, and 1 hp makes the
    // first hit fatal, so the kill falls in the very tick that uses up the last 0.5 s. Without the
    // lapse the combo would read 3.
    tower("megaphone", victim->x() + 20, victim->y());
    game.update(0.5);
    EXPECT_FALSE(victim->is_alive());
    EXPECT_EQ(game.combo(), 1);
    EXPECT_DOUBLE_EQ(game.combo_timer(), 2.5);
}

TEST_F(GameStateTest, ALeakEndsTheChainAtOnce) {
    for (int i = 0; i < 3; ++i) GameTestAccess::on_kill(game, killed("freshman", nullptr));
    auto leaker = walker("freshman");
    EnemyTestAccess::about_to_leak(*leaker);
    game.update(0.01);
    EXPECT_EQ(game.combo(), 0);
    EXPECT_NEAR(game.combo_timer(), 2.49, 1e-9);  // the timer is not touched
    EXPECT_EQ(game.museum_hp(), 27);
    EXPECT_TRUE(game.enemies().empty());

    // The timer still has 2.49 s to run, so the new chain starts at 1 only because the leak set
    // the combo itself to 0.
    GameTestAccess::on_kill(game, killed("freshman", nullptr));
    EXPECT_EQ(game.combo(), 1);
}

struct LeakCase {
    const char* kind;
    int wave;
    int amount;
};

// The boss rows sit on both sides of each step: 2 lives up to wave 5, 3 from wave 6 to 9, and 5
// from wave 10. The professor costs 2 and the other kinds cost 1, even in a late wave such as 20
// for the balloon.
TEST_F(GameStateTest, LeakAmountDependsOnKindAndWave) {
    const std::vector<LeakCase> cases{
        {"boss", 1, 2},      {"boss", 5, 2},       {"boss", 6, 3}, {"boss", 9, 3}, {"boss", 10, 5},
        {"boss", 25, 5},     {"professor", 10, 2}, {"freshman", 10, 1}, {"car", 3, 1}, {"glider", 6, 1},
        {"balloon", 20, 1},
    };
    for (const LeakCase& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " in wave " + std::to_string(c.wave));
        GameState fresh{GameOptions{.rng = source.fn()}};
        // Only the wave number is set and no wave is started. The 0.01 s tick is far too short to
        // run down the first countdown, so the leak is the one event in the queue.
        GameTestAccess::wm(fresh).current = c.wave;
        auto enemy = std::make_shared<Enemy>(c.kind, *fresh.map(), CENTRE_ROUTE);
        GameTestAccess::enemies(fresh).push_back(enemy);
        EnemyTestAccess::about_to_leak(*enemy);

        fresh.update(0.01);

        EXPECT_EQ(fresh.museum_hp(), 28 - c.amount);
        const auto events = fresh.drain_events();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].get<MuseumDamageEvent>().amount, c.amount);
    }
}

// The order in the enemy list matters here. The boss moves first and ends the game, so the
// freshman behind it must not take its step, while the dead freshman and the leaked boss are still
// removed at the end of the tick.
TEST_F(GameStateTest, DefeatStopsTheMovesButStillPurges) {
    GameTestAccess::set_museum_hp(game, 2);
    GameTestAccess::wm(game).current = 6;
    auto dead = killed("freshman", nullptr);
    auto boss = walker("boss");
    EnemyTestAccess::about_to_leak(*boss);
    auto behind = walker("freshman");
    EnemyTestAccess::about_to_leak(*behind);  // would leak too, if it moved

    const TickResult result = game.update(0.01);

    EXPECT_EQ(game.status(), GameStatus::gameover);
    EXPECT_FALSE(game.playing());
    EXPECT_EQ(game.museum_hp(), 0);
    EXPECT_TRUE(behind->is_alive());
    EXPECT_FALSE(behind->reached_end());
    ASSERT_EQ(game.enemies().size(), 1u);
    EXPECT_EQ(game.enemies()[0], behind);

    const auto events = game.drain_events();
    ASSERT_EQ(events.size(), 3u);
    // Kills are paid before the enemies move, so the kill is queued ahead of the leak that ends
    // the game, and its score is already part of the total in the gameover event.
    EXPECT_EQ(events[0].type, EventType::enemy_killed);
    // The event carries the full cost of a boss in wave 6, although the museum had only 2 lives
    // left and its hp stops at 0.
    EXPECT_EQ(events[1].get<MuseumDamageEvent>().amount, 3);
    ASSERT_TRUE(events[2].is<GameoverEvent>());
    EXPECT_EQ(events[2].get<GameoverEvent>().score, game.score());
    EXPECT_EQ(events[2].get<GameoverEvent>().wave, 6);
    EXPECT_TRUE(result.shots.empty());

    // Ended for good.
    game.update(1.0);
    EXPECT_EQ(game.status(), GameStatus::gameover);
    EXPECT_TRUE(game.drain_events().empty());
}

TEST_F(GameStateTest, DefeatOnTheLastEnemyQueuesNoClearOrVictory) {
    GameState last{GameOptions{.museum_hp = 2, .total_waves = 1, .rng = source.fn()}};
    ASSERT_TRUE(last.start_wave_early().ok);
    // With nothing left to spawn, the professor is the last enemy of the last wave. Its leak costs
    // 2, exactly the lives the museum has, so the field becomes empty in the same tick in which
    // the game is lost.
    GameTestAccess::wm(last).queue.clear();
    // Throws away the events of the early start, so that the list checked below holds only what
    // the tick itself queued.
    last.drain_events();
    auto boss = std::make_shared<Enemy>("professor", *last.map(), CENTRE_ROUTE);
    GameTestAccess::enemies(last).push_back(boss);
    EnemyTestAccess::about_to_leak(*boss);

    last.update(0.01);

    EXPECT_TRUE(last.enemies().empty());
    EXPECT_EQ(last.status(), GameStatus::gameover);
    std::vector<EventType> types;
    for (const GameEvent& event : last.drain_events()) types.push_back(event.type);
    EXPECT_EQ(types, (std::vector<EventType>{EventType::museum_damage, EventType::gameover}));
    // The wave stays active because defeat comes before the check for a cleared wave. Otherwise
    // the empty field and empty queue would count as a win.
    EXPECT_TRUE(last.wm().active);
}

TEST_F(GameStateTest, ClearingTheLastWaveWinsInTheSameTick) {
    GameState last{GameOptions{.total_waves = 1, .rng = source.fn()}};
    ASSERT_TRUE(last.start_wave_early().ok);
    // No enemy has spawned yet, so emptying the queue is enough to make the next tick find the
    // wave finished.
    GameTestAccess::wm(last).queue.clear();
    GameTestAccess::set_score(last, 1234);
    last.drain_events();

    last.update(0.01);

    EXPECT_EQ(last.status(), GameStatus::victory);
    const auto events = last.drain_events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].get<WaveClearedEvent>().wave, 1);
    // The score is the one set above, which shows that clearing the wave adds no score before the
    // victory is announced.
    EXPECT_EQ(events[1].get<VictoryEvent>().score, 1234);
    EXPECT_TRUE(last.wm().completed);
}

TEST_F(GameStateTest, ClearingAWaveStartsTheIntermission) {
    ASSERT_TRUE(game.start_wave_early().ok);
    game.drain_events();
    // The fixture's game has 25 waves, so clearing the first one leads to an intermission and not
    // to victory.
    GameTestAccess::wm(game).queue.clear();
    game.update(0.01);
    EXPECT_EQ(drained_types(), (std::vector<EventType>{EventType::wave_cleared}));
    EXPECT_TRUE(game.wm().in_intermission);
    EXPECT_TRUE(game.playing());
}

// The thorns deal 6 to a victim with 5 hp. Having no killer is not what keeps the reward away,
// since an enemy found dead without one at the start of a tick is paid for. This one dies during
// the moves, after the kills have been paid, and is purged before the next tick can see it.
TEST_F(GameStateTest, ThornKillsAreNeverPaid) {
    auto bar = std::make_shared<Barricade>("spawn->gate", 150, 160);
    bar->upgrade();  // thorns 6
    GameTestAccess::barricades(game).push_back(bar);
    auto victim = walker("freshman", with_hp(5.0));

    game.update(0.01);

    EXPECT_FALSE(victim->is_alive());
    EXPECT_FALSE(victim->reached_end());
    EXPECT_TRUE(game.enemies().empty());
    EXPECT_EQ(game.gold(), 520);
    EXPECT_EQ(game.score(), 0);
    EXPECT_EQ(game.combo(), 0);
    EXPECT_TRUE(game.drain_events().empty());
}

TEST_F(GameStateTest, ABarricadeBrokenMidTickStillBlocksLaterMovers) {
    auto bar = std::make_shared<Barricade>("spawn->gate", 150, 160);
    // One hp lets the first blow break the barricade. The basher comes first in the list, so the
    // barricade is already gone when the follower moves in the same tick.
    BarricadeTestAccess::set_hp(*bar, 1);
    GameTestAccess::barricades(game).push_back(bar);
    auto basher = walker("freshman");
    auto follower = walker("freshman");
    EnemyTestAccess::set_distance(*follower, 10.0);

    game.update(0.1);

    EXPECT_FALSE(bar->is_alive());
    EXPECT_TRUE(game.barricades().empty());
    // spawn->gate still counted as closed, with no way around it: it backs off.
    EXPECT_NEAR(follower->distance(), 10.0 - follower->base_speed() * 0.1, 1e-9);

    // In the next tick the blocked edges are worked out afresh without the broken barricade, so
    // the follower goes forward again.
    const double before = follower->distance();
    game.update(0.1);
    EXPECT_GT(follower->distance(), before);
    EXPECT_TRUE(game.blocked_edges().empty());
}

TEST_F(GameStateTest, ASpawnCanBeShotAndPaidInItsFirstTick) {
    GameState quick{GameOptions{.first_prep = 0.5, .rng = source.fn()}};
    quick.update(0.5);  // the countdown starts wave 1; its first spawn is 4 s away
    auto events = quick.drain_events();
    ASSERT_EQ(events.size(), 1u);
    const auto& start = events[0].get<WaveStartEvent>();
    EXPECT_EQ(start.wave, 1);
    EXPECT_EQ(start.count, 4);
    // The countdown ran out by itself, so there is no early bonus, no interest, and the gold is
    // still the starting 520.
    EXPECT_LE(start.early, 0);
    EXPECT_FALSE(start.interest.has_value());
    EXPECT_EQ(quick.gold(), 520);

    const Point spawn = quick.map()->nodes.at("spawn");
    auto laser = std::make_shared<Tower>("laser", spawn.x, spawn.y + 40, TowerOptions{}, source.fn());
    GameTestAccess::towers(quick).push_back(laser);

    // The 4.05 s step passes the first spawn at 4 s. Spawning, shooting, paying and purging all
    // happen within this one call, in that order, which is why the enemy list is empty afterwards
    // while the result still holds the enemy.
    const TickResult result = quick.update(4.05);

    ASSERT_EQ(result.spawned.size(), 1u);
    ASSERT_EQ(result.shots.size(), 1u);
    EXPECT_EQ(result.shots[0].target, result.spawned[0]);
    EXPECT_EQ(result.shots[0].tower, laser);
    EXPECT_TRUE(quick.enemies().empty());
    events = quick.drain_events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, EventType::tower_shot);
    EXPECT_EQ(events[0].get<TowerShotEvent>().target, result.spawned[0]);
    EXPECT_EQ(events[1].get<EnemyKilledEvent>().enemy, result.spawned[0]);
    EXPECT_GT(quick.gold(), 520);
}

// A tower that looked over an empty field has nothing to measure a newcomer
// from: the first spawn of a wave must make it look again at once.
TEST_F(GameStateTest, ATowerRestingOverAnEmptyFieldSeesTheFirstSpawn) {
    GameState quick{GameOptions{.first_prep = 0.5, .rng = source.fn()}};
    const Point spawn = quick.map()->nodes.at("spawn");
    auto laser = std::make_shared<Tower>("laser", spawn.x, spawn.y + 40, TowerOptions{}, source.fn());
    GameTestAccess::towers(quick).push_back(laser);
    // Forty ticks make about 0.67 s, enough to pass the 0.5 s countdown but well short of the
    // first spawn 4 s later, so the laser has looked over an empty field by then.
    for (int i = 0; i < 40; ++i) quick.update(1.0 / 60.0);  // wave 1 starts; the laser rests
    ASSERT_EQ(quick.wm().current, 1);
    // The same result is filled again on each tick, so when the loop stops it holds the spawn and
    // the shots of that one tick. The 10 s limit keeps a missing spawn from looping for ever.
    TickResult result;
    while (result.spawned.empty() && quick.time() < 10.0) quick.update(1.0 / 60.0, result);
    ASSERT_EQ(result.spawned.size(), 1u);
    ASSERT_EQ(result.shots.size(), 1u);
    EXPECT_EQ(result.shots[0].tower, laser);
}

TEST_F(GameStateTest, ASpawnMovesInItsFirstTick) {
    GameState quick{GameOptions{.first_prep = 0.5, .rng = source.fn()}};
    quick.update(0.5);
    const TickResult result = quick.update(4.05);
    ASSERT_EQ(result.spawned.size(), 1u);
    ASSERT_EQ(quick.enemies().size(), 1u);
    EXPECT_GT(quick.enemies()[0]->distance(), 0.0);
    // Both steps are added to the clock in full: 0.5 + 4.05.
    EXPECT_NEAR(quick.time(), 4.55, 1e-12);
}

TEST_F(GameStateTest, DrainingTwiceGivesNothingTheSecondTime) {
    GameTestAccess::emit(game, MuseumDamageEvent{1});
    // An event is stamped with the game time at which it is emitted, not at which it is drained,
    // so moving the clock between the two emits must give 0 and 3.5.
    GameTestAccess::set_time(game, 3.5);
    GameTestAccess::emit(game, WaveClearedEvent{2});
    const auto first = game.drain_events();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_DOUBLE_EQ(first[0].t, 0.0);
    EXPECT_DOUBLE_EQ(first[1].t, 3.5);
    EXPECT_TRUE(game.drain_events().empty());
    EXPECT_TRUE(game.events().empty());
}

TEST_F(GameStateTest, DrainingIntoAVectorKeepsOnlyTheNewEvents) {
    // Starts with an event that never came from this game, to show that draining replaces the
    // vector's content and does not append to it.
    std::vector<GameEvent> into{GameEvent(9.0, VictoryEvent{1})};
    GameTestAccess::emit(game, MuseumDamageEvent{1});
    GameTestAccess::emit(game, WaveClearedEvent{2});
    game.drain_events(into);
    ASSERT_EQ(into.size(), 2u);
    EXPECT_EQ(into[0].type, EventType::museum_damage);
    EXPECT_EQ(into[1].type, EventType::wave_cleared);
    EXPECT_TRUE(game.events().empty());

    // The queue now holds the old buffer: nothing of it may come back.
    GameTestAccess::emit(game, GameoverEvent{5, 3});
    game.drain_events(into);
    ASSERT_EQ(into.size(), 1u);
    EXPECT_EQ(into[0].type, EventType::gameover);
    // Draining an empty queue must also clear the caller's vector, or the gameover event would be
    // handled twice.
    game.drain_events(into);
    EXPECT_TRUE(into.empty());
    EXPECT_TRUE(game.drain_events().empty());
}

TEST_F(GameStateTest, ATickIntoAResultKeepsOnlyItsOwnShotsAndSpawns) {
    GameState quick{GameOptions{.first_prep = 0.5, .rng = source.fn()}};
    const Point spawn = quick.map()->nodes.at("spawn");
    GameTestAccess::towers(quick).push_back(std::make_shared<Tower>("laser", spawn.x, spawn.y + 40, TowerOptions{}, source.fn()));
    TickResult result;
    quick.update(0.5, result);
    EXPECT_TRUE(result.shots.empty());
    quick.update(4.05, result);  // the first spawn, shot at once
    ASSERT_EQ(result.spawned.size(), 1u);
    ASSERT_EQ(result.shots.size(), 1u);
    EXPECT_EQ(result.shots[0].target, result.spawned[0]);
    // Reuses the result that still holds a shot and a spawn. Nothing is spawned or shot in this
    // short tick, so both lists must come back empty.
    quick.update(0.01, result);
    EXPECT_TRUE(result.shots.empty());
    EXPECT_TRUE(result.spawned.empty());
}

TEST_F(GameStateTest, AddEnemyScalesRoutesAndOverrides) {
    EnemyOverrides overrides;
    overrides.max_hp = 999;
    overrides.speed = 5.0;
    auto enemy = game.add_enemy("athlete", 10, overrides);
    ASSERT_EQ(game.enemies().size(), 1u);
    EXPECT_EQ(game.enemies()[0], enemy);
    EXPECT_EQ(enemy->max_hp(), 999);
    // No hp was given, so the enemy starts with its overridden maximum of 999. Gold was not given
    // either and keeps its wave-10 value.
    EXPECT_DOUBLE_EQ(enemy->hp(), 999.0);
    EXPECT_DOUBLE_EQ(enemy->base_speed(), 5.0);
    EXPECT_EQ(enemy->gold(), *scale_for_wave("athlete", 10).gold);
    // Must stop the test when it fails, because the next line reads the third node of the route.
    ASSERT_GE(enemy->node_path().size(), 3u);
    EXPECT_EQ(enemy->node_path()[2], "tower");
    EXPECT_EQ(enemy->node_path().back(), "museum");
    EXPECT_TRUE(game.events().empty());
}

TEST_F(GameStateTest, BlockedEdgesAndSpikeThreatFollowTheLists) {
    auto standing = std::make_shared<Barricade>("tower->c1", 0, 0);
    auto broken = std::make_shared<Barricade>("tower->e1", 0, 0);
    broken->take_damage(1e9);
    GameTestAccess::barricades(game) = {standing, broken};
    // The broken barricade is still in the list, since no tick has purged it, but only the
    // standing one closes its edge.
    EXPECT_EQ(game.blocked_edges(), (EdgeSet{"tower->c1"}));

    EXPECT_TRUE(game.spike_threat().empty());
    tower("megaphone");
    EXPECT_TRUE(game.spike_threat().empty());
    const auto snap = game.map()->find_road_placement(486.67, 253.33);
    ASSERT_TRUE(snap);
    GameTestAccess::towers(game).push_back(std::make_shared<Tower>(
        "spikes", snap->x, snap->y, TowerOptions{.edge_id = snap->edge.id, .range_scale = game.map()->scale},
        source.fn()));
    const EdgeThreat threat = game.spike_threat();
    ASSERT_TRUE(threat.contains("tower->c1"));
    EXPECT_NEAR(threat.at("tower->c1"), 2.6, 1e-9);

    // Worked out once and kept; a belt's longer reach, a second belt and a
    // sold one are each seen at once.
    const auto fresh = [&] {
        std::vector<SpikeSource> belts;
        for (const auto& t : game.towers()) {
            if (t->kind().contact) belts.push_back(t->spike_source());
        }
        return game.map()->build_spike_threat(belts);
    };
    // The expected threat is built anew from the towers now in the list, so each comparison sets
    // the kept answer against one that cannot be stale.
    EXPECT_EQ(game.spike_threat(), threat);
    for (int up = 0; up < 3; ++up) ASSERT_TRUE(game.towers().back()->upgrade(UpgradeStat::range).ok);
    // Makes sure that the three upgrades really changed the threat. If they had not, an outdated
    // answer would pass the next line as well.
    EXPECT_NE(fresh(), threat);
    EXPECT_EQ(game.spike_threat(), fresh());
    const auto other = game.map()->find_road_placement(600, 420);
    ASSERT_TRUE(other);
    GameTestAccess::towers(game).push_back(std::make_shared<Tower>(
        "spikes", other->x, other->y, TowerOptions{.edge_id = other->edge.id, .range_scale = game.map()->scale},
        source.fn()));
    EXPECT_EQ(game.spike_threat(), fresh());
    EXPECT_GT(game.spike_threat().size(), threat.size());
    // Index 0 is the megaphone, so this removes the first belt and leaves the second one, whose
    // threat must remain.
    GameTestAccess::towers(game).erase(game.towers().begin() + 1);
    EXPECT_EQ(game.spike_threat(), fresh());
    GameTestAccess::towers(game).clear();
    EXPECT_TRUE(game.spike_threat().empty());
}


// Towers rest while every enemy is far from them, and the barricades the
// enemies meet are worked out only when one comes, goes, breaks or is
// mended. Neither may change the game: played once as it is and once with a
// dead enemy slipped into the list before every tick (which makes every tower
// look afresh), a seeded game with towers all over the map and barricades on
// the roads goes exactly alike, state and events, tick by tick.
TEST(TowerRest, AGameIsTheSameWhenEveryTowerLooksEveryTick) {
    // At 60 ticks a second this is 150 s of play. The count of events is compared for every tick
    // and the whole state for every hundredth one.
    constexpr int TICKS = 9000;
    constexpr int SNAPSHOT_EVERY = 100;
    const auto play = [&](bool look_every_tick) {
        // Both runs use the same seed, so any difference between them must come from the ghosts.
        // The large purse lets towers be placed all over the map.
        GameState game{GameOptions{.gold = 60000, .first_prep = 1.0, .seed = 31}};
        const char* kinds[] = {"megaphone", "cannon", "cryo", "laser", "spikes"};
        int placed = 0;
        // The grid has 16 rows of 21 points, 336 in all, and many points may refuse a tower. At
        // each one the five kinds are tried in turn from the one due next: with 7 placed the order
        // is cryo, laser, spikes, megaphone, cannon. The turn moves on only when a tower is
        // placed, which keeps the kinds mixed.
        for (double y = 20; y < 720; y += 45) {
            for (double x = 20; x < 1280; x += 60) {
                for (int k = 0; k < 5; ++k) {
                    if (game.place_tower(kinds[(placed + k) % 5], x, y).ok) {
                        ++placed;
                        break;
                    }
                }
            }
        }
        // Tries five spots along one line, from x = 150 to x = 1070. A refused one does no harm,
        // as both runs are refused alike.
        for (double x = 150; x < 1200; x += 230) game.place_barricade(x, 420);
        std::vector<std::string> trace;
        for (int tick = 0; tick < TICKS && game.playing(); ++tick) {
            if (look_every_tick) {
                // The ghost is built directly because add_enemy() would draw a route from the
                // game's generator and shift every later draw, making the two runs differ for a
                // reason that has nothing to do with resting.
                auto ghost = std::make_shared<Enemy>("freshman", *game.map());
                EnemyTestAccess::set_alive(*ghost, false);  // never struck, moved or paid for; gone by the tick's end
                GameTestAccess::enemies(game).push_back(ghost);
            }
            // The decision rests only on the tick number and the game's own state, so both runs
            // start their waves early at the same ticks.
            if (game.wm().in_intermission && tick % 600 == 0) game.start_wave_early();
            game.update(1.0 / 60.0);
            std::string events = std::to_string(game.drain_events().size());
            if (tick % SNAPSHOT_EVERY == 0) events += testing::whole_state(game);
            trace.push_back(std::move(events));
        }
        // Guards against an empty proof: without enough towers and waves the two traces could
        // agree while hardly anything had rested or fired.
        EXPECT_GT(placed, 20);
        EXPECT_GT(game.wm().current, 3) << "waves went by";
        return trace;
    };
    const std::vector<std::string> resting = play(false);
    const std::vector<std::string> looking = play(true);
    ASSERT_EQ(resting.size(), looking.size());
    // Stops at the first tick that differs, since the later ones would mostly differ as a
    // consequence of it.
    for (std::size_t i = 0; i < resting.size(); ++i) ASSERT_EQ(resting[i], looking[i]) << "tick " << i;
}

}  // namespace
}  // namespace orvel
