// Stand-alone sound synthesizer: writes the sound files into the assets folder
// of the game's data folder.
#include <array>
#include <exception>
#include <iostream>

#include "assetgen/command_line.hpp"
#include "assetgen/folders.hpp"
#include "assetgen/sound_synth.hpp"

namespace {

struct Settings {
    bool help = false;
    std::optional<std::filesystem::path> data_dir;
};

constexpr std::array<orvel::CommandOption<Settings>, 2> OPTIONS{{
    {"--data-dir", "DIR", "write into DIR/assets/sfx instead", [](Settings& s, std::string_view v) { s.data_dir = v; }},
    {"--help", "", "show this text", [](Settings& s, std::string_view) { s.help = true; }},
}};

std::string usage() {
    return "usage: sound_synth [--data-dir DIR]\n"
           "\n"
           "Synthesizes the sound effects and the background tune of ORVEL DEFENSE into\n"
           "assets/sfx in the game's data folder: beside this program when that folder is\n"
           "writable, else $XDG_DATA_HOME/orvel-defense (~/.local/share/orvel-defense).\n"
           "\n" +
           orvel::option_lines<Settings>(OPTIONS);
}

}  // namespace

int main(int argc, char* argv[]) {
    const auto line = orvel::read_command_line<Settings>(OPTIONS, {argv + 1, argv + argc});
    if (line.error != orvel::CommandLineError::none) {
        std::cerr << "sound_synth: " << orvel::describe_english(line.error, line.argument) << '\n' << usage();
        return 2;
    }
    if (line.settings.help) {
        std::cout << usage();
        return 0;
    }
    try {
        orvel::synthesize_all(orvel::open_data_folder(line.settings.data_dir) / "assets");
    } catch (const std::exception& e) {
        std::cerr << "sound_synth: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
