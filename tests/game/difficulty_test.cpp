// Levels of play: their names, the order the player cycles them in, and what
// each level does to a game. Normal must be the game as tuned, number for number.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/difficulty.hpp"
#include "game/enemy.hpp"
#include "game/state.hpp"
#include "game/wave_ease.hpp"
#include "support/game_test_access.hpp"

namespace orvel {
namespace {

// The loops below cover just the levels listed here, so a new level has to be added by hand to be
// tested.
constexpr Difficulty ALL_LEVELS[] = {Difficulty::easy, Difficulty::normal, Difficulty::hard};

// Parsing is an exact match: no case folding, no trimming and no other language. Anything else,
// the empty string included, gives nullopt rather than falling back to normal.
TEST(DifficultyTest, NamesReadBackAsTheirLevel) {
    for (const Difficulty level : ALL_LEVELS) {
        SCOPED_TRACE(std::string(to_string(level)));
        EXPECT_EQ(parse_difficulty(to_string(level)), level);
    }
    EXPECT_EQ(to_string(Difficulty::easy), "easy");
    EXPECT_EQ(to_string(Difficulty::normal), "normal");
    EXPECT_EQ(to_string(Difficulty::hard), "hard");
    for (const char* text : {"", "Easy", "HARD", " normal", "normal ", "보통", "medium"}) {
        EXPECT_EQ(parse_difficulty(text), std::nullopt) << "'" << text << "'";
    }
}

// Three steps bring the cycle back to where it began. A value-initialised Difficulty is the
// enumerator with value zero, so normal must keep that value wherever it stands in the cycle.
TEST(DifficultyTest, CyclesEasyNormalHard) {
    EXPECT_EQ(next_difficulty(Difficulty::easy), Difficulty::normal);
    EXPECT_EQ(next_difficulty(Difficulty::normal), Difficulty::hard);
    EXPECT_EQ(next_difficulty(Difficulty::hard), Difficulty::easy);
    EXPECT_EQ(Difficulty{}, Difficulty::normal);
}

TEST(DifficultyTest, NormalKeepsTheGamesOwnNumbers) {
    const DifficultyRules& normal = difficulty_rules(Difficulty::normal);
    EXPECT_EQ(normal.gold, 520);
    EXPECT_EQ(normal.museum_hp, 28);
    // Compared exactly, since 1.0 is the one factor that leaves hit points unchanged.
    EXPECT_EQ(normal.enemy_hp_factor, 1.0);

    // A game built without options must reach the same numbers as the rules table, so the defaults
    // and the table cannot drift apart.
    const GameState game;
    EXPECT_EQ(game.difficulty(), Difficulty::normal);
    EXPECT_EQ(game.gold(), 520);
    EXPECT_EQ(game.museum_hp(), 28);
    EXPECT_EQ(game.max_museum_hp(), 28);
}

// Only strict order is checked, so easy and hard can be retuned freely while they stay on their
// own side of normal. The hit point factor runs the other way from gold and museum: lower is
// gentler.
TEST(DifficultyTest, EasyIsGentlerAndHardIsHarderOnEveryNumber) {
    const DifficultyRules& easy = difficulty_rules(Difficulty::easy);
    const DifficultyRules& normal = difficulty_rules(Difficulty::normal);
    const DifficultyRules& hard = difficulty_rules(Difficulty::hard);
    EXPECT_GT(easy.gold, normal.gold);
    EXPECT_GT(easy.museum_hp, normal.museum_hp);
    EXPECT_LT(easy.enemy_hp_factor, normal.enemy_hp_factor);
    EXPECT_LT(hard.gold, normal.gold);
    EXPECT_LT(hard.museum_hp, normal.museum_hp);
    EXPECT_GT(hard.enemy_hp_factor, normal.enemy_hp_factor);
}

TEST(DifficultyTest, AGameStartsWithItsLevelsGoldAndMuseum) {
    for (const Difficulty level : ALL_LEVELS) {
        SCOPED_TRACE(std::string(to_string(level)));
        // Only the level is set, which leaves gold and museum_hp for the level to fill in.
        const GameState game{GameOptions{.difficulty = level}};
        EXPECT_EQ(game.difficulty(), level);
        EXPECT_EQ(game.gold(), difficulty_rules(level).gold);
        EXPECT_EQ(game.museum_hp(), difficulty_rules(level).museum_hp);
        EXPECT_EQ(game.max_museum_hp(), difficulty_rules(level).museum_hp);
    }
    // Explicit starting values still win over the level's.
    const GameState custom{GameOptions{.difficulty = Difficulty::easy, .gold = 7, .museum_hp = 3}};
    EXPECT_EQ(custom.gold(), 7);
    EXPECT_EQ(custom.museum_hp(), 3);
    // An explicit museum_hp sets the maximum too, so this museum starts at 3 of 3, not 3 of the
    // easy level's total.
    EXPECT_EQ(custom.max_museum_hp(), 3);
}

// Hit points of the first enemy of a real wave of `level`, with its kind's
// plain wave scaling beside it.
struct FirstSpawn {
    int max_hp = 0;
    double hp = 0;
    int scaled_max_hp = 0;
};

// Plays a fresh game up to its first spawn: it sets the wave counter one short, starts the wave
// early and steps 0.05 at a time until an enemy appears. The wave must spawn something, or the
// loop does not end.
FirstSpawn first_spawn_of_wave(Difficulty level, int wave) {
    RandomSource source{99};
    GameState game{GameOptions{.difficulty = level, .rng = source.fn()}};
    GameTestAccess::wm(game).current = wave - 1;  // the countdown before `wave`
    EXPECT_TRUE(game.start_wave_early().ok);
    while (game.enemies().empty()) game.update(0.05);
    // The enemy belongs to the local game, so its numbers are copied out before both go.
    const Enemy& enemy = *game.enemies().front();
    return {enemy.max_hp(), enemy.hp(), *scale_for_wave(enemy.type(), wave).max_hp};
}

// The level's factor on wave `wave`'s hit points, with the wave's ease on a
// level that caps the rise between waves.
double level_factor(Difficulty level, int wave) {
    const DifficultyRules& rules = difficulty_rules(level);
    // The last entry is the ease for `wave`. An empty list counts as 1.0, which leaves the level's
    // factor alone.
    const std::vector<double> eases = wave_eases(rules.enemy_hp_factor, rules.max_wave_rise, wave);
    return rules.enemy_hp_factor * (eases.empty() ? 1.0 : eases.back());
}

TEST(DifficultyTest, SpawnedEnemiesCarryTheLevelsHitPoints) {
    for (const int wave : {1, 10, 25}) {
        SCOPED_TRACE("wave " + std::to_string(wave));
        const FirstSpawn normal = first_spawn_of_wave(Difficulty::normal, wave);
        EXPECT_EQ(normal.max_hp, normal.scaled_max_hp);
        EXPECT_EQ(normal.hp, normal.max_hp);
        for (const Difficulty level : {Difficulty::easy, Difficulty::hard}) {
            const FirstSpawn spawn = first_spawn_of_wave(level, wave);
            const double factor = level_factor(level, wave);
            // The wave scaling is already a whole number before the level's factor is applied and
            // rounded again; a half goes to the even neighbour, so 4.5 gives 4 and 5.5 gives 6.
            // Both sides come from the same enemy, so the check holds whichever kind spawned.
            EXPECT_EQ(spawn.max_hp, round_half_even(spawn.scaled_max_hp * factor)) << to_string(level);
            EXPECT_EQ(spawn.hp, spawn.max_hp) << "starts at full health";
        }
    }
}

TEST(DifficultyTest, EnemiesAddedOutsideTheScheduleFollowTheLevelUnlessOverridden) {
    RandomSource source{5};
    GameState easy{GameOptions{.difficulty = Difficulty::easy, .rng = source.fn()}};
    const int scaled = *scale_for_wave("professor", 12).max_hp;
    const auto plain = easy.add_enemy("professor", 12);
    EXPECT_EQ(plain->max_hp(), round_half_even(scaled * level_factor(Difficulty::easy, 12)));

    EnemyOverrides fixed;
    // The override is final: were the easy factor applied on top of it, the result would no longer
    // be 500.
    fixed.max_hp = 500;
    EXPECT_EQ(easy.add_enemy("professor", 12, fixed)->max_hp(), 500);
}

}  // namespace
}  // namespace orvel
