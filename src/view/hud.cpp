// The screen-space layers over the campus: status bar, shop, buttons,
// selection box, hint, toast, hall of fame, placement ghost and end overlay.
// The HUD also records where the shop rows and buttons are, for the clicks.

#include <cmath>
#include <cstdio>
#include <string>

#include "game/daily.hpp"
#include "game/state.hpp"
#include "game/tower_types.hpp"
#include "lang/text_format.hpp"
#include "lang/text_mark.hpp"
#include "view/hof_panel.hpp"
#include "view/hud_layout.hpp"
#include "view/key_map.hpp"
#include "view/guide.hpp"
#include "view/info_texts.hpp"
#include "view/key_table.hpp"
#include "view/renderer.hpp"

namespace orvel {

namespace {

std::string one_decimal(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    return buffer;
}

std::string whole(double value) { return std::to_string(round_half_even(value)); }

}  // namespace

// The barricade comes last, after the towers in the table's order. hud_layout and _draw_hud each
// call this and match their results by index, so the order and number of rows must not differ
// between the two calls. Hotkeys are filled in at the end because they depend on the keys in use,
// not on the tables.
std::vector<ShopRow> shop_rows() {
    std::vector<ShopRow> rows;
    for (const auto& [key, type] : TOWER_TYPES) rows.push_back(ShopRow{key, type.name, type.cost, type.unlock});
    rows.push_back(BARRICADE_ROW);
    for (ShopRow& row : rows) row.hotkey = keys_in_use().build_label(row.key);
    return rows;
}

// Works out the rectangles from the window size and the tables and draws nothing. _draw_hud reads
// its layout from layout_ but also uses w and h directly, so the two have to belong to the same
// window size.
HudLayout hud_layout(int w, int h) {
    HudLayout layout;
    layout.status = {8, 8, w - 16, STATUS_BAR_BOTTOM - 8};
    layout.shop = {w - SHOP_PANEL_RIGHT, 60, SHOP_PANEL_RIGHT - 8, h - 120};
    layout.selection = SELECTION_BOX;
    layout.button_row = button_band(h - BUTTON_ROW_HEIGHT);
    layout.toast = {w / 2 - TOAST_MAX_W / 2, TOAST_Y - TOAST_PAD_Y, TOAST_MAX_W, TOAST_H};
    const int strip_left = SELECTION_BOX.x + SELECTION_BOX.w + 8;
    layout.strip = {strip_left, STRIP_Y, w - STRIP_RIGHT_MARGIN - strip_left, STRIP_H};
    layout.pause_title = {w / 2 - PAUSE_TITLE_W / 2, PAUSE_TITLE_Y, PAUSE_TITLE_W, PAUSE_TITLE_H};
    const int map_top = STRIP_Y + STRIP_H + 4;
    layout.map = {0, map_top, w - SHOP_PANEL_RIGHT - 4, h - HINT_FROM_BOTTOM - map_top};
    const std::vector<ShopRow> rows = shop_rows();
    // Rows are 28 high and 32 apart, which leaves a gap of 4; the first starts at 100 and the
    // fourth at 196.
    for (std::size_t i = 0; i < rows.size(); ++i)
        layout.shop_rows.push_back({rows[i].key, {w - 206, 100 + 32 * static_cast<int>(i), 194, 28}});
    for (const HudButton& button : HUD_BUTTONS)
        layout.buttons.push_back({button.key, {button.x, layout.button_row.y, button.w, BUTTON_H}});
    for (std::size_t i = 0; i < UPGRADE_BUTTONS.size(); ++i) {
        const int top = UPGRADE_BUTTON_TOP + static_cast<int>(i) * (UPGRADE_BUTTON_H + UPGRADE_BUTTON_GAP);
        layout.upgrade_buttons.push_back({UPGRADE_BUTTONS[i].stat,
                                          {SELECTION_BOX.x + UPGRADE_BUTTON_INSET, top,
                                           SELECTION_BOX.w - 2 * UPGRADE_BUTTON_INSET, UPGRADE_BUTTON_H}});
    }
    return layout;
}

// Gives a range only while the mouse is over the range button; a replay takes no upgrades and so
// shows none. Gold is not looked at, so the preview also appears for an upgrade that cannot be
// paid for yet. A preview without a cost means there is no further step.
std::optional<double> previewed_range(const Tower& tower, const UiState& ui, const HudLayout& layout) {
    if (!ui.mouse || ui.replay) return std::nullopt;
    const ScreenRect* button = find_rect(layout.upgrade_buttons, UpgradeStat::range);
    if (button == nullptr || !button->contains(ui.mouse->x, ui.mouse->y)) return std::nullopt;
    const UpgradePreview preview = tower.preview_upgrade(UpgradeStat::range);
    if (!preview.cost) return std::nullopt;
    return preview.after;
}

// Three significant digits below 100: 12.345 gives "12.3" and 0.5 stays "0.5". From 100 up the
// whole number is used, since %.3g would write 1234 as "1.23e+03".
std::string upgrade_number(double value) {
    if (std::abs(value) >= 100.0) return whole(value);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3g", value);
    return buffer;
}

namespace {

KeyAction upgrade_action(UpgradeStat stat) {
    switch (stat) {
    case UpgradeStat::damage: return KeyAction::upgrade;
    case UpgradeStat::fire: return KeyAction::upgrade_fire;
    case UpgradeStat::range: return KeyAction::upgrade_range;
    }
    return KeyAction::upgrade;
}

}  // namespace

// An upgrade at its maximum has no cost: then just the present values are written, and live is
// left as UpgradeButtonText starts it. Otherwise both sides of the change are shown, and live says
// whether the gold covers the price, exactly enough included.
UpgradeButtonText upgrade_button_text(const Tower& tower, UpgradeStat stat, int gold) {
    std::string_view name;
    for (const UpgradeButtonRow& row : UPGRADE_BUTTONS)
        if (row.stat == stat) name = tr(row.name);
    const UpgradePreview preview = tower.preview_upgrade(stat);
    UpgradeButtonText text;
    text.title = std::string(name) + " [" + keys_in_use().label(upgrade_action(stat)) + "]  ";
    if (!preview.cost) {
        text.title += tr("최대");
        text.detail = upgrade_number(preview.before) + "  DPS " + upgrade_number(preview.dps_before);
        return text;
    }
    text.title += "$" + std::to_string(*preview.cost);
    text.detail = upgrade_number(preview.before) + " → " + upgrade_number(preview.after) + "  DPS " +
                  upgrade_number(preview.dps_before);
    // A wider reach does not change the damage per second.
    if (preview.dps_after != preview.dps_before) text.detail += " → " + upgrade_number(preview.dps_after);
    text.live = gold >= *preview.cost;
    return text;
}

// Edges that merely touch do not overlap: a box from 0 to 10 and one starting at 10 fail the test
// 10 < 10.
bool overlaps(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Builds the line in KEY_TABLE's order, from the bindings that have a hint and work outside a
// replay. The placement hint has no binding of its own here and follows the build entry.
std::string hint_text() {
    std::string text;
    for (const KeyBinding& binding : KEY_TABLE) {
        if (binding.hint.empty() || !works_in(binding.scope, false)) continue;
        if (!text.empty()) text += "  |  ";
        // "클릭 · Esc" reads as its first key; the digits read "1~8=단축키".
        const std::string shown = keys_in_use().label(binding.action);
        // Takes the part after the last space: "클릭 · Esc" gives "Esc". A label without a space
        // stays whole, because rfind returns npos and npos + 1 wraps round to 0. The view points
        // into shown, which lives until the end of this pass.
        const std::string_view keys =
            binding.action == KeyAction::build ? std::string_view(shown) : std::string_view(shown).substr(shown.rfind(' ') + 1);
        text += std::string(keys) + "=" + std::string(tr(binding.hint));
        if (binding.action == KeyAction::build) text += "  |  " + std::string(tr(PLACEMENT_HINT));
    }
    return text;
}

std::string replay_hint_text() {
    std::string text(tr(REPLAY_MARK_TEXT));
    for (const KeyBinding& binding : KEY_TABLE) {
        if (binding.hint.empty() || !works_in(binding.scope, true)) continue;
        text += "  |  " + keys_in_use().label(binding.action) + "=" + std::string(tr(binding.hint));
    }
    return text;
}

// Reaches from the left edge of the first button to the right edge of the last, so HUD_BUTTONS has
// to be ordered from left to right. With the first at 16 and a last one at 400, 90 wide, the band
// is 474 wide.
ScreenRect button_band(int y0) {
    const HudButton& first = HUD_BUTTONS.front();
    const HudButton& last = HUD_BUTTONS.back();
    return {first.x, y0, last.x + last.w - first.x, BUTTON_H};
}

std::string button_label(const HudButton& button, const UiState& ui) {
    switch (button.key) {
    case UiButton::pause: return std::string(ui.paused ? tr("계속 [P]") : tr(button.label));
    case UiButton::speed: return trf("속도 {}× [F]", ui.speed);
    default: return std::string(tr(button.label));
    }
}

std::string_view difficulty_label(Difficulty level) {
    switch (level) {
    case Difficulty::easy: return tr("쉬움");
    case Difficulty::normal: return tr("보통");
    case Difficulty::hard: return tr("어려움");
    }
    return tr("보통");
}

std::string status_difficulty_text(Difficulty level, bool choosable) {
    return trf("난이도: {}", difficulty_label(level)) + (choosable ? " [D]" : "");
}

std::string status_map_text(std::string_view name, bool choosable) {
    std::string text = trf("지도: {}", tr(name));
    if (choosable) text += " [" + keys_in_use().label(KeyAction::map) + "]";
    return text;
}

std::string countdown_map_text(std::string_view name) {
    return trf("{} 방어 준비  ·  {} = 다른 지도", tr(name), keys_in_use().label(KeyAction::map));
}

std::optional<std::string> daily_date(const GameLog& log) {
    if (!is_daily(log.seed, log.difficulty, log.start_date)) return std::nullopt;
    return log.start_date;
}

// Both the end overlay and _end_screen_texts call this, so the text prepared ahead is built the
// same way as the one shown later.
std::string end_hint_victory() {
    return keys_in_use().label(KeyAction::continue_endless) + " = " + std::string(tr(CONTINUE_ENDLESS_TEXT)) +
           "  |  " + std::string(tr(END_HINT_UNRECORDED));
}

// A date of ten characters loses its first five, the year and its dash, and keeps month and day.
// Any other length is left out, which also keeps substr(5) from throwing on a short text.
std::string status_daily_text(const std::optional<std::string>& daily_date, bool choosable) {
    std::string text(tr(DAILY_TEXT));
    if (daily_date && daily_date->size() == 10) text += " " + daily_date->substr(5);
    if (choosable) text += " [" + keys_in_use().label(KeyAction::daily) + "]";
    return text;
}

std::string reached_text(long long wave, std::optional<long long> endless_wave) {
    std::string text = "W" + std::to_string(wave);
    if (endless_wave) text += " ★ → W" + std::to_string(*endless_wave);
    return text;
}

// A total of 0 stands for an endless game and puts the endless word where "/20" would be. Between
// waves the seconds left follow, as in 4.5s; during a wave it is spawned over total, as in 5/12.
// Missing numbers count as 0.
std::string status_wave_text(const WaveProgress& p, int total_waves) {
    std::string text = "Wave " + std::to_string(p.wave) +
                       (total_waves > 0 ? "/" + std::to_string(total_waves) : std::string(tr(" (무한)")));
    if (p.phase == WavePhase::intermission) {
        text += trf("  ·  준비 {}s", one_decimal(p.remaining.value_or(0.0)));
    } else {
        text += "  ·  " + std::to_string(p.spawned.value_or(0)) + "/" + std::to_string(p.total.value_or(0));
    }
    return text;
}

// A locked row gives the wave that unlocks it in place of its name, while key and price stay: "3 🔒
// W5  $120".
std::string shop_label(const ShopRow& row, bool unlocked) {
    const std::string price = "  $" + std::to_string(row.cost);
    const std::string key = row.hotkey ? *row.hotkey + " " : std::string();
    if (unlocked) return key + std::string(tr(row.name)) + price;
    return key + "🔒 W" + std::to_string(row.unlock) + price;
}

// index counts from 0 and is shown from 1, padded to two characters. A missing name does not equal
// ANONYMOUS_NAME, so it falls through to "?"; of the stored names only the anonymous one is
// translated. The level is named only on request and when it is not normal.
std::string hof_line(std::size_t index, const HofEntry& entry, bool with_level) {
    char place[16];
    std::snprintf(place, sizeof place, "%2zu", index + 1);
    const std::string name = entry.name == ANONYMOUS_NAME ? std::string(tr(ANONYMOUS_NAME)) : entry.name.value_or("?");
    std::string line = std::string(place) + ". " + (entry.victory ? "★" : "·") + " " + name +
                       "  " + trf("{}점", entry.score) + "  " + reached_text(entry.wave, entry.endless_wave);
    if (with_level && entry.difficulty != Difficulty::normal) line += " (" + std::string(difficulty_label(entry.difficulty)) + ")";
    if (entry.daily) line += "  " + status_daily_text(entry.daily, false);
    return line;
}

// Even-numbered blink periods show the caret, odd ones a space, so tick 0 gives "_" and tick
// CARET_BLINK_MS gives " ". _end_screen_texts relies on those two values to get both forms.
std::string caret(std::uint64_t ticks_ms) {
    return (ticks_ms / static_cast<std::uint64_t>(CARET_BLINK_MS)) % 2 == 0 ? "_" : " ";
}

// Only draws, and notes the rectangle in layout_trace when one is set. It does not touch
// ui.panels: a caller whose panel should stop map clicks has to record it as well, as the panel
// helper in _draw_hud does.
void Renderer::_panel(const ScreenRect& rect, int alpha) {
    if (layout_trace) layout_trace->panels.push_back(rect);
    canvas_.blend_rect(rect, PANEL, alpha);
    canvas_.outline_rect(rect, ACCENT, 1, 6);
}

void Renderer::_draw_mute_mark(int left, int top) {
    // A speaker (body and cone) struck through from corner to corner.
    const double s = MUTE_MARK_SIZE;
    const double x = left;
    const double y = top;
    canvas_.fill_rect({left + 2, top + MUTE_MARK_SIZE / 3, MUTE_MARK_SIZE / 4, MUTE_MARK_SIZE / 3}, TEXT);
    canvas_.fill_polygon({{x + 2 + s / 4, y + s / 3}, {x + s * 0.7, y + 2}, {x + s * 0.7, y + s - 2}, {x + 2 + s / 4, y + s * 2 / 3}},
                         TEXT);
    canvas_.line(x + 2, y + s - 2, x + s - 2, y + 2, MUTE_STROKE, 3);
}

// Draws and records in one pass: the rectangles kept in ui are emptied and filled again on each
// call, so they describe the frame drawn last. Text in the status bar is placed by a running x,
// which makes the order of those blocks part of the layout.
void Renderer::_draw_hud(const GameState& state, UiState& ui) {
    // Every panel drawn here covers the map: clicks there are not map clicks.
    ui.panels.clear();
    ui.strip_icons.clear();
    ui.forecast_rect.reset();
    const auto panel_seen = [&](std::string_view key, const ScreenRect& rect) { ui.panels.push_back({std::string(key), rect}); };
    const auto panel = [&](std::string_view key, const ScreenRect& rect, int alpha) {
        _panel(rect, alpha);
        panel_seen(key, rect);
    };

    const HudLayout& layout = layout_;
    // A replay takes no commands: its shop and command buttons are greyed.
    const bool commands = !ui.replay;

    // Status bar.
    panel("status", layout.status, 200);
    const WaveProgress progress = state.wm().progress();
    struct Item {
        std::string text;
        Rgb color;
    };
    // An endless game passes 0 for the number of waves, which status_wave_text takes as having no
    // last one.
    std::vector<Item> items{
        {trf("골드 {}", state.gold()), ACCENT},
        {trf("점수 {}", state.score()), TEXT},
        {trf("역사관 {}/{}", state.museum_hp(), state.max_museum_hp()), TEXT},
        {status_wave_text(progress, state.endless() ? 0 : state.wm().total), TEXT},
    };
    int x = 20;
    for (const Item& item : items) x += _text(*font, item.text, item.color, x, 18) + 28;
    // The level may change until the first wave starts (never in a replay); a
    // click on it does what D does.
    const bool choosable = state.difficulty_choosable() && !ui.replay;
    const int level_x = x;
    x += _text(*font, status_difficulty_text(state.difficulty(), choosable), choosable ? TEXT : MUTED, x, 18) + 28;
    // x has already moved 28 past the text, so that is taken off again and 6 added on either side:
    // a text 100 wide drawn at 300 leaves x at 428 and gives a box from 294, 112 wide.
    const ScreenRect level_rect{level_x - 6, 12, x - 28 - level_x + 12, 36};
    // The map, beside the level and chosen the same way while there is a
    // choice (not for a daily challenge: it is the campus's); named in play
    // unless it is the campus, the default.
    const std::optional<std::string> daily = daily_date(state.log());
    const bool map_choosable = choosable && !daily && ui.maps_to_choose;
    const bool other_map = state.map()->stamp != campus_stamp();
    const int map_x = x;
    if (map_choosable || other_map)
        x += _text(*font, status_map_text(state.map()->layout.name, map_choosable), map_choosable ? TEXT : MUTED, x, 18) + 28;
    // Means something only if the map text was drawn. Otherwise x still equals map_x and the width
    // comes out as -16; the box is used further down only under map_choosable, which implies the
    // text.
    const ScreenRect map_rect{map_x - 6, 12, x - 28 - map_x + 12, 36};
    // The daily challenge: offered before wave 1, named while it is played.
    if (choosable || daily) x += _text(*font, status_daily_text(daily, choosable), daily ? ACCENT : TEXT, x, 18) + 28;
    if (state.combo() >= 3) _text(*font, "COMBO x" + std::to_string(state.combo()), ACCENT, x, 18);
    // Before wave 1: the map being defended, under the toasts, over the map's middle.
    if (map_choosable) {
        const std::string line = countdown_map_text(state.map()->layout.name);
        const int line_w = font_sm->width(line);
        const int left = layout.shop.x / 2 - line_w / 2;
        const ScreenRect plate{left - TOAST_PAD_X, COUNTDOWN_MAP_Y - 4, line_w + 2 * TOAST_PAD_X, font_sm->height() + 8};
        canvas_.blend_rect(plate, TOAST_PLATE, TOAST_PLATE_ALPHA, TOAST_PLATE_RADIUS);
        _text(*font_sm, line, TEXT, left, COUNTDOWN_MAP_Y);
    }
    if (ui.muted) _draw_mute_mark(w - 8 - MUTE_MARK_MARGIN - MUTE_MARK_SIZE, 8 + (44 - MUTE_MARK_SIZE) / 2);
    if (ui.replay) {
        // Left of the mute mark's place: a triangle and the word.
        const int right = w - 8 - 2 * MUTE_MARK_MARGIN - MUTE_MARK_SIZE;
        // Worked out from the right edge inwards: word, gap of 8, triangle. The mute mark's room
        // is kept even when the sound is on, so nothing shifts when it is switched.
        const int left = right - font->width(tr(REPLAY_MARK_TEXT)) - PLAY_MARK_SIZE - 8;
        _draw_play_mark(left, 30, ACCENT);
        _text(*font, tr(REPLAY_MARK_TEXT), ACCENT, left + PLAY_MARK_SIZE + 8, 18);
    }

    // Shop.
    panel("shop", layout.shop, 200);
    _text(*font, tr("방어 상점"), ACCENT, w - 210, 70);
    const int wave = state.shop_wave();
    const bool placing = ui.mode == UiMode::place;
    ui.shop_rects.clear();
    const auto rows = shop_rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ShopRow& row = rows[i];
        const ScreenRect rect = layout.shop_rows[i].rect;
        // Locked rows, and those of a replay, are recorded too. Being in shop_rects says where a
        // row is, not whether it may be used.
        ui.shop_rects.push_back({row.key, rect});
        const bool unlocked = wave >= row.unlock;
        const bool live = unlocked && commands;
        Rgb fill = live ? Rgb{50, 70, 90} : Rgb{40, 40, 45};
        if (placing && ui.place_type == row.key) fill = {80, 100, 60};
        canvas_.fill_rect(rect, fill, 4);
        _text(*font_sm, shop_label(row, unlocked), live ? TEXT : MUTED, rect.x + 6, rect.y + 6);
    }

    // Buttons.
    ui.buttons.clear();
    // The whole band is recorded, though no panel is drawn for it, so the gaps between the buttons
    // do not count as map either.
    ui.panels.push_back({"buttons", layout.button_row});
    for (std::size_t i = 0; i < HUD_BUTTONS.size(); ++i) {
        const HudButton& button = HUD_BUTTONS[i];
        const ScreenRect rect = layout.buttons[i].rect;
        ui.buttons.push_back({button.key, rect});
        // The time controls work in a replay too.
        const bool live = commands || button.key == UiButton::pause || button.key == UiButton::speed;
        canvas_.fill_rect(rect, live ? Rgb{45, 70, 90} : Rgb{40, 40, 45}, 6);
        canvas_.outline_rect(rect, live ? ACCENT : MUTED, 1, 6);
        _text(*font_sm, button_label(button, ui), live ? TEXT : MUTED, rect.x + 10, rect.y + 10);
    }
    // The two status texts act as buttons only while a choice is open; at other times no rectangle
    // is recorded for them.
    if (choosable) ui.buttons.push_back({UiButton::difficulty, level_rect});
    if (map_choosable) ui.buttons.push_back({UiButton::map, map_rect});

    // Selection box: a selected tower wins over a selected barricade.
    if (ui.selected_tower) {
        const Tower& t = *ui.selected_tower;
        panel("selection", layout.selection, PANEL_ALPHA);
        _text(*font, tr(t.kind().name), TEXT, 26, 70);
        _text(*font_sm, trf("Lv{}  공격력 {}  사거리 {}", t.level(), whole(t.damage()), whole(t.range())),
              MUTED, 26, 100);
        _text(*font_sm, trf("타겟 [T] {}", target_mode_name(t.target_mode())), MUTED, 26, 122);
        _draw_full_refund(state, t, layout.selection);
        for (const auto& [stat, rect] : layout.upgrade_buttons) {
            const UpgradeButtonText text = upgrade_button_text(t, stat, state.gold());
            const bool live = text.live && commands;
            const bool hovered = live && ui.mouse && rect.contains(ui.mouse->x, ui.mouse->y);
            canvas_.fill_rect(rect, hovered ? Rgb{60, 90, 115} : live ? Rgb{45, 70, 90} : Rgb{40, 40, 45}, 4);
            canvas_.outline_rect(rect, live ? ACCENT : MUTED, 1, 4);
            _text(*font_sm, text.title, live ? TEXT : MUTED, rect.x + 8, rect.y + 4);
            _text(*font_sm, text.detail, MUTED, rect.x + 8, rect.y + 23);
        }
    } else if (ui.selected_bar) {
        const Barricade& b = *ui.selected_bar;
        panel("selection", {layout.selection.x, layout.selection.y, layout.selection.w, SELECTION_SHORT_H}, PANEL_ALPHA);
        _text(*font, tr(b.name()), TEXT, 26, 70);
        _draw_full_refund(state, b, layout.selection);
        // From here to the end of the block this name hides the GameState parameter, so the refund
        // note, which needs the game, has to be drawn before it. Tiers are stored from 0 and shown
        // from 1.
        const std::string state =
            "Tier " + std::to_string(b.tier() + 1) + "  HP " + whole(b.hp()) + "/" + std::to_string(b.max_hp());
        _text(*font_sm, state, MUTED, 26, 100);
        _text(*font_sm, tr("강화 [U]  수리 [R]  판매 [X]"), MUTED, 26, 122);
    }

    // Both lines come from fixed tables: made once per language and keys, not every frame.
    if (hint_language_ != current_language() || hint_keys_ != keys_in_use() || play_hint_.empty()) {
        // Both are made together, so going into a replay needs no rebuild. The test for an empty
        // play_hint_ covers the first frame, when language and keys may already equal their
        // starting values.
        play_hint_ = hint_text();
        replay_hint_ = replay_hint_text();
        hint_language_ = current_language();
        hint_keys_ = keys_in_use();
    }
    _text(*font_sm, ui.replay ? replay_hint_ : play_hint_, MUTED, 16, h - HINT_FROM_BOTTOM);

    if (state.playing()) {
        // The forecast is looked at after the strip is drawn: its rectangle was cleared at the top
        // of this method, so one found now belongs to this frame.
        if (const std::optional<ScreenRect> strip = _draw_wave_strip(state, ui, layout.strip)) panel_seen("strip", *strip);
        if (ui.forecast_rect) panel_seen("forecast", *ui.forecast_rect);
    }
}

template <class Piece>
void Renderer::_draw_full_refund(const GameState& state, const Piece& piece, const ScreenRect& box) {
    if (!full_refund(state, piece)) return;
    const int right = box.x + box.w - 10;
    _text(*font_sm, tr(FULL_REFUND_TEXT), ACCENT, right - font_sm->width(tr(FULL_REFUND_TEXT)), 76);
}

// left is the left edge and centre_y the middle height, not a top corner. At a size of 12 the
// points on the left lie 6 above and 6 below the middle, and the tip 12 to the right; dividing by
// 2.0 keeps an odd size symmetrical.
void Renderer::_draw_play_mark(int left, int centre_y, Rgb color) {
    const double x = left;
    const double y = centre_y;
    const double half = PLAY_MARK_SIZE / 2.0;
    canvas_.fill_polygon({{x, y - half}, {x + PLAY_MARK_SIZE, y}, {x, y + half}}, color);
}

namespace {

// The end screen's titles, over the dimmed map.
constexpr std::string_view ENDLESS_END_TITLE = N_("무한 모드 끝 — 역사관 함락");
constexpr std::string_view VICTORY_TITLE = N_("VICTORY — 캠퍼스 사수!");
constexpr std::string_view DEFEAT_TITLE = N_("GAME OVER — 역사관 함락");
constexpr Rgb VICTORY_COLOUR{100, 220, 140};
constexpr Rgb DEFEAT_COLOUR{240, 100, 90};
constexpr std::string_view NAME_PROMPT = "> ";
constexpr std::string_view HOF_TITLE = N_("명예의 전당");

}  // namespace

void Renderer::_draw_hof(UiState& ui) {
    ui.hof_rows.clear();
    ui.hof_tabs.clear();
    // The lines point into ui.hof_entries and ui.hof_fresh, so neither may change until the last
    // line is drawn.
    const std::vector<HofLine> lines = hof_lines(ui.hof_entries, ui.hof_view, ui.hof_fresh, HOF_SHOWN, ui.hof_map);
    // A line below the tenth (this game's, far down) makes the panel one line taller.
    const ReadingFonts fonts = _reading_fonts();
    const int step = _read(HOF_LINE_STEP);
    const int extra = lines.size() > HOF_SHOWN ? step : 0;
    const ScreenRect panel{w / 2 - _read(HOF_W) / 2, HOF_TOP, _read(HOF_W), _read(HOF_H) + extra};
    _panel(panel, 235);
    const int left = panel.x + 20;
    _text(fonts.lg, tr(HOF_TITLE), ACCENT, left, panel.y + 16);

    // The level tabs, right of the title.
    int tab_x = panel.x + panel.w - 12;
    // Tabs are set from the right edge leftwards, so the views are walked backwards and read in
    // HOF_VIEWS' order on screen. ui.hof_tabs ends up in reverse order; each tab carries its view,
    // so look it up by that and not by position.
    for (auto it = HOF_VIEWS.rbegin(); it != HOF_VIEWS.rend(); ++it) {
        const std::string_view label = hof_view_label(*it);
        const int tab_w = fonts.sm.width(label) + 2 * HOF_TAB_PAD;
        tab_x -= tab_w;
        const ScreenRect tab{tab_x, panel.y + 20, tab_w, _read(HOF_TAB_H)};
        const bool chosen = *it == ui.hof_view;
        canvas_.fill_rect(tab, chosen ? Rgb{50, 70, 90} : Rgb{30, 36, 44}, 4);
        if (chosen) canvas_.outline_rect(tab, ACCENT, 1, 4);
        _text(fonts.sm, label, chosen ? TEXT : MUTED, tab.x + HOF_TAB_PAD, tab.y + 4);
        ui.hof_tabs.push_back({*it, tab});
        tab_x -= 4;
    }

    // One map at a time, the one being played: named under the tabs.
    if (ui.maps_to_choose) {
        const std::string_view map_name = tr(ui.hof_map_name);
        _text(fonts.sm, map_name, MUTED, panel.x + panel.w - 12 - fonts.sm.width(map_name), panel.y + 20 + _read(HOF_TAB_H) + 1);
    }

    bool any_replay = false;
    if (lines.empty()) {
        _text(fonts.md, tr("아직 기록이 없습니다."), MUTED, left, panel.y + _read(HOF_LINES_TOP));
    }
    const bool with_level = ui.hof_view == HofView::all;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const HofLine& line = lines[i];
        const int top = panel.y + _read(HOF_LINES_TOP) + step * static_cast<int>(i);
        // Starting 2 above the text and 2 shorter than a step, neighbouring rows keep a gap of 2.
        const ScreenRect row{panel.x + 8, top - 2, panel.w - 16, step - 2};
        if (line.fresh) {
            canvas_.fill_rect(row, HOF_FRESH_FILL, 4);
            canvas_.outline_rect(row, ACCENT, 1, 4);
        }
        // The index is the position in ui.hof_entries, not the line number or the rank, so it
        // names the right record in a filtered view too. A fresh record left out of the entries
        // has no index and gets no row here.
        if (line.index) ui.hof_rows.push_back({row, *line.index});
        _text(fonts.sm, hof_line(line.place - 1, *line.entry, with_level), line.fresh ? ACCENT : TEXT, left, top);
        if (line.entry->replay && line.index) {
            any_replay = true;
            _draw_play_mark(panel.x + panel.w - 20 - PLAY_MARK_SIZE, top + _read(10), ACCENT);
        }
    }
    if (any_replay) _text(fonts.sm, tr(HOF_REPLAY_HINT), MUTED, left, panel.y + panel.h - _read(60));
    // On the end screen the panel covers its hint: it says the new-game keys too.
    _text(fonts.sm, tr(ui.hof_saved ? HOF_END_HINT : HOF_CLOSE_HINT), MUTED, left, panel.y + panel.h - _read(36));
}

