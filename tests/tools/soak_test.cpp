// Soak: whole seeded games with the built-in strategies, checking the game's
// invariants after every tick.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "tools/simulator.hpp"

namespace orvel::tools {
namespace {

// Checks one game tick by tick; remembers every id it has seen so that an id
// never names two objects.
class InvariantChecker {
public:
    void operator()(const GameState& game, const TickResult&, const std::vector<GameEvent>& events) {
        ++ticks_;
        ASSERT_GE(game.gold(), 0);
        ASSERT_GE(game.museum_hp(), 0);
        ASSERT_LE(game.museum_hp(), game.max_museum_hp());
        ASSERT_GE(game.combo(), 0);
        ASSERT_GE(game.time(), last_time_);
        last_time_ = game.time();
        for (const GameEvent& event : events) ASSERT_LE(event.t, game.time());

        check_list(game.enemies(), "enemy");
        check_list(game.towers(), "tower");
        check_list(game.barricades(), "barricade");

        if (ended_) {
            ASSERT_EQ(game.status(), final_status_) << "an ended game changed its status";
        } else if (!game.playing()) {
            ended_ = true;
            final_status_ = game.status();
        }
    }

    long long ticks() const { return ticks_; }

private:
    // An enemy shows its id through an accessor, towers and barricades as a field.
    template <class T>
    static const std::string& id_of(const T& item) {
        if constexpr (requires { item.id(); }) {
            return item.id();
        } else {
            return item.id;
        }
    }

    template <class T>
    void check_list(const std::vector<std::shared_ptr<T>>& list, const char* what) {
        std::vector<const void*> objects;
        for (const auto& item : list) {
            if constexpr (requires { item->is_alive(); }) {
                ASSERT_TRUE(item->is_alive()) << "a dead " << what << " survived the purge: " << id_of(*item);
            }
            objects.push_back(item.get());
            // Each object keeps its id, and no id ever names a second object.
            if (known_.insert(item.get()).second) {
                ASSERT_TRUE(owners_.emplace(id_of(*item), item).second) << what << " id reused: " << id_of(*item);
            }
        }
        std::sort(objects.begin(), objects.end());
        ASSERT_EQ(std::adjacent_find(objects.begin(), objects.end()), objects.end()) << what << " listed twice";
    }

    long long ticks_ = 0;
    double last_time_ = 0.0;
    bool ended_ = false;
    GameStatus final_status_ = GameStatus::playing;
    std::unordered_set<const void*> known_;
    // Holding every object keeps its address from being reused by a later one.
    std::unordered_map<std::string, std::shared_ptr<const void>> owners_;
};

struct SoakCase {
    std::uint64_t seed;
    const char* strategy;
    int gold;
    double dt;
};

TEST(SoakTest, SeededGamesKeepTheirInvariants) {
    // Frame times vary as they do on a real machine, up to a stall of 0.2 s.
    // The rich starts carry the strategy through all 25 waves.
    const std::vector<SoakCase> cases{
        {1, "basic", 520, 1.0 / 30},  {2, "basic", 520, 0.1},       {3, "basic", 520, 0.2},
        {6, "basic", 520, 0.125},     {7, "basic", 520, 0.15},      {11, "basic", 1500, 0.1},
        {4, "basic", 4000, 0.1},      {5, "basic", 60000, 0.2},     {8, "basic", 60000, 0.2},
        {9, "none", 520, 1.0 / 20},   {10, "none", 520, 0.1},       {12, "none", 520, 0.2},
    };
    int victories = 0;
    for (const SoakCase& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed) + ", " + c.strategy);
        SimOptions options;
        options.seed = c.seed;
        options.strategy = c.strategy;
        options.gold = c.gold;
        options.dt = c.dt;
        InvariantChecker checker;
        const GameReport report = play_game(options, std::ref(checker));
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_NE(report.status, GameStatus::playing);
        EXPECT_EQ(report.ticks, checker.ticks());
        if (c.gold >= 60000) {
            EXPECT_EQ(report.wave, 25);
        }
        if (report.status == GameStatus::victory) {
            ++victories;
            EXPECT_EQ(report.wave, 25);
            EXPECT_EQ(report.waves.size(), 25u);
        }
    }
    EXPECT_GE(victories, 1);
}

TEST(SoakTest, AnEndedGameStaysEnded) {
    RandomSource source{5};
    GameState game{GameOptions{.rng = source.fn()}};
    while (game.playing()) game.update(0.1);
    ASSERT_EQ(game.status(), GameStatus::gameover);
    game.drain_events();
    const double time = game.time();
    const auto enemies = game.enemies();
    for (int i = 0; i < 100; ++i) {
        const TickResult tick = game.update(0.1);
        EXPECT_TRUE(tick.shots.empty());
        EXPECT_TRUE(tick.spawned.empty());
    }
    EXPECT_EQ(game.status(), GameStatus::gameover);
    EXPECT_DOUBLE_EQ(game.time(), time);
    EXPECT_EQ(game.enemies(), enemies);
    EXPECT_TRUE(game.events().empty());
    EXPECT_FALSE(game.place_tower("megaphone", 30, 400).ok);
}

TEST(SimulatorTest, SameOptionsSameGame) {
    SimOptions options;
    options.seed = 7;
    options.dt = 1.0 / 20;
    const GameReport first = play_game(options);
    const GameReport second = play_game(options);
    EXPECT_EQ(format_summary(first, 1), format_summary(second, 1));
    ASSERT_EQ(first.waves.size(), second.waves.size());
    for (std::size_t i = 0; i < first.waves.size(); ++i) {
        EXPECT_EQ(format_wave(first.waves[i], 28), format_wave(second.waves[i], 28));
    }
    options.seed = 8;
    EXPECT_NE(format_summary(play_game(options), 1), format_summary(first, 1));
}

// The same seeded games at 60 frames a second and at 10: long frames are cut
// into short ticks, so the games end alike, with leak counts a step apart at
// most (the strategy acts between frames, so its moments differ a little).
TEST(SimulatorTest, TheOutcomeDoesNotDependOnTheFrameRate) {
    for (const std::uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        SimOptions options;
        options.seed = seed;
        options.dt = 1.0 / 60;
        const GameReport smooth = play_game(options);
        options.dt = 0.1;
        const GameReport choppy = play_game(options);
        EXPECT_EQ(smooth.status, choppy.status);
        EXPECT_NEAR(smooth.leaks, choppy.leaks, 2);
        EXPECT_NEAR(smooth.wave, choppy.wave, 1);
    }
}

TEST(SimulatorTest, UnknownStrategyIsRefused) {
    SimOptions options;
    options.strategy = "turtle";
    EXPECT_THROW(play_game(options), std::invalid_argument);
    EXPECT_EQ(make_strategy("turtle"), nullptr);
}

}  // namespace
}  // namespace orvel::tools
