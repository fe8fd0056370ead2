// The player's keys and clicks while a game is playing.

#include <algorithm>
#include <string>

#include "app/app.hpp"
#include "app/message.hpp"
#include "lang/text_format.hpp"
#include "view/info_texts.hpp"
#include "view/hof_panel.hpp"
#include "view/hud_layout.hpp"
#include "view/key_map.hpp"
#include "game/commands.hpp"
#include "game/kinds.hpp"
#include "game/tower_types.hpp"

namespace orvel {

namespace {

std::string_view refusal_toast(const std::optional<Refusal>& reason) {
    // An empty reason equals no code in the table, so it falls through to the general text.
    for (const auto& [code, text] : PLACEMENT_REFUSALS) {
        if (reason == code) return tr(text);
    }
    return tr(PLACEMENT_FAILED);
}

}  // namespace

// Keys go to the open settings panel first, then to the build keys, then to the actions, and the
// first taker ends it: a key bound to both a building and an action builds.
void App::_keydown(const SDL_KeyboardEvent& key) {
    // The settings panel takes the arrows while it is open.
    if (ui.settings && _settings_key(key.keysym.sym)) return;
    if (const std::optional<std::string_view> build_key = keys_in_use().build_key(key.keysym.sym)) {
        _select_place(std::string(*build_key));
        return;
    }
    const std::optional<KeyAction> action = keys_in_use().action(key.keysym.sym, false, key.keysym.mod);
    if (!action) return;
    switch (*action) {
    case KeyAction::cancel:
        // Esc skips the guide's step first.
        if (ui.guide) {
            // One press passes one step, and the rest of Esc's work waits until the guide is over:
            // a help panel open beside the guide stays until then.
            _guide_step_done(*ui.guide);
            return;
        }
        // Esc drops the placement and closes the panels in one go, but leaves a selected tower or
        // barricade selected.
        ui.mode = UiMode::select;
        ui.place_type.reset();
        ui.show_hof = false;
        ui.show_help = false;
        ui.settings.reset();
        return;
    case KeyAction::help: ui.turn_help(); return;
    case KeyAction::forecast: _toggle_forecast(); return;
    case KeyAction::start_wave: _start_wave(); return;
    case KeyAction::hall_of_fame: _toggle_hof(); return;
    case KeyAction::hof_level: _next_hof_view(); return;
    case KeyAction::sell: _sell(); return;
    case KeyAction::upgrade: _upgrade(UpgradeStat::damage); return;
    case KeyAction::upgrade_fire: _upgrade(UpgradeStat::fire); return;
    case KeyAction::upgrade_range: _upgrade(UpgradeStat::range); return;
    case KeyAction::take_back: _take_back(); return;
    case KeyAction::repair: _repair(); return;
    case KeyAction::target_mode: _next_target_mode(); return;
    case KeyAction::pause: _toggle_pause(); return;
    case KeyAction::speed: _next_speed(); return;
    case KeyAction::difficulty: _cycle_difficulty(); return;
    case KeyAction::map: _cycle_map(); return;
    case KeyAction::settings: _toggle_settings(); return;
    case KeyAction::guide: ui.guide = GuideStep::choose; return;
    case KeyAction::daily: _toggle_daily(); return;
    case KeyAction::mute: _toggle_mute(); return;
    case KeyAction::language: _switch_language(); return;
    case KeyAction::volume_down: _change_volume(-1); return;
    case KeyAction::volume_up: _change_volume(+1); return;
    case KeyAction::place_or_select:
    case KeyAction::build:
    case KeyAction::fullscreen:
    case KeyAction::leave_replay:
    case KeyAction::continue_endless:
        return;  // mouse, digits, the fullscreen key and the end screen's key are handled elsewhere
    }
}

void App::_toggle_hof() {
    ui.show_hof = !ui.show_hof;
    if (ui.show_hof) ui.hof_view = hof_view_of(state->difficulty());
    _load_hof();
}

void App::_next_hof_view() {
    if (ui.show_hof) ui.hof_view = next_hof_view(ui.hof_view);
}

// Returns whether the open panel used up the click, so the caller knows to go no further. A tab
// changes the view and keeps the panel; a click elsewhere closes it, and play_replays decides
// whether a line under the mouse then starts its game.
bool App::_click_hof(int x, int y, bool play_replays) {
    if (!ui.show_hof) return false;
    if (const HofView* tab = key_at(ui.hof_tabs, x, y)) {
        ui.hof_view = *tab;
        return true;
    }
    ui.show_hof = false;
    if (!play_replays) return true;
    // A line with a replay plays it; any other click only closes the panel.
    for (const HofRow& row : ui.hof_rows) {
        if (row.rect.contains(x, y)) {
            _play_hof_replay(row.entry);
            break;
        }
    }
    return true;
}

// What lies on top is asked first: panels, then buttons, shop rows, the HUD's own area, and last
// the map. Each returns when it takes the click, so a click on a button cannot also build or
// select something under it.
void App::_click(int x, int y) {
    if (_click_hof(x, y, true)) return;
    // A click closes the help, like the hall of fame, and does nothing else.
    if (ui.settings) {
        ui.settings.reset();
        return;
    }
    if (ui.show_help) {
        ui.show_help = false;
        return;
    }
    // The rows and buttons stand where the layout puts them; the level item,
    // whose place follows the status texts, where the HUD last drew it.
    const HudLayout& layout = hud_layout_;
    const UiButton* button = key_at(layout.buttons, x, y);
    if (button == nullptr) button = key_at(ui.buttons, x, y);
    if (button != nullptr) {
        switch (*button) {
        case UiButton::start: _start_wave(); break;
        case UiButton::sell: _sell(); break;
        case UiButton::upgrade: _upgrade(UpgradeStat::damage); break;
        case UiButton::difficulty: _cycle_difficulty(); break;
        case UiButton::map: _cycle_map(); break;
        case UiButton::hof:
            if (!ui.show_hof) _toggle_hof();
            break;
        case UiButton::pause: _toggle_pause(); break;
        case UiButton::speed: _next_speed(); break;
        }
        play(Sound::ui);
        return;
    }
    // The selected tower's upgrade buttons, drawn only while one is selected.
    if (ui.selected_tower) {
        if (const UpgradeStat* stat = key_at(layout.upgrade_buttons, x, y)) {
            _upgrade(*stat);
            return;
        }
    }
    if (const std::string* row = key_at(layout.shop_rows, x, y)) {
        _select_place(std::string(*row));
        return;
    }
    // A click on bare panel ground stops here, so it neither builds behind the panel nor clears
    // the selection.
    if (x > SIDE_PANEL_X || over_hud_panel(x, y)) return;
    if (ui.mode == UiMode::place && ui.place_type) {
        _try_place(x, y, *ui.place_type);
        return;
    }

    // Cleared before the search, so a click on empty ground deselects.
    ui.selected_tower.reset();
    ui.selected_bar.reset();
    double best = SELECT_RADIUS;
    for (const auto& tower : state->towers()) {
        const double d = distance(tower->x(), tower->y(), x, y);
        if (d < best) {
            best = d;
            ui.selected_tower = tower;
        }
    }
    for (const auto& bar : state->barricades()) {
        const double d = distance(bar->x(), bar->y(), x, y);
        // best carries over from the towers, so a barricade must be strictly nearer to win: within
        // the radius, a tower at 12 loses to a barricade at 9, but keeps the selection when both
        // are at 9.
        if (d < best) {
            best = d;
            ui.selected_tower.reset();
            ui.selected_bar = bar;
        }
    }
}

bool App::over_hud_panel(double x, double y) const { return key_at(ui.panels, x, y) != nullptr; }

void App::_select_place(const std::string& key) {
    const std::string_view name = build_name(key);
    if (name.empty()) return;
    // The barricade passes without an unlock check, which also keeps its key from the TOWER_TYPES
    // lookup. A locked tower returns before anything changes, so an earlier placement choice stays
    // active.
    if (key != BARRICADE_KEY && !Tower::unlocked(key, state->shop_wave())) {
        toast(trf("Wave {}부터 해금", TOWER_TYPES.at(key).unlock));
        return;
    }
    ui.mode = UiMode::place;
    ui.place_type = key;
    ui.selected_tower.reset();
    ui.selected_bar.reset();
    play(Sound::ui);
    _guide_step_done(GuideStep::choose);
    toast(trf("배치: {}", tr(name)));
}

PlacementGhost App::_ghost_at(double x, double y, const std::string& key) const {
    const bool barricade = key == BARRICADE_KEY;
    // The very check the placement command makes.
    const PlacementCheck check = barricade ? state->check_barricade(x, y) : state->check_tower(key, x, y);
    PlacementGhost ghost{x, y, check.ok(), std::nullopt, check.only_gold};
    // On a road the piece snaps to it; elsewhere the ring stays at the mouse.
    if (check.edge_id) ghost.x = check.x, ghost.y = check.y;
    // The range stays empty for a key that is neither the barricade nor in TOWER_TYPES.
    if (barricade) {
        ghost.range = BARRICADE_GHOST_RANGE;
    } else if (const TowerType* type = TOWER_TYPES.find(key)) {
        ghost.range = type->range * range_scale(*type, state->map()->scale);
    }
    return ghost;
}

void App::_try_place(double x, double y, const std::string& key) {
    const bool barricade = key == BARRICADE_KEY;
    const std::optional<Refusal> refusal =
        barricade ? state->place_barricade(x, y).reason : state->place_tower(key, x, y).reason;
    // A refusal leaves the placement mode on, so the player can try another spot at once.
    if (refusal) {
        toast(std::string(refusal_toast(refusal)));
        return;
    }
    // The placement's event brings the sound.
    const int next_price = barricade ? Barricade::base_cost() : TOWER_TYPES.at(key).cost;
    // Gold is read after the piece was placed. The mode lasts while another of the kind can be
    // paid for: at a price of 50, 50 gold left keeps it and 49 ends it.
    if (state->gold() < next_price) {
        ui.mode = UiMode::select;
        ui.place_type.reset();
    }
}

void App::_start_wave() {
    const EarlyStartResult result = state->start_wave_early();
    if (!result.ok) {
        toast(std::string(tr("지금은 시작할 수 없음")));
        return;
    }
    // The wave's start event brings the sound and the bonus toast.
}

void App::_sell() {
    // A piece built in this countdown goes back for all its gold.
    if (ui.selected_tower) {
        // The id comes from the selected piece, so the selection is dropped only after the call,
        // and it stays when the state refuses.
        const std::string& id = ui.selected_tower->id();
        const RefundResult result =
            state->built_this_countdown(*ui.selected_tower) ? state->refund_tower(id) : state->sell_tower(id);
        if (!result.ok) return;
        toast(trf("환불 +{}G", result.refund));
        ui.selected_tower.reset();
        play(Sound::ui);
    } else if (ui.selected_bar) {
        const std::string& id = ui.selected_bar->id();
        const RefundResult result =
            state->built_this_countdown(*ui.selected_bar) ? state->refund_barricade(id) : state->sell_barricade(id);
        if (!result.ok) return;
        toast(trf("환불 +{}G", result.refund));
        ui.selected_bar.reset();
        play(Sound::ui);
    }
}

// A barricade's upgrade is reached through the damage stat alone; with one selected, the fire and
// range keys do nothing and say nothing. Only a tower's upgrade counts as the guide's step.
void App::_upgrade(UpgradeStat stat) {
    if (ui.selected_tower) {
        const PaidResult result = state->upgrade_tower(ui.selected_tower->id(), stat);
        if (!result.ok) {
            toast(std::string(tr("강화 불가")));
            return;
        }
        toast(trf("강화! -{}G", result.cost));
        play(Sound::ui);
        _guide_step_done(GuideStep::upgrade);
    } else if (ui.selected_bar && stat == UpgradeStat::damage) {
        const PaidResult result = state->upgrade_barricade(ui.selected_bar->id());
        if (!result.ok) {
            toast(std::string(tr("강화 불가")));
            return;
        }
        toast(trf("바리케이드 강화 -{}G", result.cost));
        play(Sound::ui);
    }
}

void App::_take_back() {
    const TakeBackResult result = state->take_back();
    if (!result.ok) {
        toast(std::string(tr("되돌릴 것 없음")));
        return;
    }
    toast(result.what == CountdownMoveKind::upgrade_tower ? trf("강화 취소 +{}G", result.refund)
                                                         : trf("배치 취소 +{}G", result.refund));
    // A piece taken back is gone: it is no longer the selection.
    const auto gone = [&](const auto& piece, const auto& list) {
        // The selection itself is looked for in the state's list, and an empty one is not gone.
        // After an upgrade is taken back the tower is still listed, so it stays selected.
        return piece && std::find(list.begin(), list.end(), piece) == list.end();
    };
    if (gone(ui.selected_tower, state->towers())) ui.selected_tower.reset();
    if (gone(ui.selected_bar, state->barricades())) ui.selected_bar.reset();
    play(Sound::ui);
}

void App::_repair() {
    // A selected tower ends it here, and a refused repair stays silent, unlike a refused upgrade.
    if (!ui.selected_bar || ui.selected_tower) return;
    const PaidResult result = state->repair_barricade(ui.selected_bar->id());
    if (!result.ok) return;
    toast(trf("수리 -{}G", result.cost));
    play(Sound::ui);
}

void App::_toggle_pause() {
    ui.paused = !ui.paused;
    _guide_step_done(GuideStep::time);
}

void App::_next_speed() {
    // Runs from 1 to MAX_SPEED and round again: with a maximum of 3, 2 gives 3, and 3 gives 3 % 3
    // + 1 = 1.
    ui.speed = ui.speed % MAX_SPEED + 1;
    _guide_step_done(GuideStep::time);
}

// Callers report what the player did without asking whether the guide is on; a report that is not
// the current step, or comes with no guide open, is ignored. Steps therefore cannot be completed
// out of order.
void App::_guide_step_done(GuideStep step) {
    if (ui.guide != step) return;
    const auto steps = all_kinds<GuideStep>();
    // The step's value serves as its index, so GuideStep must count up from 0 in the order of
    // all_kinds. With four steps, the one of value 3 gives 4, which is past the end and closes the
    // guide.
    const auto next = static_cast<std::size_t>(step) + 1;
    if (next < steps.size()) {
        ui.guide = steps[next];
        return;
    }
    ui.guide.reset();
    // A guide opened again after it was once finished ends without writing the settings a second
    // time.
    if (settings_.guide_done) return;
    settings_.guide_done = true;
    _save_settings(true);
}

void App::_next_target_mode() {
    if (!ui.selected_tower) return;
    Tower& tower = *ui.selected_tower;
    state->set_target_mode(tower.id(), next_target_mode(tower.target_mode()));
    // The selection is the state's own tower, taken from its list, so the mode read here is the
    // one the call above left there.
    toast(trf("타겟: {}", target_mode_name(tower.target_mode())));
}

}  // namespace orvel
