#pragma once
// The three levels of play. "Normal" is the game exactly as tuned; the other
// two change only the few numbers in their row of the table below.

#include <optional>
#include <string_view>

namespace orvel {

// Normal first: a value-initialised level is the game as tuned.
enum class Difficulty { normal, easy, hard };

// "easy", "normal" or "hard": the words files and command lines use.
std::string_view to_string(Difficulty level);
// The level named by one of those words; absent for any other text.
std::optional<Difficulty> parse_difficulty(std::string_view text);

// The level after this one when the player cycles: easy, normal, hard, easy, ...
Difficulty next_difficulty(Difficulty level);

// Every number a level changes.
struct DifficultyRules {
    int gold = 0;               // gold at the start
    int museum_hp = 0;          // museum hit points at the start
    double enemy_hp_factor = 1; // every spawned enemy's hit points, times this
    // Most a wave may outweigh the one before it (the sum of its enemies' hit
    // points); a heavier wave's hit points are eased down to it. 0: no cap.
    double max_wave_rise = 0;
};

// The row of the level in the one table of levels.
const DifficultyRules& difficulty_rules(Difficulty level);

}  // namespace orvel
