#pragma once
// Folder creation with a clear error that names the folder.

#include <filesystem>

namespace orvel {

// Creates `folder` with its parents; throws std::runtime_error naming it when
// it cannot be created or exists as something other than a folder.
void make_folder(const std::filesystem::path& folder);

}  // namespace orvel
