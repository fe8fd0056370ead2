/*
 * Takes a barricade through construction, upgrade, damage, repair and sale, which all work on the
 * same hit points, tier and invested sum. An upgrade carries the share of health into the next
 * tier, and the sale price depends on both health and investment. Once hit points reach zero the
 * barricade stays dead: it returns no thorns, ignores repairs and sells for nothing. Hit points
 * are often set directly through BarricadeTestAccess, so that a case starts from an exact value.
 */
#include "game/barricade.hpp"
#include "support/barricade_test_access.hpp"

#include <gtest/gtest.h>

namespace orvel {
namespace {

// Changes only the hit points; tier 0 and its maximum of 120 stay, so `hp` / 120 is the share of
// health left.
Barricade damaged_tier0(double hp) {
    Barricade b("tower->c1", 10.0, 20.0);
    BarricadeTestAccess::set_hp(b, hp);
    return b;
}

TEST(BarricadeIds, CountOnFromOneBarricadeToTheNext) {
    const Barricade first("spawn->gate", 0, 0);
    const Barricade second("spawn->gate", 0, 0);
    ASSERT_EQ(first.id().rfind('b', 0), 0u);
    // Other tests in the process may have drawn ids already, so only the step between two
    // neighbours is fixed, never the number itself.
    EXPECT_EQ(std::stoi(second.id().substr(1)), std::stoi(first.id().substr(1)) + 1);
}

TEST(BarricadeConstruction, StartsAsAFullTierZero) {
    const Barricade b("tower->c1", 12.5, 40.0);
    EXPECT_EQ(b.edge_id(), "tower->c1");
    EXPECT_DOUBLE_EQ(b.x(), 12.5);
    EXPECT_DOUBLE_EQ(b.y(), 40.0);
    EXPECT_EQ(b.tier(), 0);
    EXPECT_EQ(b.name(), "목재 바리케이드");
    EXPECT_EQ(b.max_hp(), 120);
    EXPECT_DOUBLE_EQ(b.hp(), 120.0);
    EXPECT_EQ(b.thorns(), 0);
    EXPECT_EQ(b.color(), (Rgb{196, 165, 116}));
    EXPECT_EQ(b.invested(), 100);
    EXPECT_TRUE(b.is_alive());
    EXPECT_EQ(Barricade::base_cost(), 100);
}

// Zero is a real cost here and must not be mistaken for "not given", which invests the base cost
// of 100.
TEST(BarricadeConstruction, AGivenCostIsInvestedEvenWhenZero) {
    EXPECT_EQ(Barricade("a->b", 0, 0, 0).invested(), 0);
    EXPECT_EQ(Barricade("a->b", 0, 0, 150).invested(), 150);
}

TEST(BarricadeUpgrade, KeepsTheShareOfHitPointsWithAFloorAndTiesToEven) {
    struct Case { double hp_before; double hp_after; };
    // New hit points are the old share, at least 0.35, times 260, rounded. 51 / 120 = 0.425 gives
    // 110.5 and 45 / 120 = 0.375 gives 97.5: ties that go to the even neighbour, one down and one
    // up.
    const Case cases[] = {
        {120, 260},  // full stays full
        {30, 91},    // 0.25 share lifted to the 0.35 floor: 260 x 0.35 = 91
        {51, 110},   // 110.5 goes to the even 110
        {45, 98},    // 97.5 goes to the even 98
        {0.01, 91},  // a sliver still gets the floor
    };
    for (const auto& c : cases) {
        Barricade b = damaged_tier0(c.hp_before);
        const BarricadeUpgrade result = b.upgrade();
        EXPECT_TRUE(result.ok) << c.hp_before;
        EXPECT_EQ(result.cost, 200) << c.hp_before;
        EXPECT_EQ(b.tier(), 1);
        EXPECT_EQ(b.max_hp(), 260);
        EXPECT_DOUBLE_EQ(b.hp(), c.hp_after) << c.hp_before;
        EXPECT_EQ(b.name(), "철제 바리케이드");
        EXPECT_EQ(b.thorns(), 6);
        EXPECT_EQ(b.color(), (Rgb{138, 155, 176}));
    }
}

TEST(BarricadeUpgrade, ThroughEveryTierInvests700AndTheTopTierRefuses) {
    Barricade b("a->b", 0, 0);
    EXPECT_EQ(b.upgrade_cost(), 200);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(b.upgrade().ok);
    EXPECT_EQ(b.tier(), 3);
    // The base cost of 100 and the first upgrade's 200 leave 400 for the other two.
    EXPECT_EQ(b.invested(), 700);
    EXPECT_EQ(b.name(), "최후 요새");
    EXPECT_EQ(b.max_hp(), 820);
    EXPECT_DOUBLE_EQ(b.hp(), 820);
    EXPECT_EQ(b.thorns(), 24);

    EXPECT_EQ(b.upgrade_cost(), std::nullopt);
    // Below the maximum of 820, so a refused upgrade that still healed would show.
    BarricadeTestAccess::set_hp(b, 400);
    const BarricadeUpgrade refused = b.upgrade();
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.cost, std::nullopt);
    EXPECT_EQ(b.tier(), 3);
    EXPECT_EQ(b.invested(), 700);
    EXPECT_DOUBLE_EQ(b.hp(), 400);
}

TEST(BarricadeDamage, ReturnsThornsEvenOnTheDestroyingBlowAndNothingOnceDead) {
    Barricade top("a->b", 0, 0);
    for (int i = 0; i < 3; ++i) top.upgrade();
    BarricadeTestAccess::set_hp(top, 30);
    EXPECT_EQ(top.take_damage(10), 24);
    EXPECT_DOUBLE_EQ(top.hp(), 20);
    EXPECT_TRUE(top.is_alive());
    EXPECT_EQ(top.take_damage(20), 24);  // exactly the remaining hit points
    EXPECT_DOUBLE_EQ(top.hp(), 0);
    EXPECT_FALSE(top.is_alive());
    EXPECT_EQ(top.take_damage(5), 0);
    EXPECT_DOUBLE_EQ(top.hp(), 0);

    Barricade wood("a->b", 0, 0);
    EXPECT_EQ(wood.take_damage(500), 0);  // overkill, tier 0 has no thorns
    EXPECT_DOUBLE_EQ(wood.hp(), 0);
    EXPECT_FALSE(wood.is_alive());
}

TEST(BarricadeRepair, StopsAtMaxAndNeverRevivesTheDead) {
    Barricade b = damaged_tier0(100);
    b.repair(7.5);
    EXPECT_DOUBLE_EQ(b.hp(), 107.5);
    b.repair(50);
    EXPECT_DOUBLE_EQ(b.hp(), 120);

    b.take_damage(1000);
    b.repair(50);
    EXPECT_DOUBLE_EQ(b.hp(), 0);
    EXPECT_FALSE(b.is_alive());
}

TEST(BarricadeSellValue, HalfTheInvestmentScaledByHealthTruncated) {
    struct Case { int upgrades; double hp; int value; };
    // Half the investment times the share of health, cut to a whole number: 50 x 119 / 120 = 49.58
    // sells for 49, and 50 x 1 / 120 = 0.42 for 0. One upgrade makes the investment 300, hence 150
    // at full health.
    const Case cases[] = {
        {0, 120, 50}, {0, 60, 25}, {1, 260, 150}, {3, 820, 350}, {0, 1, 0}, {0, 119, 49},
    };
    for (const auto& c : cases) {
        Barricade b("a->b", 0, 0);
        for (int i = 0; i < c.upgrades; ++i) b.upgrade();
        BarricadeTestAccess::set_hp(b, c.hp);
        EXPECT_EQ(b.sell_value(), c.value) << c.upgrades << " " << c.hp;
    }
    Barricade dead("a->b", 0, 0);
    dead.take_damage(200);
    EXPECT_EQ(dead.sell_value(), 0);
}

}  // namespace
}  // namespace orvel
