#pragma once
// The make-up of every wave as constant tables: waves 1-9 listed entry by entry,
// later waves built from one of three recipes whose counts grow with the wave.

#include <span>
#include <string_view>

namespace orvel {

// How a recipe row turns the wave number into a count (a fraction the adding
// step truncates toward zero).
enum class CountRule {
    fixed,         // `value` itself
    base_times,    // recipe base × value
    base_over,     // recipe base / value
    stepped,       // 1 + floor((wave - offset) / divisor)
    base_share,    // trunc(value × recipe base), counted toward `base_rest`
    base_rest,     // recipe base minus every `base_share` count so far
};

struct WaveRow {
    std::string_view kind;      // enemy kind key
    CountRule rule = CountRule::fixed;
    double value = 0.0;         // count, factor or divisor, as the rule says
    int offset = 0;             // `stepped` only
    int divisor = 1;            // `stepped` only
    double delay = 0.0;         // base delay in seconds
    bool scaled = true;         // false: boss entries keep their delay as given
};

// A recipe for waves from 10 on: base = base_const + base_per_wave × wave,
// with the product truncated first when `truncate_product` is set.
struct WaveRecipe {
    int number = 0;             // 1, 2 or 3: the order in which recipes are tested
    int wave_divisor = 0;       // applies when wave % wave_divisor == 0 (0: always)
    double base_const = 0.0;
    double base_per_wave = 0.0;
    bool truncate_product = false;
    std::span<const WaveRow> rows;
};

// First wave that follows a recipe instead of the fixed table.
inline constexpr int FIRST_RECIPE_WAVE = 10;

// Rows of waves 1 to 9 (wave w at index w - 1), in the order of adding.
std::span<const WaveRow> early_wave_rows(int wave);

// The three recipes, in the order they are tested.
std::span<const WaveRecipe> wave_recipes();

// The recipe that composes wave `wave` (>= FIRST_RECIPE_WAVE): the first whose
// divisor divides it.
const WaveRecipe& recipe_for_wave(int wave);

// Seconds between spawns shrink as waves go on.
double delay_scale(int wave);

}  // namespace orvel
