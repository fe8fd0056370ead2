#pragma once
// The hall of fame: the list of the best recorded games and the two record files.
// Plain logic and file access; no platform library.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/atomic_file.hpp"
#include "app/record_file.hpp"
#include "view/hof_entry.hpp"

namespace orvel {

inline constexpr std::size_t MAX_ENTRIES = 12;
inline constexpr std::size_t MAX_NAME_CHARS = 16;  // code points
inline constexpr std::string_view ANONYMOUS_NAME = "익명 수호자";

// Collapses white space, keeps 16 code points, falls back to the anonymous name.
std::string normalize_name(const std::optional<std::string>& name);

// Best first: score, then wave (both highest first), then date (lowest first);
// equal entries keep their order.
std::vector<HofEntry> sort_entries(const std::vector<HofEntry>& entries);

// A new list with `entry` added as a fresh record, sorted and cut to MAX_ENTRIES.
// An empty `date` means today.
std::vector<HofEntry> add_entry(const std::vector<HofEntry>& entries, const HofEntry& entry);

// Today's local date as year-month-day (2024-05-01).
std::string today_iso();

// An entry from one element of the stored array; nothing for a non-object.
// Numbers that cannot be read count as 0; numbers beyond the integer range are
// clamped to it. A name longer than MAX_NAME_CHARS is shown cut to that length
// (the stored object keeps it whole).
std::optional<HofEntry> entry_from_json(const nlohmann::ordered_json& value);
nlohmann::ordered_json entry_to_json(const HofEntry& entry);

// The file's text: the array with 2-space indentation and a final line break.
std::string hof_file_text(const std::vector<HofEntry>& entries);
// The last-score file's text: no final line break.
std::string last_score_file_text(long long last_score, long long last_wave);

// The list held by a file's text; nothing when the text is not JSON, is nested
// deeper than MAX_RECORD_DEPTH or does not hold an array.
std::optional<std::vector<HofEntry>> parse_hof(std::string_view text);

// What a read of the hall-of-fame file found.
struct HofFile {
    std::vector<HofEntry> entries;  // empty unless the file was read
    bool damaged = false;           // it exists but cannot be read or parsed
};
HofFile read_hof(const std::filesystem::path& path);

// The stored list; empty when the file is missing or damaged.
std::vector<HofEntry> load_hof(const std::filesystem::path& path);

// Replace the file whole; never leaves a half-written file. A damaged file in
// its place is first moved aside (see replace_record_file); returns where it
// went, if one was. Raises FileWriteError.
std::optional<std::filesystem::path> save_hof(const std::filesystem::path& path, const std::vector<HofEntry>& entries);
void save_last_score(const std::filesystem::path& path, long long last_score, long long last_wave);

}  // namespace orvel
