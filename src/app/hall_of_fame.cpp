/*
 * Turns the stored JSON array of games into records, ranks and trims them, and writes them back.
 * Reading runs from read_hof through parse_hof to record_from_json; saving runs from save_hof
 * through hof_file_text to record_to_json. The two paths meet in the stored object a record
 * carries: a record read from a file goes back as that object, while a fresh one has null there
 * and is built from its entry. add_record works on a copy, so its result lasts only if the caller
 * saves it.
 */
#include "app/hall_of_fame.hpp"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <map>
#include <set>

#include "app/replay_name.hpp"
#include "game/daily.hpp"
#include "app/utf8.hpp"

namespace orvel {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

// A stored number as an integer, cut toward zero; anything else reads as 0.
long long read_integer(const ordered_json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) return 0;
    // Unsigned first: the library counts unsigned numbers as integers too.
    if (it->is_number_unsigned()) {
        const auto value = it->get<unsigned long long>();
        return value > static_cast<unsigned long long>(std::numeric_limits<long long>::max())
                   ? std::numeric_limits<long long>::max()
                   : static_cast<long long>(value);
    }
    if (it->is_number_integer()) return it->get<long long>();
    if (it->is_number_float()) {
        const double value = std::trunc(it->get<double>());
        constexpr double limit = 9.2e18;  // inside the range of long long
        // The clamp comes before the cast because converting a double outside the range of long
        // long is undefined: 1e300 becomes 9200000000000000000.
        return static_cast<long long>(std::clamp(value, -limit, limit));
    }
    return 0;
}

// The map and level a record counts under for the cut: its level as stored,
// so that records of a level this game does not know are not cut with the
// normal ones.
std::string level_of(const HofRecord& record) {
    const std::string map = record.entry.map + "/";
    if (const auto it = record.stored.find("difficulty");
        record.stored.is_object() && it != record.stored.end() && it->is_string() &&
        !parse_difficulty(it->get_ref<const std::string&>())) {
        // The question mark keeps unknown levels in groups of their own: on a map with id m, an
        // unknown level x counts under m/?x. record_from_json gives such a record the normal
        // difficulty, so the entry alone could not tell them apart.
        return map + "?" + it->get<std::string>();
    }
    return map + std::string(to_string(record.entry.difficulty));
}

std::string dump(const ordered_json& value) {
    // Text that is not valid UTF-8 is written with replacement characters; the library's default
    // handler would throw instead.
    return value.dump(2, ' ', false, ordered_json::error_handler_t::replace);
}

}  // namespace

std::string normalize_name(const std::optional<std::string>& name) {
    const std::u32string chars = utf8_decode(name.value_or(""));
    std::u32string collapsed;
    bool pending_space = false;
    for (char32_t c : chars) {
        if (is_unicode_space(c)) {
            // A space is only noted here and written once a further character follows, so spaces
            // at either end vanish and a run inside becomes one: "  Ann   Lee " gives "Ann Lee".
            pending_space = !collapsed.empty();
            continue;
        }
        if (pending_space) collapsed.push_back(U' ');
        pending_space = false;
        collapsed.push_back(c);
    }
    // Cutting code points before encoding cannot split a UTF-8 sequence.
    if (collapsed.size() > MAX_NAME_CHARS) collapsed.resize(MAX_NAME_CHARS);
    if (collapsed.empty()) return std::string(ANONYMOUS_NAME);
    return utf8_encode(collapsed);
}

std::vector<HofEntry> entries_of(const std::vector<HofRecord>& records) {
    std::vector<HofEntry> entries;
    entries.reserve(records.size());
    for (const HofRecord& record : records) {
        if (record.readable) entries.push_back(record.entry);
    }
    return entries;
}

std::vector<HofEntry> entries_of(const std::vector<HofRecord>& records, Difficulty level) {
    std::vector<HofEntry> entries;
    for (const HofRecord& record : records) {
        if (record.readable && record.entry.difficulty == level) entries.push_back(record.entry);
    }
    return entries;
}

std::vector<HofRecord> sort_records(const std::vector<HofRecord>& records) {
    std::vector<HofRecord> sorted = records;
    std::stable_sort(sorted.begin(), sorted.end(), [](const HofRecord& left, const HofRecord& right) {
        if (left.readable != right.readable) return left.readable;
        // Two unreadable elements compare false both ways, which makes them equal, so the stable
        // sort leaves them in file order.
        if (!left.readable) return false;
        return ranks_ahead(left.entry, right.entry);
    });
    return sorted;
}

