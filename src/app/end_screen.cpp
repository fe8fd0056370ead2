// The end screen: typing a name, recording the game, starting a new one.
//
// Until the game is recorded every printable key types into the name (N
// included); a new game without recording takes Esc twice. Once recorded, the
// name is fixed: H shows the hall of fame, and N, Enter or Esc start anew.

#include <memory>

#include "app/app.hpp"
#include "app/message.hpp"
#include "app/utf8.hpp"
#include "lang/text_format.hpp"
#include "view/key_map.hpp"
#include "view/hof_panel.hpp"

namespace orvel {

void App::_handle_end(const SDL_Event& event) {
    // The record is on its way: the name and the keys wait for its answer.
    if (hof_writing_) return;
    if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
        // No replay from here: a game not yet recorded would be lost to it.
        _click_hof(event.button.x, event.button.y, false);
        return;
    }
    if (event.type == SDL_KEYDOWN) {
        if (event.key.repeat != 0) {
            // Character keys follow their repeat with its text; other keys send none.
            const SDL_Keycode sym = event.key.keysym.sym;
            text_from_repeat_ = sym >= 0 && sym < 0x110000 && is_printable(static_cast<char32_t>(sym));
            return;
        }
        text_from_repeat_ = false;
        if (ui.hof_saved) {
            _end_key_recorded(event.key.keysym.sym);
        } else {
            _end_key_unrecorded(event.key.keysym.sym);
        }
        return;
    }
    if (event.type == SDL_TEXTINPUT) {
        if (text_from_repeat_) {
            text_from_repeat_ = false;
            return;
        }
        if (ui.hof_saved) return;  // the recorded name stays as it was written
        std::u32string name = utf8_decode(ui.name_input);
        for (char32_t c : utf8_decode(event.text.text)) {
            if (is_printable(c) && name.size() < MAX_NAME_CHARS) name.push_back(c);
        }
        ui.name_input = utf8_encode(name);
    }
}

void App::_end_key_unrecorded(SDL_Keycode sym) {
    switch (sym) {
    case SDLK_ESCAPE:
        if (_confirmed(Confirmable::new_game_unrecorded, CONFIRM_NEW_GAME_TOAST)) reset();
        return;
    case SDLK_RETURN:
        _save_hof();
        return;
    case SDLK_BACKSPACE:
        ui.name_input = utf8_drop_last(ui.name_input);
        return;
    case SDLK_TAB:
        _next_hof_view();
        return;
    default:
        if (keys_in_use().action(sym, false) == KeyAction::continue_endless) _continue_endless();
        return;  // a letter's text follows its key
    }
}

void App::_continue_endless() {
    if (!state->continue_endless().ok) return;
    // The victory's replay stays kept; the game's next end is a new one.
    end_seen_ = false;
    kept_replay_.reset();
    ui.show_hof = false;
    ui.confirm.reset();
    toast(trf("{}: Wave {} 준비", tr(CONTINUE_ENDLESS_TEXT), state->wm().current + 1));
    play(Sound::ui);
}

void App::_end_key_recorded(SDL_Keycode sym) {
    switch (sym) {
    case SDLK_n:
    case SDLK_RETURN:
    case SDLK_ESCAPE:
        reset();
        return;
    case SDLK_h:
        ui.show_hof = !ui.show_hof;
        return;
    case SDLK_TAB:
        _next_hof_view();
        return;
    default:
        return;
    }
}

bool App::_confirmed(Confirmable action, std::string_view question) {
    if (confirm_pending_ == action) {
        confirm_pending_.reset();
        return true;
    }
    ui.confirm = Confirmation{action};
    toast(std::string(tr(question)), CONFIRM_SECONDS);
    return false;
}

void App::_save_hof() {
    if (ui.hof_saved) {
        toast(std::string(tr("이미 저장됨")));
        return;
    }
    // The record names the game's replay: wait for its name if the replay is
    // still being written (a moment after the end).
    if (replay_writing_) writes_.finish();
    HofEntry entry;
    entry.name = ui.name_input;
    entry.score = state->score();
    // An endless game keeps its victory and how far it went on.
    entry.wave = state->endless() ? state->total_waves() : state->wm().current;
    if (state->endless()) entry.endless_wave = state->wm().current;
    entry.victory = state->won();
    entry.daily = daily_date(state->log());
    const GameStats stats = state->stats();
    const TowerStats* best = stats.most_valuable();
    entry.game = HofGameStats{stats.kills(), stats.leaks(),
                              best ? std::optional<std::string>(best->kind) : std::nullopt};
    entry.difficulty = state->difficulty();
    entry.map = state->map()->layout.id;
    entry.replay = kept_replay_;
    auto added = std::make_shared<AddedRecord>(add_record(hof_, entry));
    // What the writer's thread found, read here once it has finished.
    struct Written {
        bool hof = false;
        bool set_aside = false;
    };
    auto written = std::make_shared<Written>();
    hof_writing_ = true;
    writes_.write(
        [added, written, hof = hof_path(root_), last = save_path(root_), score = state->score(),
         wave = state->wm().current] {
            written->set_aside = save_hof(hof, added->records).has_value();
            written->hof = true;
            save_last_score(last, score, wave);
        },
        [this, added, written, game = games_started_](bool all_written) {
            if (!written->hof) {
                // Nothing recorded: the old file is intact and Enter may try again.
                hof_writing_ = false;
                toast(std::string(tr("기록 저장 실패")));
                return;
            }
            hof_ = std::move(added->records);
            _show_hof();
            // A game started since has an end screen of its own.
            if (game != games_started_) return;
            hof_writing_ = false;
            ui.hof_fresh = HofFresh{added->index, added->entry};
            ui.hof_saved = true;
            // The record is shown where it landed, at the level just played.
            ui.show_hof = true;
            ui.hof_view = hof_view_of(state->difficulty());
            if (!all_written) {
                // The hall of fame holds the record; only the last-score file is stale.
                toast(std::string(tr("명예의 전당에 기록됨 · 최근 점수 저장 실패")));
                return;
            }
            toast(std::string(written->set_aside ? tr(HOF_SET_ASIDE_TOAST) : tr("명예의 전당에 기록되었습니다!")));
            play(Sound::ui);
        });
}

}  // namespace orvel
