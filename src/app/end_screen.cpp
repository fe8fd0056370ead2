// The end screen: typing a name, recording the game, starting a new one.

#include "app/app.hpp"
#include "app/utf8.hpp"

namespace orvel {

void App::_handle_end(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN) {
        if (event.key.repeat != 0) {
            // Character keys follow their repeat with its text; other keys send none.
            const SDL_Keycode sym = event.key.keysym.sym;
            text_from_repeat_ = sym >= 0 && sym < 0x110000 && is_printable(static_cast<char32_t>(sym));
            return;
        }
        text_from_repeat_ = false;
        switch (event.key.keysym.sym) {
        case SDLK_n:
            // A name being typed for an unrecorded game takes n as a letter
            // (its text follows); otherwise N starts a new game.
            if (n_starts_new_game()) reset();
            return;
        case SDLK_RETURN:
            _save_hof();
            return;
        case SDLK_BACKSPACE:
            ui.name_input = utf8_drop_last(ui.name_input);
            return;
        default:
            return;
        }
    }
    if (event.type == SDL_TEXTINPUT) {
        if (text_from_repeat_) {
            text_from_repeat_ = false;
            return;
        }
        std::u32string name = utf8_decode(ui.name_input);
        for (char32_t c : utf8_decode(event.text.text)) {
            // Where the N key starts a new game its letter is not typed.
            if ((c == U'n' || c == U'N') && (name.empty() || ui.hof_saved)) continue;
            if (is_printable(c) && name.size() < MAX_NAME_CHARS) name.push_back(c);
        }
        ui.name_input = utf8_encode(name);
    }
}

bool App::n_starts_new_game() const { return ui.name_input.empty() || ui.hof_saved; }

void App::_save_hof() {
    if (ui.hof_saved) {
        toast("이미 저장됨");
        return;
    }
    HofEntry entry;
    entry.name = ui.name_input;
    entry.score = state->score;
    entry.wave = state->wm.current;
    entry.victory = state->status == GameStatus::victory;
    const GameStats stats = state->stats();
    const TowerStats* best = stats.most_valuable();
    entry.game = HofGameStats{stats.kills(), stats.leaks(),
                              best ? std::optional<std::string>(best->kind) : std::nullopt};
    entry.difficulty = state->difficulty;
    entry.replay = kept_replay_;
    std::vector<HofRecord> records = add_entry(hof_, entry);
    bool set_aside = false;
    try {
        set_aside = save_hof(hof_path(root_), records).has_value();
    } catch (const FileWriteError&) {
        // Nothing recorded: the old file is intact and Enter may try again.
        toast("기록 저장 실패");
        return;
    }
    hof_ = std::move(records);
    _show_hof();
    ui.hof_saved = true;
    try {
        save_last_score(save_path(root_), state->score, state->wm.current);
    } catch (const FileWriteError&) {
        // The hall of fame holds the record; only the last-score file is stale.
        toast("명예의 전당에 기록됨 · 최근 점수 저장 실패");
        return;
    }
    toast(set_aside ? std::string(HOF_SET_ASIDE_TOAST) : std::string("명예의 전당에 기록되었습니다!"));
    play("ui");
}

}  // namespace orvel
