// A wave's weight on each level, and the steady rise that easy keeps to.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/difficulty.hpp"
#include "game/forecast.hpp"
#include "game/state.hpp"
#include "game/wave_ease.hpp"

namespace orvel {
namespace {

constexpr int LAST_WAVE = WaveManager::DEFAULT_TOTAL_WAVES;

TEST(WaveEaseTest, EasyRisesSteadilyAndStaysLighterThanNormal) {
    // From wave 4 on no wave may outweigh the one before it by more than this.
    constexpr double MOST_RISE = 1.35;
    for (int wave = 1; wave <= LAST_WAVE; ++wave) {
        SCOPED_TRACE("wave " + std::to_string(wave));
        const double easy = wave_weight(Difficulty::easy, wave);
        EXPECT_GT(easy, 0.0);
        EXPECT_LT(easy, wave_weight(Difficulty::normal, wave));
        if (wave >= 4) {
            EXPECT_LE(easy, MOST_RISE * wave_weight(Difficulty::easy, wave - 1));
        }
    }
}

TEST(WaveEaseTest, NormalAndHardWeighTheirWavesAsTuned) {
    struct Case {
        int wave;
        double normal;
    };
    // Wave 1: three freshmen of 55 and one swarm of 24; wave 5: the trainee
    // boss of 720 leads; wave 10: the first recipe wave.
    const Case cases[] = {{1, 3 * 55 + 24}, {5, 1206}, {10, 23204}, {25, 140632}};
    for (const Case& c : cases) {
        SCOPED_TRACE("wave " + std::to_string(c.wave));
        EXPECT_EQ(wave_weight(Difficulty::normal, c.wave), c.normal);
        EXPECT_GT(wave_weight(Difficulty::hard, c.wave), c.normal);
    }
    EXPECT_TRUE(wave_eases(1.0, 0.0, LAST_WAVE).empty());
}

TEST(WaveEaseTest, TheWeightIsWhatTheGameSpawns) {
    for (const Difficulty level : {Difficulty::easy, Difficulty::normal}) {
        SCOPED_TRACE(std::string(to_string(level)));
        // No towers: every enemy walks through, and each wave starts at once.
        GameState game{GameOptions{.difficulty = level, .museum_hp = 100000, .seed = 8}};
        std::map<int, double> spawned;
        while (game.playing() && game.wm().current < LAST_WAVE) {
            if (!game.wm().active) game.start_wave_early();
            for (const auto& enemy : game.update(0.25).spawned) spawned[game.wm().current] += enemy->max_hp();
        }
        while (game.playing()) {
            for (const auto& enemy : game.update(0.25).spawned) spawned[game.wm().current] += enemy->max_hp();
        }
        ASSERT_EQ(spawned.size(), static_cast<std::size_t>(LAST_WAVE));
        for (const auto& [wave, weight] : spawned) EXPECT_EQ(weight, wave_weight(level, wave)) << "wave " << wave;
    }
}

}  // namespace
}  // namespace orvel
