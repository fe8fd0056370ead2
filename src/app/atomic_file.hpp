#pragma once
// Writing a file so that a failure never destroys the copy already on disk.

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string_view>

namespace orvel {

// Raised when a file cannot be written; the message names the path.
class FileWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Creates the file's folder (with parents), writes `bytes` to a temporary file
// beside it, flushes it to disk and renames it over `path`. On failure the
// temporary file is removed, the old file is left as it was, and FileWriteError
// is raised.
void write_file_atomically(const std::filesystem::path& path, std::string_view bytes);

// Removes the temporary files a write of `path` leaves when the program is
// killed before its rename (".<name>.XXXXXX" beside it); files named otherwise
// are left alone. Call it at start, before anything writes `path`.
void remove_stale_temporaries(const std::filesystem::path& path);

// The same for every file in `folder` whose name `target` accepts: a folder of
// files written under names of their own (the replays).
void remove_stale_temporaries_in(const std::filesystem::path& folder,
                                 const std::function<bool(std::string_view name)>& target);

}  // namespace orvel