void Renderer::_draw_ghost(const PlacementGhost& ghost, int ox, int oy) {
    const int cx = static_cast<int>(truncate_toward_zero(ghost.x + ox));
    const int cy = static_cast<int>(truncate_toward_zero(ghost.y + oy));
    // ok is asked first, so only_gold matters just for a spot that does not build.
    const Rgb colour = ghost.ok ? GHOST_BUILDS : ghost.only_gold ? GHOST_NEEDS_GOLD : GHOST_REFUSED;
    canvas_.ring(cx, cy, 16, 2, colour);
    // Told apart by shape too, not by colour alone: a tick where it builds, a
    // coin's bar where only gold is missing, a cross where it cannot stand.
    const double m = GHOST_MARK;
    if (ghost.ok) {
        canvas_.line(cx - m, cy, cx - m / 3, cy + m * 0.7, colour, GHOST_MARK_WIDTH);
        canvas_.line(cx - m / 3, cy + m * 0.7, cx + m, cy - m * 0.7, colour, GHOST_MARK_WIDTH);
    } else if (ghost.only_gold) {
        canvas_.ring(cx, cy, m, GHOST_MARK_WIDTH, colour);
        canvas_.line(cx, cy - m * 0.5, cx, cy + m * 0.5, colour, GHOST_MARK_WIDTH);
    } else {
        canvas_.line(cx - m, cy - m, cx + m, cy + m, colour, GHOST_MARK_WIDTH);
        canvas_.line(cx - m, cy + m, cx + m, cy - m, colour, GHOST_MARK_WIDTH);
    }
    if (ghost.range && *ghost.range != 0)
        canvas_.ring(cx, cy, static_cast<int>(truncate_toward_zero(*ghost.range)), 1, WHITE);
}

