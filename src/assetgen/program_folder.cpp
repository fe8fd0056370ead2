/*
 * Finds the running program's folder through Linux's /proc/self/exe link, and creates folders so
 * that failure arrives as an exception.
 */
#include <stdexcept>
#include <string>
#include <system_error>

#include "assetgen/folders.hpp"
#include "assetgen/generate_assets.hpp"

namespace orvel {

std::filesystem::path program_folder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

void make_folder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Something at the path that is no folder counts as a failure too.
    if (!ec && !std::filesystem::is_directory(folder, ec)) {
        ec = std::make_error_code(std::errc::not_a_directory);
    }
    if (ec) throw std::runtime_error("cannot create folder " + folder.string() + ": " + ec.message());
}

}  // namespace orvel
