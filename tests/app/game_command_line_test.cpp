// The game program's command line: what it reads, what it says.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "app/app_tables.hpp"
#include "app/command_line.hpp"
#include "support/spoken_language.hpp"
#include "view/info_texts.hpp"
#include "view/key_map.hpp"

namespace orvel {
namespace {

// Argument lists go through read_game_command_line and come back as settings plus an error and the
// argument it concerns. The other tests hold the program's texts against the tables behind them:
// the usage text, the help overlay and the man pages are searched for what game_options(), HOTKEYS
// and KEY_TABLE contain. Man pages are read from their sources and reduced to plain words or
// sorted option lists first. The spoken language and the key map are state shared by the whole
// program, so a test that changes either does it for a limited stretch and builds its texts within
// it.
TEST(GameCommandLine, ReadsItsOptions) {
    const auto none = read_game_command_line({});
    EXPECT_EQ(none.error, CommandLineError::none);
    EXPECT_FALSE(none.settings.help || none.settings.version || none.settings.data_dir);

    const auto all = read_game_command_line({"--version", "--data-dir", "/tmp/x", "--help", "--nosound"});
    EXPECT_EQ(all.error, CommandLineError::none);
    EXPECT_TRUE(all.settings.help);
    EXPECT_TRUE(all.settings.version);
    EXPECT_FALSE(all.settings.sound);
    EXPECT_EQ(all.settings.data_dir, std::filesystem::path("/tmp/x"));
    EXPECT_TRUE(read_game_command_line({}).settings.sound);

    // "--nos" is accepted as a shortened "--nosound", since no other option starts that way, and a
    // lone "--" is no error.
    const auto letters = read_game_command_line({"-h", "-V", "--nos", "--"});
    EXPECT_EQ(letters.error, CommandLineError::none);
    EXPECT_TRUE(letters.settings.help && letters.settings.version && !letters.settings.sound);

    // The value joined with "=" is accepted, so the complaint is about the second argument, which
    // is handed back whole for the message.
    const auto bad = read_game_command_line({"--data-dir=/d", "--borderless"});
    EXPECT_EQ(bad.error, CommandLineError::unknown_option);
    EXPECT_EQ(bad.argument, "--borderless");
}

TEST(GameCommandLine, FullscreenOrWindowedChoosesTheDisplayTheLastOneWinning) {
    EXPECT_FALSE(read_game_command_line({}).settings.fullscreen);
    EXPECT_EQ(read_game_command_line({"--fullscreen"}).settings.fullscreen, true);
    EXPECT_EQ(read_game_command_line({"--windowed"}).settings.fullscreen, false);
    EXPECT_EQ(read_game_command_line({"--windowed", "--fullscreen"}).settings.fullscreen, true);
    EXPECT_EQ(read_game_command_line({"--fullscreen", "--windowed"}).settings.fullscreen, false);
    EXPECT_EQ(read_game_command_line({"--fullscreen=yes"}).error, CommandLineError::unwanted_value);
}

TEST(GameCommandLine, ComplaintsAreOneKoreanLineNamingTheArgument) {
    const std::vector<std::pair<CommandLineError, std::string>> cases{
        {CommandLineError::unknown_option, "orvel: 알 수 없는 옵션 '--x'"},
        {CommandLineError::ambiguous_option, "orvel: '--x'은(는) 여러 옵션의 앞부분입니다"},
        {CommandLineError::missing_value, "orvel: '--x' 옵션에는 값이 필요합니다"},
        {CommandLineError::unwanted_value, "orvel: '--x' 옵션은 값을 받지 않습니다"},
    };
    for (const auto& [error, line] : cases) EXPECT_EQ(game_complaint(error, "--x"), line);
}

TEST(GameCommandLine, UsageNamesEveryOptionEveryBuildKeyAndTheDataFolderInEitherLanguage) {
    struct Case {
        Language language;
        std::string first_line;
        std::string now;
    };
    const Case cases[] = {
        {Language::ko, "사용법: orvel [옵션]\n", "  지금: "},
        {Language::en, "Usage: orvel [OPTION]...\n", "  Now: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first_line);
        // Lives for one pass of the loop, so the usage text and the tr() calls below speak the
        // same language.
        const SpokenLanguage spoken(c.language);
        const std::string usage = game_usage("/home/p/.local/share/orvel-defense");
        // rfind with position 0 can match only at the very start, so this asks whether the text
        // begins with the line.
        EXPECT_EQ(usage.rfind(c.first_line, 0), 0u);
        for (const auto& option : game_options()) {
            EXPECT_NE(usage.find(option.name), std::string::npos) << option.name;
            // The Korean text is what tr() looks up, so one check serves both languages.
            EXPECT_NE(usage.find(tr(option.help.ko)), std::string::npos) << option.name;
            // A short name of 0 marks an option that has only its long form.
            if (option.short_name != 0) {
                EXPECT_NE(usage.find(std::string("-") + option.short_name + ", " + std::string(option.name)),
                          std::string::npos);
            }
        }
        for (const auto& [code, build_key] : HOTKEYS) {
            // SDL's code for a printable key is its character, so SDLK_1 becomes "1" and the entry
            // reads "1 " and the build's name.
            const std::string entry = std::string(1, static_cast<char>(code)) + " " + std::string(tr(build_name(build_key)));
            EXPECT_NE(usage.find(entry), std::string::npos) << entry;
        }
        EXPECT_NE(usage.find("~/.local/share/orvel-defense"), std::string::npos);
        EXPECT_NE(usage.find(c.now + "/home/p/.local/share/orvel-defense\n"), std::string::npos);
        EXPECT_EQ(game_usage({}).find(c.now), std::string::npos) << "no folder line when none can be chosen";
    }
}

// The man pages' sources, as the package installs them: English, and Korean.
constexpr std::array<const char*, 2> MAN_PAGES{"orvel.6.in", "orvel.ko.6.in"};
// A file that cannot be opened gives an empty string, not an error, so callers assert that the
// text is not empty before using it.
std::string man_page(const char* name) {
    std::ifstream file(std::string(ORVEL_TESTS_DIR) + "/../packaging/" + name);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The section of the man page from `heading` to the next one.
std::string man_section(const std::string& man, const std::string& heading) {
    // The newline in the search makes the heading match to its end, so a longer heading that
    // starts the same way is not taken for it.
    const std::size_t start = man.find(".SH " + heading + "\n");
    if (start == std::string::npos) return {};
    const std::size_t end = man.find("\n.SH ", start + 1);
    // The last section has no heading after it and runs to the end of the page.
    return man.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The options a part of the man page names on its .B, .BR and .BI lines
// ("\-\-data\-dir", "\-h" as groff reads them: "--data-dir", "-h").
std::vector<std::string> man_options(const std::string& section) {
    std::vector<std::string> options;
    std::istringstream lines(section);
    for (std::string line; std::getline(lines, line);) {
        // The ".B" prefix covers .B, .BR and .BI at once; .RB needs its own check because it
        // starts with the roman part, as a bracket in the synopsis does.
        if (line.rfind(".B", 0) != 0 && line.rfind(".RB", 0) != 0) continue;
        // On a line without a space, find gives npos and npos + 1 wraps to 0, so the whole line is
        // read; the macro's name is then dropped below because it does not start with "\-".
        std::istringstream words(line.substr(line.find(' ') + 1));
        for (std::string word; words >> word;) {
            // Erasing joins what stood on both sides, so two options count as two only when a
            // space separates them in the source.
            for (const char noise : {'"', ',', '[', ']', '|'}) std::erase(word, noise);
            if (word.rfind("\\-", 0) != 0) continue;
            std::string option;
            // At each "\-" the index steps over the backslash and the minus is copied: "\-h"
            // matches at 0, copies "-" from 1 and then "h" from 2.
            for (std::size_t i = 0; i < word.size(); ++i) {
                if (word.compare(i, 2, "\\-") == 0) ++i;
                option += word[i];
            }
            // A lone "--" ends the options and is no entry of the table.
            if (option != "--") options.push_back(option);
        }
    }
    // unique removes only neighbours that are equal, so the sort must come first; it also puts the
    // list in the order of the sorted table it is compared with.
    std::ranges::sort(options);
    options.erase(std::unique(options.begin(), options.end()), options.end());
    return options;
}

// The man page lists every option of the table, and no other: a new option
// cannot be left out of it, nor an old one left behind.
TEST(GameCommandLine, TheManPagesListExactlyTheTablesOptions) {
    std::vector<std::string> table;
    for (const auto& option : game_options()) {
        table.emplace_back(option.name);
        if (option.short_name != 0) table.push_back(std::string("-") + option.short_name);
    }
    // Sorted but not thinned out, so a name that stood twice in the table would fail the
    // comparison with the page's list.
    std::ranges::sort(table);
    for (const char* page : MAN_PAGES) {
        SCOPED_TRACE(page);
        const std::string man = man_page(page);
        ASSERT_FALSE(man.empty()) << "the man page's source";
        EXPECT_EQ(man_options(man_section(man, "OPTIONS")), table);
        EXPECT_EQ(man_options(man_section(man, "SYNOPSIS")), table);
    }
}

// One key table says what every key does; --help, the help overlay and the
// man page each list every key in it, so a key cannot be bound unshown.
TEST(KeyTable, EveryKeyIsBoundOnceAndListedEverywhere) {
    // No key does two things in the same place.
    for (bool replay : {false, true}) {
        // Starts empty for each place, so a key may do one thing in the game and another in a
        // replay. Only codes are kept, not modifiers: one key bound both with and without Ctrl in
        // the same place would count as a duplicate.
        std::vector<SDL_Keycode> seen;
        for (const KeyBinding& binding : KEY_TABLE) {
            if (!works_in(binding.scope, replay)) continue;
            for (SDL_Keycode code : binding.codes) {
                if (code == NO_KEY) continue;
                EXPECT_EQ(std::count(seen.begin(), seen.end(), code), 0) << SDL_GetKeyName(code);
                seen.push_back(code);
                EXPECT_EQ(key_action(code, replay, binding.mods), binding.action);
                // A key held with Ctrl does its action only with Ctrl.
                if (binding.mods != KMOD_NONE) {
                    EXPECT_EQ(key_action(code, replay), std::nullopt);
                }
            }
        }
    }
    const std::string usage = game_usage({});
    // The lambda limits English to this one call; the plain usage above and the help keys below
    // are built outside it.
    const std::string english_usage = [] {
        const SpokenLanguage english(Language::en);
        return game_usage({});
    }();
    const std::vector<HelpKey> help = help_keys();
    // The words of each man page's KEYS section's key lines (".B Space", ".BR U \", \" X").
    std::vector<std::vector<std::string>> man_keys;
    for (const char* page : MAN_PAGES) {
        const std::string man = man_page(page);
        ASSERT_FALSE(man.empty()) << page;
        std::vector<std::string>& keys = man_keys.emplace_back();
        // Takes the text between the two headings, so FILES has to come after KEYS. Without a KEYS
        // heading substr throws and the test fails.
        std::istringstream keys_section(man.substr(man.find(".SH KEYS"), man.find(".SH FILES") - man.find(".SH KEYS")));
        for (std::string line; std::getline(keys_section, line);) {
            if (line.rfind(".B", 0) != 0) continue;
            std::istringstream words(line.substr(line.find(' ') + 1));
            for (std::string word; words >> word;) {
                std::erase(word, '"');
                std::erase(word, ',');
                // Punctuation standing alone becomes empty: U ", " X splits into four words, of
                // which only U and X are kept.
                if (!word.empty()) keys.push_back(word);
            }
        }
    }
    for (const KeyBinding& binding : KEY_TABLE) {
        SCOPED_TRACE(binding.keys);
        const std::string line = std::string(binding.keys);
        EXPECT_NE(usage.find(line), std::string::npos) << "--help";
        EXPECT_NE(usage.find(std::string(binding.does)), std::string::npos) << "--help";
        const SpokenLanguage english(Language::en);
        // The space after the key keeps a name such as "F1" from being found inside "F10".
        EXPECT_NE(english_usage.find(std::string(tr(binding.keys)) + " "), std::string::npos) << "--help";
        EXPECT_NE(english_usage.find(std::string(tr(binding.does))), std::string::npos) << "--help";
        // The overlay is checked only for keys that work in the game; keys of the replay alone
        // need not be in it.
        if (works_in(binding.scope, false)) {
            EXPECT_EQ(std::count_if(help.begin(), help.end(), [&](const HelpKey& k) { return k.key == binding.keys; }),
                      1)
                << "the help overlay";
        }
        for (SDL_Keycode code : binding.codes) {
            if (code == NO_KEY) continue;
            // As groff reads it: a minus is written "\-".
            std::string name = SDL_GetKeyName(code);
            if (name == "-") name = "\\-";
            for (std::size_t page = 0; page < MAN_PAGES.size(); ++page) {
                EXPECT_NE(std::find(man_keys[page].begin(), man_keys[page].end(), name), man_keys[page].end())
                    << MAN_PAGES[page] << " lacks " << name;
            }
        }
    }
}

TEST(GameCommandLine, UsageFollowsTheKeysThePlayerMoved) {
    // KeyMap::with returns either a map or something else; std::get throws if these moves were
    // refused.
    use_keys(std::get<KeyMap>(KeyMap::with({{"pause", "F5"}, {"megaphone", "Q"}})));
    const std::string usage = game_usage({});
    // The default keys go back before anything is checked, so the moved ones do not reach later
    // tests.
    use_keys(KeyMap());
    EXPECT_NE(usage.find("\n  F5 "), std::string::npos) << usage;
    // The key the action was moved from must be gone; the line break and spaces tie the search to
    // a line's key column, not to any P in the text.
    EXPECT_EQ(usage.find("\n  P "), std::string::npos) << usage;
    EXPECT_NE(usage.find("Q 학생회 확성기"), std::string::npos) << usage;
    EXPECT_NE(usage.find("\n  Q 2 3 4 5 7 8 6 "), std::string::npos) << usage;
}

TEST(GameCommandLine, VersionLineCarriesTheProjectVersion) {
    const std::string line = game_version_line();
    EXPECT_EQ(line.rfind("ORVEL DEFENSE ", 0), 0u);
    // Asks only that something follows the name, so a new version number does not break the test.
    EXPECT_GT(line.size(), std::string("ORVEL DEFENSE ").size());
}

}  // namespace
}  // namespace orvel