// Places the plate by the step's anchor and then draws it once for all cases. The helpers work by
// reference on plate and arrow, and aside reads plate.y, so the plate must be placed before aside
// is called.
void Renderer::_draw_guide(GuideStep step) {
    const GuideText& guide = GUIDE_TEXTS[step];
    const HudLayout& layout = layout_;
    const int text_w = std::max(font->width(tr(guide.text)), font_sm->width(tr(GUIDE_SKIP_HINT)));
    const int plate_w = text_w + 2 * GUIDE_PAD;
    const int plate_h = font->height() + font_sm->height() + 2 * GUIDE_PAD + 4;
    // The plate beside what it names, and a triangle from its edge towards it.
    ScreenRect plate{0, 0, plate_w, plate_h};
    std::vector<Point> arrow;
    const auto above = [&](const ScreenRect& target) {
        // Keeps the plate 8 inside the window: for a target at 1000, a plate 400 wide and a window
        // of 1280, x is 872. std::clamp needs a low bound no higher than the high one, so the
        // window must be at least plate_w + 16 wide.
        plate.x = std::clamp(target.x, 8, w - plate_w - 8);
        plate.y = layout.button_row.y - GUIDE_GAP - plate_h;
        const double ax = target.x + target.w / 2.0;
        const double ay = plate.y + plate_h;
        arrow = {{ax - GUIDE_ARROW, ay}, {ax + GUIDE_ARROW, ay}, {ax, ay + GUIDE_GAP - 2}};
    };
    // The triangle on the plate's side edge at `edge_x`, its tip at `tip_x`.
    const auto aside = [&](double edge_x, double tip_x) {
        const double ay = plate.y + plate_h / 2.0;
        arrow = {{edge_x, ay - GUIDE_ARROW}, {edge_x, ay + GUIDE_ARROW}, {tip_x, ay}};
    };
    switch (guide.anchor) {
    case GuideAnchor::shop:
        plate.x = layout.shop.x - GUIDE_GAP - plate_w;
        plate.y = layout.shop.y + 32;
        aside(plate.x + plate_w, layout.shop.x - 2);
        break;
    case GuideAnchor::map:
        plate.x = layout.shop.x / 2 - plate_w / 2;
        plate.y = layout.map.y + layout.map.h / 3;
        break;
    case GuideAnchor::start_button: above(layout.buttons[0].rect); break;
    case GuideAnchor::selection:
        plate.x = layout.selection.x + layout.selection.w + GUIDE_GAP;
        plate.y = layout.selection.y + 8;
        aside(plate.x, plate.x - GUIDE_GAP + 2);
        break;
    case GuideAnchor::time_buttons: {
        const ScreenRect* pause = find_rect(layout.buttons, UiButton::pause);
        above(pause ? *pause : layout.buttons.back().rect);
        break;
    }
    }
    canvas_.fill_rect(plate, GUIDE_PLATE, 8);
    canvas_.outline_rect(plate, ACCENT, 2, 8);
    // The map step points at no single thing and leaves the arrow empty.
    if (!arrow.empty()) canvas_.fill_polygon(arrow, ACCENT);
    _text(*font, tr(guide.text), TEXT, plate.x + GUIDE_PAD, plate.y + GUIDE_PAD);
    _text(*font_sm, tr(GUIDE_SKIP_HINT), MUTED, plate.x + GUIDE_PAD, plate.y + GUIDE_PAD + font->height() + 4);
}

