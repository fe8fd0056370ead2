// Stand-alone asset pipeline: writes every sprite and sound into the assets
// folder beside this program.
#include <exception>
#include <iostream>

#include "assetgen/generate_assets.hpp"

int main() {
    try {
        orvel::generate_all(orvel::program_folder());
    } catch (const std::exception& e) {
        std::cerr << "generate_assets: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
