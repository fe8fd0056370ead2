#pragma once
// Hit points per wave as a level sets them: its factor on every enemy's hit
// points and, on a level that caps how much heavier a wave may be than the one
// before it, the ease of each wave that would rise more. A wave's weight is
// the sum of the hit points of every enemy it sends.

#include <vector>

namespace orvel {

// One enemy's hit points after the wave's scaling (`scaled_hp`), times
// `factor`, rounded as the game rounds them.
int level_hp(int scaled_hp, double factor);

// The weight of wave `wave` with every enemy's hit points times `factor`.
double scaled_wave_weight(int wave, double factor);

// The ease of waves 1 to `last` (wave w at index w - 1): what their hit points
// are multiplied by besides `hp_factor` so that no wave outweighs the one
// before it by more than `max_rise`. Empty when `max_rise` is 0 (no cap).
std::vector<double> wave_eases(double hp_factor, double max_rise, int last);

}  // namespace orvel
