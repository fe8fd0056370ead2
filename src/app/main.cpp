// ORVEL DEFENSE: reads the command line, finds the display, makes sure the
// assets exist (the installed ones, or the player's own in the data folder),
// then plays.

#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <variant>

#include "app/app.hpp"
#include "app/command_line.hpp"
#include "app/platform.hpp"
#include "app/game_log_file.hpp"
#include "app/replays.hpp"
#include "app/settings.hpp"
#include "folders/folders.hpp"
#include "assetgen/generate_assets.hpp"
#include "lang/text_format.hpp"
#include "view/asset_bank.hpp"
#include "view/asset_files.hpp"
#include "view/key_map.hpp"

namespace {

// The folder a start with these settings would use (for the usage text and the
// player's own maps), not yet made; empty when there is none.
std::filesystem::path data_folder_to_be(const orvel::GameSettings& settings) {
    try {
        return orvel::choose_data_folder(orvel::data_folder_facts(settings.data_dir));
    } catch (const std::exception&) {
        return {};
    }
}

// What the player chose last time, as far as the answers before the game
// need it (the language, the keys); the defaults when nothing can be read.
orvel::PlayerSettings remembered_settings(const orvel::GameSettings& settings) {
    try {
        const orvel::DataFolderFacts facts = orvel::data_folder_facts(settings.data_dir);
        return orvel::read_settings(orvel::choose_settings_file(facts, orvel::choose_data_folder(facts))).settings;
    } catch (const std::exception&) {
        return {};  // no folder to read from
    }
}

// The language and the keys this start uses: the language chosen on the
// command line, else the one chosen last time, else the environment's; the
// keys the player moved, when they make sense (the game says so when not).
void speak_as_chosen(const orvel::GameSettings& settings) {
    const orvel::PlayerSettings remembered = remembered_settings(settings);
    // A catalogue that cannot be opened leaves the texts in Korean.
    orvel::use_language(settings.language.value_or(
        remembered.language.value_or(orvel::environment_language(orvel::locale_environment()))));
    const auto keys = orvel::KeyMap::with(remembered.keys);
    if (const auto* moved = std::get_if<orvel::KeyMap>(&keys)) orvel::use_keys(*moved);
}

// Whether the installed game's shared assets, made when it was built, are
// there, whole and of this version.
bool shared_assets_whole(const orvel::GameFolders& folders) {
    if (!folders.shared_data) return false;
    const std::filesystem::path& shared = *folders.shared_data;
    return std::filesystem::is_directory(orvel::sprites_dir(shared)) && !orvel::stale_assets(shared) &&
           !orvel::damaged_asset(shared);
}

// The player's own assets in the data folder (a build folder's, or where the
// shared ones are missing or damaged). They are the game's own: missing,
// damaged or another version's, they are drawn again, with one line and no more.
void make_own_assets(const std::filesystem::path& root) {
    orvel::remove_stale_asset_temporaries(root);
    const auto draw_assets = [&root](std::ostream& out) {
        orvel::generate_all(root, out);
        orvel::write_asset_manifest(root);
    };
    std::ostream quiet(nullptr);
    if (!std::filesystem::exists(orvel::sprites_dir(root))) {
        std::cout << "Assets missing — generating…" << std::endl;
        draw_assets(std::cout);
    } else if (const std::optional<std::string> damaged = orvel::damaged_asset(root)) {
        std::cout << orvel::tr(orvel::ASSETS_REDRAWN_LINE) << " (" << *damaged << ")" << std::endl;
        draw_assets(quiet);
    } else if (const std::optional<std::string> stale = orvel::stale_assets(root)) {
        // An older game's art (from before the manifest, or of another version).
        std::cout << orvel::tr(orvel::ASSETS_RENEWED_LINE) << " (" << *stale << ")" << std::endl;
        draw_assets(quiet);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    const auto line = orvel::read_game_command_line({argv + 1, argv + argc});
    speak_as_chosen(line.settings);
    if (line.error != orvel::CommandLineError::none) {
        std::cerr << orvel::game_complaint(line.error, line.argument) << '\n'
                  << orvel::game_usage(data_folder_to_be(line.settings));
        return 2;
    }
    if (line.settings.help) {
        std::cout << orvel::game_usage(data_folder_to_be(line.settings));
        return 0;
    }
    if (line.settings.version) {
        std::cout << orvel::game_version_line() << '\n';
        return 0;
    }
    // A replay that cannot be played is said before any window opens.
    std::optional<orvel::GameLog> replay;
    if (line.settings.replay) {
        const std::string file = line.settings.replay->string();
        orvel::GameLogRead read = orvel::read_game_log(*line.settings.replay);
        if (!read.log) {
            std::cerr << "orvel: " << file << ": " << orvel::trf("리플레이를 열 수 없습니다 ({})", read.error) << "\n";
            return 2;
        }
        if (const auto refusal = orvel::replay_refusal(*read.log)) {
            std::cerr << "orvel: " << file << ": " << *refusal << "\n";
            return 2;
        }
        replay = std::move(read.log);
    }
    // So are a map that cannot be played and a replay's missing map, before
    // anything is written (a player's own maps lie in the data folder to be).
    const std::filesystem::path data_folder = data_folder_to_be(line.settings);
    orvel::GameMaps maps{orvel::shelve_maps(orvel::game_map_folders(data_folder)), orvel::campus_layout().id};
    if (line.settings.map) {
        const orvel::MapShelf::Found chosen = orvel::choose_map(maps.shelf, *line.settings.map);
        if (!chosen.layout) {
            std::cerr << "orvel: --map " << *line.settings.map << ": "
                      << orvel::trf("지도를 열 수 없습니다 ({})", chosen.refusal) << "\n";
            return 2;
        }
        maps.chosen = chosen.layout->id;
    }
    if (replay) {
        if (const std::optional<std::string> refusal = maps.shelf.attach_map(*replay)) {
            std::cerr << "orvel: " << line.settings.replay->string() << ": " << *refusal << "\n";
            return 2;
        }
    }
    try {
        // Without a display the start ends here, before a file is written.
        orvel::check_display();
        const orvel::GameFolders folders = orvel::open_game_folders(line.settings.data_dir);
        const std::filesystem::path& root = folders.data;
        // Settings kept by an older game in the data folder move to where the
        // desktop keeps settings, once.
        orvel::adopt_settings_file(orvel::settings_path(root), folders.settings_file);
        const bool shared_assets = shared_assets_whole(folders);
        if (!shared_assets) make_own_assets(root);
        orvel::App app(root, line.settings.fullscreen, folders.settings_file,
                       shared_assets ? *folders.shared_data : root, line.settings.sound, std::move(maps),
                       line.settings.language);
        if (replay) app.start_replay(*replay);
        app.run();
    } catch (const std::exception& error) {
        // One clear line instead of a crash: a missing display, an unwritable
        // folder or an asset file that cannot be decoded.
        std::cerr << "ORVEL DEFENSE: " << error.what() << std::endl;
        return 1;
    }
    return 0;
}
