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
// Numbers that cannot be read count as 0.
std::optional<HofEntry> entry_from_json(const nlohmann::ordered_json& value);
nlohmann::ordered_json entry_to_json(const HofEntry& entry);

// The file's text: the array with 2-space indentation and a final line break.
std::string hof_file_text(const std::vector<HofEntry>& entries);
// The last-score file's text: no final line break.
std::string last_score_file_text(long long last_score, long long last_wave);

// The stored list; empty when the file is missing, unreadable or not an array.
std::vector<HofEntry> load_hof(const std::filesystem::path& path);

// Replace the file whole; never leaves a half-written file. Raises FileWriteError.
void save_hof(const std::filesystem::path& path, const std::vector<HofEntry>& entries);
void save_last_score(const std::filesystem::path& path, long long last_score, long long last_wave);

}  // namespace orvel
