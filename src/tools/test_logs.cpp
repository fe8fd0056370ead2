#include "tools/test_logs.hpp"

#include "app/game_log_file.hpp"
#include "game/state.hpp"
#include "tools/simulator.hpp"

namespace orvel::tools {

namespace {

// The golden log: a whole game of the basic strategy.
constexpr std::uint64_t GOLDEN_SEED = 3;

// The replay window test's game: a hard game with one megaphone on open
// ground, every wave started early, 60 ticks a second, to its defeat.
constexpr std::uint64_t SHORT_DEFEAT_SEED = 20261215;
constexpr const char* SHORT_DEFEAT_DATE = "2026-12-15";
constexpr double SHORT_DEFEAT_X = 300.0;
constexpr double SHORT_DEFEAT_Y = 620.0;
constexpr double TICK = 1.0 / 60.0;

GameLog golden_log() {
    SimOptions options;
    options.seed = GOLDEN_SEED;
    options.strategy = "basic";
    return play_game(options).log;
}

GameLog short_defeat_log() {
    GameState game{GameOptions{.difficulty = Difficulty::hard, .seed = SHORT_DEFEAT_SEED,
                               .start_date = SHORT_DEFEAT_DATE}};
    game.place_tower("megaphone", SHORT_DEFEAT_X, SHORT_DEFEAT_Y);
    while (game.playing()) {
        if (game.wm().progress().phase == WavePhase::intermission) game.start_wave_early();
        game.update(TICK);
    }
    return game.log();
}

}  // namespace

const std::vector<TestLog>& test_logs() {
    static const std::vector<TestLog> logs{
        {"tools/logs/golden_basic_seed3.orvlog", golden_log},
        {"app/logs/short_defeat.orvlog", short_defeat_log},
    };
    return logs;
}

void record_test_logs(const std::filesystem::path& tests_folder) {
    for (const TestLog& log : test_logs()) write_game_log(tests_folder / log.path, log.record());
}

}  // namespace orvel::tools