void Renderer::_draw_pause() {
    canvas_.blend_rect({0, 0, w, h}, PAUSE_DIM, PAUSE_DIM_ALPHA);
    _text_centred(*font_xl, tr("일시정지"), TEXT, PAUSE_TITLE_Y);
    _text_centred(*font, tr("P = 계속"), TEXT, PAUSE_HINT_Y);
}

void Renderer::_draw_toast(const UiState& ui) {
    if (!ui.toast || ui.toast->remaining <= 0) return;
    // Rendered here only to learn the size; _text draws the same message below. No surface means
    // no plate either.
    SDL_Surface* text = font->render(ui.toast->message, TOAST_COLOR);
    if (!text) return;
    const int left = w / 2 - text->w / 2;
    const ScreenRect plate{left - TOAST_PAD_X, TOAST_Y - TOAST_PAD_Y, text->w + 2 * TOAST_PAD_X,
                           text->h + 2 * TOAST_PAD_Y};
    canvas_.blend_rect(plate, TOAST_PLATE, TOAST_PLATE_ALPHA, TOAST_PLATE_RADIUS);
    _text(*font, ui.toast->message, TOAST_COLOR, left, TOAST_Y);
}

// Dims the whole screen first, so its own text stands on top of the shade. A replay takes score,
// wave and result from ui.replay->recorded, not from the game as it was played back.
void Renderer::_draw_end_overlay(const GameState& state, const UiState& ui) {
    canvas_.blend_rect({0, 0, w, h}, {10, 16, 24}, 180);
    // A replay shows the result its log records, and takes no name.
    const GameResult shown = ui.replay ? ui.replay->recorded : GameResult{state.score(), state.wm().current, state.won()};
    // An endless game: won at the last wave, then played on to its fall.
    const bool endless = shown.victory && shown.wave > state.total_waves();
    // With 20 waves in all, a win that reached 35 is endless and reads "W20 ★ → W35"; a win ending
    // at 20 takes the plain victory title.
    if (endless) {
        _text_centred(*font_xl, tr(ENDLESS_END_TITLE), ACCENT, h / 2 - 80);
        _text_centred(*font_lg,
                      trf("점수 {}", shown.score) + "   " + reached_text(state.total_waves(), shown.wave), TEXT,
                      h / 2 - 20);
    } else if (shown.victory) {
        _text_centred(*font_xl, tr(VICTORY_TITLE), VICTORY_COLOUR, h / 2 - 80);
    } else {
        _text_centred(*font_xl, tr(DEFEAT_TITLE), DEFEAT_COLOUR, h / 2 - 80);
    }
    if (!endless) {
        _text_centred(*font_lg, trf("점수 {}", shown.score) + "   Wave " + std::to_string(shown.wave), TEXT,
                      h / 2 - 20);
    }
    if (ui.replay) {
        _text_centred(*font, tr(REPLAY_END_HINT), MUTED, h / 2 + 40);
    } else if (ui.hof_saved) {
        _text_centred(*font, tr(END_HINT_RECORDED), MUTED, h / 2 + 40);
        _text_centred(*font_lg, std::string(NAME_PROMPT) + ui.name_input, MUTED, h / 2 + 80);
    } else {
        // Only a victory may play on; an endless game's end is its last.
        const bool may_continue = state.status() == GameStatus::victory;
        _text_centred(*font, may_continue ? end_hint_victory() : std::string(tr(END_HINT_UNRECORDED)), MUTED, h / 2 + 40);
        _text_centred(*font_lg, std::string(NAME_PROMPT) + ui.name_input + caret(ticks()), ACCENT, h / 2 + 80);
    }
    _draw_summary(state.stats());
}

