/*
 * Exercises WaveManager from the makeup of a wave to the route of a spawned enemy. compose()
 * builds and shuffles the entries of a wave, start_next() or a countdown that runs out in update()
 * puts them in the queue, and further update() calls spawn them by spawn_timer. Once the queue is
 * empty, notify_cleared() ends the wave and opens the next intermission, or marks the run
 * completed after the last wave. Random draws are scripted through RandomFn, so the order of draws
 * (shuffle at the start, route at each spawn) is part of what the tests fix.
 */
#include "game/wave.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/campus_map.hpp"
#include "game/enemy.hpp"
#include "game/wave_recipes.hpp"

namespace orvel {
namespace {

using Runs = std::vector<std::pair<std::string, int>>;

// A generator that never swaps in the back-to-front shuffle (j = i for every
// i), so compose() returns the entries in the order they were added.
RandomFn identity_shuffle() {
    // With j = trunc(u × (i + 1)) this gives j = i for any wave here: the largest, 99 entries in
    // wave 24, starts at i = 98, and 0.999999 × 99 = 98.9999 truncates to 98.
    return [] { return 0.999999; };
}

// Consecutive entries of one kind, merged: ("swarm", 17) and so on.
Runs runs_of(const std::vector<SpawnEntry>& entries) {
    // Merges neighbours only, so the result still shows order: F S F F gives three runs, not two.
    // An empty input gives no runs.
    Runs runs;
    for (const SpawnEntry& entry : entries) {
        if (!runs.empty() && runs.back().first == entry.type) {
            ++runs.back().second;
        } else {
            runs.emplace_back(entry.type, 1);
        }
    }
    return runs;
}

// The test framework builds a new fixture for each test, so no test sees another's map, and the
// map outlives the managers declared in a test body.
class WaveFixture : public ::testing::Test {
protected:
    CampusMap map;
};

// --- Composition -----------------------------------------------------------

struct RecipeCase {
    int wave;
    int recipe;
    Runs runs;
    // Given apart from runs as a cross-check on the hand-written row: wave 10 has 1 + 8 + 1 + 1 +
    // 17 + 6 + 2 + 1 = 37.
    int total;
};

// Joins the shared map with the parameter interface, so a TEST_P body can use both map and
// GetParam().
class WaveRecipeTable : public WaveFixture, public ::testing::WithParamInterface<RecipeCase> {};

// The unshuffled order is what makes the runs comparable: with a real shuffle the kinds would
// interleave, and just the total would still match.
TEST_P(WaveRecipeTable, CountsPerKindInOrderOfAdding) {
    const RecipeCase& c = GetParam();
    EXPECT_EQ(recipe_for_wave(c.wave).number, c.recipe);
    WaveManager wm(map, 25, 18.0, 7.0, {}, {}, identity_shuffle());
    const std::vector<SpawnEntry> entries = wm.compose(c.wave);
    EXPECT_EQ(runs_of(entries), c.runs);
    EXPECT_EQ(static_cast<int>(entries.size()), c.total);
}

// In these rows multiples of five take recipe 1, the other multiples of three recipe 2 and the
// rest recipe 3; wave 15 is both and takes recipe 1. The closing lambda names the cases wave10 to
// wave25, and such names must be unique and free of punctuation.
INSTANTIATE_TEST_SUITE_P(
    WavesTenToTwentyFive, WaveRecipeTable,
    ::testing::Values(
        RecipeCase{10, 1, {{"boss", 1}, {"professor", 8}, {"shield", 1}, {"car", 1}, {"swarm", 17}, {"athlete", 6}, {"glider", 2}, {"balloon", 1}}, 37},
        RecipeCase{11, 3, {{"freshman", 6}, {"professor", 5}, {"athlete", 6}, {"swarm", 14}, {"glider", 3}, {"shield", 2}, {"balloon", 1}, {"car", 2}}, 39},
        RecipeCase{12, 2, {{"athlete", 26}, {"car", 2}, {"swarm", 13}, {"professor", 6}, {"shield", 2}, {"glider", 3}, {"balloon", 1}}, 53},
        RecipeCase{13, 3, {{"freshman", 7}, {"professor", 6}, {"athlete", 7}, {"swarm", 15}, {"glider", 3}, {"shield", 3}, {"balloon", 2}, {"car", 2}}, 45},
        RecipeCase{14, 3, {{"freshman", 8}, {"professor", 6}, {"athlete", 8}, {"swarm", 15}, {"glider", 4}, {"shield", 3}, {"balloon", 2}, {"car", 3}}, 49},
        RecipeCase{15, 1, {{"boss", 1}, {"professor", 11}, {"shield", 3}, {"car", 2}, {"swarm", 23}, {"athlete", 8}, {"glider", 3}, {"balloon", 2}}, 53},
        RecipeCase{16, 3, {{"freshman", 9}, {"professor", 7}, {"athlete", 9}, {"swarm", 16}, {"glider", 4}, {"shield", 4}, {"balloon", 3}, {"car", 3}}, 55},
        RecipeCase{17, 3, {{"freshman", 9}, {"professor", 7}, {"athlete", 9}, {"swarm", 18}, {"glider", 5}, {"shield", 4}, {"balloon", 3}, {"car", 4}}, 59},
        RecipeCase{18, 2, {{"athlete", 35}, {"car", 3}, {"swarm", 18}, {"professor", 9}, {"shield", 3}, {"glider", 5}, {"balloon", 3}}, 76},
        RecipeCase{19, 3, {{"freshman", 10}, {"professor", 8}, {"athlete", 10}, {"swarm", 19}, {"glider", 5}, {"shield", 5}, {"balloon", 4}, {"car", 4}}, 65},
        RecipeCase{20, 1, {{"boss", 1}, {"professor", 14}, {"shield", 4}, {"car", 3}, {"swarm", 29}, {"athlete", 10}, {"glider", 4}, {"balloon", 4}}, 69},
        RecipeCase{21, 2, {{"athlete", 39}, {"car", 4}, {"swarm", 21}, {"professor", 10}, {"shield", 4}, {"glider", 6}, {"balloon", 3}}, 87},
        RecipeCase{22, 3, {{"freshman", 11}, {"professor", 9}, {"athlete", 11}, {"swarm", 23}, {"glider", 6}, {"shield", 6}, {"balloon", 5}, {"car", 5}}, 76},
        RecipeCase{23, 3, {{"freshman", 12}, {"professor", 10}, {"athlete", 12}, {"swarm", 22}, {"glider", 7}, {"shield", 6}, {"balloon", 5}, {"car", 6}}, 80},
        RecipeCase{24, 2, {{"athlete", 44}, {"car", 5}, {"swarm", 23}, {"professor", 11}, {"shield", 5}, {"glider", 7}, {"balloon", 4}}, 99},
        RecipeCase{25, 1, {{"boss", 1}, {"professor", 17}, {"shield", 5}, {"car", 4}, {"swarm", 35}, {"athlete", 12}, {"glider", 6}, {"balloon", 6}}, 86}),
    [](const auto& info) { return "wave" + std::to_string(info.param.wave); });

TEST_F(WaveFixture, EarlyWavesFollowTheFixedTable) {
    WaveManager wm(map, 25, 18.0, 7.0, {}, {}, identity_shuffle());
    // Entry w - 1 belongs to wave w. Wave 5's 7 includes its boss, and wave 8's 14 is the sum of
    // the runs checked below: 3 + 4 + 2 + 2 + 2 + 1.
    const std::vector<int> totals{4, 6, 7, 9, 7, 11, 11, 14, 15};
    for (int w = 1; w <= 9; ++w) {
        EXPECT_EQ(static_cast<int>(wm.compose(w).size()), totals[static_cast<std::size_t>(w - 1)]) << "wave " << w;
    }
    EXPECT_EQ(runs_of(wm.compose(8)), (Runs{{"athlete", 3}, {"swarm", 4}, {"professor", 2}, {"glider", 2},
                                            {"shield", 2}, {"car", 1}}));
}

// From wave 1 to 9 the scale loses 0.045 a wave on average, (1.12 - 0.76) / 8, and from 10 to 24
// it loses 0.03, (0.70 - 0.28) / 14. Wave 25 stays at the value of wave 24.
TEST(WaveDelayScale, FallsInTwoStepsToItsFloor) {
    const std::vector<std::pair<int, double>> cases{{1, 1.12}, {9, 0.76}, {10, 0.70}, {24, 0.28}, {25, 0.28}};
    for (const auto& [wave, scale] : cases) EXPECT_NEAR(delay_scale(wave), scale, 1e-12) << "wave " << wave;
    EXPECT_EQ(delay_scale(24), 0.28);  // the floor itself, not a hair above it
}

// Depends on the unshuffled order to know which kind sits at the front and the back. The scale is
// that of the composed wave: a balloon in wave 25 waits 1.15 × 0.28 = 0.322 s.
TEST_F(WaveFixture, EntryDelaysAreBaseDelayTimesTheWaveScale) {
    WaveManager wm(map, 25, 18.0, 7.0, {}, {}, identity_shuffle());
    const std::vector<SpawnEntry> w1 = wm.compose(1);
    EXPECT_NEAR(w1.front().delay, 1.68, 1e-12);   // freshman 1.5 × 1.12
    EXPECT_NEAR(w1.back().delay, 1.344, 1e-12);   // swarm 1.2 × 1.12
    const std::vector<SpawnEntry> w25 = wm.compose(25);
    // Index 1, because the boss takes index 0 in this wave.
    EXPECT_NEAR(w25[1].delay, 0.65 * 0.28, 1e-12);  // professor
    EXPECT_NEAR(w25.back().delay, 1.15 * 0.28, 1e-12);  // balloon
}

// The scale of the wave must not touch the boss: in wave 10 a scaled delay would be 0.7 × 0.70 =
// 0.49 instead of 0.7.
TEST_F(WaveFixture, BossLeadsItsWaveWithAnUnscaledDelay) {
    const std::vector<std::pair<int, double>> cases{{5, 2.0}, {10, 0.7}, {15, 0.7}, {20, 0.7}, {25, 0.7}};
    for (const auto& [wave, delay] : cases) {
        // A draw of 0.0 swaps each shuffled entry with the first one, and 0.999 swaps nothing in
        // waves this small. A boss that took part in the shuffle would lose its place in the first
        // case.
        for (double u : {0.0, 0.37, 0.999}) {  // whatever the shuffle draws
            WaveManager wm(map, 25, 18.0, 7.0, {}, {}, [u] { return u; });
            const std::vector<SpawnEntry> entries = wm.compose(wave);
            ASSERT_FALSE(entries.empty());
            EXPECT_EQ(entries.front(), (SpawnEntry{"boss", delay})) << "wave " << wave;
            EXPECT_EQ(std::count_if(entries.begin(), entries.end(), [](const SpawnEntry& e) { return e.type == "boss"; }), 1);
        }
    }
}

TEST_F(WaveFixture, ShuffleRunsBackToFrontWithOneDrawPerEntryButTheFirst) {
    // Wave 1 adds F F F S. i=3: u 0 → swap with 0 → S F F F; i=2: u 0.5 → j 1 →
    // S F F F; i=1: u 0 → swap with 0 → F S F F.
    SequenceRng seq{0.0, 0.5, 0.0};
    WaveManager wm(map, 25, 18.0, 7.0, {}, {}, seq.fn());
    const std::vector<SpawnEntry> entries = wm.compose(1);
    EXPECT_EQ(runs_of(entries), (Runs{{"freshman", 1}, {"swarm", 1}, {"freshman", 2}}));
    // Four entries need three draws, as the entry left at i = 0 has nothing to swap with. A
    // further draw would shift the route draws that follow the shuffle from the same generator.
    EXPECT_EQ(seq.draws(), 3u);

    // Wave 5: the boss is set aside, so six entries are shuffled with five draws.
    SequenceRng seq5{0.3};
    // One listed value serves all five draws here; just the number of draws matters, not the order
    // they give.
    WaveManager wm5(map, 25, 18.0, 7.0, {}, {}, seq5.fn());
    EXPECT_EQ(wm5.compose(5).size(), 7u);
    EXPECT_EQ(seq5.draws(), 5u);
}

// --- Countdowns and spawning -------------------------------------------------

class WaveTiming : public WaveFixture {
protected:
    // Checks that the next spawn is `gap` seconds away: nothing just before
    // it, exactly one enemy of `kind` when it falls due.
    static void expect_gap(WaveManager& wm, double gap, const std::string& kind) {
        EXPECT_NEAR(wm.spawn_timer, gap, 1e-12) << kind;
        // Ticks the manager for real: about a millionth of a second is left afterwards, which the
        // next update uses up. A passed check therefore leaves spawn_timer at the delay of the
        // enemy just spawned, ready for the next call.
        EXPECT_TRUE(wm.update(wm.spawn_timer - 1e-6).spawned.empty()) << kind << " too early";
        const WaveTickResult due = wm.update(wm.spawn_timer);  // lands the timer on exactly 0
        // Guards the front() below. A failed ASSERT returns from this helper alone, so the calling
        // test goes on with its next gap.
        ASSERT_EQ(due.spawned.size(), 1u) << kind;
        EXPECT_EQ(due.spawned.front()->type(), kind);
    }
};

// Built from the map alone, so this fixes the defaults the other tests pass by hand: 25 waves and
// an 18 s first preparation. During an intermission progress carries a remaining time and no spawn
// count.
TEST_F(WaveTiming, NewManagerIsInItsFirstPreparation) {
    WaveManager wm(map);
    const WaveProgress p = wm.progress();
    EXPECT_EQ(p.phase, WavePhase::intermission);
    EXPECT_EQ(p.wave, 0);
    EXPECT_EQ(p.remaining, 18.0);
    EXPECT_FALSE(p.spawned.has_value());
    EXPECT_FALSE(wm.active);
    EXPECT_EQ(wm.total, 25);
}

TEST_F(WaveTiming, EighteenSecondTickStartsWaveOneWithoutSpawning) {
    WaveManager wm(map, 25, 18.0, 7.0, {}, {}, identity_shuffle());
    const WaveTickResult tick = wm.update(18.0);
    ASSERT_TRUE(tick.started.has_value());
    // The fields are wave, count and early. Nothing is left of the countdown, so the early payment
    // is 0.
    EXPECT_EQ(*tick.started, (WaveStart{1, 4, 0}));
    EXPECT_TRUE(tick.spawned.empty());
    // The first wave waits 4 s before its first spawn; later waves wait 0.15 s, as the tests
    // further down show.
    EXPECT_EQ(wm.spawn_timer, 4.0);
    EXPECT_EQ(wm.progress().phase, WavePhase::active);
    EXPECT_EQ(wm.progress().total, 4);
    EXPECT_EQ(wm.progress().spawned, 0);
}

// The tick runs 42 s past the countdown. Carried over, that would use up the 4 s wait and spawn
// enemies in the very tick that starts the wave.
TEST_F(WaveTiming, OvershootOfTheStartingTickIsNotCarriedIntoTheFirstGap) {
    WaveManager wm(map, 25, 18.0, 7.0, {}, {}, identity_shuffle());
    ASSERT_TRUE(wm.update(60.0).started.has_value());
    EXPECT_EQ(wm.spawn_timer, 4.0);
}

TEST_F(WaveTiming, FirstSpawnAfterFourSecondsThenEachEntrysOwnDelay) {
    // Shuffle draws 0 then 0.99, 0.99: S F F F. Then one route draw per spawn.
    SequenceRng seq{0.0, 0.99, 0.99, 0.5};
    WaveManager wm(map, 25, 18.0, 7.0, {}, {}, seq.fn());
    ASSERT_TRUE(wm.update(18.0).started.has_value());
    // A gap comes from the entry that spawned last, not from the one now due, so the swarm's 1.2 ×
    // 1.12 = 1.344 s comes before the first freshman.
    expect_gap(wm, 4.0, "swarm");
    expect_gap(wm, 1.344, "freshman");  // the gap after a swarm
    expect_gap(wm, 1.68, "freshman");   // the gap after a freshman
    expect_gap(wm, 1.68, "freshman");
    EXPECT_TRUE(wm.queue.empty());
    EXPECT_EQ(wm.progress().spawned, 4);
    EXPECT_TRUE(wm.update(100.0).spawned.empty());
    EXPECT_TRUE(wm.active);  // still running until the game state reports it cleared
}

TEST_F(WaveTiming, LongTickSpawnsSeveralInQueueOrderAndCarriesTheOvershoot) {
    // For four entries 0.99 × 4, × 3 and × 2 truncate to 3, 2 and 1, so each entry stays where it
    // is. The rest of the list feeds the routes.
    SequenceRng seq{0.99, 0.99, 0.99, 0.5};  // no swaps: F F F S
    WaveManager wm(map, 25, 18.0, 7.0, {}, {}, seq.fn());
    ASSERT_TRUE(wm.update(18.0).started.has_value());
    // Spawns fall due at 4.0, 5.68 and 7.36 s, and the tick ends at 7.86. The 0.5 s beyond the
    // third spawn counts against the next delay, leaving 1.68 - 0.5 = 1.18 s.
    const WaveTickResult tick = wm.update(4.0 + 1.68 + 1.68 + 0.5);
    ASSERT_EQ(tick.spawned.size(), 3u);
    for (const auto& enemy : tick.spawned) EXPECT_EQ(enemy->type(), "freshman");
    EXPECT_NE(tick.spawned[0]->id(), tick.spawned[1]->id());
    EXPECT_NEAR(wm.spawn_timer, 1.68 - 0.5, 1e-9);
    EXPECT_EQ(wm.spawned, 3);
    EXPECT_EQ(wm.queue.size(), 1u);
}

TEST_F(WaveTiming, SpawnedEnemiesCarryTheStatsOfTheCurrentWave) {
    WaveManager wm(map, 25, 18.0, 7.0, {}, {}, identity_shuffle());
    ASSERT_TRUE(wm.update(18.0).started.has_value());
    const WaveTickResult first = wm.update(4.0);
    ASSERT_EQ(first.spawned.size(), 1u);
    const Enemy& freshman = *first.spawned.front();
    EXPECT_EQ(freshman.max_hp(), 55);
    EXPECT_NEAR(freshman.base_speed(), 23.12, 1e-9);
    // Keeps begin() + 3 below inside the path. The first three nodes are common to the routes
    // named further down; what follows depends on the draws.
    ASSERT_GE(freshman.node_path().size(), 4u);
    EXPECT_EQ(NodePath(freshman.node_path().begin(), freshman.node_path().begin() + 3),
              (NodePath{"spawn", "gate", "tower"}));

    // Wave 5 opens with the trainee boss, 0.15 s after its start.
    WaveManager wm5(map, 25, 18.0, 7.0, {}, {}, identity_shuffle());
    // Sets the counter by hand so that start_next() opens wave 5 without playing the first four.
    wm5.current = 4;
    ASSERT_TRUE(wm5.start_next().has_value());
    EXPECT_EQ(wm5.spawn_timer, 0.15);
    const WaveTickResult boss = wm5.update(0.15);
    ASSERT_EQ(boss.spawned.size(), 1u);
    EXPECT_EQ(boss.spawned.front()->name(), "졸업유예 수습생");
    EXPECT_EQ(boss.spawned.front()->max_hp(), 720);
    EXPECT_NEAR(wm5.spawn_timer, 2.0, 1e-12);
    const WaveTickResult next = wm5.update(2.0);
    ASSERT_EQ(next.spawned.size(), 1u);
    EXPECT_EQ(next.spawned.front()->type(), "freshman");
    EXPECT_EQ(next.spawned.front()->max_hp(), 74);  // 55 × 1.34 in wave 5
}

// --- Starting and ending waves ----------------------------------------------

struct EarlyCase {
    // Kept below 18 in each case, since a countdown that ran out would start the wave by itself
    // and leave start_next() nothing to do.
    double elapsed;     // ticked off the 18 s first preparation
    int early;
};

// The payment is twice the time left, truncated after doubling: 18 s gives 36, 10.3 s gives
// trunc(20.6) = 20 and 0.1 s gives 0. Truncating the seconds first would turn 6.9 s into 12 rather
// than the 13 expected below.
TEST_F(WaveTiming, EarlyStartPaysTwoGoldPerWholeSecondLeft) {
    const std::vector<EarlyCase> cases{{0.0, 36}, {7.7, 20}, {17.9, 0}};
    for (const EarlyCase& c : cases) {
        WaveManager wm(map, 25, 18.0, 7.0, {}, {}, identity_shuffle());
        if (c.elapsed > 0) {
            ASSERT_FALSE(wm.update(c.elapsed).started.has_value());
        }
        const auto start = wm.start_next();
        ASSERT_TRUE(start.has_value());
        EXPECT_EQ(*start, (WaveStart{1, 4, c.early})) << "after " << c.elapsed << " s";
        EXPECT_FALSE(wm.in_intermission);
        EXPECT_EQ(wm.intermission_left, 0.0);
    }

    // 6.9 s left of a 7 s intermission gives 13.
    WaveManager wm(map, 25, 18.0, 7.0, {}, {}, identity_shuffle());
    ASSERT_TRUE(wm.start_next().has_value());
    // Stands in for spawning the whole wave, because notify_cleared() refuses while entries are
    // queued.
    wm.queue.clear();
    ASSERT_TRUE(wm.notify_cleared());
    wm.update(0.1);
    EXPECT_EQ(wm.start_next()->early, 13);

    // A countdown that runs out reports what is left of it: nothing positive.
    WaveManager late(map, 25, 18.0, 7.0, {}, {}, identity_shuffle());
    // 18 - 18.5 leaves -0.5 s, and doubled that is -1, so a reader of early has to expect a
    // negative value.
    EXPECT_EQ(late.update(18.5).started->early, -1);
}

TEST_F(WaveTiming, RefusalsChangeNothing) {
    WaveManager wm(map, 25, 18.0, 7.0, {}, {}, identity_shuffle());
    EXPECT_FALSE(wm.notify_cleared());  // no wave running yet
    EXPECT_TRUE(wm.in_intermission);
    EXPECT_EQ(wm.intermission_left, 18.0);

    ASSERT_TRUE(wm.start_next().has_value());
    // A copy taken before the refused calls, so the comparison below would show a queue that was
    // refilled or reshuffled.
    const std::vector<SpawnEntry> queued = wm.queue;
    EXPECT_FALSE(wm.start_next().has_value());  // a wave is running
    EXPECT_FALSE(wm.notify_cleared());          // entries still queued
    EXPECT_EQ(wm.current, 1);
    EXPECT_EQ(wm.queue, queued);
    EXPECT_TRUE(wm.active);
    EXPECT_FALSE(wm.in_intermission);

    wm.queue.clear();
    EXPECT_TRUE(wm.notify_cleared());
    EXPECT_FALSE(wm.notify_cleared());  // already ended
    const WaveProgress p = wm.progress();
    EXPECT_EQ(p.phase, WavePhase::intermission);
    EXPECT_EQ(p.wave, 1);
    // The 7 s intermission, not the 18 s that come before wave 1. The second notify_cleared() must
    // not restart it.
    EXPECT_EQ(p.remaining, 7.0);
}

TEST_F(WaveTiming, IntermissionCountdownStartsTheNextWave) {
    WaveManager wm(map, 25, 18.0, 7.0, {}, {}, identity_shuffle());
    ASSERT_TRUE(wm.start_next().has_value());
    wm.queue.clear();
    ASSERT_TRUE(wm.notify_cleared());
    // 7 - 6.5 leaves exactly 0.5, a value binary holds without error, hence the plain equality
    // below.
    EXPECT_FALSE(wm.update(6.5).started.has_value());
    EXPECT_EQ(wm.progress().remaining, 0.5);
    // Runs 0.5 s past the end. The timer still reads the full 0.15 s afterwards, so the excess is
    // dropped for later waves as it is for the first.
    const WaveTickResult tick = wm.update(1.0);
    ASSERT_TRUE(tick.started.has_value());
    EXPECT_EQ(tick.started->wave, 2);
    EXPECT_EQ(tick.started->count, 6);
    EXPECT_EQ(wm.spawn_timer, 0.15);
}

// Plays all 25 waves with a real shuffle. Each wave must be drained and then reported cleared
// before start_next() accepts the next one.
TEST_F(WaveTiming, CompletedAfterTheLastWaveIsCleared) {
    RandomSource source(2024);
    WaveManager wm(map, 25, 18.0, 7.0, {}, {}, source.fn());
    for (int wave = 1; wave <= 25; ++wave) {
        const auto start = wm.start_next();
        ASSERT_TRUE(start.has_value());
        ASSERT_EQ(start->wave, wave);
        int spawned = 0;
        while (!wm.queue.empty()) spawned += static_cast<int>(wm.update(30.0).spawned.size());
        EXPECT_EQ(spawned, start->count);
        ASSERT_TRUE(wm.notify_cleared());
    }
    EXPECT_TRUE(wm.completed);
    EXPECT_FALSE(wm.active);
    EXPECT_FALSE(wm.in_intermission);
    const WaveProgress p = wm.progress();
    // The phase reads active although wm.active is false: after the last wave no intermission
    // opens, and progress keeps showing wave 25 with 86 of 86 spawned.
    EXPECT_EQ(p.phase, WavePhase::active);
    EXPECT_EQ(p.wave, 25);
    EXPECT_EQ(p.spawned, 86);
    EXPECT_EQ(p.total, 86);

    // Completion is final: neither a long tick nor an explicit start moves the manager on.
    const WaveTickResult after = wm.update(60.0);
    EXPECT_TRUE(after.spawned.empty());
    EXPECT_FALSE(after.started.has_value());
    EXPECT_FALSE(wm.start_next().has_value());
    EXPECT_EQ(wm.current, 25);
}

// With no waves to play the preparation still runs its full 17 + 1 = 18 s, and completion is set
// at its end, not at construction.
TEST_F(WaveTiming, NoWavesMeansCompletedWhenTheFirstCountdownEnds) {
    WaveManager wm(map, 0);
    EXPECT_FALSE(wm.update(17.0).started.has_value());
    EXPECT_FALSE(wm.completed);
    EXPECT_FALSE(wm.update(1.0).started.has_value());
    EXPECT_TRUE(wm.completed);
    EXPECT_EQ(wm.current, 0);
    EXPECT_FALSE(wm.active);
    EXPECT_TRUE(wm.queue.empty());
}

// --- Routes of spawns ----------------------------------------------------------

const NodePath WEST{"spawn", "gate", "tower", "w1", "w2", "w3", "w4", "s1", "s2", "museum"};
const NodePath EAST{"spawn", "gate", "tower", "e1", "e2", "e3", "e4", "s2", "museum"};
// Both centre routes use tower->c1, so closing or spiking that edge concerns the two of them and
// leaves WEST and EAST alone.
const NodePath CENTRE{"spawn", "gate", "tower", "c1", "c2", "e4", "s2", "museum"};
const NodePath CENTRE_BY_MID{"spawn", "gate", "tower", "c1", "mid", "c3", "s1", "s2", "museum"};

TEST_F(WaveTiming, EverySpawnFetchesClosedEdgesAndThreatAfresh) {
    // A barricade goes up on tower->c1 between the first and second spawn of
    // one long tick: the second enemy must already route around it.
    int blocked_calls = 0;
    // Counting the calls tells a fetch per spawn from a fetch per tick: one tick with two spawns
    // must ask twice.
    int threat_calls = 0;
    WaveManager wm(
        map, 25, 18.0, 7.0,
        [&] { return ++blocked_calls == 1 ? EdgeSet{} : EdgeSet{"tower->c1"}; },
        [&] { ++threat_calls; return EdgeThreat{}; },
        [] { return 0.9; });  // no swaps; uniform choice of the last branch
    ASSERT_TRUE(wm.update(18.0).started.has_value());
    // The spawns fall due at 4.0 and 5.68 s, both within this 5.78 s tick, so the edge closes
    // between them without a new update() call.
    const WaveTickResult tick = wm.update(4.0 + 1.68 + 0.1);
    ASSERT_EQ(tick.spawned.size(), 2u);
    EXPECT_EQ(tick.spawned[0]->node_path(), CENTRE);
    EXPECT_EQ(tick.spawned[1]->node_path(), EAST);  // trunc(0.9 × 2) = 1 of w1, e1
    EXPECT_EQ(blocked_calls, 2);
    EXPECT_EQ(threat_calls, 2);
}

TEST_F(WaveTiming, ThreatAndTheKindsAvoidChanceSteerTheRoute) {
    // A spike belt on tower->c1. u1 = 0.75 lies between the avoid chances of
    // freshman (0.72: picks uniformly) and swarm (0.82: avoids); u2 = 0.8.
    WaveManager wm(map, 25, 18.0, 7.0, {}, [] { return EdgeThreat{{"tower->c1", 2.6}}; }, identity_shuffle());
    ASSERT_TRUE(wm.update(18.0).started.has_value());
    SequenceRng seq{0.75, 0.8, 0.75, 0.8};
    // Replaced after the wave has started, so the shuffle takes nothing from the scripted list and
    // its first value goes to the first route.
    wm.rng = seq.fn();
    // The first wait of 4 s still stands, so these two spawn at 4.0 and 4.1 s, inside the 4.2 s
    // tick.
    wm.queue = {{"freshman", 0.1}, {"swarm", 0.1}};
    const WaveTickResult tick = wm.update(4.2);
    ASSERT_EQ(tick.spawned.size(), 2u);
    EXPECT_EQ(tick.spawned[0]->node_path(), CENTRE_BY_MID);  // uniform: trunc(0.8 × 3) = 2
    EXPECT_EQ(tick.spawned[1]->node_path(), EAST);           // weighted: 0.8 < 0.374 + 0.503
    // With a threat on the map each spawn draws twice: once against the kind's avoid chance, once
    // for the route. 0.75 is not below 0.72 but is below 0.82, so the same numbers part the two
    // kinds.
    EXPECT_EQ(seq.draws(), 4u);
}

TEST_F(WaveTiming, RoutesAreWorkedOutAgainWhenTheClosedEdgesOrTheThreatChange) {
    // The manager keeps the routes of the last spawn while the closed edges
    // and the threat stay; every spawn must still take the route a fresh
    // pick gives, with the same draws.
    EdgeSet blocked;
    EdgeThreat threat;
    WaveManager wm(map, 25, 18.0, 7.0, [&] { return blocked; }, [&] { return threat; }, identity_shuffle());
    ASSERT_TRUE(wm.update(18.0).started.has_value());
    // A constant source holds no position, so the manager and the comparison pick below can share
    // it without using up each other's draws.
    const RandomFn half = [] { return 0.5; };
    wm.rng = half;
    const EdgeThreat centre_spiked{{"tower->c1", 2.6}};
    const EdgeSet east_closed{"tower->e1"};
    struct Step {
        EdgeSet blocked;
        EdgeThreat threat;
    };
    // Each change leads another way than the step before (east, centre,
    // west, west, east, centre, east), so stale routes would show.
    const std::vector<Step> steps{
        {{}, {}},          {east_closed, {}}, {east_closed, centre_spiked}, {east_closed, centre_spiked},
        {{}, centre_spiked}, {east_closed, {}}, {{}, {}},
    };
    // One entry for each step, all of one kind, so that a change of route can come from nothing
    // but the closed edges or the threat.
    wm.queue.assign(steps.size(), SpawnEntry{"freshman", 0.5});
    std::set<NodePath> routes;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Both must be set before the ticks below, since the manager's callbacks read these
        // variables by reference when a spawn falls due.
        blocked = steps[i].blocked;
        threat = steps[i].threat;
        WaveTickResult tick;
        // Ticks of 0.05 s are far shorter than the 0.5 s delay, so a tick cannot hold two spawns.
        // The first spawn needs about 80 ticks for its 4 s wait; the limit of 1000 turns a missing
        // spawn into a failed assertion instead of an endless loop.
        for (int t = 0; t < 1000 && tick.spawned.empty(); ++t) tick = wm.update(0.05);
        ASSERT_EQ(tick.spawned.size(), 1u) << "step " << i;
        const std::optional<NodePath> fresh =
            map.pick_invasion_path(blocked, half, threat, ENEMY_TYPES.at("freshman").avoid_chance);
        ASSERT_TRUE(fresh.has_value());
        EXPECT_EQ(tick.spawned[0]->node_path(), *fresh) << "step " << i;
        routes.insert(*fresh);
    }
    // Guards the test itself: if the steps all led one way, a stale route would pass the
    // comparisons above.
    EXPECT_GE(routes.size(), 3u) << "the steps lead different ways";
}

TEST_F(WaveTiming, NoRouteWithClosedEdgesRetriesOnTheOpenMapWithoutThreat) {
    // gate->tower closed cuts the museum off; the retry ignores barricades and
    // spikes, so it draws once (no threat) instead of twice.
    WaveManager wm(map, 25, 18.0, 7.0, [] { return EdgeSet{"gate->tower"}; },
                   [] { return EdgeThreat{{"tower->c1", 2.6}}; }, identity_shuffle());
    ASSERT_TRUE(wm.update(18.0).started.has_value());
    // Two spawns use just the first two values. Had the retry kept the threat, it would draw twice
    // per spawn and the count below would be 4.
    SequenceRng seq{0.1, 0.5, 0.9};
    wm.rng = seq.fn();
    const WaveTickResult tick = wm.update(4.0 + 1.68 + 0.1);
    ASSERT_EQ(tick.spawned.size(), 2u);
    EXPECT_EQ(tick.spawned[0]->node_path(), WEST);  // u 0.1 < 1/3
    EXPECT_EQ(tick.spawned[1]->node_path(), EAST);  // u 0.5 < 2/3, open-map branch
    EXPECT_EQ(seq.draws(), 2u);
}


// --- What is coming ----------------------------------------------------------

namespace upcoming_checks {

// The sorted map drops the order of the entries, so a shuffled wave can be compared with an
// unshuffled list.
std::map<std::string, int> totals(const std::vector<SpawnEntry>& entries) {
    std::map<std::string, int> out;
    for (const SpawnEntry& entry : entries) ++out[entry.type];
    return out;
}

std::map<std::string, int> totals(const std::vector<KindCount>& counts) {
    std::map<std::string, int> out;
    // Adds rather than assigns, so a kind listed in several places still gives one total.
    for (const KindCount& entry : counts) out[entry.kind] += entry.count;
    return out;
}

}  // namespace upcoming_checks

TEST_F(WaveFixture, MakeupCountsWhatTheShuffledWaveHoldsWithTheBossFirst) {
    RandomSource source(77);
    WaveManager wm(map, 25, 18.0, 7.0, {}, {}, source.fn());
    for (int w = 1; w <= 25; ++w) {
        const std::vector<KindCount> makeup = wave_makeup(w);
        // compose() runs on one continuing random source, so each wave is shuffled differently
        // while its totals must stay those of the makeup.
        EXPECT_EQ(upcoming_checks::totals(makeup), upcoming_checks::totals(wm.compose(w))) << "wave " << w;
        for (std::size_t i = 0; i < makeup.size(); ++i) {
            EXPECT_GT(makeup[i].count, 0);
            if (makeup[i].kind == "boss") {
                EXPECT_EQ(i, 0u) << "wave " << w;
            }
        }
    }
    EXPECT_EQ(wave_makeup(1), (std::vector<KindCount>{{"freshman", 3}, {"swarm", 1}}));
}

// Two waves are enough to see each answer of upcoming(): the next wave before a start, the
// unspawned rest during a wave, and nothing after the last.
TEST_F(WaveTiming, UpcomingShowsTheNextWaveThenWhatIsLeftToSpawn) {
    RandomSource source(5);
    WaveManager wm(map, 2, 18.0, 7.0, {}, {}, source.fn());
    EXPECT_EQ(wm.upcoming(), wave_makeup(1));
    ASSERT_TRUE(wm.update(18.0).started.has_value());
    // Compared by totals from here on, because the queue is shuffled once the wave has started,
    // whereas the preview before it matched in order as well.
    EXPECT_EQ(upcoming_checks::totals(wm.upcoming()), upcoming_checks::totals(wave_makeup(1)));
    wm.update(4.0);  // the first entry spawns
    EXPECT_EQ(upcoming_checks::totals(wm.upcoming()), upcoming_checks::totals(wm.queue));
    int left = 0;
    for (const KindCount& entry : wm.upcoming()) left += entry.count;
    // Wave 1 holds 4 entries and one has spawned, so 3 must be left.
    EXPECT_EQ(left, wm.in_wave - wm.spawned);

    while (!wm.queue.empty()) wm.update(30.0);
    EXPECT_TRUE(wm.upcoming().empty()) << "all spawned, the wave still running";
    ASSERT_TRUE(wm.notify_cleared());
    // The preview moves on to wave 2 when the wave is reported cleared, not when its last enemy
    // spawns.
    EXPECT_EQ(wm.upcoming(), wave_makeup(2));
    ASSERT_TRUE(wm.start_next().has_value());
    while (!wm.queue.empty()) wm.update(30.0);
    ASSERT_TRUE(wm.notify_cleared());
    EXPECT_TRUE(wm.completed);
    EXPECT_TRUE(wm.upcoming().empty()) << "nothing after the last wave";
}

}  // namespace
}  // namespace orvel
