#pragma once
// The folders the programs work in: the program's own folder, the data folder
// that holds the generated assets and the record files, and folder creation
// with a clear error that names the folder.
//
// The data folder is chosen in one place, here, and handed to the asset
// generator, the asset bank and the record files alike.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvel {

// The folder that holds the running program (resolved from /proc/self/exe).
std::filesystem::path program_folder();

// The data folder's name under the user's data home.
inline constexpr std::string_view USER_DATA_FOLDER_NAME = "orvel-defense";

// The file the build writes beside its programs: a program folder holding it
// is a build folder, which keeps the game's data in itself. An installed
// program's folder never holds it, so even root never writes there.
inline constexpr std::string_view BUILD_FOLDER_MARKER = "orvel-build-folder";

// Where the package keeps the assets made when it was built, under the
// installation's prefix (the program lies in <prefix>/games).
inline constexpr std::string_view SHARED_DATA_FOLDER = "share/games/orvel-defense";
std::filesystem::path shared_data_folder(const std::filesystem::path& program_folder);

// Everything the choice of the data folder depends on.
struct DataFolderFacts {
    std::optional<std::filesystem::path> chosen;  // given on the command line
    std::filesystem::path program_folder;
    bool build_folder = false;  // the program folder holds BUILD_FOLDER_MARKER and may be written
    std::string xdg_data_home;  // $XDG_DATA_HOME; empty when unset
    std::string home;           // the user's home folder; empty when unknown
    std::string xdg_config_home{};  // $XDG_CONFIG_HOME; empty when unset
};

// The data folder, first that applies: the chosen folder (made absolute); the
// program folder when it is a build folder; $XDG_DATA_HOME/orvel-defense
// when that variable holds an absolute path; ~/.local/share/orvel-defense.
// Throws std::runtime_error when none applies (no home folder).
std::filesystem::path choose_data_folder(const DataFolderFacts& facts);

// The settings file's name, under data/ in a data folder of the player's
// choosing or a build folder, else in the user's configuration folder.
inline constexpr std::string_view SETTINGS_FILE_NAME = "settings.json";

// Where the settings file lies for the data folder `data_folder` chosen from
// `facts`: the desktop keeps a user's settings apart from the data, in
// $XDG_CONFIG_HOME/orvel-defense (when that holds an absolute path) or
// ~/.config/orvel-defense; a folder chosen with --data-dir and a build folder
// keep theirs inside, in data/, as every file of theirs.
std::filesystem::path choose_settings_file(const DataFolderFacts& facts, const std::filesystem::path& data_folder);

// The facts of this process: its program folder, whether it is a build folder
// the process may write, $XDG_DATA_HOME, and $HOME (or the password
// database's home folder).
DataFolderFacts data_folder_facts(std::optional<std::filesystem::path> chosen);

// Chooses the data folder for this process and creates it when missing; throws
// std::runtime_error naming the folder when it cannot be created.
std::filesystem::path open_data_folder(std::optional<std::filesystem::path> chosen);

// The data folder, created as open_data_folder does, the settings file that
// goes with it (choose_settings_file; its folder is not created), and where an
// installed game's shared assets would lie (nothing for a build folder).
struct GameFolders {
    std::filesystem::path data;
    std::filesystem::path settings_file;
    std::optional<std::filesystem::path> shared_data;
};
GameFolders open_game_folders(std::optional<std::filesystem::path> chosen);

// Where map files are looked for: beside the program (a build folder), the
// package's shared data, then the player's own maps in the data folder (none
// when `data_folder` is empty).
std::vector<std::filesystem::path> game_map_folders(const std::filesystem::path& data_folder);

// Creates `folder` with its parents; throws std::runtime_error naming it when
// it cannot be created or exists as something other than a folder.
void make_folder(const std::filesystem::path& folder);

}  // namespace orvel