namespace {

// "YYYY-MM-DD" of a broken-down time.
std::string iso_date(const std::tm& day) {
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &day);
    return text;
}

}  // namespace

std::string today_iso() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return iso_date(local);
}

// Can differ from today_iso: at 23:30 UTC, a clock two hours ahead already shows the next day.
std::string today_utc_iso() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    return iso_date(utc);
}

// The new record is built field by field, so a member of HofEntry that is not copied here falls
// back to its default. Negative scores and waves are raised to 0.
AddedRecord add_record(const std::vector<HofRecord>& records, const HofEntry& entry) {
    HofEntry fresh;
    fresh.name = normalize_name(entry.name);
    fresh.score = std::max(0LL, entry.score);
    fresh.wave = std::max(0LL, entry.wave);
    fresh.victory = entry.victory;
    fresh.date = entry.date.empty() ? today_iso() : entry.date;
    fresh.game = entry.game;
    fresh.difficulty = entry.difficulty;
    fresh.replay = entry.replay;
    fresh.endless_wave = entry.endless_wave;
    fresh.daily = entry.daily;
    fresh.map = entry.map;

    AddedRecord added{{}, std::nullopt, fresh};
    std::vector<HofRecord> sorted = records;
    sorted.push_back(HofRecord{std::move(fresh), nullptr});
    sorted = sort_records(sorted);
    // Sorting keeps equal records in order, and the new one came last: it is
    // the last record equal to it.
    std::optional<std::size_t> fresh_at;
    for (std::size_t i = sorted.size(); i-- > 0;) {
        const HofEntry& e = sorted[i].entry;
        // A null stored object alone does not single out the new record: records added earlier and
        // not read back from a file have one too.
        if (sorted[i].stored.is_null() && e.name == added.entry.name && e.score == added.entry.score &&
            e.wave == added.entry.wave && e.date == added.entry.date && e.difficulty == added.entry.difficulty) {
            fresh_at = i;
            break;
        }
    }
    // The best MAX_ENTRIES of each map and level stay, in one ranking; of a player's
    // daily challenges of one day only the best (the first in the ranking).
    std::map<std::string, std::size_t, std::less<>> kept;  // records so far, by level
    std::set<std::pair<std::string, std::string>> dailies;  // (name, day) kept so far
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const HofEntry& e = sorted[i].entry;
        // The list is sorted, so insert accepts a player's best daily of a day and refuses the
        // later ones. This test stands before the count, so a dropped repeat takes none of its
        // level's places.
        if (sorted[i].readable && e.daily && !dailies.insert({e.name.value_or(""), *e.daily}).second) continue;
        // A new key starts at 0, so the 12th record of a map and level stays and the 13th is
        // dropped. Unreadable elements skip both tests and are kept.
        if (sorted[i].readable && ++kept[level_of(sorted[i])] > MAX_ENTRIES) continue;
        // The index is the place in the trimmed list, not in the sorted one: with two records
        // dropped before it, the one at 9 lands at 7.
        if (fresh_at == i) added.index = added.records.size();
        added.records.push_back(std::move(sorted[i]));
    }
    return added;
}

std::vector<HofRecord> add_entry(const std::vector<HofRecord>& records, const HofEntry& entry) {
    return add_record(records, entry).records;
}

std::optional<HofRecord> record_from_json(const ordered_json& value) {
    if (!value.is_object()) return std::nullopt;
    HofEntry entry;
    if (const auto it = value.find("name"); it != value.end() && it->is_string()) {
        entry.name = utf8_prefix(it->get_ref<const std::string&>(), MAX_NAME_CHARS);
    }
    entry.score = read_integer(value, "score");
    entry.wave = read_integer(value, "wave");
    if (const auto it = value.find("victory"); it != value.end()) entry.victory = it->is_boolean() && it->get<bool>();
    if (const auto it = value.find("date"); it != value.end() && it->is_string()) entry.date = it->get<std::string>();
    // Absent or unknown: the normal level, which every game had before there were levels.
    if (const auto it = value.find("difficulty"); it != value.end() && it->is_string()) {
        entry.difficulty = parse_difficulty(it->get<std::string>()).value_or(Difficulty::normal);
    }
    // Anything but a plain name of ours is ignored: it will be joined to a folder.
    if (const auto it = value.find("replay"); it != value.end() && it->is_string()) {
        if (is_replay_file_name(it->get_ref<const std::string&>())) entry.replay = it->get<std::string>();
    }
    // An endless game's furthest wave; anything not past the victory's wave is no endless game.
    if (const long long furthest = read_integer(value, "endless_wave"); entry.victory && furthest > entry.wave) {
        // Depends on wave and victory having been read above: with a victory at wave 20, a stored
        // 27 is kept, while 20 or less is ignored.
        entry.endless_wave = furthest;
    }
    // Absent: the campus, the only map before there were others.
    if (const auto it = value.find("map"); it != value.end() && it->is_string() &&
                                             is_layout_id(it->get_ref<const std::string&>())) {
        entry.map = it->get<std::string>();
    }
    if (const auto it = value.find("daily"); it != value.end() && it->is_string() &&
                                               daily_seed(it->get_ref<const std::string&>())) {
        entry.daily = it->get<std::string>();
    }
    // The whole element is kept beside the entry, so members this function does not read, such as
    // kills and leaks, survive the next save.
    return HofRecord{std::move(entry), value};
}

