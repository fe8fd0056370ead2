// ORVEL DEFENSE: makes sure the assets exist beside the program, then plays.

#include <SDL.h>

#include <exception>
#include <filesystem>
#include <iostream>

#include "app/app.hpp"
#include "assetgen/generate_assets.hpp"
#include "view/asset_bank.hpp"

namespace {

// The folder that holds this program.
std::filesystem::path base_path() {
    char* path = SDL_GetBasePath();
    if (path == nullptr) return std::filesystem::current_path();
    std::filesystem::path folder(path);
    SDL_free(path);
    return folder;
}

}  // namespace

int main(int /*argc*/, char* /*argv*/[]) {
    try {
        const std::filesystem::path root = base_path();
        if (!std::filesystem::exists(orvel::sprites_dir(root))) {
            std::cout << "Assets missing — generating…" << std::endl;
            orvel::generate_all(root);
        }
        orvel::App app(root);
        app.run();
    } catch (const std::exception& error) {
        // One clear line instead of a crash: a missing display, an unwritable
        // folder or an asset file that cannot be decoded.
        std::cerr << "ORVEL DEFENSE: " << error.what() << std::endl;
        return 1;
    }
    return 0;
}
