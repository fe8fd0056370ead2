// The orvel-sim command line: arguments, refusals, and output that depends on
// the arguments alone.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tools/sim_cli.hpp"

namespace orvel::tools {
namespace {

using ::testing::HasSubstr;

struct CliRun {
    int code = 0;
    std::string out;
    std::string err;
};

CliRun run(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = run_sim_cli(args, out, err);
    return {code, out.str(), err.str()};
}

TEST(SimCliTest, BadArgumentsAreRefusedClearly) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"--seed"}, "needs a value"},
        {{"--seed", "-3"}, "--seed needs a whole number"},
        {{"--seed", "12abc"}, "--seed needs a whole number"},
        {{"--games", "0"}, "--games needs a whole number of 1 or more"},
        {{"--games", ""}, "--games needs a whole number"},
        {{"--strategy", "turtle"}, "unknown strategy 'turtle'"},
        {{"--fast"}, "unknown argument '--fast'"},
        {{"3"}, "unknown argument '3'"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const CliRun result = run(args);
        EXPECT_EQ(result.code, 2);
        EXPECT_THAT(result.err, HasSubstr(message));
        EXPECT_TRUE(result.out.empty());
    }
}

TEST(SimCliTest, HelpShowsTheUsage) {
    const CliRun result = run({"--help"});
    EXPECT_EQ(result.code, 0);
    EXPECT_THAT(result.out, HasSubstr("usage: orvel-sim [--seed N] [--games K] [--strategy basic|none]"));
    EXPECT_TRUE(result.err.empty());
}

TEST(SimCliTest, PlaysSeededGamesReproducibly) {
    const CliRun both = run({"--seed", "4", "--games", "2", "--strategy", "none"});
    ASSERT_EQ(both.code, 0) << both.err;
    EXPECT_THAT(both.out, HasSubstr("game 1 (seed 4, none): defeat at wave "));
    EXPECT_THAT(both.out, HasSubstr("victories 0 of 2\n"));

    // The second game is the game of the next seed, line for line.
    const std::size_t second = both.out.find("game 2 (seed 5, none): ");
    ASSERT_NE(second, std::string::npos);
    const std::string second_summary = both.out.substr(second + 6, both.out.find('\n', second) - second - 6);
    const CliRun alone = run({"--strategy", "none", "--seed", "5"});
    EXPECT_THAT(alone.out, HasSubstr("game 1" + second_summary + "\n"));
    EXPECT_THAT(alone.out, ::testing::Not(HasSubstr("victories")));
}

TEST(SimCliTest, BasicStrategyReportsEveryClearedWave) {
    const CliRun result = run({});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("wave  1 cleared at "));
    EXPECT_THAT(result.out, HasSubstr("game 1 (seed 1, basic): "));
    EXPECT_THAT(result.out, HasSubstr(", kills megaphone "));
}

}  // namespace
}  // namespace orvel::tools
