#include "game/difficulty.hpp"

#include <array>

namespace orvel {

namespace {

// A wave on easy weighs at most this many times the one before it.
constexpr double EASY_MAX_WAVE_RISE = 1.34;

struct LevelRow {
    Difficulty level;
    std::string_view name;
    DifficultyRules rules;
};

// Normal keeps the game's own numbers. Easy lets a first game through to the
// end with plain play, its waves growing steadily instead of in leaps (the
// first recipe waves and the boss waves would jump); hard asks for a
// well-planned defence and still loses some of those games.
constexpr std::array<LevelRow, 3> LEVELS{{
    {Difficulty::normal, "normal", {.gold = 520, .museum_hp = 28, .enemy_hp_factor = 1.0}},
    {Difficulty::easy, "easy", {.gold = 700, .museum_hp = 40, .enemy_hp_factor = 0.55, .max_wave_rise = EASY_MAX_WAVE_RISE}},
    {Difficulty::hard, "hard", {.gold = 450, .museum_hp = 20, .enemy_hp_factor = 1.04}},
}};

static_assert(
    [] {
        for (std::size_t i = 0; i < LEVELS.size(); ++i) {
            if (static_cast<std::size_t>(LEVELS[i].level) != i) return false;
        }
        return true;
    }(),
    "LEVELS is indexed by the level");

const LevelRow& row_of(Difficulty level) { return LEVELS[static_cast<std::size_t>(level)]; }

}  // namespace

std::string_view to_string(Difficulty level) { return row_of(level).name; }

std::optional<Difficulty> parse_difficulty(std::string_view text) {
    for (const LevelRow& row : LEVELS) {
        if (row.name == text) return row.level;
    }
    return std::nullopt;
}

Difficulty next_difficulty(Difficulty level) {
    switch (level) {
    case Difficulty::easy: return Difficulty::normal;
    case Difficulty::normal: return Difficulty::hard;
    case Difficulty::hard: return Difficulty::easy;
    }
    return Difficulty::normal;
}

const DifficultyRules& difficulty_rules(Difficulty level) { return row_of(level).rules; }

}  // namespace orvel
