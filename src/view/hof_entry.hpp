#pragma once
// The hall-of-fame record: shown by the panel, read and written by the
// hall-of-fame file code of the game program.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace orvel {

// One recorded game. Entries read from the file keep the object they came from
// in `stored`, so writing the list back keeps their members and member order.
struct HofEntry {
    std::optional<std::string> name;  // absent when the stored entry has no text name
    long long score = 0;
    long long wave = 0;
    bool victory = false;
    std::string date;               // year-month-day; empty when missing
    nlohmann::ordered_json stored;  // the object as read; null for a record made here
};

}  // namespace orvel
