#pragma once
// A game's statistics as text: the per-wave table that `orvel-sim --table`
// prints and the CSV rows that `--csv` writes. Plain functions of the numbers,
// so the same game always gives the same text.

#include <cstdint>
#include <string>

#include "game/stats.hpp"

namespace orvel::tools {

// One line per wave, with a heading, then one line per tower kind built and
// the most valuable tower. Every line ends with a line break.
std::string format_stats_table(const GameStats& stats);

// The CSV heading: game, seed, strategy, wave, then the wave's numbers
// (leaks per enemy kind in catalogue order, gold per source and per use).
std::string stats_csv_header();
// One CSV row per wave of the game, each ending with a line break.
std::string stats_csv_rows(const GameStats& stats, int game_number, std::uint64_t seed, const std::string& strategy);

}  // namespace orvel::tools
