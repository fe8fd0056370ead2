// orvel-sim: plays whole games without a window. The output depends only on
// the arguments, so two runs compare byte for byte.

#include <iostream>
#include <string>
#include <vector>

#include "tools/sim_cli.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return orvel::tools::run_sim_cli(args, std::cout, std::cerr);
}
