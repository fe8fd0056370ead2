#pragma once
// A game's statistics as text: the per-wave table that `orvel-sim --table`
// prints and the CSV rows that `--csv` writes. Plain functions of the numbers,
// so the same game always gives the same text.

#include <cstdint>
#include <string>
#include <vector>

#include "game/difficulty.hpp"
#include "game/stats.hpp"

namespace orvel::tools {

// One line per wave, with a heading, then one line per tower kind built and
// the most valuable tower. Every line ends with a line break. Each wave shows
// its weight on the game's level.
std::string format_stats_table(const GameStats& stats, Difficulty level);

// The CSV heading: game, seed, strategy, wave, then the wave's numbers
// (leaks per enemy kind in catalogue order, gold per source and per use).
std::string stats_csv_header();
// One CSV row per wave of the game, each ending with a line break.
std::string stats_csv_rows(const GameStats& stats, int game_number, std::uint64_t seed, const std::string& strategy,
                           Difficulty level);

// A wave's forecast, made on the last tick before it started, beside what
// the wave then did.
struct ForecastRow {
    int wave = 0;
    int museum_before = 0;
    int forecast_min = 0;
    int forecast_max = 0;
    int museum_after = 0;      // when the wave was cleared, or 0 when the museum fell
    int commands_in_wave = 0;  // commands given from the wave's start to its end
};

// The heading of the forecast CSV, and one row per forecast of a game.
std::string forecast_csv_header();
std::string forecast_csv_rows(const std::vector<ForecastRow>& rows, std::uint64_t seed, Difficulty level);

}  // namespace orvel::tools
