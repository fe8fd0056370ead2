// Stand-alone sound synthesizer: writes the sound files into the assets folder
// beside this program.
#include <exception>
#include <iostream>

#include "assetgen/generate_assets.hpp"
#include "assetgen/sound_synth.hpp"

int main() {
    try {
        orvel::synthesize_all(orvel::program_folder() / "assets");
    } catch (const std::exception& e) {
        std::cerr << "sound_synth: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
