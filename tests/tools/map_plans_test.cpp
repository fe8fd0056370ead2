// Every shipped map has a basic and a strong build order of its own, and each
// of their steps names a spot that map takes for it: a spot that does not
// suit is skipped without a word while the game is played.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/campus_map.hpp"
#include "game/commands.hpp"
#include "game/tower.hpp"
#include "tools/shipped_maps.hpp"
#include "tools/strategy.hpp"

namespace orvel::tools {
namespace {

TEST(MapPlans, EveryShippedMapHasBothBuildOrdersOnSpotsItTakes) {
    const MapShelf shelf = shipped_maps();
    ASSERT_TRUE(shelf.problems.empty()) << shelf.problems.front();
    for (const ShelvedMap& shelved : shelf.maps) {
        const CampusMap map(*shelved.layout);
        for (const std::string strategy : {"basic", "strong"}) {
            SCOPED_TRACE(shelved.layout->id + " " + strategy);
            const std::vector<PlanStep>* plan = find_plan(strategy, shelved.layout->id);
            ASSERT_NE(plan, nullptr);
            EXPECT_NE(make_strategy(strategy, shelved.layout->id), nullptr);
            for (std::size_t i = 0; i < plan->size(); ++i) {
                const PlanStep& step = (*plan)[i];
                const double x = step.x * map.scale;
                const double y = step.y * map.scale;
                if (step.kind == PlanStep::Kind::tower) {
                    const std::string kind(to_string(*step.tower));
                    EXPECT_TRUE(Tower::can_place(kind, tower_zone_at(map, *TOWER_TYPES.find(kind), x, y)))
                        << "step " << i << ": " << kind << " at " << step.x << "," << step.y;
                } else if (step.kind == PlanStep::Kind::barricade) {
                    EXPECT_TRUE(map.find_road_placement(x, y, BARRICADE_REACH))
                        << "step " << i << ": barricade at " << step.x << "," << step.y;
                }
            }
        }
    }
}

// Each map's orders place the kinds the table of kinds names for the campus's:
// a basic player buys the same shop on every map, and so does a strong one.
TEST(MapPlans, EachMapsOrdersPlaceTheKindsTheTableNames) {
    const auto placed = [](const std::vector<PlanStep>& plan) {
        std::set<TowerKind> kinds;
        for (const PlanStep& step : plan)
            if (step.kind == PlanStep::Kind::tower || step.kind == PlanStep::Kind::fill) kinds.insert(*step.tower);
        return kinds;
    };
    for (const ShelvedMap& shelved : shipped_maps().maps) {
        SCOPED_TRACE(shelved.layout->id);
        const std::vector<PlanStep>* basic = find_plan("basic", shelved.layout->id);
        const std::vector<PlanStep>* strong = find_plan("strong", shelved.layout->id);
        ASSERT_TRUE(basic && strong);
        for (const KindInPlans& row : KINDS_IN_PLANS) {
            EXPECT_EQ(placed(*basic).contains(row.kind), row.basic) << to_string(row.kind) << " in the basic plan";
            EXPECT_EQ(placed(*strong).contains(row.kind), row.strong) << to_string(row.kind) << " in the strong plan";
        }
    }
}

TEST(MapPlans, AMapWithoutBuildOrdersStillPlaysTheNoneStrategy) {
    EXPECT_EQ(find_plan("basic", "my_hill"), nullptr);
    EXPECT_EQ(make_strategy("strong", "my_hill"), nullptr);
    ASSERT_NE(make_strategy("none", "my_hill"), nullptr);
    EXPECT_EQ(make_strategy("turtle", "campus"), nullptr);
    // The campus's orders by name are the ones the campus always played.
    EXPECT_EQ(find_plan("basic", "campus"), &basic_plan());
    EXPECT_EQ(find_plan("strong", "campus"), &strong_plan());
}

}  // namespace
}  // namespace orvel::tools
