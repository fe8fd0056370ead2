/*
 * Checks EnemyView's near against hand-worked cases and against a plain loop. One call gives two
 * answers: the callback receives the list position of each enemy inside a square around the point,
 * and the return value is the straight-line distance to the nearest enemy, inside the square or
 * not. The fixture builds a new view for every question, so changes to the list between questions
 * are seen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "game/campus_map.hpp"
#include "game/enemy.hpp"
#include "game/enemy_view.hpp"
#include "support/enemy_test_access.hpp"

namespace orvel {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

class EnemyViewTest : public ::testing::Test {
protected:
    // Declared before the list, so it is destroyed after the enemies built on it.
    CampusMap map;
    EnemyList enemies;

    void add(double x, double y) {
        auto e = std::make_shared<Enemy>("freshman", map);
        EnemyTestAccess::place(*e, x, y);
        enemies.push_back(e);
    }

    struct Seen {
        std::vector<std::size_t> visits;
        double nearest = 0.0;
    };
    Seen near(double x, double y, double reach) const {
        Seen seen;
        seen.nearest = EnemyView(enemies).near(x, y, reach, [&](std::size_t i) { seen.visits.push_back(i); });
        return seen;
    }
    // The same question asked one entry at a time.
    Seen near_one_by_one(double x, double y, double reach) const {
        Seen seen{{}, INF};
        for (std::size_t i = 0; i < enemies.size(); ++i) {
            // A gap is skipped but still counted, so visits hold places in the list.
            if (!enemies[i]) continue;
            const double dx = enemies[i]->x() - x;
            const double dy = enemies[i]->y() - y;
            // Taken before the reach test, because enemies outside the square count towards the
            // nearest too.
            seen.nearest = std::min(seen.nearest, std::sqrt(dx * dx + dy * dy));
            if (std::max(std::abs(dx), std::abs(dy)) <= reach) seen.visits.push_back(i);
        }
        return seen;
    }
};

TEST_F(EnemyViewTest, VisitsTheSquareInListOrderAndTellsTheNearest) {
    struct Case {
        double x, y;
        std::vector<std::size_t> visits;
        double nearest;
    };
    add(100, 100);  // 0
    add(130, 90);   // 1
    add(95, 70);    // 2
    enemies.push_back(nullptr);
    add(110, 105);  // 4: the odd last one
    const Case cases[] = {
        {100, 90, {0, 2, 4}, 10},  // (95, 70) on the square's edge; (130, 90) off along x alone
        {120, 90, {0, 1, 4}, 10},
        {80, 80, {0, 2}, std::sqrt(325.0)},  // (100, 100) on the square's corner, yet 28 away
        {300, 300, {}, std::sqrt(73000.0)},  // nobody near
    };
    for (const Case& c : cases) {
        const Seen seen = near(c.x, c.y, 20.0);
        EXPECT_EQ(seen.visits, c.visits) << c.x << "," << c.y;
        // Exact comparison works because whole coordinates give exact sums of squares: from (80,
        // 80) to (95, 70) it is 225 + 100 = 325.
        EXPECT_EQ(seen.nearest, c.nearest) << c.x << "," << c.y;
    }
}

TEST_F(EnemyViewTest, EmptyListsHaveNoNearest) {
    EXPECT_EQ(near(0, 0, 10).nearest, INF);
    enemies.push_back(nullptr);
    EXPECT_EQ(near(0, 0, 10).nearest, INF);
    // With an infinite reach even a gap treated as infinitely far away would pass the distance
    // test, so gaps have to be left out by themselves.
    EXPECT_TRUE(near(0, 0, INF).visits.empty());
}

// Lists of every length up to eleven, with gaps, give what a plain loop
// gives: fours and pairs taken together and the odd last one alike.
TEST_F(EnemyViewTest, AgreesWithAPlainLoopOnRandomLists) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coord(0.0, 400.0);
    for (int round = 0; round < 300; ++round) {
        enemies.clear();
        // Lengths 0 to 11, each met 25 times in 300 rounds.
        const int count = round % 12;
        for (int i = 0; i < count; ++i) {
            if (random() % 5 == 0) {
                enemies.push_back(nullptr);
            } else {
                add(std::round(coord(random)), std::round(coord(random)));
            }
        }
        const double x = std::round(coord(random));
        const double y = std::round(coord(random));
        // Whole numbers from 0 to 100, like the coordinates, so enemies can fall exactly on the
        // square's edge.
        const double reach = std::round(coord(random) / 4);
        const Seen fast = near(x, y, reach);
        const Seen plain = near_one_by_one(x, y, reach);
        ASSERT_EQ(fast.visits, plain.visits) << "round " << round;
        ASSERT_EQ(fast.nearest, plain.nearest) << "round " << round;
    }
}

}  // namespace
}  // namespace orvel
