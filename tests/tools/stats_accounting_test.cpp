// The game's statistics add up: over whole seeded games, played by the basic
// strategy with a meddler that also sells, upgrades and repairs at random,
// every coin in is a coin out or a coin left, every museum hit point lost is
// in some wave's row, and the towers' damage is the hit points enemies lost.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tools/strategy.hpp"

namespace orvel::tools {
namespace {

// Seeded random commands on top of a strategy: sells a tower now and then,
// buys barricade tiers and repairs, so every gold flow shows up.
class Meddler {
public:
    explicit Meddler(std::uint64_t seed) : random_(seed) {}

    void act(GameState& game) {
        const double roll = random_.uniform();
        if (roll < 0.002 && !game.towers().empty()) {
            const auto& victim = game.towers()[static_cast<std::size_t>(random_.uniform() * game.towers().size())];
            game.sell_tower(victim->id());
        } else if (roll < 0.004 && !game.barricades().empty()) {
            const auto& bar = game.barricades()[static_cast<std::size_t>(random_.uniform() * game.barricades().size())];
            game.upgrade_barricade(bar->id());
            game.repair_barricade(bar->id());
        } else if (roll < 0.005 && !game.barricades().empty()) {
            game.sell_barricade(game.barricades().front()->id());
        }
    }

private:
    RandomSource random_;
};

struct PlayedGame {
    std::unique_ptr<GameState> game;
    std::vector<std::shared_ptr<Enemy>> spawned;  // every enemy of the game
    int kill_events = 0;
    int museum_events = 0;
};

PlayedGame play(std::uint64_t seed, const std::string& strategy_name) {
    RandomSource source{seed};
    PlayedGame played;
    played.game = std::make_unique<GameState>(GameOptions{.rng = source.fn()});
    GameState& game = *played.game;
    std::unique_ptr<Strategy> strategy = make_strategy(strategy_name);
    Meddler meddler{seed * 7919};
    while (game.playing() && game.time() < 3600.0) {
        strategy->act(game);
        meddler.act(game);
        TickResult tick = game.update(1.0 / 60.0);
        played.spawned.insert(played.spawned.end(), tick.spawned.begin(), tick.spawned.end());
        for (const GameEvent& event : game.drain_events()) {
            played.kill_events += event.is<EnemyKilledEvent>();
            played.museum_events += event.is<MuseumDamageEvent>();
        }
    }
    return played;
}

TEST(StatsAccountingTest, SeededGamesAddUp) {
    for (const char* strategy : {"basic", "none"}) {
        for (std::uint64_t seed : {3u, 11u}) {
            SCOPED_TRACE(std::string(strategy) + " seed " + std::to_string(seed));
            const PlayedGame played = play(seed, strategy);
            const GameState& game = *played.game;
            const GameStats stats = game.stats();
            ASSERT_FALSE(stats.waves.empty());

            // Money in = money out + gold left, for the game and wave by wave.
            EXPECT_EQ(stats.start_gold + stats.earned().total(), stats.spent().total() + game.gold());
            int gold = stats.start_gold;
            int lives = stats.start_lives;
            for (const WaveStats& wave : stats.waves) {
                SCOPED_TRACE("wave " + std::to_string(wave.wave));
                gold += wave.earned.total() - wave.spent.total();
                lives -= wave.lives_lost;
                EXPECT_EQ(wave.gold, gold);
                EXPECT_EQ(wave.lives, lives);
            }
            EXPECT_EQ(stats.waves.back().gold, game.gold());
            EXPECT_EQ(stats.waves.back().score, game.score());
            EXPECT_EQ(lives, game.museum_hp());

            // Every kill and every leak is in some row, once.
            EXPECT_EQ(stats.kills(), played.kill_events);
            EXPECT_EQ(stats.leaks(), played.museum_events);
            int tower_kills = 0;
            for (const TowerStats& tower : stats.towers) tower_kills += tower.kills;
            EXPECT_EQ(tower_kills, stats.kills());

            // The towers' damage and the thorns' are all the hit points the
            // enemies lost (each started full: the waves override nothing).
            double lost = 0.0;
            for (const auto& enemy : played.spawned) lost += enemy->max_hp() - enemy->hp();
            double dealt = stats.thorn_damage;
            for (const TowerStats& tower : stats.towers) dealt += tower.damage;
            double by_kind = stats.thorn_damage;
            for (const KindStats& kind : stats.by_kind()) by_kind += kind.damage;
            if (std::string(strategy) == "basic") {
                EXPECT_GT(lost, 0.0);
            }
            EXPECT_NEAR(dealt, lost, 1e-6 * lost);
            EXPECT_NEAR(by_kind, lost, 1e-6 * lost);
        }
    }
}

}  // namespace
}  // namespace orvel::tools
