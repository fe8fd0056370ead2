// Game statistics: which wave's row each coin, kill and leak lands in, gold
// split by source and use, per-tower and per-kind totals, and the row still
// open when the game ends or is read mid-wave.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/state.hpp"
#include "support/barricade_test_access.hpp"
#include "support/enemy_test_access.hpp"
#include "support/game_test_access.hpp"

namespace orvel {
namespace {

const NodePath CENTRE_ROUTE{"spawn", "gate", "tower", "c1", "c2", "e4", "s2", "museum"};

// Towers and barricades are bought through the game's own calls so that their cost is booked,
// while enemies are slipped into the list directly. With three waves in the game, clearing the
// first does not end it.
class StatsTest : public ::testing::Test {
protected:
    RandomSource source{77};
    GameState game{GameOptions{.gold = 2000, .total_waves = 3, .rng = source.fn()}};

    const Building& building(const std::string& id) const {
        for (const Building& b : game.map()->buildings) {
            if (b.id == id) return b;
        }
        // An unknown id throws, so a renamed roof fails the test at once instead of handing back a
        // wrong building.
        throw std::out_of_range(id);
    }
    std::shared_ptr<Tower> place_on_roof(const std::string& kind, const std::string& roof, double dx = 0) {
        const Building& b = building(roof);
        const auto placed = game.place_tower(kind, b.x + b.w / 2 + dx, b.y + b.h / 2);
        // Has to be EXPECT, because a fatal ASSERT returns without a value and cannot be used in a
        // function that returns one. A refused placement is reported and the test goes on.
        EXPECT_TRUE(placed.ok) << kind;
        return placed.tower;
    }
    Point along(const char* a, const char* b, double t) const {
        const Point pa = game.map()->nodes.at(a);
        const Point pb = game.map()->nodes.at(b);
        // A point on the straight line between two nodes: t = 0 is the first, t = 1 the second and
        // 0.5 the middle.
        return {pa.x + (pb.x - pa.x) * t, pa.y + (pb.y - pa.y) * t};
    }
    // An enemy of `kind` that `killer` has just killed; paid on the next tick.
    std::shared_ptr<Enemy> killed_by(const std::shared_ptr<Tower>& killer, const std::string& kind = "freshman") {
        auto enemy = std::make_shared<Enemy>(kind, *game.map(), CENTRE_ROUTE, scale_for_wave(kind, 1));
        enemy->take_damage(1e9, true);
        enemy->record_killer(killer);
        GameTestAccess::enemies(game).push_back(enemy);
        return enemy;
    }
    // An enemy of `kind` that reaches the museum on the next tick.
    std::shared_ptr<Enemy> leaking(const std::string& kind) {
        auto enemy = std::make_shared<Enemy>(kind, *game.map(), CENTRE_ROUTE, scale_for_wave(kind, 1));
        EnemyTestAccess::about_to_leak(*enemy);
        GameTestAccess::enemies(game).push_back(enemy);
        return enemy;
    }
    // Runs ticks until the wave manager has started wave `n`.
    void run_until_wave(int n) {
        // The limit of 100000 ticks, 5000 s of game time, ends the loop if the wave never comes.
        // The ASSERT below leaves only this helper, so the calling test still runs on after a
        // failure.
        for (int i = 0; i < 100000 && game.wm().current < n; ++i) game.update(0.05);
        ASSERT_EQ(game.wm().current, n);
    }
    // Removes both the enemies still to spawn and those on the field. While a wave is active, the
    // next tick then finds it finished unless the test adds enemies of its own.
    void clear_field() {
        GameTestAccess::wm(game).queue.clear();
        GameTestAccess::enemies(game).clear();
    }
};

TEST_F(StatsTest, BuildingBeforeAWaveCountsTowardIt) {
    const auto megaphone = place_on_roof("megaphone", "library");
    const Point centre = along("tower", "c1", 0.5);
    const auto bar = game.place_barricade(centre.x, centre.y);
    ASSERT_TRUE(bar.ok);
    ASSERT_TRUE(game.upgrade_tower(megaphone->id(), UpgradeStat::damage).ok);
    ASSERT_TRUE(game.upgrade_barricade(bar.barricade->id()).ok);
    // Damages the barricade by 40 hp so that there is something to repair; mending it costs the 6
    // gold checked below.
    BarricadeTestAccess::set_hp(*bar.barricade, bar.barricade->hp() - 40);
    ASSERT_TRUE(game.repair_barricade(bar.barricade->id()).ok);

    GameStats stats = game.stats();
    ASSERT_EQ(stats.waves.size(), 1u);
    const WaveStats& first = stats.waves[0];
    EXPECT_EQ(first.wave, 1);
    EXPECT_FALSE(first.cleared);
    EXPECT_DOUBLE_EQ(first.seconds, 0.0);  // not started yet
    EXPECT_EQ(first.spent[GoldUse::towers], 200);
    EXPECT_EQ(first.spent[GoldUse::upgrades], 120);
    EXPECT_EQ(first.spent[GoldUse::barricades], bar.barricade->invested());  // placed, then one tier up
    EXPECT_EQ(first.spent[GoldUse::repairs], 6);
    EXPECT_EQ(first.gold, game.gold());
    // Every coin must be booked once: the starting gold plus all income equals all spending plus
    // what is in hand.
    EXPECT_EQ(stats.start_gold + stats.earned().total(), stats.spent().total() + game.gold());

    // Selling is income of the same row.
    const int refund = game.sell_tower(megaphone->id()).refund;
    // The statistics are read again because the earlier value is a copy from before the sale. The
    // sold tower keeps its entry, with the level 2 it reached through one upgrade.
    stats = game.stats();
    EXPECT_EQ(stats.waves[0].earned[GoldSource::sales], refund);
    ASSERT_EQ(stats.towers.size(), 1u);
    EXPECT_TRUE(stats.towers[0].sold);
    EXPECT_EQ(stats.towers[0].level, 2);
}

TEST_F(StatsTest, EarlyStartBonusAndInterestGoToTheStartingWave) {
    game.update(6.0);  // 12 s of the first countdown left
    const auto started = game.start_wave_early();
    ASSERT_TRUE(started.ok);
    const GameStats stats = game.stats();
    ASSERT_EQ(stats.waves.size(), 1u);
    EXPECT_EQ(stats.waves[0].earned[GoldSource::early_start], started.early);
    EXPECT_EQ(stats.waves[0].earned[GoldSource::interest], started.interest);
    EXPECT_GT(started.early, 0);
    EXPECT_GT(started.interest, 0);
}

TEST_F(StatsTest, KillGoldAndComboBonusAreCountedApart) {
    const auto megaphone = place_on_roof("megaphone", "library");
    run_until_wave(1);
    clear_field();
    for (int i = 0; i < 5; ++i) killed_by(megaphone);
    leaking("professor");
    leaking("freshman");
    // Kills are paid before the enemies move, so the chain reaches its fifth kill and earns the
    // bonus of 2 before the leaks break it in the same tick.
    game.update(0.01);

    const GameStats stats = game.stats();
    const WaveStats& wave = stats.waves.at(0);
    EXPECT_EQ(wave.kills, 5);
    EXPECT_EQ(wave.earned[GoldSource::kills], 5 * 10);
    EXPECT_EQ(wave.earned[GoldSource::combo], 2);  // the fifth kill of the chain
    EXPECT_EQ(wave.leaks, (std::map<std::string, int>{{"freshman", 1}, {"professor", 1}}));
    EXPECT_EQ(wave.leak_count(), 2);
    // The professor costs 2 lives and the freshman 1, so two leaks take 3 lives.
    EXPECT_EQ(wave.lives_lost, 3);
    EXPECT_EQ(wave.lives, game.museum_hp());
    EXPECT_EQ(wave.score, game.score());
    EXPECT_GT(wave.seconds, 0.0);
}

TEST_F(StatsTest, AClearedWaveClosesItsRowAndOpensTheNext) {
    run_until_wave(1);
    // Read right after the tick that started the wave, so it is the moment from which the row's
    // seconds count.
    const double started_at = game.time();
    clear_field();
    game.update(0.5);
    ASSERT_TRUE(game.wm().in_intermission);
    const int gold_at_clear = game.gold();
    const int score_at_clear = game.score();
    const double cleared_at = game.time();

    place_on_roof("megaphone", "library");  // built for wave 2
    game.update(1.0);

    const GameStats stats = game.stats();
    ASSERT_EQ(stats.waves.size(), 2u);
    const WaveStats& first = stats.waves[0];
    EXPECT_TRUE(first.cleared);
    // The row's time stops when the wave is cleared. The further second of intermission played
    // above is not in it, and neither is the tower bought since, which goes to wave 2.
    EXPECT_DOUBLE_EQ(first.seconds, cleared_at - started_at);
    EXPECT_EQ(first.gold, gold_at_clear);
    EXPECT_EQ(first.score, score_at_clear);
    EXPECT_EQ(first.spent.total(), 0);
    const WaveStats& second = stats.waves[1];
    EXPECT_EQ(second.wave, 2);
    EXPECT_FALSE(second.cleared);
    EXPECT_EQ(second.spent[GoldUse::towers], 200);
    EXPECT_EQ(stats.waves_cleared(), 1);
}

TEST_F(StatsTest, TheLostWaveKeepsItsRowAndTheLivesThatWereLeft) {
    GameState fragile{GameOptions{.museum_hp = 2, .rng = source.fn()}};
    // Repeats the loop of run_until_wave() because that helper drives the fixture's game and not
    // this one.
    for (int i = 0; i < 100000 && fragile.wm().current < 1; ++i) fragile.update(0.05);
    GameTestAccess::wm(fragile).queue.clear();
    auto boss = std::make_shared<Enemy>("professor", *fragile.map(), CENTRE_ROUTE, scale_for_wave("professor", 1));
    EnemyTestAccess::about_to_leak(*boss);
    GameTestAccess::enemies(fragile).push_back(boss);
    auto extra = std::make_shared<Enemy>("professor", *fragile.map(), CENTRE_ROUTE, scale_for_wave("professor", 1));
    EnemyTestAccess::about_to_leak(*extra);
    GameTestAccess::enemies(fragile).push_back(extra);
    // The first professor takes both remaining lives and ends the game, so the second one no
    // longer moves and its leak is not booked.
    fragile.update(0.01);
    ASSERT_FALSE(fragile.playing());

    const GameStats stats = fragile.stats();
    ASSERT_EQ(stats.waves.size(), 1u);
    EXPECT_FALSE(stats.waves[0].cleared);
    EXPECT_EQ(stats.waves[0].lives_lost, 2);  // the two it had, not the four the professors bring
    EXPECT_EQ(stats.waves[0].lives, 0);
    EXPECT_EQ(stats.lives_lost(), stats.start_lives);
    EXPECT_EQ(stats.waves_cleared(), 0);
}

TEST(GameStatsTotals, KindsAndTheMostValuableTower) {
    GameStats stats;
    // Sold towers count too: t2 is sold, yet its 3 kills and 900 damage are part of the cannon
    // total.
    stats.towers = {{"t1", "megaphone", 2, 10, 500.0, false},
                    {"t2", "cannon", 1, 3, 900.0, true},
                    {"t3", "megaphone", 1, 12, 900.0, false},
                    {"t4", "cannon", 4, 0, 0.0, false}};
    const std::vector<KindStats> kinds = stats.by_kind();
    ASSERT_EQ(kinds.size(), 2u);
    // Catalogue order, not placement order.
    EXPECT_EQ(kinds[0], (KindStats{"megaphone", 2, 22, 1400.0}));
    EXPECT_EQ(kinds[1], (KindStats{"cannon", 2, 3, 900.0}));
    // Equal damage: more kills wins.
    ASSERT_NE(stats.most_valuable(), nullptr);
    // The towers t2 and t3 both dealt 900 damage, so the 12 kills of t3 decide against the 3 of
    // t2.
    EXPECT_EQ(stats.most_valuable()->id, "t3");
    // Now damage and kills are both equal, and t2 wins because it comes first in the list, even
    // though it is sold.
    stats.towers[2].kills = 3;  // and then the earlier one
    EXPECT_EQ(stats.most_valuable()->id, "t2");
    // Without any tower there is nothing to point to, so callers must be ready for a null pointer.
    EXPECT_EQ(GameStats{}.most_valuable(), nullptr);
}

}  // namespace
}  // namespace orvel
