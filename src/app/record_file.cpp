#include "app/record_file.hpp"

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/atomic_file.hpp"

namespace orvel {

namespace fs = std::filesystem;

namespace {

// The most numbered copies tried before giving up on setting a file aside.
constexpr int MAX_SET_ASIDE_COPIES = 1000;

// Closes a descriptor on every way out.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// Counts nesting, and the members of each open object, while streaming through
// a document; stops at either limit.
struct ShapeCheck {
    using json = nlohmann::json;
    int max_depth;
    std::size_t max_members;
    int depth = 0;
    std::vector<std::size_t> members;  // of each open object, innermost last

    bool enter() { return ++depth <= max_depth; }
    bool leave() {
        --depth;
        return true;
    }
    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(json::number_integer_t) { return true; }
    bool number_unsigned(json::number_unsigned_t) { return true; }
    bool number_float(json::number_float_t, const json::string_t&) { return true; }
    bool string(json::string_t&) { return true; }
    bool binary(json::binary_t&) { return true; }
    bool start_object(std::size_t) {
        members.push_back(0);
        return enter();
    }
    bool key(json::string_t&) { return ++members.back() <= max_members; }
    bool end_object() {
        members.pop_back();
        return leave();
    }
    bool start_array(std::size_t) { return enter(); }
    bool end_array() { return leave(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }
};

// Renames without replacing an existing file; false with errno set otherwise.
bool rename_no_replace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: check first (a race here needs two games
    // setting the same file aside at the same moment).
    struct stat info {};
    if (::lstat(to.c_str(), &info) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

RecordText read_record_file(const fs::path& path, std::uintmax_t max_bytes) {
    RecordText result;
    // Non-blocking, so a pipe put in the file's place cannot hang the start.
    Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0) {
        result.status = errno == ENOENT ? RecordStatus::missing : RecordStatus::damaged;
        return result;
    }
    result.status = RecordStatus::damaged;
    struct stat info {};
    if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) return result;
    if (static_cast<std::uintmax_t>(info.st_size) > max_bytes) return result;

    std::string text(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t filled = 0;
    char spare = 0;
    for (;;) {
        // One byte past the expected end tells a file that grew while being read.
        char* target = filled < text.size() ? text.data() + filled : &spare;
        const std::size_t room = filled < text.size() ? text.size() - filled : 1;
        const ssize_t n = ::read(file.fd, target, room);
        if (n < 0) {
            if (errno == EINTR) continue;
            return result;
        }
        if (n == 0) break;
        if (filled >= text.size()) return result;
        filled += static_cast<std::size_t>(n);
    }
    text.resize(filled);
    result.status = RecordStatus::read;
    result.text = std::move(text);
    return result;
}

bool json_shape_within(std::string_view text, int max_depth, std::size_t max_members) {
    ShapeCheck check{max_depth, max_members, 0, {}};
    return nlohmann::json::sax_parse(text, &check);
}

std::optional<fs::path> set_aside(const fs::path& path, std::string_view suffix) {
    const std::string base = path.string() + std::string(suffix);
    for (int copy = 1; copy <= MAX_SET_ASIDE_COPIES; ++copy) {
        const fs::path target = copy == 1 ? fs::path(base) : fs::path(base + "." + std::to_string(copy));
        if (rename_no_replace(path, target)) return target;
        if (errno != EEXIST && errno != ENOTEMPTY) return std::nullopt;
    }
    return std::nullopt;
}

std::optional<fs::path> replace_record_file(const fs::path& path, std::string_view bytes, const RecordCheck& usable) {
    std::optional<fs::path> moved;
    const RecordText present = read_record_file(path);
    if (present.status == RecordStatus::damaged ||
        (present.status == RecordStatus::read && !usable(present.text))) {
        moved = set_aside(path);
        if (!moved) {
            throw FileWriteError("cannot write " + path.string() +
                                 ": the file there cannot be read and cannot be moved aside");
        }
    }
    write_file_atomically(path, bytes);
    return moved;
}

}  // namespace orvel
