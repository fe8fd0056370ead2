#pragma once
// The asset pipeline: draws every sprite into <root>/assets/sprites, then
// synthesizes the sounds into <root>/assets/sfx.

#include <filesystem>
#include <iostream>

namespace orvel {

// Writes every sprite PNG (SPRITE_KEYS) and every sound file under `root`/assets
// (`root` is the data folder, see folders.hpp) and prints the progress lines on
// `out`. Throws std::runtime_error, its message
// naming the path, when a folder or file cannot be written; files written before
// the failure stay.
void generate_all(const std::filesystem::path& root, std::ostream& out = std::cout);

}  // namespace orvel
