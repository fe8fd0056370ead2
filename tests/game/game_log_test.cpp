// The log a game keeps of itself: ticks in runs, every command with the tick it
// came before and its target by place, the result once ended; and played back,
// the same game with the same log.

#include <gtest/gtest.h>

#include "game/daily.hpp"
#include "game/log_player.hpp"
#include "support/game_snapshot.hpp"

namespace orvel {
namespace {

using orvel::testing::whole_state;

// Open ground, away from roads and roofs, and a road spot for barricades.
constexpr double GROUND_X = 300, GROUND_Y = 620;
constexpr double ROAD_X = 200, ROAD_Y = 420;

TEST(GameLog, TicksOfTheSameLengthShareARun) {
    GameLog log;
    for (double dt : {0.016, 0.016, 0.017, 0.016, 0.016, 0.016}) log.add_tick(dt);
    ASSERT_EQ(log.ticks.size(), 3u);
    EXPECT_EQ(log.ticks[0], (TickRun{0.016, 2}));
    EXPECT_EQ(log.ticks[1], (TickRun{0.017, 1}));
    EXPECT_EQ(log.ticks[2], (TickRun{0.016, 3}));
    EXPECT_EQ(log.tick_count(), 6u);
    // Bit for bit: -0.0 is not 0.0 to a replay that must be exact.
    log.add_tick(-0.0);
    log.add_tick(0.0);
    EXPECT_EQ(log.ticks.size(), 5u);
}

TEST(GameLog, KindsReadBackFromTheirNames) {
    for (const auto& [kind, name] : COMMAND_KIND_TEXT) {
        EXPECT_EQ(parse<CommandKind>(to_string(kind)), kind);
    }
    EXPECT_EQ(parse<CommandKind>("place"), std::nullopt);
    EXPECT_EQ(parse<CommandKind>(""), std::nullopt);
}

TEST(GameLog, AGameLogsItsSeedLevelTicksAndEveryCommandRefusedOrNot) {
    GameState game{GameOptions{.difficulty = Difficulty::hard, .gold = 5000, .seed = 77, .start_date = "2026-12-15"}};
    EXPECT_EQ(game.log().seed, 77u);
    EXPECT_TRUE(game.log().replayable);
    EXPECT_EQ(game.log().difficulty, Difficulty::hard);
    EXPECT_EQ(game.log().start_date, "2026-12-15");

    ASSERT_TRUE(game.place_tower("megaphone", GROUND_X, GROUND_Y).ok);
    game.update(0.016);
    game.update(0.016);
    EXPECT_FALSE(game.place_tower("megaphone", GROUND_X, GROUND_Y).ok) << "occupied";
    const std::string id = game.towers()[0]->id();
    EXPECT_TRUE(game.set_target_mode(id, TargetMode::strongest).ok);
    EXPECT_FALSE(game.set_target_mode("t999", TargetMode::closest).ok) << "no such tower";
    EXPECT_EQ(game.towers()[0]->target_mode(), TargetMode::strongest);
    game.update(0.017);
    EXPECT_TRUE(game.upgrade_tower(id, UpgradeStat::damage).ok);
    EXPECT_FALSE(game.sell_tower("t0").ok) << "no such tower";
    EXPECT_TRUE(game.sell_tower(id).ok);

    const GameLog& log = game.log();
    EXPECT_EQ(log.tick_count(), 3u);
    ASSERT_EQ(log.commands.size(), 7u);
    EXPECT_EQ(log.commands[0], (LogCommand{0, PlaceTower{"megaphone", GROUND_X, GROUND_Y}}));
    EXPECT_EQ(log.commands[1].tick, 2u);
    EXPECT_EQ(log.commands[2], (LogCommand{2, SetTargetMode{0u, TargetMode::strongest}}));
    EXPECT_EQ(log.commands[3], (LogCommand{2, SetTargetMode{std::nullopt, TargetMode::closest}}));
    EXPECT_EQ(log.commands[4], (LogCommand{3, UpgradeTower{0u, UpgradeStat::damage}}));
    EXPECT_EQ(log.commands[5], (LogCommand{3, SellTower{std::nullopt}}));
    EXPECT_EQ(log.commands[6], (LogCommand{3, SellTower{0u}}));
    EXPECT_FALSE(log.result);
}

TEST(GameLog, AGameGivenARandomSourceCannotBePlayedBack) {
    SequenceRng draws{0.5};
    GameState game{GameOptions{.rng = draws.fn()}};
    EXPECT_FALSE(game.log().replayable);
}

TEST(GameLog, TheEndOfAGameIsLoggedWithItsResult) {
    GameState game{GameOptions{.museum_hp = 1, .first_prep = 0.5, .seed = 5}};
    while (game.playing()) game.update(0.02);
    ASSERT_TRUE(game.log().result);
    EXPECT_EQ(*game.log().result, (GameResult{game.score(), game.wm().current, false}));
    const std::uint64_t ticks = game.log().tick_count();
    game.update(0.02);
    EXPECT_EQ(game.log().tick_count(), ticks) << "an ended game ticks no more";
}

// Won at its last wave, a game may play on: the waves after it come until the
// museum falls, and the log, with its continuation, plays back to the same end.
TEST(GameLog, AnEndlessGameKeepsItsVictoryAndPlaysBack) {
    GameState game{GameOptions{.total_waves = 1, .first_prep = 0.5, .intermission = 0.5, .seed = 11}};
    EXPECT_FALSE(game.continue_endless().ok) << "nothing to play on from before the victory";
    while (game.playing()) game.update(0.02);
    ASSERT_EQ(game.status(), GameStatus::victory) << "no defence survives one wave";
    ASSERT_EQ(game.log().result, (GameResult{game.score(), 1, true}));
    const ContinueResult continued = game.continue_endless();
    ASSERT_TRUE(continued.ok);
    EXPECT_EQ(continued.next_wave, 2);
    EXPECT_TRUE(game.playing());
    EXPECT_TRUE(game.endless());
    EXPECT_TRUE(game.won());
    EXPECT_FALSE(game.log().result) << "under way again";
    EXPECT_TRUE(game.in_countdown());
    EXPECT_FALSE(game.continue_endless().ok) << "once is enough";
    for (int tick = 0; game.playing() && tick < 200000; ++tick) game.update(0.02);
    ASSERT_EQ(game.status(), GameStatus::gameover);
    EXPECT_GT(game.wm().current, 1);
    EXPECT_EQ(game.log().result, (GameResult{game.score(), game.wm().current, true})) << "the victory stays";
    EXPECT_FALSE(game.continue_endless().ok) << "a fall is the end";

    // A one-wave game: played back into one made the same way.
    GameState again{GameOptions{.total_waves = 1, .first_prep = 0.5, .intermission = 0.5, .seed = 11}};
    LogPlayer player(game.log(), again);
    player.play_to_end();
    EXPECT_EQ(again.log().result, game.log().result);
    EXPECT_TRUE(again.endless());
    EXPECT_EQ(whole_state(again), whole_state(game));
}

// The day's seed comes from the date alone: these values were worked out
// apart from the game, and any machine must give them.
TEST(DailyChallenge, ADateGivesTheSameSeedEverywhere) {
    static_assert(daily_seed("2026-12-16") == 8166465692045708220ULL);
    EXPECT_EQ(daily_seed("2026-12-16"), 8166465692045708220ULL);
    EXPECT_EQ(daily_seed("2024-02-29"), 2971461144707196042ULL);
    EXPECT_NE(daily_seed("2026-12-17"), daily_seed("2026-12-16"));
    for (const char* not_a_day : {"", "2026-02-29", "2026-13-01", "2026-00-10", "2026-12-32", "2026-1-01",
                                  "20261216", "2026-12-16 ", "２026-12-16", "0000-01-01"}) {
        EXPECT_EQ(daily_seed(not_a_day), std::nullopt) << not_a_day;
    }
    EXPECT_TRUE(is_daily(8166465692045708220ULL, Difficulty::normal, "2026-12-16"));
    EXPECT_FALSE(is_daily(8166465692045708220ULL, Difficulty::hard, "2026-12-16")) << "the day's game is on normal";
    EXPECT_FALSE(is_daily(8166465692045708220ULL, Difficulty::normal, "2026-12-17"));
}

TEST(LogPlayer, PlaysBackTheSameGameWithTheSameLog) {
    GameState game{GameOptions{.seed = 2024}};
    const double lengths[]{0.016, 0.017, 0.02, 0.0, 0.0125};
    int frame = 0;
    // Towers placed by the entrance, barricades tried on a road, target modes
    // cycled, an early start: every kind of command, some refused.
    game.place_tower("megaphone", GROUND_X, GROUND_Y);
    game.place_barricade(ROAD_X, ROAD_Y);
    for (; frame < 900; ++frame) {
        if (frame == 100) game.start_wave_early();
        if (frame == 200 && !game.towers().empty()) game.set_target_mode(game.towers()[0]->id(), TargetMode::weakest);
        if (frame == 300 && !game.towers().empty()) game.upgrade_tower(game.towers()[0]->id(), UpgradeStat::fire);
        if (frame == 400 && !game.barricades().empty()) game.upgrade_barricade(game.barricades()[0]->id());
        if (frame == 450 && !game.barricades().empty()) game.repair_barricade(game.barricades()[0]->id());
        if (frame == 500) game.place_tower("cryo", GROUND_X + 60, GROUND_Y);
        if (frame == 600 && !game.barricades().empty()) game.sell_barricade(game.barricades()[0]->id());
        game.update(lengths[frame % 5]);
    }
    game.start_wave_early();  // after the last tick

    LogPlayer player(game.log());
    EXPECT_EQ(player.ticks_total(), 900u);
    player.play_to_end();
    EXPECT_EQ(player.ticks_done(), 900u);
    EXPECT_EQ(whole_state(player.game()), whole_state(game));
    EXPECT_TRUE(player.game().log().same_play(game.log()));
    EXPECT_TRUE(player.game().events().empty());
}

TEST(LogPlayer, ReportsProgressAndStopsWhereTheGameEnded) {
    // Nobody defends: the waves take the museum.
    GameState game{GameOptions{.seed = 9}};
    while (game.playing()) game.update(0.02);
    GameLog log = game.log();
    log.ticks.push_back({0.02, 5000});  // more ticks than the game could use
    std::vector<std::uint64_t> seen;
    LogPlayer player(log);
    player.play_to_end([&](std::uint64_t done, std::uint64_t total) {
        EXPECT_EQ(total, log.tick_count());
        seen.push_back(done);
    }, 1024);
    EXPECT_FALSE(player.game().playing());
    EXPECT_TRUE(player.finished());
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), log.tick_count());
    EXPECT_EQ(player.game().log().result, game.log().result);
}

// Version 2 changed the easy level only: older logs of the other levels play
// back; an easy one, a version never made and one from a later game do not.
TEST(LogVersions, AnOlderLogPlaysBackWhenEveryLaterChangeLeftItsLevelAlone) {
    struct Case {
        std::uint32_t version;
        Difficulty level;
        bool plays;
    };
    const Case cases[] = {
        {SIMULATION_VERSION, Difficulty::easy, true}, {SIMULATION_VERSION, Difficulty::hard, true},
        {1, Difficulty::normal, true},                {1, Difficulty::hard, true},
        {1, Difficulty::easy, false},                 {0, Difficulty::normal, false},
        {SIMULATION_VERSION + 1, Difficulty::normal, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plays_back_today(c.version, c.level), c.plays) << "version " << c.version << ", " << to_string(c.level);
}

}  // namespace
}  // namespace orvel
