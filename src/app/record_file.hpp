#pragma once
// The rule for every file the game reads and later rewrites (the hall of fame
// now; settings and saves follow it): read with a size limit, and a file that
// exists but cannot be used is moved aside, never overwritten, so a player's
// records are never lost to a damaged copy.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orvel {

// Larger files are not read at all: no record file of the game comes near it.
inline constexpr std::uintmax_t MAX_RECORD_FILE_BYTES = 1 << 20;

// Documents nested deeper than this are refused while parsing, before any value
// is built: the game's files nest three levels, and deeper ones cost stack and
// memory on every read and write.
inline constexpr int MAX_RECORD_DEPTH = 32;

// Objects with more members than this are refused likewise: the ordered map
// that keeps a record's members in their order looks each one up on insert, so
// a single object of many thousand members costs seconds. The game's records
// hold about ten.
inline constexpr std::size_t MAX_RECORD_MEMBERS = 64;

enum class RecordStatus { missing, read, damaged };

struct RecordText {
    RecordStatus status = RecordStatus::missing;
    std::string text;  // the whole file when read
};

// The file's bytes. `damaged` when it exists but is not a regular file, cannot
// be opened or read, or is larger than `max_bytes` (then it is not read).
RecordText read_record_file(const std::filesystem::path& path, std::uintmax_t max_bytes = MAX_RECORD_FILE_BYTES);

// Whether `text` is a JSON document nested at most `max_depth` levels deep
// whose objects hold at most `max_members` members each; checked by streaming
// through it, so nothing is built.
bool json_shape_within(std::string_view text, int max_depth = MAX_RECORD_DEPTH,
                       std::size_t max_members = MAX_RECORD_MEMBERS);

// Renames the file (or whatever stands at `path`) to "<name>.bad", or to
// "<name>.bad.2", "<name>.bad.3"... when that is taken; an earlier copy is never
// replaced. Another `suffix` names the copies after it ("<name>.old"). Returns
// the new path, or nothing when it could not be moved.
std::optional<std::filesystem::path> set_aside(const std::filesystem::path& path, std::string_view suffix = ".bad");

// Tells whether a file's text can be read back by its reader.
using RecordCheck = std::function<bool(std::string_view text)>;

// Writes `bytes` over `path` atomically; a file there that cannot be read, or
// whose text `usable` refuses, is first moved aside. Returns where it went, if
// anything was moved. Raises FileWriteError when the damaged file cannot be
// moved (nothing is written then) or the write fails.
std::optional<std::filesystem::path> replace_record_file(const std::filesystem::path& path, std::string_view bytes,
                                                         const RecordCheck& usable);

}  // namespace orvel
