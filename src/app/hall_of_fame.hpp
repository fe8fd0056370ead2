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

// The file keeps this many records of each map and level: easy games never
// push hard ones out, nor one map's games another's.
inline constexpr std::size_t MAX_ENTRIES = 12;
inline constexpr std::size_t MAX_NAME_CHARS = 16;  // code points

// One record of the file: the entry the panel shows, and beside it the object
// it was read from, so that writing the list back keeps that record's members
// and their order.
struct HofRecord {
    HofEntry entry;
    nlohmann::ordered_json stored;  // null for a record made by this game
    // False for an element of the file that is no record (not an object): it
    // is kept and written back as read, never shown or ranked.
    bool readable = true;
};

// The entries of the readable records, in their order: every level's, best first.
std::vector<HofEntry> entries_of(const std::vector<HofRecord>& records);
// The same for one level.
std::vector<HofEntry> entries_of(const std::vector<HofRecord>& records, Difficulty level);

// Collapses white space, keeps 16 code points, falls back to the anonymous name.
std::string normalize_name(const std::optional<std::string>& name);

// Best first: score, then wave (both highest first), then date (lowest first);
// equal records keep their order. Elements that are no record follow, in their order.
std::vector<HofRecord> sort_records(const std::vector<HofRecord>& records);

// A new list with `entry` added as a fresh record, sorted, and cut to the best
// MAX_ENTRIES of each map and level (a level unknown to this game counts as its own).
// An empty `date` means today.
std::vector<HofRecord> add_entry(const std::vector<HofRecord>& records, const HofEntry& entry);
// The same, telling where the new record went.
struct AddedRecord {
    std::vector<HofRecord> records;
    std::optional<std::size_t> index;  // the new record's place in `records`; absent when it was cut
    HofEntry entry;                    // the new record as recorded (name normalised, date filled in)
};
AddedRecord add_record(const std::vector<HofRecord>& records, const HofEntry& entry);

// Today's local date as year-month-day (2024-05-01).
std::string today_iso();
// Today in UTC, "YYYY-MM-DD": the day of the daily challenge, the same everywhere.
std::string today_utc_iso();

// A record from one element of the stored array; nothing for a non-object.
// Numbers that cannot be read count as 0; numbers beyond the integer range are
// clamped to it. A name longer than MAX_NAME_CHARS is shown cut to that length
// (the stored object keeps it whole). A replay named by anything but a plain
// file name (is_replay_file_name) is left out.
std::optional<HofRecord> record_from_json(const nlohmann::ordered_json& value);
// The stored object of a record read from the file; a new one for a record made here.
nlohmann::ordered_json record_to_json(const HofRecord& record);

// The file's text: the array with 2-space indentation and a final line break.
std::string hof_file_text(const std::vector<HofRecord>& records);
// The last-score file's text: no final line break.
std::string last_score_file_text(long long last_score, long long last_wave);

// The list held by a file's text, every element kept (see HofRecord::readable); nothing when the text is not JSON, is nested
// deeper than MAX_RECORD_DEPTH, has an object of more than MAX_RECORD_MEMBERS
// members or does not hold an array.
std::optional<std::vector<HofRecord>> parse_hof(std::string_view text);

// What a read of the hall-of-fame file found.
struct HofFile {
    std::vector<HofRecord> records;  // empty unless the file was read
    bool damaged = false;            // it exists but cannot be read or parsed
};
HofFile read_hof(const std::filesystem::path& path);

// The stored list; empty when the file is missing or damaged.
std::vector<HofRecord> load_hof(const std::filesystem::path& path);

// Replace the file whole; never leaves a half-written file. A damaged file in
// its place is first moved aside (see replace_record_file); returns where it
// went, if one was. Raises FileWriteError.
std::optional<std::filesystem::path> save_hof(const std::filesystem::path& path, const std::vector<HofRecord>& records);
void save_last_score(const std::filesystem::path& path, long long last_score, long long last_wave);

}  // namespace orvel
