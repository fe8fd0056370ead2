// The table-driven command-line reader shared by the programs.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "assetgen/command_line.hpp"

namespace orvel {
namespace {

// The settings the reader fills in. Counting the flag and keeping the folders in order shows how
// often and in what sequence the handlers ran.
struct Seen {
    int flag = 0;  // how many times --flag came
    bool force = false;
    std::vector<std::string> dirs;
};

// Each entry gives the long name, the short letter (0 for none), the value's name (empty when it
// takes none), the English and Korean help, and the handler. A handler returns an empty string to
// accept its value or a complaint to refuse it. The names overlap on purpose of the tests: "--f"
// begins two of them, and "--dir" is both a full name and the beginning of a longer one.
constexpr std::array<CommandOption<Seen>, 4> OPTIONS{{
    {"--flag", 'f', "", {"a switch", "스위치"}, [](Seen& s, std::string_view) -> std::string { ++s.flag; return {}; }},
    {"--dir", 'd', "DIR", {"takes a folder", "폴더를 받습니다"},
     [](Seen& s, std::string_view v) -> std::string {
         // Refused before it is stored, so a bad value leaves the list as it was.
         if (v == "bad") return "no bad folders";
         s.dirs.emplace_back(v);
         return {};
     }},
    {"--force", 0, "", {"another switch", ""}, [](Seen& s, std::string_view) -> std::string { s.force = true; return {}; }},
    {"--directory-of-everything", 0, "FOLDER",
     {"a long name and a long help text that runs past the end of a terminal's line", ""},
     [](Seen&, std::string_view) -> std::string { return {}; }},
}};

// One command line with its expected result. The flag count and folders are checked after errors
// too, since what was read before the bad argument stays in the settings.
struct Case {
    std::vector<std::string> args;
    CommandLineError error;
    std::string argument;  // the argument named by the error
    int flag;
    std::vector<std::string> dirs;
};

TEST(CommandLine, ReadsOptionsAndStopsAtTheFirstBadArgument) {
    // An option with a value takes the next argument whatever it looks like, so "--dir --flag"
    // stores "--flag" as a folder. A joined value starts after the first "=", so "--dir=c=d" gives
    // "c=d". In a group of letters the error names the single letter: "-fx" counts the flag once,
    // then reports "-x". A long option is reported as typed, with its "=" part when it has one.
    const std::vector<Case> cases{
        {{}, CommandLineError::none, "", 0, {}},
        {{"--flag"}, CommandLineError::none, "", 1, {}},
        {{"--dir", "a b", "--flag", "--dir=c=d"}, CommandLineError::none, "", 1, {"a b", "c=d"}},
        {{"--dir", "--flag"}, CommandLineError::none, "", 0, {"--flag"}},
        {{"--dir"}, CommandLineError::missing_value, "--dir", 0, {}},
        {{"--dir="}, CommandLineError::missing_value, "--dir=", 0, {}},
        {{"--dir", ""}, CommandLineError::missing_value, "--dir", 0, {}},
        {{"--flag=yes"}, CommandLineError::unwanted_value, "--flag=yes", 0, {}},
        {{"--flag", "--flg"}, CommandLineError::unknown_option, "--flg", 1, {}},
        {{"extra"}, CommandLineError::unknown_option, "extra", 0, {}},
        {{"-h"}, CommandLineError::unknown_option, "-h", 0, {}},
        // Short letters, alone, together, with their values.
        {{"-f", "-ff", "-d", "x", "-dy"}, CommandLineError::none, "", 3, {"x", "y"}},
        {{"-fd"}, CommandLineError::missing_value, "-d", 1, {}},
        {{"-fx"}, CommandLineError::unknown_option, "-x", 1, {}},
        // Any unique beginning of a long name; an exact name wins over a longer one.
        {{"--fl", "--dir", "x", "--dir=y", "--directory=z"}, CommandLineError::none, "", 1, {"x", "y"}},
        {{"--fo"}, CommandLineError::none, "", 0, {}},
        {{"--f"}, CommandLineError::ambiguous_option, "--f", 0, {}},
        {{"--di", "x"}, CommandLineError::ambiguous_option, "--di", 0, {}},
        {{"--fl=1"}, CommandLineError::unwanted_value, "--fl=1", 0, {}},
        // "--" ends the options; the programs take nothing after it.
        {{"--flag", "--"}, CommandLineError::none, "", 1, {}},
        {{"--", "--flag"}, CommandLineError::unknown_option, "--flag", 0, {}},
        // The option's own judgement of its value.
        {{"--dir", "bad", "--flag"}, CommandLineError::bad_value, "--dir", 0, {}},
    };
    for (const Case& c : cases) {
        const auto line = read_command_line<Seen>(OPTIONS, c.args);
        // Adds the arguments to any failure below, as all rows share the same four checks.
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(line.error, c.error);
        EXPECT_EQ(line.argument, c.argument);
        EXPECT_EQ(line.settings.flag, c.flag);
        EXPECT_EQ(line.settings.dirs, c.dirs);
    }
    EXPECT_EQ(read_command_line<Seen>(OPTIONS, {"--dir", "bad"}).complaint, "no bad folders");
    // Counts options, not arguments: "-d" and its "x" are one, so four arguments make three.
    EXPECT_EQ(read_command_line<Seen>(OPTIONS, {"-f", "--fo", "-d", "x"}).options_read, 3u);
}

TEST(CommandLine, AnEmptyValueIsMissingUnlessTheOptionJudgesIt) {
    EXPECT_EQ(read_command_line<Seen>(OPTIONS, {"--dir="}, EmptyValue::missing).error, CommandLineError::missing_value);
    // Here the empty value reaches the handler, which refuses only "bad" and so stores it.
    const auto judged = read_command_line<Seen>(OPTIONS, {"--dir="}, EmptyValue::judged);
    EXPECT_EQ(judged.error, CommandLineError::none);
    EXPECT_EQ(judged.settings.dirs, std::vector<std::string>{""});
}

TEST(CommandLine, OptionLinesAlignWrapAndSpeakTheLanguage) {
    // The help texts start at column 17, two spaces after "  -d, --dir DIR". The longest option
    // does not widen that column; its help moves to the next line instead. The wrapped line ends
    // at 77 characters, as "terminal's" would take it to 88.
    EXPECT_EQ(option_lines<Seen>(OPTIONS, HelpLanguage::english),
              "  -f, --flag     a switch\n"
              "  -d, --dir DIR  takes a folder\n"
              "      --force    another switch\n"
              "      --directory-of-everything FOLDER\n"
              "                 a long name and a long help text that runs past the end of a\n"
              "                 terminal's line\n");
    const std::string korean = option_lines<Seen>(OPTIONS, HelpLanguage::korean);
    // Only the texts change with the language; the option names and value names stay the same.
    EXPECT_NE(korean.find("  -d, --dir DIR  폴더를 받습니다\n"), std::string::npos) << korean;
    EXPECT_NE(korean.find("      --force    another switch\n"), std::string::npos) << "English without a Korean text";
}

TEST(CommandLine, TheLocaleChoosesTheHelpLanguage) {
    // Hides the outer Case inside this test. Variables that a row does not list are unset while it
    // runs.
    struct Case {
        std::vector<std::pair<const char*, const char*>> environment;
        HelpLanguage language;
    };
    // The rows set variables against each other: LC_MESSAGES and LC_ALL each win over LANG, and
    // LANGUAGE wins over LC_ALL, with Korean first in its list. An empty LANGUAGE is passed over,
    // so LANG decides again.
    const Case cases[] = {
        {{}, HelpLanguage::english},
        {{{"LANG", "ko_KR.UTF-8"}}, HelpLanguage::korean},
        {{{"LANG", "C.UTF-8"}}, HelpLanguage::english},
        {{{"LANG", "ko_KR.UTF-8"}, {"LC_MESSAGES", "en_GB.UTF-8"}}, HelpLanguage::english},
        {{{"LANG", "en_US.UTF-8"}, {"LC_ALL", "ko_KR.UTF-8"}}, HelpLanguage::korean},
        {{{"LC_ALL", "de_DE.UTF-8"}, {"LANGUAGE", "ko:en"}}, HelpLanguage::korean},
        {{{"LANG", "ko_KR.UTF-8"}, {"LANGUAGE", ""}}, HelpLanguage::korean},
    };
    const char* variables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    // The values are copied because a pointer from getenv may not survive the changes below. The
    // optional keeps an unset variable apart from one set to an empty string.
    std::vector<std::pair<std::string, std::optional<std::string>>> kept;
    for (const char* name : variables) {
        const char* value = std::getenv(name);
        kept.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
    for (const Case& c : cases) {
        // Clearing all four first keeps the machine's own locale and the previous row out of this
        // one.
        for (const char* name : variables) unsetenv(name);
        for (const auto& [name, value] : c.environment) setenv(name, value, 1);
        SCOPED_TRACE(testing::PrintToString(c.environment));
        EXPECT_EQ(help_language(), c.language);
    }
    // Later tests in the same process see the environment as it was. A failed EXPECT does not
    // leave the function, so this still runs after a mismatch.
    for (const auto& [name, value] : kept) {
        if (value) setenv(name.c_str(), value->c_str(), 1);
        else unsetenv(name.c_str());
    }
}

// The argument is quoted exactly as passed in, including any "=" part, so the user can find it in
// the command they typed.
TEST(CommandLine, EnglishComplaintsNameTheArgument) {
    EXPECT_EQ(describe_english(CommandLineError::unknown_option, "-x"), "unknown option '-x'");
    EXPECT_EQ(describe_english(CommandLineError::missing_value, "--dir"), "option '--dir' needs a value");
    EXPECT_EQ(describe_english(CommandLineError::unwanted_value, "--flag=1"), "option '--flag=1' takes no value");
    EXPECT_EQ(describe_english(CommandLineError::ambiguous_option, "--f"), "ambiguous option '--f'");
}

}  // namespace
}  // namespace orvel
