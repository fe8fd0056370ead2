// Replays: the log of every finished game is kept, and a kept log (or one
// given on the command line) is played in the window as it was recorded. The
// player watches: pause and speed work, nothing commands the game, and the
// end shows the recorded result without a name entry.

#include <ctime>
#include <exception>
#include <memory>
#include <string>

#include "app/app.hpp"
#include "view/key_map.hpp"
#include "app/game_log_file.hpp"
#include "app/replays.hpp"
#include "game/frame_time.hpp"

namespace orvel {

namespace {

// A frame plays at most this many recorded ticks (a normal frame at 3x needs
// under 40): a log of countless zero-length ticks plays slowly, never hangs.
constexpr int MAX_REPLAY_TICKS_PER_FRAME = 64;

std::tm local_now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

}  // namespace

void App::_keep_replay() {
    kept_replay_.reset();
    const GameLog& log = state->log();
    if (!log.replayable || !log.result) {
        _forget_saved_game();
        return;
    }
    // Named on the writer's thread, which alone writes the folder; told back here.
    auto name = std::make_shared<std::string>();
    replay_writing_ = true;
    writes_.write(
        [name, folder = replays_folder(root_), save = savegame_path(root_), log, now = local_now()] {
            *name = keep_replay(folder, log, now);
            // The save goes only once the game's log is safe in the replays.
            std::error_code ec;
            std::filesystem::remove(save, ec);
        },
        [this, name, game = games_started_](bool written) {
            if (!written) toast(std::string(tr(REPLAY_SAVE_FAILED_TOAST)));
            // A game started since has no replay yet.
            if (game != games_started_) return;
            replay_writing_ = false;
            if (written) kept_replay_ = *name;
        });
}

void App::start_replay(GameLog log) {
    if (!log.map_layout) {
        if (const std::optional<std::string> refusal = maps_.attach_map(log)) {
            toast(*refusal);
            return;
        }
    }
    // The game in progress goes on after the replay; an untouched one is not worth keeping.
    if (!replay_ && (!state->log().commands.empty() || state->wm().current > 0)) _save_game();
    if (!replay_) level_before_replay_ = state->difficulty();
    // The saved game is offered again when the replay is left, not over it.
    resumable_.reset();
    ui.resume_offer.reset();
    replay_.reset();
    _fresh_game(log.difficulty);
    state = game_for(log);
    ui.hof_map = state->map()->layout.id;
    ui.hof_map_name = state->map()->layout.name;
    replay_ = std::make_unique<LogPlayer>(log, *state);
    replay_time_ = 0.0;
    ui.replay = ReplayShown{.recorded = log.result.value_or(GameResult{}), .ended = false};
    toast(std::string(tr(REPLAY_STARTED_TOAST)));
}

void App::_play_hof_replay(std::size_t line) {
    if (line >= ui.hof_entries.size() || !ui.hof_entries[line].replay) return;
    const GameLogRead read = read_game_log(replays_folder(root_) / *ui.hof_entries[line].replay);
    if (!read.log) {
        toast(std::string(tr(REPLAY_UNREADABLE_TOAST)));
        return;
    }
    if (const std::optional<std::string> refusal = replay_refusal(*read.log)) {
        toast(*refusal);
        return;
    }
    start_replay(*read.log);
}

void App::_step_replay(double dt) {
    if (ui.paused || ui.replay->ended) return;
    // The recorded ticks are spent as the game time passes: real time times the speed.
    replay_time_ += std::min(dt, MAX_FRAME_DT) * ui.speed;
    for (int played = 0; played < MAX_REPLAY_TICKS_PER_FRAME; ++played) {
        const std::optional<double> next = replay_->next_tick_dt();
        if (!next || *next > replay_time_) break;
        replay_time_ -= *next;
        const TickResult result = replay_->step();
        _process_events();
        for (const Shot& shot : result.shots) _on_shot(shot);
    }
    if (replay_->finished()) ui.replay->ended = true;
}

void App::_handle_replay(const SDL_Event& event) {
    if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
        // Only the time controls answer; the help and the hall of fame close.
        if (ui.show_help || ui.show_hof) {
            ui.show_help = ui.show_hof = false;
            return;
        }
        const UiButton* button = key_at(hud_layout_.buttons, event.button.x, event.button.y);
        if (button && *button == UiButton::pause) {
            _toggle_pause();
            play(Sound::ui);
        } else if (button && *button == UiButton::speed) {
            _next_speed();
            play(Sound::ui);
        }
        return;
    }
    if (event.type != SDL_KEYDOWN || event.key.repeat != 0) return;
    const SDL_Keycode sym = event.key.keysym.sym;
    // Its end screen takes the end screen's keys for a new game.
    if (ui.replay->ended && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER || sym == SDLK_n)) {
        _end_replay();
        return;
    }
    const std::optional<KeyAction> action = keys_in_use().action(sym, true);
    if (!action) return;
    switch (*action) {
    case KeyAction::leave_replay: _end_replay(); return;
    case KeyAction::pause:
        if (!ui.replay->ended) _toggle_pause();
        return;
    case KeyAction::speed: _next_speed(); return;
    case KeyAction::help: ui.turn_help(); return;
    case KeyAction::mute: _toggle_mute(); return;
    case KeyAction::language: _switch_language(); return;
    case KeyAction::volume_down: _change_volume(-1); return;
    case KeyAction::volume_up: _change_volume(+1); return;
    default: return;
    }
}

void App::_end_replay() {
    replay_.reset();
    ui.replay.reset();
    _fresh_game(level_before_replay_);
    _offer_saved_game();
}

}  // namespace orvel
