#pragma once
// The command line of orvel-sim, kept apart from main() so it can be tested.

#include <ostream>
#include <string>
#include <vector>

namespace orvel::tools {

// Runs `orvel-sim` with `args` (without the program name): games and summaries
// go to `out`, complaints about the arguments to `err`. Returns the exit code:
// 0 on success, 1 when the CSV file cannot be written, 2 for bad arguments.
int run_sim_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace orvel::tools
