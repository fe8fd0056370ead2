// The plan strategy's shortcut for "wait for gold or the unlock" must say
// exactly what the game's own placement check says, whatever the spot.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/game_test_access.hpp"
#include "tools/strategy.hpp"

namespace orvel::tools {
namespace {

bool check_waits(const PlacementCheck& check) {
    return check.refusal == Refusal::gold || check.refusal == Refusal::locked;
}

TEST(PlacementWaitsTest, AgreesWithTheGamesCheckAtEverySpot) {
    struct Case {
        const char* kind;
        int gold;
        bool waits;
    };
    // Around each price, kinds locked in wave 1, and an unknown kind.
    const std::vector<Case> cases{
        {"megaphone", 0, true},     {"megaphone", 199, true}, {"megaphone", 200, false}, {"laser", 499, true},
        {"laser", 500, false},      {"spikes", 150, true},    {"spikes", 5000, false},   {"bookCannon", 5000, true},
        {"gavel", 100, true},       {"nonsense", 0, false},   {"nonsense", 5000, false},
    };
    // Roofs, roads, open ground, the museum, the border, and a spot taken by
    // the tower placed first.
    const std::vector<Point> spots{{245, 83}, {240, 134}, {430, 170}, {820, 470},
                                   {3, 3},    {600, 650}, {110, 118}, {245, 90}};
    for (const Case& c : cases) {
        GameState game({.gold = 10000, .seed = 7});
        const double s = game.map()->scale;
        ASSERT_TRUE(game.place_tower("megaphone", 245 * s, 83 * s).ok);
        GameTestAccess::set_gold(game, c.gold);
        const bool shortcut = placement_waits(game, c.kind);
        EXPECT_EQ(shortcut, c.waits) << c.kind << " with " << c.gold;
        for (const Point& spot : spots) {
            EXPECT_EQ(check_waits(game.check_tower(c.kind, spot.x * s, spot.y * s)), shortcut)
                << c.kind << " with " << c.gold << " at " << spot.x << "," << spot.y;
        }
    }
}

TEST(PlacementWaitsTest, AnEndedGameNeverWaits) {
    GameState game({.gold = 0, .museum_hp = 1, .seed = 7});
    GameTestAccess::damage_museum(game, 1);
    ASSERT_FALSE(game.playing());
    EXPECT_FALSE(placement_waits(game, "megaphone"));
    EXPECT_FALSE(check_waits(game.check_tower("megaphone", 100, 100)));
}

// The kinds each build order places are the ones the table of kinds says it
// does: a kind added to a plan, or taken out of one, is added to the table.
TEST(KindsInPlans, EachPlanPlacesTheKindsTheTableNames) {
    const auto placed = [](const std::vector<PlanStep>& plan) {
        std::set<TowerKind> kinds;
        for (const PlanStep& step : plan)
            if (step.kind == PlanStep::Kind::tower || step.kind == PlanStep::Kind::fill) kinds.insert(*step.tower);
        return kinds;
    };
    const std::set<TowerKind> basic = placed(basic_plan());
    const std::set<TowerKind> strong = placed(strong_plan());
    for (const KindInPlans& row : KINDS_IN_PLANS) {
        EXPECT_EQ(basic.contains(row.kind), row.basic) << to_string(row.kind) << " in the basic plan";
        EXPECT_EQ(strong.contains(row.kind), row.strong) << to_string(row.kind) << " in the strong plan";
    }
}

}  // namespace
}  // namespace orvel::tools
