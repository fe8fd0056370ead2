#pragma once
// The game logs the tests keep beside them, each with the recipe that plays
// it: a change of the simulation (a raised SIMULATION_VERSION) records them all
// anew with `orvel-record-test-logs`, and a test checks that each stored log is
// what its recipe plays today.

#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "game/game_log.hpp"

namespace orvel::tools {

struct TestLog {
    std::string_view path;              // under the tests folder
    std::function<GameLog()> record;    // plays the game and returns its log
};

// The golden log (the basic strategy, seed 3) and the replay window test's
// short hard game.
const std::vector<TestLog>& test_logs();

// Records every log anew into `tests_folder`.
void record_test_logs(const std::filesystem::path& tests_folder);

}  // namespace orvel::tools
