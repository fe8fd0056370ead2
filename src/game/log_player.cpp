#include "game/log_player.hpp"

#include <optional>
#include <string>
#include <utility>

namespace orvel {

namespace {

template <class T>
std::string id_at(const std::vector<std::shared_ptr<T>>& list, const std::optional<std::uint32_t>& place) {
    // No object has an empty id: the command is refused as it was when logged.
    if (!place || *place >= list.size()) return {};
    return list[*place]->id();
}

}  // namespace

CommandResult apply_log_command(GameState& game, const LogCommand& command) {
    switch (command.kind) {
    case LogCommandKind::place_tower:
        return game.place_tower(command.key, command.x, command.y);
    case LogCommandKind::place_barricade:
        return game.place_barricade(command.x, command.y);
    case LogCommandKind::upgrade_tower: {
        const std::optional<UpgradeStat> stat = parse<UpgradeStat>(command.key);
        if (!stat) break;  // a log from elsewhere: nothing a game could have done
        return game.upgrade_tower(id_at(game.towers, command.target), *stat);
    }
    case LogCommandKind::sell_tower:
        return game.sell_tower(id_at(game.towers, command.target));
    case LogCommandKind::upgrade_barricade:
        return game.upgrade_barricade(id_at(game.barricades, command.target));
    case LogCommandKind::repair_barricade:
        return game.repair_barricade(id_at(game.barricades, command.target));
    case LogCommandKind::sell_barricade:
        return game.sell_barricade(id_at(game.barricades, command.target));
    case LogCommandKind::start_wave_early:
        return game.start_wave_early();
    case LogCommandKind::set_target_mode: {
        const std::optional<TargetMode> mode = parse<TargetMode>(command.key);
        if (!mode) break;
        return game.set_target_mode(id_at(game.towers, command.target), *mode);
    }
    }
    return CommandResult::refused();
}

std::unique_ptr<GameState> game_for(const GameLog& log) {
    return std::make_unique<GameState>(
        GameOptions{.difficulty = log.difficulty, .seed = log.seed, .start_date = log.start_date});
}

LogPlayer::LogPlayer(GameLog log)
    : log_(std::move(log)), owned_(game_for(log_)), game_(owned_.get()), total_(log_.tick_count()) {}

LogPlayer::LogPlayer(GameLog log, GameState& game)
    : log_(std::move(log)), game_(&game), total_(log_.tick_count()) {}

std::optional<double> LogPlayer::next_tick_dt() const {
    if (finished()) return std::nullopt;
    std::size_t run = run_;
    std::uint64_t in_run = in_run_;
    while (in_run >= log_.ticks[run].count) {
        ++run;
        in_run = 0;
    }
    return log_.ticks[run].dt;
}

void LogPlayer::apply_commands_up_to(std::uint64_t tick) {
    while (next_command_ < log_.commands.size() && log_.commands[next_command_].tick <= tick) {
        apply_log_command(*game_, log_.commands[next_command_]);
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
    if (done_ >= total_) apply_commands_up_to(done_);
    return result;
}

void LogPlayer::play_to_end(const std::function<void(std::uint64_t, std::uint64_t)>& progress,
                            std::uint64_t every) {
    step();  // commands before the first tick, even in a log without ticks
    while (!finished()) {
        step();
        game_->events.clear();
        if (progress && done_ % every == 0) progress(done_, total_);
    }
    game_->events.clear();
    if (progress) progress(total_, total_);
}

std::unique_ptr<GameState> replay_log(const GameLog& log,
                                      const std::function<void(std::uint64_t, std::uint64_t)>& progress) {
    LogPlayer player(log);
    player.play_to_end(progress);
    return player.take_game();
}

}  // namespace orvel
