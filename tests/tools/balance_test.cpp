// The levels keep their promise with the built-in players, on a few seeds:
// normal is won by a strong player, easy by a beginner, and hard by a strong
// player only some of the time. orvel-sim measures the same over many seeds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/shipped_maps.hpp"
#include "tools/simulator.hpp"

namespace orvel::tools {
namespace {

struct BalanceCase {
    Difficulty level;
    std::string strategy;
    std::vector<std::uint64_t> seeds;
    int fewest_victories;
    int most_victories;
};

TEST(BalanceTest, EachLevelIsAsHardAsPromised) {
    const std::vector<BalanceCase> cases{
        {Difficulty::normal, "strong", {1, 2}, 2, 2},
        {Difficulty::easy, "basic", {1, 2}, 2, 2},
        // Neither always won nor always lost.
        {Difficulty::hard, "strong", {6, 7}, 1, 1},
    };
    for (const BalanceCase& c : cases) {
        SCOPED_TRACE(std::string(to_string(c.level)) + " with " + c.strategy);
        int victories = 0;
        for (const std::uint64_t seed : c.seeds) {
            SimOptions options;
            options.seed = seed;
            options.strategy = c.strategy;
            options.difficulty = c.level;
            const GameReport report = play_game(options);
            EXPECT_NE(report.status, GameStatus::playing) << "seed " << seed;
            if (report.status == GameStatus::victory) ++victories;
        }
        EXPECT_GE(victories, c.fewest_victories);
        EXPECT_LE(victories, c.most_victories);
    }
}

TEST(BalanceTest, ABeginnerWinsNearlyEveryEasyGame) {
    // As `orvel-sim --difficulty easy --games 40 --seed 1` counts them.
    constexpr int GAMES = 40;
    constexpr int FEWEST_VICTORIES = 36;
    int victories = 0;
    for (int game = 0; game < GAMES; ++game) {
        SimOptions options;
        options.seed = 1 + static_cast<std::uint64_t>(game);
        options.difficulty = Difficulty::easy;
        if (play_game(options).status == GameStatus::victory) ++victories;
    }
    EXPECT_GE(victories, FEWEST_VICTORIES);
}

// Each map beside the campus is balanced before it ships: on normal a strong
// player wins nearly every game and a beginner gets past the first waves, as
// `orvel-sim --map ID --strategy S --games 20 --seed 1` counts them.
TEST(BalanceTest, EachNewMapIsWonByAStrongPlayerAndLastsABeginnerEightWaves) {
    constexpr int GAMES = 20;
    constexpr int FEWEST_STRONG_VICTORIES = 18;
    constexpr int BASIC_MEDIAN_WAVE = 8;
    const MapShelf shelf = shipped_maps();
    ASSERT_GE(shelf.maps.size(), 3u);
    for (const ShelvedMap& shelved : shelf.maps) {
        if (shelved.layout->id == campus_layout().id) continue;
        SCOPED_TRACE(shelved.layout->id);
        int victories = 0;
        std::vector<int> waves;
        for (int game = 0; game < GAMES; ++game) {
            SimOptions options;
            options.seed = 1 + static_cast<std::uint64_t>(game);
            options.map = shelved.layout;
            options.strategy = "strong";
            if (play_game(options).status == GameStatus::victory) ++victories;
            options.strategy = "basic";
            waves.push_back(play_game(options).wave);
        }
        EXPECT_GE(victories, FEWEST_STRONG_VICTORIES);
        std::sort(waves.begin(), waves.end());
        EXPECT_GE(waves[(GAMES - 1) / 2], BASIC_MEDIAN_WAVE);  // the lower middle one
    }
}

}  // namespace
}  // namespace orvel::tools
