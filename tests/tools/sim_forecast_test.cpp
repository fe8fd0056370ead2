// The forecasts the simulator makes on the last tick before each wave,
// measured against what the wave then did: a wave left to itself should end
// within the forecast's range nearly always.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tools/simulator.hpp"

namespace orvel::tools {
namespace {

TEST(SimForecastTest, WavesPlayedWithoutCommandsEndWithinTheirForecast) {
    constexpr int GAMES = 20;
    constexpr double LEAST_WITHIN = 0.8;
    int without_commands = 0;
    int within = 0;
    for (int game = 0; game < GAMES; ++game) {
        SimOptions options;
        options.seed = 1 + static_cast<std::uint64_t>(game);
        options.forecast = true;
        const GameReport report = play_game(options);
        SCOPED_TRACE("seed " + std::to_string(options.seed));
        ASSERT_FALSE(report.forecasts.empty());
        int museum = report.max_museum_hp;
        int wave = 0;
        for (const ForecastRow& row : report.forecasts) {
            // One row per wave in order, each forecast from the museum as the wave found it.
            EXPECT_EQ(row.wave, ++wave);
            EXPECT_EQ(row.museum_before, museum);
            EXPECT_LE(row.forecast_min, row.forecast_max);
            EXPECT_LE(row.forecast_max, row.museum_before);
            museum = row.museum_after;
            if (row.commands_in_wave != 0) continue;
            ++without_commands;
            if (row.forecast_min <= row.museum_after && row.museum_after <= row.forecast_max) ++within;
        }
        EXPECT_EQ(wave, report.status == GameStatus::victory ? 25 : report.wave);
    }
    ASSERT_GT(without_commands, 0);
    EXPECT_GE(within, LEAST_WITHIN * without_commands) << within << " of " << without_commands;
}

}  // namespace
}  // namespace orvel::tools
