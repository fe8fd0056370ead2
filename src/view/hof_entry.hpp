#pragma once
// The hall-of-fame record: shown by the panel, read and written by the
// hall-of-fame file code of the game program.

#include <optional>
#include <string>
#include <string_view>

#include "game/difficulty.hpp"
#include "game/map_layout.hpp"
#include "lang/text_mark.hpp"

namespace orvel {

// What a new record adds after the five members of HofEntry below:
// the game's kills, leaks and the kind of its most valuable tower (absent
// when none was built). Not shown in the panel.
struct HofGameStats {
    long long kills = 0;
    long long leaks = 0;
    std::optional<std::string> best_tower;
};

// The name kept for a game recorded without one: stored as it is here, in
// Korean whatever the language, and shown translated.
inline constexpr std::string_view ANONYMOUS_NAME = N_("익명 수호자");

// One recorded game as the panel shows it. The file's text belongs to the game
// program, which keeps each entry read beside the object it was read from.
struct HofEntry {
    std::optional<std::string> name;  // absent when the stored entry has no text name
    long long score = 0;
    long long wave = 0;
    bool victory = false;
    std::string date;               // year-month-day; empty when missing
    std::optional<HofGameStats> game;  // a new record's statistics; absent in one read from the file
    Difficulty difficulty = Difficulty::normal;  // normal when the stored entry names none
    // The file name of the game's replay in the replays folder; absent when the
    // record names none, names it wrongly, or the file is gone.
    std::optional<std::string> replay{};
    // Played on past the victory (then `wave` is the last wave of the victory
    // and `victory` true): the furthest wave reached.
    std::optional<long long> endless_wave{};
    // The daily challenge of that day (year-month-day); absent for any other game.
    std::optional<std::string> daily{};
    // The id of the map played; the campus for records from before there were maps.
    std::string map = campus_layout().id;

    // The furthest wave reached, endless waves included.
    long long furthest_wave() const { return endless_wave.value_or(wave); }
};

// The hall of fame's order: whether `a` ranks before `b` by score, then the
// furthest wave (both highest first), then date (earliest first). Equal entries
// keep their order.
inline bool ranks_ahead(const HofEntry& a, const HofEntry& b) {
    if (a.score != b.score) return a.score > b.score;
    if (a.furthest_wave() != b.furthest_wave()) return a.furthest_wave() > b.furthest_wave();
    return a.date < b.date;
}

}  // namespace orvel
