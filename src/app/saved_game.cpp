// The saved game: written at the start of every intermission and when the
// program is closed or told to stop during a game; offered at the next start,
// replayed headless and resumed paused; removed when the game ends or a new one
// starts.

#include <exception>
#include <string>

#include "app/app.hpp"
#include "app/game_log_file.hpp"
#include "app/message.hpp"
#include "app/record_file.hpp"
#include "app/stop_signal.hpp"
#include "game/log_player.hpp"

namespace orvel {

namespace {

// A replay shorter than this shows no progress bar.
constexpr Uint64 PROGRESS_AFTER_MS = 250;
// Ticks between two looks at the clock while replaying.
constexpr std::uint64_t PROGRESS_EVERY_TICKS = 2048;

// Thrown out of a replay that a stop signal interrupted.
struct ResumeStopped {};

}  // namespace

void App::_offer_saved_game() {
    // Read only once the saves still on their way are on disk.
    writes_.finish();
    const std::filesystem::path path = savegame_path(root_);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec) && !std::filesystem::is_symlink(path, ec)) return;
    GameLogRead read = read_game_log(path);
    if (read.log) {
        if (const std::optional<std::string> refusal = maps_.attach_map(*read.log)) {
            // Kept for the day its map is back; this start cannot play it.
            set_aside(path, ".old");
            toast(*refusal + std::string(tr(SAVE_MAP_MISSING_TOAST_TAIL)));
            return;
        }
    }
    if (read.log && !plays_back_today(read.log->simulation_version, read.log->difficulty)) {
        // Kept for a game of its own version; this one cannot play it back.
        set_aside(path, ".old");
        ui.resume_offer = ResumeOffer{.resumable = false};
        return;
    }
    if (read.log && read.log->result) {
        // A finished game (its replay, copied here by hand): nothing to go on
        // with, and not damaged either.
        set_aside(path, ENDED_GAME_SUFFIX);
        toast(std::string(tr(SAVE_OF_ENDED_GAME_TOAST)));
        return;
    }
    if (read.log) {
        try {
            resumable_ = _replay_with_progress(*read.log);
        } catch (const ResumeStopped&) {
            // The program is to end: the save stays as it is, and with the
            // offer still up nothing is saved over it on the way out.
            resumable_.reset();
            ui.resume_offer = ResumeOffer{.resumable = false};
            return;
        } catch (const std::exception&) {
            resumable_.reset();
        }
    }
    if (!resumable_ || !resumable_->playing()) {
        // Unreadable, or not a game that can go on: kept aside, never lost.
        resumable_.reset();
        set_aside(path);
        toast(std::string(tr(SAVE_SET_ASIDE_TOAST)));
        return;
    }
    ui.resume_offer = ResumeOffer{.wave = resumable_->wm().current, .gold = resumable_->gold(),
                                  .score = resumable_->score(), .resumable = true};
}

std::unique_ptr<GameState> App::_replay_with_progress(const GameLog& log) {
    LogPlayer player(log);
    const Uint64 start = SDL_GetTicks64();
    player.play_to_end(
        [&](std::uint64_t done, std::uint64_t total) {
            // A long log must not outlast a request to stop.
            if (stop_requested()) throw ResumeStopped{};
            if (SDL_GetTicks64() - start < PROGRESS_AFTER_MS || total == 0) return;
            SDL_PumpEvents();  // the window stays responsive to the window system
            if (screen_stale_) return;
            renderer->draw_progress(static_cast<double>(done) / static_cast<double>(total), tr(RESUME_PROGRESS_TEXT));
            if (!window_.present()) screen_stale_ = true;
        },
        PROGRESS_EVERY_TICKS);
    return player.take_game();
}

void App::_handle_offer(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN || event.key.repeat != 0) return;
    const SDL_Keycode key = event.key.keysym.sym;
    if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && resumable_) {
        _resume();
    } else if (key == SDLK_n) {
        resumable_.reset();
        ui.resume_offer.reset();
        reset();
    }
}

void App::_resume() {
    // Not a new game's start: that would remove the save before it is written again.
    _fresh_game(resumable_->difficulty());
    state = std::move(resumable_);
    ui.resume_offer.reset();
    // The player takes up the game when ready.
    ui.paused = true;
    toast(std::string(tr(RESUMED_TOAST)));
    // Replaced whole, so a save is on disk at every moment.
    _save_game();
}

void App::_save_game() {
    // A replay's game is not the player's.
    if (replay_ || !state->playing() || !state->log().replayable) return;
    // The log copied: the game goes on while it is written.
    writes_.write([path = savegame_path(root_), log = state->log()] { write_game_log(path, log); },
                  [this](bool written) {
                      if (!written) toast(std::string(tr(SAVE_FAILED_TOAST)));
                  });
}

void App::_forget_saved_game() {
    // Queued: after any save still on its way, never before it.
    writes_.write([path = savegame_path(root_)] {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    });
}

}  // namespace orvel
