/*
 * Rebuilds a game from its log and feeds it the logged commands and ticks in order. One cursor
 * walks the tick runs (run_, in_run_), another the commands (next_command_), and done_ counts the
 * ticks played. A step applies the commands due, then updates the game once; play_to_end repeats
 * this and replay_log hands over the resulting game.
 */
#include "game/log_player.hpp"

#include <stdexcept>
#include <utility>
#include <vector>

namespace orvel {

namespace {

// Null for the campus, the game's default.
std::shared_ptr<const CampusMap> map_of(const GameLog& log) {
    if (log.map_layout) {
        // Comes before the campus shortcut, so a layout that does not match throws even when the
        // log names the campus.
        if (stamp_of(*log.map_layout) != log.map) throw std::invalid_argument("the map is not the one logged: " + log.map.id);
        if (log.map == campus_stamp()) return nullptr;
        return std::make_shared<const CampusMap>(*log.map_layout);
    }
    if (log.map != campus_stamp()) throw std::invalid_argument("the logged map is not at hand: " + log.map.id);
    return nullptr;
}

}  // namespace

std::unique_ptr<GameState> game_for(const GameLog& log) {
    return std::make_unique<GameState>(
        GameOptions{.map = map_of(log), .difficulty = log.difficulty, .seed = log.seed, .start_date = log.start_date});
}

// log_ must be declared before owned_ and total_: both read it, and the parameter has been moved
// from.
LogPlayer::LogPlayer(GameLog log)
    : log_(std::move(log)), owned_(game_for(log_)), game_(owned_.get()), total_(log_.tick_count()) {}

// Only a pointer to the caller's game is kept, so that game must outlive the player.
LogPlayer::LogPlayer(GameLog log, GameState& game)
    : log_(std::move(log)), game_(&game), total_(log_.tick_count()) {}

std::optional<double> LogPlayer::next_tick_dt() const {
    if (finished()) return std::nullopt;
    // Copies of the cursor, so that looking ahead moves nothing; the loop also passes over runs
    // with a count of 0.
    std::size_t run = run_;
    std::uint64_t in_run = in_run_;
    while (in_run >= log_.ticks[run].count) {
        ++run;
        in_run = 0;
    }
    return log_.ticks[run].dt;
}

void LogPlayer::apply_commands_up_to(std::uint64_t tick) {
    // Stops at the first command not yet due, so commands must stand in rising tick order.
    while (next_command_ < log_.commands.size() && log_.commands[next_command_].tick <= tick) {
        game_->apply(log_.commands[next_command_].command);
        ++next_command_;
    }
}

TickResult LogPlayer::step() {
    if (finished()) {
        // Commands given after the last tick (a paused game, saved).
        if (done_ >= total_) apply_commands_up_to(done_);
        return {};
    }
    apply_commands_up_to(done_);
    while (in_run_ >= log_.ticks[run_].count) {
        ++run_;
        in_run_ = 0;
    }
    TickResult result = game_->update(log_.ticks[run_].dt);
    ++in_run_;
    ++done_;
    // A command tagged 100 in a log of 100 ticks has no later tick to precede, so it is applied
    // right after the last one.
    if (done_ >= total_) apply_commands_up_to(done_);
    return result;
}

void LogPlayer::play_to_end(const std::function<void(std::uint64_t, std::uint64_t)>& progress,
                            std::uint64_t every) {
    step();  // commands before the first tick, even in a log without ticks
    // Nobody reads the events on the way: drained and dropped, the two
    // buffers taking turns.
    std::vector<GameEvent> dropped;
    while (!finished()) {
        step();
        game_->drain_events(dropped);
        // `every` must not be 0 when progress is given, as it divides here.
        if (progress && done_ % every == 0) progress(done_, total_);
    }
    game_->drain_events(dropped);
    if (progress) progress(total_, total_);
}

std::unique_ptr<GameState> replay_log(const GameLog& log,
                                      const std::function<void(std::uint64_t, std::uint64_t)>& progress) {
    LogPlayer player(log);
    player.play_to_end(progress);
    return player.take_game();
}

}  // namespace orvel
