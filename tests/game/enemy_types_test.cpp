/*
 * Pins the enemy catalogue and the wave scaling to literal figures, so a changed number shows up
 * as a failing row. The catalogue tests read ENEMY_TYPES directly; the scaling tests call
 * scale_for_wave and inspect its optional fields, where an absent field is as much part of the
 * answer as a value. The boss is split over two tables, with its own figures before wave 10 and
 * the general scaling from then on.
 */
#include "game/enemy_types.hpp"

#include <gtest/gtest.h>

namespace orvel {
namespace {

TEST(EnemyCatalogue, HoldsEveryKindInKindOrder) {
    std::vector<std::string> expected;
    for (EnemyKind kind : all_kinds<EnemyKind>()) expected.emplace_back(to_string(kind));
    EXPECT_EQ(ENEMY_TYPES.keys(), expected);
    const EnemyType& glider = ENEMY_TYPES.at("glider");
    EXPECT_TRUE(glider.flying);
    EXPECT_EQ(glider.bash, 0);
    EXPECT_EQ(ENEMY_TYPES.at("boss").name, "졸업유예 보스");
    EXPECT_EQ(ENEMY_TYPES.at("car").color, (Rgb{52, 58, 64}));
    // The fields after the route chance keep their places in the table.
    EXPECT_EQ(ENEMY_TYPES.at("professor").leak, 2);
    EXPECT_DOUBLE_EQ(ENEMY_TYPES.at("shield").armor_cap, 0.78);
    EXPECT_TRUE(ENEMY_TYPES.at("boss").boss);
    EXPECT_FALSE(ENEMY_TYPES.at("car").boss);
    // An unknown key gives null through find but an exception through at.
    EXPECT_EQ(ENEMY_TYPES.find("dean"), nullptr);
    EXPECT_THROW(ENEMY_TYPES.at("dean"), std::out_of_range);
}

TEST(WaveScaling, StatsPerKindAndWave) {
    struct Case { const char* kind; int wave; int max_hp; int gold; double speed; double armor; };
    // Exact halves go to the even neighbour: 82.5 becomes 82, while 379.5 becomes 380. Rounding
    // halves upwards would break the first, cutting them off the second.
    const Case cases[] = {
        {"freshman", 1, 55, 10, 23.12, 0.0},
        {"freshman", 6, 82, 13, 54.4, 0.0},        // 82.5 -> 82
        {"glider", 6, 142, 31, 51.2, 0.05},        // 142.5 -> 142
        {"freshman", 19, 380, 20, 100.64, 0.195},  // 379.5 -> 380
        {"glider", 19, 656, 48, 94.72, 0.245},     // 655.5 -> 656
        {"freshman", 11, 195, 16, 80.24, 0.075},   // gold 15.5 -> 16
        {"athlete", 21, 851, 32, 159.84, 0.325},  // gold 31.5 -> 32
        {"swarm", 10, 75, 6, 134.52, 0.06},
        {"shield", 17, 1212, 53, 73.84, 0.78},     // 0.785 capped
        {"professor", 25, 3014, 74, 44.4, 0.68},   // 0.705 capped
        {"swarm", 9, 48, 6, 105.02, 0.045},        // last band before the jump
        {"boss", 10, 8736, 329, 27.36, 0.38},      // scaled like any kind from 10 on
        {"boss", 16, 15792, 402, 33.12, 0.47},      // gold 401.5 -> 402
        {"boss", 25, 26376, 510, 35.52, 0.605},
    };
    for (const auto& c : cases) {
        const EnemyOverrides o = scale_for_wave(c.kind, c.wave);
        SCOPED_TRACE(std::string(c.kind) + " wave " + std::to_string(c.wave));
        EXPECT_EQ(o.max_hp, c.max_hp);
        EXPECT_EQ(o.gold, c.gold);
        // Both are dereferenced below, so an absent one must end the test here.
        ASSERT_TRUE(o.speed && o.armor);
        EXPECT_NEAR(*o.speed, c.speed, 1e-9);
        EXPECT_NEAR(*o.armor, c.armor, 1e-9);
        // Only the four scaled fields are present.
        EXPECT_FALSE(o.name || o.flying || o.hp || o.radius || o.color || o.bash);
    }
}

TEST(WaveScaling, EarlyBossGetsItsOwnStats) {
    struct Case { int wave; int max_hp; int gold; double speed; double armor; int bash; bool trainee; };
    // Flat up to wave 5, then a step per wave from 6: wave 8 has 1580 + 2 * 180 = 1940 hp and 165
    // + 2 * 15 = 195 gold.
    const Case cases[] = {
        {1, 720, 120, 18, 0.12, 16, true},  {5, 720, 120, 18, 0.12, 16, true},
        {6, 1580, 165, 20.5, 0.20, 22, false}, {7, 1760, 180, 21, 0.22, 22, false},
        {8, 1940, 195, 21.5, 0.24, 22, false}, {9, 2120, 210, 22, 0.26, 22, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("wave " + std::to_string(c.wave));
        const EnemyOverrides o = scale_for_wave("boss", c.wave);
        EXPECT_EQ(o.max_hp, c.max_hp);
        EXPECT_EQ(o.gold, c.gold);
        // An absent field turns into -1, which matches no row, so the check fails without reading
        // an empty optional.
        EXPECT_NEAR(o.speed.value_or(-1), c.speed, 1e-9);
        EXPECT_NEAR(o.armor.value_or(-1), c.armor, 1e-9);
        EXPECT_EQ(o.bash, c.bash);
        if (c.trainee) {
            EXPECT_EQ(o.name, "졸업유예 수습생");
        } else {
            EXPECT_EQ(o.name, std::nullopt);
        }
        EXPECT_FALSE(o.radius || o.color || o.flying || o.hp);
    }
    // The boss's own table ends at wave 9; this is why the boss rows of the general table carry
    // neither bash nor name.
    EXPECT_EQ(boss_scale(10), std::nullopt);
    EXPECT_EQ(boss_scale(25), std::nullopt);
}

TEST(WaveScaling, UnknownKindIsRejected) {
    EXPECT_THROW(scale_for_wave("dean", 3), std::out_of_range);
}

TEST(EnemyCatalogue, AvoidChancePerKind) {
    struct Case { const char* kind; double chance; };
    const Case cases[] = {
        {"swarm", 0.82}, {"freshman", 0.72}, {"athlete", 0.55}, {"professor", 0.48}, {"shield", 0.4},
        {"car", 0.28},   {"boss", 0.18},     {"glider", 0.0},   {"balloon", 0.0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(ENEMY_TYPES.at(c.kind).avoid_chance, c.chance) << c.kind;
}

}  // namespace
}  // namespace orvel
