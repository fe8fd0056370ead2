// The table-driven command-line reader shared by the programs.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "assetgen/command_line.hpp"

namespace orvel {
namespace {

struct Seen {
    int flag = 0;  // how many times --flag came
    std::vector<std::string> dirs;
};

constexpr std::array<CommandOption<Seen>, 2> OPTIONS{{
    {"--flag", "", "a switch", [](Seen& s, std::string_view) { ++s.flag; }},
    {"--dir", "DIR", "takes a folder", [](Seen& s, std::string_view v) { s.dirs.emplace_back(v); }},
}};

struct Case {
    std::vector<std::string> args;
    CommandLineError error;
    std::string argument;  // the argument named by the error
    int flag;
    std::vector<std::string> dirs;
};

TEST(CommandLine, ReadsOptionsAndStopsAtTheFirstBadArgument) {
    const std::vector<Case> cases{
        {{}, CommandLineError::none, "", 0, {}},
        {{"--flag"}, CommandLineError::none, "", 1, {}},
        {{"--dir", "a b", "--flag", "--dir=c=d"}, CommandLineError::none, "", 1, {"a b", "c=d"}},
        {{"--dir", "--flag"}, CommandLineError::none, "", 0, {"--flag"}},
        {{"--dir"}, CommandLineError::missing_value, "--dir", 0, {}},
        {{"--dir="}, CommandLineError::missing_value, "--dir=", 0, {}},
        {{"--dir", ""}, CommandLineError::missing_value, "--dir", 0, {}},
        {{"--flag=yes"}, CommandLineError::unwanted_value, "--flag=yes", 0, {}},
        {{"--flag", "--fla"}, CommandLineError::unknown_option, "--fla", 1, {}},
        {{"extra"}, CommandLineError::unknown_option, "extra", 0, {}},
        {{"-h"}, CommandLineError::unknown_option, "-h", 0, {}},
    };
    for (const Case& c : cases) {
        const auto line = read_command_line<Seen>(OPTIONS, c.args);
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(line.error, c.error);
        EXPECT_EQ(line.argument, c.argument);
        EXPECT_EQ(line.settings.flag, c.flag);
        EXPECT_EQ(line.settings.dirs, c.dirs);
    }
}

TEST(CommandLine, OptionLinesAlignTheHelpTexts) {
    EXPECT_EQ(option_lines<Seen>(OPTIONS),
              "  --flag     a switch\n"
              "  --dir DIR  takes a folder\n");
}

TEST(CommandLine, EnglishComplaintsNameTheArgument) {
    EXPECT_EQ(describe_english(CommandLineError::unknown_option, "-x"), "unknown option '-x'");
    EXPECT_EQ(describe_english(CommandLineError::missing_value, "--dir"), "option '--dir' needs a value");
    EXPECT_EQ(describe_english(CommandLineError::unwanted_value, "--flag=1"), "option '--flag=1' takes no value");
}

}  // namespace
}  // namespace orvel
