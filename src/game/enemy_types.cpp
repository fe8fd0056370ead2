#include "game/enemy_types.hpp"
#include "lang/text_mark.hpp"

#include <algorithm>

namespace orvel {

namespace {

// The boss comes as a trainee up to wave 5 and on its own early table up to
// wave 9; after that it leaks harder.
constexpr int LAST_TRAINEE_WAVE = 5;
constexpr int LAST_EARLY_BOSS_WAVE = 9;
constexpr int BOSS_LEAK_MID = 3;
constexpr int BOSS_LEAK_LATE = 5;

// Each multiplier is computed on its own before it meets a catalogue value:
// the exact halves that round to even only appear in this order.
double hp_multiplier(int wave) {
    if (wave <= 1) return 1.0;
    if (wave == 2) return 1.06;
    if (wave == 3) return 1.12;
    if (wave == 4) return 1.18;
    if (wave <= 9) return 1.18 + 0.16 * (wave - 4);
    return 2.7 + 0.42 * (wave - 9);
}

double reward_multiplier(int wave) { return 1 + 0.055 * (wave - 1); }

double speed_multiplier(int wave) {
    if (wave == 1) return 0.34;
    if (wave == 2) return 0.48;
    if (wave == 3) return 0.6;
    if (wave == 4) return 0.7;
    if (wave <= 9) return std::min(1.1, 0.74 + 0.03 * (wave - 4));
    return std::min(1.48, 1.1 + 0.04 * (wave - 9));
}

}  // namespace

std::optional<EnemyOverrides> boss_scale(int wave) {
    if (wave <= LAST_TRAINEE_WAVE) {
        EnemyOverrides trainee;
        trainee.max_hp = 720;
        trainee.gold = 120;
        trainee.speed = 18.0;
        trainee.armor = 0.12;
        trainee.bash = 16;
        trainee.name = N_("졸업유예 수습생");
        return trainee;
    }
    if (wave <= LAST_EARLY_BOSS_WAVE) {
        const int k = wave - LAST_TRAINEE_WAVE;
        EnemyOverrides boss;
        boss.max_hp = 1400 + 180 * k;
        boss.gold = 150 + 15 * k;
        boss.speed = 20 + 0.5 * k;
        boss.armor = 0.18 + 0.02 * k;
        boss.bash = 22;
        return boss;
    }
    return std::nullopt;
}

EnemyOverrides scale_for_wave(const std::string& type_key, int wave) {
    const EnemyType& base = ENEMY_TYPES.at(type_key);
    if (base.boss) {
        if (auto early = boss_scale(wave)) return *early;
    }
    const double hp_mult = hp_multiplier(wave);
    const double gold_mult = reward_multiplier(wave);
    const double speed_mult = speed_multiplier(wave);
    const double cap = base.armor_cap;

    EnemyOverrides scaled;
    scaled.max_hp = static_cast<int>(round_half_even(base.max_hp * hp_mult));
    scaled.gold = static_cast<int>(round_half_even(base.gold * gold_mult));
    scaled.speed = base.speed * speed_mult;
    scaled.armor = std::min(cap, base.armor + 0.015 * std::max(0, wave - 6));
    return scaled;
}

int leak_amount(const std::string& type_key, int wave) {
    const EnemyType& kind = ENEMY_TYPES.at(type_key);
    if (!kind.boss || wave <= LAST_TRAINEE_WAVE) return kind.leak;
    return wave <= LAST_EARLY_BOSS_WAVE ? BOSS_LEAK_MID : BOSS_LEAK_LATE;
}

}  // namespace orvel
