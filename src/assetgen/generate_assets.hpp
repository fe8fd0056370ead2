#pragma once
// The asset pipeline: draws every sprite into <root>/assets/sprites, then
// synthesizes the sounds into <root>/assets/sfx.

#include <filesystem>
#include <iostream>

namespace orvel {

// The folder that holds the running program (resolved from /proc/self/exe).
std::filesystem::path program_folder();

// Writes the fifteen sprite PNGs and the eight sound files under `root`/assets
// and prints the progress lines on `out`. Throws std::runtime_error, its message
// naming the path, when a folder or file cannot be written; files written before
// the failure stay.
void generate_all(const std::filesystem::path& root = program_folder(), std::ostream& out = std::cout);

}  // namespace orvel