ordered_json record_to_json(const HofRecord& record) {
    // The stored object wins, so an edit to the entry of a record read from a file does not reach
    // the disk. The second test covers elements that are not objects, a stored null among them.
    if (record.stored.is_object() || !record.readable) return record.stored;
    const HofEntry& entry = record.entry;
    ordered_json object = ordered_json::object();
    object["name"] = entry.name.value_or(std::string(ANONYMOUS_NAME));
    object["score"] = entry.score;
    object["wave"] = entry.wave;
    object["victory"] = entry.victory;
    object["date"] = entry.date;
    if (entry.game) {
        object["kills"] = entry.game->kills;
        object["leaks"] = entry.game->leaks;
        object["best_tower"] = entry.game->best_tower ? ordered_json(*entry.game->best_tower) : ordered_json(nullptr);
    }
    object["difficulty"] = std::string(to_string(entry.difficulty));
    if (entry.replay) object["replay"] = *entry.replay;
    if (entry.endless_wave) object["endless_wave"] = *entry.endless_wave;
    if (entry.daily) object["daily"] = *entry.daily;
    // A campus record stays as every record was before there were maps.
    if (entry.map != campus_layout().id) object["map"] = entry.map;
    return object;
}

std::string hof_file_text(const std::vector<HofRecord>& records) {
    ordered_json array = ordered_json::array();
    for (const HofRecord& record : records) array.push_back(record_to_json(record));
    return dump(array) + "\n";
}

std::string last_score_file_text(long long last_score, long long last_wave) {
    ordered_json object = ordered_json::object();
    object["last_score"] = last_score;
    object["last_wave"] = last_wave;
    return dump(object);
}

std::optional<std::vector<HofRecord>> parse_hof(std::string_view text) {
    if (!json_shape_within(text)) return std::nullopt;
    const ordered_json value = ordered_json::parse(text, nullptr, /*allow_exceptions=*/false);
    // Text that fails to parse gives a discarded value, which is not an array either, so both
    // cases end here. An empty array passes and gives an empty list.
    if (!value.is_array()) return std::nullopt;
    std::vector<HofRecord> records;
    for (const ordered_json& element : value) {
        if (auto record = record_from_json(element)) {
            records.push_back(std::move(*record));
        } else {
            records.push_back(HofRecord{HofEntry{}, element, false});
        }
    }
    return records;
}

HofFile read_hof(const fs::path& path) {
    HofFile file;
    RecordText read = read_record_file(path);
    if (read.status == RecordStatus::missing) return file;
    std::optional<std::vector<HofRecord>> records;
    if (read.status == RecordStatus::read) records = parse_hof(read.text);
    // A missing file has already returned as undamaged, so no records here means the read failed
    // or the text was refused.
    file.damaged = !records;
    if (records) file.records = std::move(*records);
    return file;
}

std::vector<HofRecord> load_hof(const fs::path& path) { return read_hof(path).records; }

std::optional<fs::path> save_hof(const fs::path& path, const std::vector<HofRecord>& records) {
    // The old file is judged by the parser that reads it, so a text parse_hof refuses counts as
    // damaged here too.
    return replace_record_file(path, hof_file_text(records),
                               [](std::string_view text) { return parse_hof(text).has_value(); });
}

void save_last_score(const fs::path& path, long long last_score, long long last_wave) {
    write_file_atomically(path, last_score_file_text(last_score, last_wave));
}

}  // namespace orvel
