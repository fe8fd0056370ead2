// The game program's command line: what it reads, what it says.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_tables.hpp"
#include "app/command_line.hpp"
#include "view/info_texts.hpp"
#include "view/key_table.hpp"

namespace orvel {
namespace {

TEST(GameCommandLine, ReadsItsOptions) {
    const auto none = read_game_command_line({});
    EXPECT_EQ(none.error, CommandLineError::none);
    EXPECT_FALSE(none.settings.help || none.settings.version || none.settings.data_dir);

    const auto all = read_game_command_line({"--version", "--data-dir", "/tmp/x", "--help"});
    EXPECT_EQ(all.error, CommandLineError::none);
    EXPECT_TRUE(all.settings.help);
    EXPECT_TRUE(all.settings.version);
    EXPECT_EQ(all.settings.data_dir, std::filesystem::path("/tmp/x"));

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
        {CommandLineError::missing_value, "orvel: '--x' 옵션에는 값이 필요합니다"},
        {CommandLineError::unwanted_value, "orvel: '--x' 옵션은 값을 받지 않습니다"},
    };
    for (const auto& [error, line] : cases) EXPECT_EQ(game_complaint(error, "--x"), line);
}

TEST(GameCommandLine, UsageNamesEveryOptionEveryBuildKeyAndTheDataFolder) {
    const std::string usage = game_usage("/home/p/.local/share/orvel-defense");
    EXPECT_EQ(usage.rfind("사용법: orvel [옵션]\n", 0), 0u);
    for (const auto& option : game_options()) EXPECT_NE(usage.find(option.name), std::string::npos) << option.name;
    for (const auto& [code, build_key] : HOTKEYS) {
        const std::string entry = std::string(1, static_cast<char>(code)) + " " + std::string(build_name(build_key));
        EXPECT_NE(usage.find(entry), std::string::npos) << entry;
    }
    EXPECT_NE(usage.find("~/.local/share/orvel-defense"), std::string::npos);
    EXPECT_NE(usage.find("  지금: /home/p/.local/share/orvel-defense\n"), std::string::npos);
    EXPECT_EQ(game_usage({}).find("지금:"), std::string::npos) << "no folder line when none can be chosen";
}

// One key table says what every key does; --help, the help overlay and the
// man page each list every key in it, so a key cannot be bound unshown.
TEST(KeyTable, EveryKeyIsBoundOnceAndListedEverywhere) {
    // No key does two things in the same place.
    for (bool replay : {false, true}) {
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
    const std::vector<HelpKey> help = help_keys();
    std::ifstream man_file(std::string(ORVEL_TESTS_DIR) + "/../packaging/orvel.6.in");
    ASSERT_TRUE(man_file) << "the man page's source";
    const std::string man((std::istreambuf_iterator<char>(man_file)), std::istreambuf_iterator<char>());
    // The words of the KEYS section's key lines (".B Space", ".BR U \", \" X").
    std::vector<std::string> man_keys;
    std::istringstream keys_section(man.substr(man.find(".SH KEYS"), man.find(".SH FILES") - man.find(".SH KEYS")));
    for (std::string line; std::getline(keys_section, line);) {
        if (line.rfind(".B", 0) != 0) continue;
        std::istringstream words(line.substr(line.find(' ') + 1));
        for (std::string word; words >> word;) {
            std::erase(word, '"');
            std::erase(word, ',');
            if (!word.empty()) man_keys.push_back(word);
        }
    }
    for (const KeyBinding& binding : KEY_TABLE) {
        SCOPED_TRACE(binding.keys);
        const std::string line = std::string(binding.keys);
        EXPECT_NE(usage.find(line), std::string::npos) << "--help";
        EXPECT_NE(usage.find(std::string(binding.ko)), std::string::npos) << "--help";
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
            EXPECT_NE(std::find(man_keys.begin(), man_keys.end(), name), man_keys.end()) << "the man page lacks " << name;
        }
    }
}

TEST(GameCommandLine, VersionLineCarriesTheProjectVersion) {
    const std::string line = game_version_line();
    EXPECT_EQ(line.rfind("ORVEL DEFENSE ", 0), 0u);
    EXPECT_GT(line.size(), std::string("ORVEL DEFENSE ").size());
}

}  // namespace
}  // namespace orvel
