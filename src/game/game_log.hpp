#pragma once
// The record of one game: its seed and level, every tick's length and every
// player command, each tagged with the tick before which it was applied. The
// core is deterministic for those, so the record replays the game exactly:
// it is the save game, the replay and the proof of a score at once.
//
// The game state keeps its own log as it goes (state.hpp); log_player.hpp
// plays one back. The file format lives with the application.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/command.hpp"
#include "game/difficulty.hpp"
#include "game/map_layout.hpp"

namespace orvel {

// Raised whenever a change alters what a log plays back to (a rule, a number,
// the order of random draws). A log made under another version is not replayed.
inline constexpr std::uint32_t SIMULATION_VERSION = 2;

// A raise that changed one level only: the logs of the other levels made
// under the version before still play back as they did.
struct LevelOnlyChange {
    std::uint32_t version;  // the version the change came with
    Difficulty level;       // the only level it changed
};
inline constexpr std::array<LevelOnlyChange, 1> LEVEL_ONLY_CHANGES{{
    {2, Difficulty::easy},  // the easy level's waves eased (wave_ease.hpp)
}};

// Whether a log made under `version` on `level` plays back today as it did
// then: this version's, or an older one whose every later change touched
// other levels only. Players keep their replays and saved games of the
// levels a change left alone.
constexpr bool plays_back_today(std::uint32_t version, Difficulty level) {
    if (version > SIMULATION_VERSION || version == 0) return false;
    for (std::uint32_t later = version + 1; later <= SIMULATION_VERSION; ++later) {
        bool leaves_level = false;
        for (const LevelOnlyChange& change : LEVEL_ONLY_CHANGES)
            if (change.version == later && change.level != level) leaves_level = true;
        if (!leaves_level) return false;
    }
    return true;
}

// One command as the player gave it, refused or not.
struct LogCommand {
    std::uint64_t tick = 0;  // applied before this tick (0: before the first)
    Command command;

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
    MapStamp map = campus_stamp();
    // The tables `map` stands for, when at hand: a game's own log carries
    // them; a log read from a file gets them once its map is found. Nothing
    // stands for the campus.
    std::shared_ptr<const MapLayout> map_layout;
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
