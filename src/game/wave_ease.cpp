#include "game/wave_ease.hpp"

#include "game/enemy_types.hpp"
#include "game/types.hpp"
#include "game/wave.hpp"

namespace orvel {

namespace {

// Rounding each enemy's hit points may leave an eased wave a hair above the
// cap: the ease shrinks by this step until it is not.
constexpr double EASE_STEP = 0.999;

}  // namespace

int level_hp(int scaled_hp, double factor) { return static_cast<int>(round_half_even(scaled_hp * factor)); }

double scaled_wave_weight(int wave, double factor) {
    double weight = 0.0;
    for (const KindCount& kind : wave_makeup(wave)) {
        const int hp = scale_for_wave(kind.kind, wave).max_hp.value_or(0);
        weight += static_cast<double>(kind.count) * (factor == 1.0 ? hp : level_hp(hp, factor));
    }
    return weight;
}

std::vector<double> wave_eases(double hp_factor, double max_rise, int last) {
    std::vector<double> eases;
    if (max_rise <= 0.0) return eases;
    double before = 0.0;  // the last wave's eased weight
    for (int wave = 1; wave <= last; ++wave) {
        double ease = 1.0;
        double weight = scaled_wave_weight(wave, hp_factor);
        const double most = max_rise * before;
        if (wave > 1 && weight > most && weight > 0.0) {
            ease = most / weight;
            weight = scaled_wave_weight(wave, hp_factor * ease);
            while (weight > most) {
                ease *= EASE_STEP;
                weight = scaled_wave_weight(wave, hp_factor * ease);
            }
        }
        eases.push_back(ease);
        before = weight;
    }
    return eases;
}

}  // namespace orvel
