// Stand-alone sound synthesizer: writes the sound files into the assets folder
// of the game's data folder.
#include <array>

#include "assetgen/command_line.hpp"
#include "folders/folders.hpp"
#include "assetgen/sound_synth.hpp"

namespace {

// Filled by the handlers in OPTIONS; `data_dir` stays empty unless --data-dir is given.
struct Settings {
    bool help = false;
    std::optional<std::filesystem::path> data_dir;
};

// Both usage and main take their options from this table. The first line of the usage text lists
// them by hand, so a new option must be added there as well.
constexpr std::array<orvel::CommandOption<Settings>, 2> OPTIONS{{
    {"--data-dir", 0, "DIR", {"write into DIR/assets/sfx instead", ""},
     [](Settings& s, std::string_view v) -> std::string { s.data_dir = v; return {}; }},
    {"--help", 'h', "", {"show this text", ""}, [](Settings& s, std::string_view) -> std::string { s.help = true; return {}; }},
}};

std::string usage() {
    return "usage: sound_synth [--data-dir DIR]\n"
           "\n"
           "Synthesizes the sound effects and the background tune of ORVEL DEFENSE into\n"
           "assets/sfx in the game's data folder: beside this program in a build folder,\n"
           "else $XDG_DATA_HOME/orvel-defense (~/.local/share/orvel-defense).\n"
           "\n" +
           orvel::option_lines<Settings>(OPTIONS);
}

}  // namespace

int main(int argc, char* argv[]) {
    return orvel::run_tool<Settings>("sound_synth", OPTIONS, usage(), argc, argv, [](const Settings& settings) {
        // synthesize_all appends "sfx" itself, so it gets the assets folder. Unlike
        // generate_assets, this program does not call write_asset_manifest afterwards.
        orvel::synthesize_all(orvel::open_data_folder(settings.data_dir) / "assets");
    });
}
