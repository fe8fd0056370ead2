// A game log replays its game exactly: the stored golden log ends as recorded,
// and a game saved at any tick, read back and resumed plays on exactly as the
// game that was never saved.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "app/game_log_file.hpp"
#include "game/log_player.hpp"
#include "support/game_snapshot.hpp"
#include "tools/simulator.hpp"
#include "tools/test_logs.hpp"

namespace orvel::tools {
namespace {

using orvel::testing::whole_state;

// Made with `orvel-sim --seed 3 --strategy basic --record FILE`. When a change
// alters the simulation this test fails: raise SIMULATION_VERSION, record the
// log anew, update the result below and say in the commit why.
constexpr const char* GOLDEN_LOG = ORVEL_TESTS_DIR "/tools/logs/golden_basic_seed3.orvlog";
constexpr GameResult GOLDEN_RESULT{59401, 11, false};

TEST(GoldenReplay, TheStoredLogEndsAsRecorded) {
    const GameLogRead read = read_game_log(GOLDEN_LOG);
    ASSERT_TRUE(read.log) << read.error;
    const GameLog& log = *read.log;
    ASSERT_EQ(log.simulation_version, SIMULATION_VERSION)
        << "the golden log was recorded under another simulation version: record it anew";
    ASSERT_EQ(log.result, GOLDEN_RESULT);
    const auto game = replay_log(log);
    EXPECT_FALSE(game->playing());
    EXPECT_EQ(game->log().result, GOLDEN_RESULT)
        << "the simulation changed: raise SIMULATION_VERSION and record the golden log anew";
    EXPECT_TRUE(game->log().same_play(log)) << "the replay logs the very ticks and commands it played";
}

// The same game recorded under simulation version 1, before the easy level's
// waves were eased: a normal game, which that change left alone, so a player's
// replay of it still plays back and verifies.
constexpr const char* GOLDEN_LOG_V1 = ORVEL_TESTS_DIR "/tools/logs/golden_basic_seed3_v1.orvlog";

TEST(GoldenReplay, ALogOfAnEarlierVersionOfALevelLeftAlonePlaysAsRecorded) {
    const GameLogRead read = read_game_log(GOLDEN_LOG_V1);
    ASSERT_TRUE(read.log) << read.error;
    const GameLog& log = *read.log;
    ASSERT_EQ(log.simulation_version, 1u);
    ASSERT_EQ(log.difficulty, Difficulty::normal);
    ASSERT_TRUE(plays_back_today(log.simulation_version, log.difficulty));
    const auto game = replay_log(log);
    EXPECT_EQ(game->log().result, log.result);
    EXPECT_EQ(game->log().result, GOLDEN_RESULT);
}

// Every stored log is what its recipe plays today, so that the tool that
// records them anew after a simulation change makes the very same games.
TEST(StoredLogs, EachIsWhatItsRecipePlays) {
    for (const TestLog& stored : test_logs()) {
        SCOPED_TRACE(stored.path);
        const GameLogRead read = read_game_log(std::string(ORVEL_TESTS_DIR) + "/" + std::string(stored.path));
        ASSERT_TRUE(read.log) << read.error;
        const GameLog recorded = stored.record();
        EXPECT_TRUE(recorded.same_play(*read.log)) << "record the stored logs anew: orvel-record-test-logs tests";
        EXPECT_EQ(recorded.result, read.log->result);
    }
}

// The ticks of a log one by one.
std::vector<double> tick_lengths(const GameLog& log) {
    std::vector<double> lengths;
    for (const TickRun& run : log.ticks) lengths.insert(lengths.end(), run.count, run.dt);
    return lengths;
}

// The log as it stood just before tick `tick`, without that tick's commands.
GameLog prefix(const GameLog& log, std::uint64_t tick) {
    GameLog part = log;
    part.result.reset();
    part.ticks.clear();
    std::uint64_t kept = 0;
    for (const TickRun& run : log.ticks) {
        if (kept == tick) break;
        const std::uint64_t take = std::min(run.count, tick - kept);
        part.ticks.push_back({run.dt, take});
        kept += take;
    }
    std::erase_if(part.commands, [&](const LogCommand& command) { return command.tick >= tick; });
    return part;
}

std::string events_text(const std::vector<GameEvent>& events) {
    std::string text;
    for (const GameEvent& event : events) text += std::string(event_type_name(event.type)) + ' ';
    return text;
}

// Whole states are compared this often (every tick would cost seconds).
constexpr std::size_t STATE_EVERY = 307;

struct SaveCase {
    std::uint64_t seed;
    const char* strategy;
    Difficulty difficulty;
};

TEST(SaveAndResume, AResumedGamePlaysOnExactlyAsTheUnsavedOne) {
    const SaveCase cases[]{
        {11, "basic", Difficulty::normal},
        {12, "basic", Difficulty::hard},
        {13, "basic", Difficulty::easy},
    };
    std::mt19937_64 pick(2024);
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(std::string(c.strategy) + " seed " + std::to_string(c.seed));
        // The unsaved game: its events after every tick, its whole state after
        // every STATE_EVERY-th.
        std::vector<std::string> states;
        std::vector<std::string> events;
        SimOptions options;
        options.seed = c.seed;
        options.strategy = c.strategy;
        options.difficulty = c.difficulty;
        const GameReport unsaved = play_game(options, [&](const GameState& game, const TickResult&,
                                                          const std::vector<GameEvent>& tick_events) {
            states.push_back(events.size() % STATE_EVERY == 0 || !game.playing() ? whole_state(game) : "");
            events.push_back(events_text(tick_events));
        });
        const GameLog& full = unsaved.log;
        const std::vector<double> lengths = tick_lengths(full);
        ASSERT_EQ(lengths.size(), states.size());
        ASSERT_TRUE(full.result);

        for (int save = 0; save < 2; ++save) {
            // Just after a state kept, so the resumed game is compared from its first tick.
            const std::uint64_t tick =
                std::uniform_int_distribution<std::uint64_t>(1, (lengths.size() - 2) / STATE_EVERY)(pick) * STATE_EVERY + 1;
            SCOPED_TRACE("saved before tick " + std::to_string(tick));
            const GameLogRead read = parse_game_log(game_log_bytes(prefix(full, tick)));
            ASSERT_TRUE(read.log) << read.error;
            std::unique_ptr<GameState> game = replay_log(*read.log);
            ASSERT_EQ(whole_state(*game), states[tick - 1]);

            // Played on with the unsaved game's input from there.
            std::size_t next = 0;
            while (next < full.commands.size() && full.commands[next].tick < tick) ++next;
            for (std::uint64_t t = tick; t < lengths.size(); ++t) {
                while (next < full.commands.size() && full.commands[next].tick == t) {
                    game->apply(full.commands[next++].command);
                }
                game->update(lengths[t]);
                ASSERT_EQ(events_text(game->drain_events()), events[t]) << "tick " << t;
                if (!states[t].empty()) {
                    ASSERT_EQ(whole_state(*game), states[t]) << "tick " << t;
                }
            }
            EXPECT_EQ(game->log().result, full.result);
            EXPECT_TRUE(game->log().same_play(full));
        }
    }
}

}  // namespace
}  // namespace orvel::tools
