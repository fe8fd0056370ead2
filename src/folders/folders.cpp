/*
 * Decides where the game keeps its data, settings and maps, and creates the data folder.
 * data_folder_facts gathers the environment, the program's place and the build marker into one
 * value, and the two choose functions work from that value, so data and settings follow the same
 * facts. open_data_folder and open_game_folders join these steps with make_folder, so the data
 * folder exists once they return.
 */
#include "folders/folders.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace orvel {

namespace {

// An unset variable and one set to nothing both come back as "", so callers need a single test.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The home folder: $HOME, else the password database's entry for this user.
std::string home_folder() {
    std::string home = environment("HOME");
    if (home.empty()) {
        if (const passwd* entry = ::getpwuid(::geteuid()); entry != nullptr && entry->pw_dir != nullptr) {
            home = entry->pw_dir;
        }
    }
    return home;
}

// Asked with the effective user's rights (AT_EACCESS), which are the ones the
// process writes with.
bool writable(const std::filesystem::path& folder) {
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) == 0;
}

}  // namespace

std::filesystem::path program_folder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

std::filesystem::path shared_data_folder(const std::filesystem::path& program_folder) {
    // A program in /usr/games has the parent /usr, which gives /usr/share/games/orvel-defense.
    return (program_folder.parent_path() / SHARED_DATA_FOLDER).lexically_normal();
}

std::filesystem::path choose_data_folder(const DataFolderFacts& facts) {
    // A relative choice is resolved against the current folder.
    if (facts.chosen) return std::filesystem::absolute(*facts.chosen).lexically_normal();
    if (facts.build_folder) return facts.program_folder;
    // Relative values are to be ignored, as the XDG base directory rules say.
    const std::filesystem::path xdg(facts.xdg_data_home);
    // An empty path is not absolute either, so unset, empty and relative values all fall through
    // here.
    if (xdg.is_absolute()) return xdg / USER_DATA_FOLDER_NAME;
    const std::filesystem::path home(facts.home);
    if (!home.is_absolute()) {
        throw std::runtime_error("no folder for the game's data: HOME is not set; choose one with --data-dir");
    }
    return home / ".local" / "share" / USER_DATA_FOLDER_NAME;
}

std::filesystem::path choose_settings_file(const DataFolderFacts& facts, const std::filesystem::path& data_folder) {
    const std::filesystem::path in_data = data_folder / "data" / SETTINGS_FILE_NAME;
    if (facts.chosen || facts.build_folder) return in_data;
    const std::filesystem::path xdg(facts.xdg_config_home);
    if (xdg.is_absolute()) return xdg / USER_DATA_FOLDER_NAME / SETTINGS_FILE_NAME;
    const std::filesystem::path home(facts.home);
    // No throw here, unlike choose_data_folder: an absolute XDG_DATA_HOME can give a data folder
    // without a known home, and the settings then go inside it.
    if (!home.is_absolute()) return in_data;
    return home / ".config" / USER_DATA_FOLDER_NAME / SETTINGS_FILE_NAME;
}

DataFolderFacts data_folder_facts(std::optional<std::filesystem::path> chosen) {
    DataFolderFacts facts;
    facts.chosen = std::move(chosen);
    facts.program_folder = program_folder();
    std::error_code ec;
    // With the error code a failed lookup counts as "no marker" instead of throwing, and the write
    // check runs only once the marker is found.
    facts.build_folder = std::filesystem::is_regular_file(facts.program_folder / BUILD_FOLDER_MARKER, ec) &&
                         writable(facts.program_folder);
    facts.xdg_data_home = environment("XDG_DATA_HOME");
    facts.xdg_config_home = environment("XDG_CONFIG_HOME");
    facts.home = home_folder();
    return facts;
}

std::filesystem::path open_data_folder(std::optional<std::filesystem::path> chosen) {
    const std::filesystem::path folder = choose_data_folder(data_folder_facts(std::move(chosen)));
    make_folder(folder);
    return folder;
}

GameFolders open_game_folders(std::optional<std::filesystem::path> chosen) {
    const DataFolderFacts facts = data_folder_facts(std::move(chosen));
    GameFolders folders;
    folders.data = choose_data_folder(facts);
    make_folder(folders.data);
    folders.settings_file = choose_settings_file(facts, folders.data);
    // Tests build_folder and not chosen, so an installed program started with a chosen folder
    // still gets the shared path.
    if (!facts.build_folder) {
        folders.shared_data = shared_data_folder(facts.program_folder);
    }
    return folders;
}

void make_folder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // An existing folder is no error for create_directories, so what stands there is checked
    // separately; ec is set afterwards because is_directory overwrites it.
    if (!ec && !std::filesystem::is_directory(folder, ec)) {
        ec = std::make_error_code(std::errc::not_a_directory);
    }
    if (ec) throw std::runtime_error("cannot create folder " + folder.string() + ": " + ec.message());
}

std::vector<std::filesystem::path> game_map_folders(const std::filesystem::path& data_folder) {
    const std::filesystem::path program = program_folder();
    // The paths are listed without checking that they exist.
    std::vector<std::filesystem::path> folders{program / "maps",
                                               program.parent_path() / "share" / "games" / "orvel-defense" / "maps"};
    if (!data_folder.empty()) folders.push_back(data_folder / "maps");
    return folders;
}

}  // namespace orvel
