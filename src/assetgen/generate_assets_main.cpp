// Stand-alone asset pipeline: writes every sprite and sound, with their
// manifest, into the game's data folder (or the package's shared copy), or
// draws the menu icons for installing.
#include <array>

#include "assetgen/command_line.hpp"
#include "folders/folders.hpp"
#include "assetgen/generate_assets.hpp"
#include "assetgen/icon.hpp"
#include "view/asset_files.hpp"

namespace {

namespace fs = std::filesystem;

struct Settings {
    bool help = false;
    std::optional<fs::path> data_dir;
    std::optional<fs::path> icons;
};

constexpr std::array<orvel::CommandOption<Settings>, 3> OPTIONS{{
    {"--data-dir", 0, "DIR", {"write into DIR/assets instead", ""},
     [](Settings& s, std::string_view v) -> std::string { s.data_dir = v; return {}; }},
    {"--icons", 0, "DIR", {"draw only the menu icons, into DIR/<size>x<size>/apps", ""},
     [](Settings& s, std::string_view v) -> std::string { s.icons = v; return {}; }},
    {"--help", 'h', "", {"show this text", ""}, [](Settings& s, std::string_view) -> std::string { s.help = true; return {}; }},
}};

std::string usage() {
    return "usage: generate_assets [--data-dir DIR] [--icons DIR]\n"
           "\n"
           "Draws every sprite of ORVEL DEFENSE and synthesizes its sounds into the assets\n"
           "folder of the game's data folder: beside this program in a build folder, else\n"
           "$XDG_DATA_HOME/orvel-defense (~/.local/share/orvel-defense).\n"
           "\n" +
           orvel::option_lines<Settings>(OPTIONS);
}

}  // namespace

int main(int argc, char* argv[]) {
    return orvel::run_tool<Settings>("generate_assets", OPTIONS, usage(), argc, argv, [](const Settings& settings) {
        if (settings.icons) {
            orvel::write_icons(*settings.icons);
        } else {
            // The manifest makes the folder one the game takes as its own.
            const std::filesystem::path root = orvel::open_data_folder(settings.data_dir);
            orvel::generate_all(root);
            orvel::write_asset_manifest(root);
        }
    });
}
