/*
 * Replaces a file as a whole, so a reader finds either the old contents or the new, never a
 * half-written mix. The bytes go to a hidden temporary file in the target's folder, which is
 * flushed, closed and then renamed over the target. A failing step throws FileWriteError, and the
 * TempFile guard removes the leftover on the way out. A process that dies midway skips that guard,
 * so the cleanup functions find such leftovers by the shape of their names.
 */
#include "app/atomic_file.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvel {

namespace fs = std::filesystem;

namespace {

// mkstemp's six random characters.
constexpr std::string_view TEMP_SUFFIX = "XXXXXX";

// For "settings.json" this gives ".settings.json."; the cleanup below relies on this shape.
std::string temp_prefix(const fs::path& path) {
    std::string prefix = ".";
    prefix += path.filename().string();
    prefix += ".";
    return prefix;
}

[[noreturn]] void fail(const fs::path& path, const std::string& what, int error) {
    std::string text = "cannot write ";
    text += path.string();
    text += ": ";
    text += what;
    text += ": ";
    text += std::strerror(error);
    throw FileWriteError(text);
}

// Closes the descriptor and removes the temporary file unless released.
struct TempFile {
    int fd = -1;
    std::string name;
    bool keep = false;
    ~TempFile() {
        if (fd >= 0) ::close(fd);
        if (!keep && !name.empty()) ::unlink(name.c_str());
    }
};

}  // namespace

void write_file_atomically(const fs::path& path, std::string_view bytes) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) fail(path, "cannot create the folder", ec.value());

    TempFile temp;
    std::string temp_name = temp_prefix(path);
    temp_name += TEMP_SUFFIX;
    // mkstemp overwrites the six X's in place, so it needs a writable string. Staying in the
    // target's folder lets the rename work within one file system.
    std::string pattern = (folder / temp_name).string();
    temp.fd = ::mkstemp(pattern.data());
    if (temp.fd < 0) fail(path, "cannot create a temporary file", errno);
    temp.name = pattern;
    // mkstemp makes the file private; a record file is an ordinary readable file.
    ::fchmod(temp.fd, 0644);

    std::size_t written = 0;
    // write may take fewer bytes than asked: if 4096 of 10000 go out, the next round starts at
    // offset 4096 with 5904 left. An interrupted call is repeated.
    while (written < bytes.size()) {
        const ssize_t n = ::write(temp.fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(path, "write failed", errno);
        }
        written += static_cast<std::size_t>(n);
    }
    // Flushed before the rename; otherwise a power cut could leave the new name on a file whose
    // data never reached the disk.
    if (::fsync(temp.fd) != 0) fail(path, "flush failed", errno);
    const int fd = temp.fd;
    // Given up before closing, so the destructor cannot close the same number a second time.
    temp.fd = -1;
    if (::close(fd) != 0) fail(path, "close failed", errno);
    if (::rename(temp.name.c_str(), path.c_str()) != 0) fail(path, "rename failed", errno);
    temp.keep = true;
}

void remove_stale_temporaries(const fs::path& path) {
    const std::string name = path.filename().string();
    remove_stale_temporaries_in(path.has_parent_path() ? path.parent_path() : fs::path("."),
                                [&name](std::string_view target) { return target == name; });
}

// Run this only while no write to a matching target is under way, since its live temporary looks
// just like a stale one. A folder that cannot be read ends the loop quietly.
void remove_stale_temporaries_in(const fs::path& folder, const std::function<bool(std::string_view name)>& target) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // ".<name>.XXXXXX": the dot, the target's name, a dot and six letters or digits.
        const std::string name = it->path().filename().string();
        if (name.size() < 1 + 1 + TEMP_SUFFIX.size() || name.front() != '.') continue;
        // For ".save.aB3xY9", 12 characters long, this is 12 - 6 - 1 = 5, the second dot; the
        // target's name is then the 4 characters from index 1, "save".
        const std::size_t dot = name.size() - TEMP_SUFFIX.size() - 1;
        if (name[dot] != '.') continue;
        const std::string_view random = std::string_view(name).substr(dot + 1);
        if (!std::all_of(random.begin(), random.end(), [](unsigned char c) { return std::isalnum(c); })) continue;
        if (!target(std::string_view(name).substr(1, dot - 1))) continue;
        std::error_code ignored;
        // is_regular_file follows links, hence the separate symlink test.
        if (it->is_regular_file(ignored) && !it->is_symlink(ignored)) fs::remove(it->path(), ignored);
    }
}

}  // namespace orvel
