/*
 * Holds the spawn tables and picks the rows that describe a given wave. Small constexpr builders
 * turn each table line into a row, which names a rule and its numbers but not the final count.
 * Waves below `FIRST_RECIPE_WAVE` are looked up by index; later ones go through the recipes in
 * order until one matches. The spans handed out point into constant arrays of static storage, so
 * callers may keep them.
 */
#include "game/wave_recipes.hpp"

#include <algorithm>
#include <array>

namespace orvel {
namespace {

using R = CountRule;

// The builders fill `WaveRow` by position, so a change to its field order has to be followed in
// all of them.
constexpr WaveRow n(std::string_view kind, int count, double delay) {
    return WaveRow{kind, R::fixed, static_cast<double>(count), 0, 1, delay, true};
}
constexpr WaveRow boss(double delay) { return WaveRow{"boss", R::fixed, 1.0, 0, 1, delay, false}; }
constexpr WaveRow times(std::string_view kind, double factor, double delay) {
    return WaveRow{kind, R::base_times, factor, 0, 1, delay, true};
}
// The divisor goes into `value`; the field named `divisor` is read for stepped rows only.
constexpr WaveRow over(std::string_view kind, double divisor, double delay) {
    return WaveRow{kind, R::base_over, divisor, 0, 1, delay, true};
}
// One enemy at wave `offset`, then one more every `divisor` waves: offset 8 and divisor 5 give 1
// in wave 10 and 2 in wave 15.
constexpr WaveRow step(std::string_view kind, int offset, int divisor, double delay) {
    return WaveRow{kind, R::stepped, 0.0, offset, divisor, delay, true};
}
constexpr WaveRow share(std::string_view kind, double factor, double delay) {
    return WaveRow{kind, R::base_share, factor, 0, 1, delay, true};
}
constexpr WaveRow rest(std::string_view kind, double delay) {
    return WaveRow{kind, R::base_rest, 0.0, 0, 1, delay, true};
}

constexpr std::array W1{n("freshman", 3, 1.5), n("swarm", 1, 1.2)};
constexpr std::array W2{n("freshman", 4, 1.0), n("swarm", 2, 0.7)};
constexpr std::array W3{n("freshman", 3, 0.85), n("swarm", 3, 0.55), n("athlete", 1, 0.8)};
constexpr std::array W4{n("freshman", 3, 0.75), n("swarm", 3, 0.5), n("athlete", 2, 0.65),
                        n("professor", 1, 1.0)};
constexpr std::array W5{boss(2.0), n("freshman", 2, 0.9), n("swarm", 2, 0.55), n("athlete", 1, 0.8),
                        n("glider", 1, 1.4)};
constexpr std::array W6{n("freshman", 3, 0.65), n("swarm", 3, 0.4), n("athlete", 2, 0.55),
                        n("professor", 1, 0.9), n("glider", 2, 1.1)};
constexpr std::array W7{n("athlete", 3, 0.5), n("swarm", 3, 0.38), n("professor", 2, 0.8),
                        n("glider", 2, 1.0), n("shield", 1, 1.1)};
constexpr std::array W8{n("athlete", 3, 0.48), n("swarm", 4, 0.35), n("professor", 2, 0.75),
                        n("glider", 2, 0.95), n("shield", 2, 0.95), n("car", 1, 0.9)};
constexpr std::array W9{n("athlete", 4, 0.45), n("swarm", 4, 0.32), n("professor", 2, 0.7),
                        n("glider", 2, 0.9), n("shield", 2, 0.9), n("car", 1, 0.85)};

// `early_wave_rows` indexes this with wave - 1, so its length must stay `FIRST_RECIPE_WAVE` - 1.
constexpr std::array<std::span<const WaveRow>, 9> EARLY_WAVES{W1, W2, W3, W4, W5, W6, W7, W8, W9};

// Recipe 1, every fifth wave: a boss leads.
constexpr std::array BOSS_WAVE_ROWS{
    boss(0.7),
    over("professor", 2.6, 0.65),
    step("shield", 7, 4, 0.8),
    step("car", 8, 5, 0.75),
    times("swarm", 0.8, 0.22),
    over("athlete", 3.5, 0.4),
    step("glider", 5, 4, 0.9),
    step("balloon", 10, 3, 1.15),
};

// Recipe 2, every third wave: a rush of athletes.
constexpr std::array RUSH_WAVE_ROWS{
    times("athlete", 0.85, 0.32),
    step("car", 8, 4, 0.7),
    over("swarm", 2.2, 0.24),
    over("professor", 4.5, 0.65),
    step("shield", 7, 4, 0.8),
    step("glider", 5, 3, 0.85),
    step("balloon", 10, 4, 1.05),
};

// Recipe 3, every other wave: the base split among four walkers.
constexpr std::array MIXED_WAVE_ROWS{
    share("freshman", 0.22, 0.45),
    share("professor", 0.18, 0.65),
    share("athlete", 0.22, 0.38),
    rest("swarm", 0.24),
    step("glider", 5, 3, 0.95),
    step("shield", 7, 3, 0.85),
    step("balloon", 10, 3, 1.15),
    step("car", 8, 3, 0.75),
};

// The order decides: wave 15 divides by both 5 and 3 and gets the boss recipe. The last entry's
// divisor of 0 takes whatever is left, so a recipe placed after it would not be reached.
constexpr std::array RECIPES{
    WaveRecipe{1, 5, 7.0, 1.5, false, BOSS_WAVE_ROWS},
    WaveRecipe{2, 3, 9.0, 1.8, false, RUSH_WAVE_ROWS},
    WaveRecipe{3, 0, 8.0, 2.1, true, MIXED_WAVE_ROWS},
};

}  // namespace

std::span<const WaveRow> early_wave_rows(int wave) {
    if (wave < 1 || wave >= FIRST_RECIPE_WAVE) return {};
    return EARLY_WAVES[static_cast<std::size_t>(wave - 1)];
}

std::span<const WaveRecipe> wave_recipes() { return RECIPES; }

const WaveRecipe& recipe_for_wave(int wave) {
    for (const WaveRecipe& recipe : RECIPES) {
        // The zero test has to come first, because a remainder by 0 is undefined.
        if (recipe.wave_divisor == 0 || wave % recipe.wave_divisor == 0) return recipe;
    }
    return RECIPES.back();
}

// Falls from 1.12 in wave 1 to 0.76 in wave 9, then from 0.7 in wave 10 to its floor of 0.28 at
// wave 24.
double delay_scale(int wave) {
    if (wave < FIRST_RECIPE_WAVE) return std::max(0.5, 1.12 - (wave - 1) * 0.045);
    return std::max(0.28, 0.7 - (wave - 10) * 0.03);
}

}  // namespace orvel
