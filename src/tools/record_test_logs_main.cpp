// orvel-record-test-logs TESTS_FOLDER: records every game log the tests keep
// anew (after a raised SIMULATION_VERSION), from the recipes in test_logs.cpp.

#include <exception>
#include <iostream>

#include "tools/test_logs.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: orvel-record-test-logs TESTS_FOLDER\n";
        return 2;
    }
    try {
        orvel::tools::record_test_logs(argv[1]);
    } catch (const std::exception& error) {
        std::cerr << "orvel-record-test-logs: " << error.what() << "\n";
        return 1;
    }
    for (const auto& log : orvel::tools::test_logs()) std::cout << "recorded " << log.path << "\n";
    return 0;
}
