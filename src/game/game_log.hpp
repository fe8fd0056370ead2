#pragma once
// The record of one game: its seed and level, every tick's length and every
// player command, each tagged with the tick before which it was applied. The
// core is deterministic for those, so the record replays the game exactly:
// it is the save game, the replay and the proof of a score at once.
//
// The game state keeps its own log as it goes (state.hpp); log_player.hpp
// plays one back. The file format lives with the application.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/difficulty.hpp"

namespace orvel {

// Raised whenever a change alters what a log plays back to (a rule, a number,
// the order of random draws). A log made under another version is not replayed.
inline constexpr std::uint32_t SIMULATION_VERSION = 1;

enum class LogCommandKind : std::uint8_t {
    place_tower,
    place_barricade,
    upgrade_tower,
    sell_tower,
    upgrade_barricade,
    repair_barricade,
    sell_barricade,
    start_wave_early,
    set_target_mode,
};

// The command's name as files write it, and back; absent for any other text.
std::string_view to_string(LogCommandKind kind);
std::optional<LogCommandKind> parse_log_command_kind(std::string_view text);

// Which arguments a kind carries.
bool takes_key(LogCommandKind kind);       // a tower kind, an upgrade stat or a target mode
bool takes_position(LogCommandKind kind);  // the two placements
bool takes_target(LogCommandKind kind);    // a tower or barricade

// One command as the player gave it, refused or not.
struct LogCommand {
    std::uint64_t tick = 0;  // applied before this tick (0: before the first)
    LogCommandKind kind = LogCommandKind::start_wave_early;
    std::string key{};       // place_tower: tower kind; upgrade_tower: stat; set_target_mode: mode
    double x = 0.0;          // placements, window pixels
    double y = 0.0;
    // The tower or barricade by its place in the game's list (ids are counted
    // per run of the program, places are the same in every replay); absent
    // when the command named none that exists.
    std::optional<std::uint32_t> target{};

    friend bool operator==(const LogCommand&, const LogCommand&) = default;
};

// `count` ticks in a row of the same length.
struct TickRun {
    double dt = 0.0;
    std::uint64_t count = 0;

    friend bool operator==(const TickRun& a, const TickRun& b);
};

// How the game ended.
struct GameResult {
    int score = 0;
    int wave = 0;
    bool victory = false;

    friend bool operator==(const GameResult&, const GameResult&) = default;
};

struct GameLog {
    std::uint32_t simulation_version = SIMULATION_VERSION;
    std::uint64_t seed = 0;
    // False when the game drew from a source other than its own seed (tests):
    // such a log cannot be played back.
    bool replayable = true;
    Difficulty difficulty = Difficulty::normal;
    std::string start_date;  // "YYYY-MM-DD", given by the application
    std::vector<TickRun> ticks;
    std::vector<LogCommand> commands;  // in the order given
    std::optional<GameResult> result;  // once the game has ended

    std::uint64_t tick_count() const;
    // Appends one tick; equal lengths (bit for bit) share a run.
    void add_tick(double dt);

    // The same game: everything but the date.
    bool same_play(const GameLog& other) const;
};

}  // namespace orvel
