#pragma once
// The game program's command line: its options (one table row each), the
// usage text with the keys and where the data lives, and the version line.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assetgen/command_line.hpp"
#include "lang/language.hpp"

namespace orvel {

struct GameSettings {
    bool help = false;
    bool version = false;
    bool sound = true;  // false: no audio device is opened
    std::optional<std::filesystem::path> data_dir;
    std::optional<bool> fullscreen;  // chosen for this start and kept; otherwise as last time
    std::optional<std::filesystem::path> replay;  // a game log to play back instead of a new game
    std::optional<std::string> map;  // the id of a shipped map, or a map file's path
    std::optional<Language> language;  // chosen for this start and kept; otherwise as last time
};

std::span<const CommandOption<GameSettings>> game_options();

inline CommandLine<GameSettings> read_game_command_line(const std::vector<std::string>& args) {
    return read_command_line(game_options(), args);
}

// "orvel: " and what was wrong with the arguments, one line without its newline.
std::string game_complaint(CommandLineError error, std::string_view argument);

// The usage text in the language spoken. `data_folder_now` is the folder this
// start would use; empty when none can be chosen.
std::string game_usage(const std::filesystem::path& data_folder_now);

// "ORVEL DEFENSE " and the version.
std::string game_version_line();

}  // namespace orvel
