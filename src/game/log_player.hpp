#pragma once
// Plays a game log back into a fresh game: before each tick the commands
// logged for it, given to the game as the player gave them, then the tick
// with its logged length. The game played back
// keeps a log of its own that equals the one played, so a resumed game goes
// on recording where the saved one stopped.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "game/game_log.hpp"
#include "game/state.hpp"

namespace orvel {

class LogPlayer {
public:
    // The log must be replayable and of this SIMULATION_VERSION (the reader
    // checks both); it is copied.
    explicit LogPlayer(GameLog log);
    // Plays into `game`, a fresh game made by `game_for(log)` and owned by the
    // caller, who keeps it alive as long as the player (a window showing the
    // game while it is played back); take_game() gives nothing then.
    LogPlayer(GameLog log, GameState& game);

    GameState& game() { return *game_; }
    const GameState& game() const { return *game_; }
    // Hands the game over; the player is done with it.
    std::unique_ptr<GameState> take_game() { return std::move(owned_); }

    std::uint64_t ticks_done() const { return done_; }
    std::uint64_t ticks_total() const { return total_; }
    // Every tick played (or the game ended before the log did, and the log
    // does not play on past its victory).
    bool finished() const { return done_ >= total_ || (!game_->playing() && !plays_on()); }
    // The length of the tick step() plays next; nothing once finished.
    std::optional<double> next_tick_dt() const;

    // The commands logged before the next tick, then that tick; the commands
    // logged after the last tick once the ticks are done. Returns the tick's
    // result (empty once finished).
    TickResult step();
    // Steps to the end, draining the game's events on the way; `progress` is
    // told (done, total) every `every` ticks.
    void play_to_end(const std::function<void(std::uint64_t, std::uint64_t)>& progress = {},
                     std::uint64_t every = 4096);

private:
    void apply_commands_up_to(std::uint64_t tick);
    // The commands due before the next tick go on past the victory.
    bool plays_on() const {
        for (std::size_t i = next_command_; i < log_.commands.size() && log_.commands[i].tick <= done_; ++i)
            if (std::holds_alternative<ContinueEndless>(log_.commands[i].command)) return true;
        return false;
    }

    GameLog log_;
    std::unique_ptr<GameState> owned_;  // null when the caller owns the game
    GameState* game_;                   // owned_, or the caller's game
    std::size_t next_command_ = 0;
    std::size_t run_ = 0;         // current run of ticks
    std::uint64_t in_run_ = 0;    // ticks of it already played
    std::uint64_t done_ = 0;
    std::uint64_t total_ = 0;
};

// The fresh game a log is played back into: its seed, level and date.
// Throws std::invalid_argument when the log's map is neither at hand nor the
// campus, or its tables are not the map the log names.
std::unique_ptr<GameState> game_for(const GameLog& log);

// Plays the whole log headless: the game as it stood when the log was written,
// its event queue empty.
std::unique_ptr<GameState> replay_log(const GameLog& log,
                                      const std::function<void(std::uint64_t, std::uint64_t)>& progress = {});

}  // namespace orvel
