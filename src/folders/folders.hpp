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

namespace orvel {

// The folder that holds the running program (resolved from /proc/self/exe).
std::filesystem::path program_folder();

// The data folder's name under the user's data home.
inline constexpr std::string_view USER_DATA_FOLDER_NAME = "orvel-defense";

// Everything the choice of the data folder depends on.
struct DataFolderFacts {
    std::optional<std::filesystem::path> chosen;  // given on the command line
    std::filesystem::path program_folder;
    bool program_folder_writable = false;
    std::string xdg_data_home;  // $XDG_DATA_HOME; empty when unset
    std::string home;           // the user's home folder; empty when unknown
};

// The data folder, first that applies: the chosen folder (made absolute); the
// program folder when it is writable (a build folder); $XDG_DATA_HOME/orvel-defense
// when that variable holds an absolute path; ~/.local/share/orvel-defense.
// Throws std::runtime_error when none applies (no home folder).
std::filesystem::path choose_data_folder(const DataFolderFacts& facts);

// The facts of this process: its program folder, whether the process may write
// there, $XDG_DATA_HOME, and $HOME (or the password database's home folder).
DataFolderFacts data_folder_facts(std::optional<std::filesystem::path> chosen);

// Chooses the data folder for this process and creates it when missing; throws
// std::runtime_error naming the folder when it cannot be created.
std::filesystem::path open_data_folder(std::optional<std::filesystem::path> chosen);

// Creates `folder` with its parents; throws std::runtime_error naming it when
// it cannot be created or exists as something other than a folder.
void make_folder(const std::filesystem::path& folder);

}  // namespace orvel