// Each entry has to repeat the font, text and colour that the drawing code uses, since keep is
// given all three; a title or hint changed there must be changed here too. The overlay's score and
// wave lines are left out, as their numbers are not known beforehand.
std::vector<Renderer::TextAhead> Renderer::_end_screen_texts() {
    std::vector<TextAhead> texts{
        {font_xl.get(), std::string(tr(ENDLESS_END_TITLE)), ACCENT},
        {font_xl.get(), std::string(tr(VICTORY_TITLE)), VICTORY_COLOUR},
        {font_xl.get(), std::string(tr(DEFEAT_TITLE)), DEFEAT_COLOUR},
        {font.get(), std::string(tr(REPLAY_END_HINT)), MUTED},
        {font.get(), std::string(tr(END_HINT_RECORDED)), MUTED},
        {font.get(), end_hint_victory(), MUTED},
        {font.get(), std::string(tr(END_HINT_UNRECORDED)), MUTED},
        // The name line before a letter is typed, the caret on and off.
        {font_lg.get(), std::string(NAME_PROMPT) + caret(0), ACCENT},
        {font_lg.get(), std::string(NAME_PROMPT) + caret(static_cast<std::uint64_t>(CARET_BLINK_MS)), ACCENT},
    };
    for (TextAhead& text : _summary_texts()) texts.push_back(std::move(text));
    // A record made shows the hall of fame over the end screen, its hint and the name line dimmed.
    const ReadingFonts fonts = _reading_fonts();
    texts.push_back({&fonts.lg, std::string(tr(HOF_TITLE)), ACCENT});
    for (const HofView view : HOF_VIEWS) {
        // Both colours, as the chosen tab is drawn in TEXT and the others in MUTED, and any of
        // them may be the chosen one.
        for (const Rgb colour : {TEXT, MUTED}) texts.push_back({&fonts.sm, std::string(hof_view_label(view)), colour});
    }
    for (const std::string_view hint : {HOF_REPLAY_HINT, HOF_END_HINT})
        texts.push_back({&fonts.sm, std::string(tr(hint)), MUTED});
    texts.push_back({font_lg.get(), std::string(NAME_PROMPT), MUTED});
    return texts;
}

// Prepares at most one text per call, so the cost is spread out: thirty texts take thirty calls,
// after which it returns at once. A change of language makes the list anew and starts from the
// first.
void Renderer::_prepare_ahead() {
    if (texts_ahead_language_ != current_language()) {
        texts_ahead_ = _end_screen_texts();
        texts_ahead_done_ = 0;
        texts_ahead_language_ = current_language();
    }
    if (texts_ahead_done_ == texts_ahead_.size()) return;
    const TextAhead& next = texts_ahead_[texts_ahead_done_++];
    next.font->keep(next.text, next.colour);
}

// The language test matters right after a switch: until _prepare_ahead runs again, the counter
// still describes the old language's list and, if that was finished, would report true.
bool Renderer::end_screen_prepared() const {
    return texts_ahead_language_ == current_language() && texts_ahead_done_ == texts_ahead_.size();
}

}  // namespace orvel
