// Hover boxes (shop rows, towers, barricades, enemies), the next-wave strip
// and the help overlay. They only read the game; where the mouse is comes
// from the UI state.

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/enemy_types.hpp"
#include "game/state.hpp"
#include "lang/language.hpp"
#include "view/box_layout.hpp"
#include "view/hud_layout.hpp"
#include "view/info_texts.hpp"
#include "view/renderer.hpp"

namespace orvel {

namespace {

// A piece under the mouse within this many pixels counts as hovered, as a
// click selects it.
constexpr double HOVER_RADIUS = 28.0;
// Enemies are hovered a little beyond their body.
constexpr double ENEMY_HOVER_SLACK = 6.0;

constexpr int BOX_PAD = 10;
constexpr int BOX_LINE_GAP = 3;
constexpr int BOX_ALPHA = 235;
constexpr int BOX_GAP = 18;  // between a hovered piece and its box
constexpr int SHOP_BOX_GAP = 8;  // between the shop panel and a row's tooltip

constexpr int STRIP_ICON = 22;
constexpr Rgb BOSS_MARK{230, 60, 60};
constexpr Rgb FLIER_MARK{120, 200, 255};

// The help's panel and where its lines stand, at 100 % (as written) and at a
// larger text size (widths grown with the text; the heights held inside the
// frame, so the 29 keys still fit in one column).
struct HelpLayout {
    int width;
    int height;
    int top;
    int title_y;     // from the panel's top
    int heads_y;     // the columns' names
    int rows_y;      // the first line of each column
    int row;         // the defences' pitch
    int key_row;     // the keys' pitch: the key list is longer than the building list
    int key_column;  // what a key does, from the left column's edge
    int name_column; // a defence's role, from the right column's edge
    int footer;      // the bottom line's top, from the panel's bottom
};
constexpr HelpLayout HELP_LAYOUT{860, 590, 70, 16, 64, 96, 24, 16, 120, 140, 36};
constexpr HelpLayout LARGE_HELP_LAYOUT{1075, 704, 8, 12, 56, 88, 30, 20, 150, 175, 30};

// The forecast's plate under the strip, and its mark.
constexpr int FORECAST_GAP = 4;
constexpr int FORECAST_MARK = 18;
constexpr Rgb FORECAST_SAFE{70, 180, 110};
constexpr Rgb FORECAST_LEAKS{230, 160, 40};
constexpr Rgb FORECAST_FALLS{220, 60, 60};

// The codex page: two columns of kinds, a row each.
constexpr int CODEX_TOP = 100;
constexpr int CODEX_ROW = 78;
constexpr int CODEX_ICON = 30;
constexpr int CODEX_TEXT_X = 40;  // from the cell's left edge
constexpr int CODEX_LINE = 19;
constexpr int CODEX_SUBTITLE_X = 140;  // from the panel's text edge, unless the title is wider

// The routes of the coming wave: a ground route's band is this wide and this
// opaque at a chance of 1, thinner and fainter as its chance falls.
constexpr double ROUTE_WIDTH_MIN = 2.0;
constexpr double ROUTE_WIDTH_MAX = 9.0;
constexpr double ROUTE_ALPHA_MIN = 0.18;
constexpr double ROUTE_ALPHA_MAX = 0.6;
constexpr double ROUTE_CHEVRON_STEP = 70.0;  // pixels between the arrows along a route
constexpr double ROUTE_CHEVRON_SIZE = 7.0;
constexpr double ROUTE_CHEVRON_WIDTH = 2.0;
constexpr double ROUTE_CHEVRON_EXTRA_ALPHA = 0.3;  // the arrows stand out of their band
constexpr Rgb ROUTE_COLOUR{255, 214, 102};
constexpr Rgb FLIGHT_COLOUR{120, 200, 255};
constexpr double FLIGHT_ALPHA = 0.55;
constexpr double FLIGHT_DASH = 10.0;
constexpr double FLIGHT_WIDTH = 2.5;

int trunc_int(double v) { return static_cast<int>(std::trunc(v)); }

// The nearest piece strictly inside `reach` of (x, y), starting from `best`.
template <class List>
auto nearest(const List& list, double x, double y, double& best) -> typename List::value_type {
    typename List::value_type found;
    for (const auto& item : list) {
        if (!item) continue;
        const double d = distance(item->x(), item->y(), x, y);
        if (d < best) {
            best = d;
            found = item;
        }
    }
    return found;
}

std::shared_ptr<Enemy> enemy_under(const GameState& state, double x, double y) {
    std::shared_ptr<Enemy> found;
    double best = std::numeric_limits<double>::infinity();
    for (const auto& enemy : state.enemies()) {
        if (!enemy || !enemy->is_alive()) continue;
        const double d = distance(enemy->x(), enemy->y(), x, y);
        if (d <= enemy->radius() + ENEMY_HOVER_SLACK && d < best) {
            best = d;
            found = enemy;
        }
    }
    return found;
}

}  // namespace

bool Renderer::_over_hud(ScreenPoint p) const {
    return p.y < STATUS_BAR_BOTTOM || p.x >= w - SHOP_PANEL_RIGHT || p.y >= h - BUTTON_ROW_HEIGHT;
}

void Renderer::_draw_info(const GameState& state, UiState& ui) {
    ui.info_box.reset();
    if (!state.playing()) return;
    if (ui.show_help) {
        _draw_help(state, ui.help_page);
        return;
    }
    if (ui.settings) {
        _draw_settings(*ui.settings);
        return;
    }
    if (ui.show_hof || !ui.mouse) return;
    const ScreenPoint mouse = *ui.mouse;

    // The strip's icons open the codex entry of their kind, as it comes in
    // the wave the strip shows; the forecast explains itself.
    if (const std::string* key = key_at(ui.strip_icons, mouse.x, mouse.y)) {
        if (const std::optional<EnemyKind> kind = parse<EnemyKind>(*key)) {
            const ScreenRect* rect = find_rect(ui.strip_icons, *key);
            const int wave = state.wm().in_intermission ? state.wm().current + 1 : std::max(1, state.wm().current);
            ui.info_box = _draw_box(enemy_codex(*kind, state.wm(), wave), {rect->x, rect->y + rect->h}, BOX_GAP,
                                    BoxSide::left, mouse);
        }
        return;
    }
    if (ui.forecast_rect && ui.forecast && ui.forecast_rect->contains(mouse.x, mouse.y)) {
        ui.info_box = _draw_box(forecast_info(ui.forecast->forecast),
                                {ui.forecast_rect->x, ui.forecast_rect->y + ui.forecast_rect->h}, BOX_GAP,
                                BoxSide::left, mouse);
        return;
    }

    if (const std::string* key = key_at(ui.shop_rects, mouse.x, mouse.y)) {
        for (const ShopRow& row : shop_rows()) {
            if (row.key != *key) continue;
            const ScreenRect* rect = find_rect(ui.shop_rects, *key);
            const ScreenPoint anchor{w - SHOP_PANEL_RIGHT - SHOP_BOX_GAP, rect->y};
            ui.info_box = _draw_box(shop_info(row, state.shop_wave(), *state.map()), anchor, 0, BoxSide::left, mouse);
        }
        return;
    }
    // While placing, the ghost is what the player looks at.
    if (ui.mode == UiMode::place) return;

    const auto at_piece = [&](double x, double y) { return ScreenPoint{trunc_int(x + shake_x), trunc_int(y + shake_y)}; };
    // The box that stays (a selected tower's) keeps off the shop, the strip and the buttons.
    const ScreenRect map_area = layout_.map;
    if (!_over_hud(mouse)) {
        // Game coordinates are screen pixels; the shake only moves the picture.
        const double mx = mouse.x - shake_x;
        const double my = mouse.y - shake_y;
        double best = HOVER_RADIUS;
        const std::shared_ptr<Tower> tower = nearest(state.towers(), mx, my, best);
        const std::shared_ptr<Barricade> bar = nearest(state.barricades(), mx, my, best);
        if (bar) {
            ui.info_box = _draw_box(barricade_info(*bar, full_refund(state, *bar)), at_piece(bar->x(), bar->y()), BOX_GAP, BoxSide::right, mouse);
            return;
        }
        if (tower) {
            const ScreenPoint at = at_piece(tower->x(), tower->y());
            canvas_.ring(at.x, at.y, trunc_int(tower->range()), 1, WHITE);
            ui.info_box = _draw_box(tower_info(*tower, full_refund(state, *tower)), at, BOX_GAP, BoxSide::right, mouse);
            return;
        }
        if (const std::shared_ptr<Enemy> enemy = enemy_under(state, mx, my)) {
            const ScreenPoint at = at_piece(enemy->x(), enemy->y());
            ui.info_box = _draw_box(enemy_info(*enemy), at, BOX_GAP, BoxSide::right, mouse);
            return;
        }
    }
    // Nothing hovered: the selected tower keeps its box (its ring is drawn
    // with it), but not over the pause title.
    if (ui.selected_tower && !ui.paused) {
        const Tower& tower = *ui.selected_tower;
        ui.info_box =
            _draw_box(tower_info(tower, full_refund(state, tower)), at_piece(tower.x(), tower.y()), BOX_GAP, BoxSide::right, mouse, map_area);
    }
}

ScreenRect Renderer::_draw_box(const InfoBox& box, ScreenPoint anchor, int gap, BoxSide side, ScreenPoint mouse,
                               std::optional<ScreenRect> bounds) {
    const ReadingFonts fonts = _reading_fonts();
    const int title_h = fonts.md.height();
    const int line_h = fonts.sm.height();
    int inner_w = fonts.md.width(box.title);
    for (const InfoLine& line : box.lines) inner_w = std::max(inner_w, fonts.sm.width(line.text));
    const int lines = static_cast<int>(box.lines.size());
    const int box_w = inner_w + 2 * BOX_PAD;
    const int box_h = 2 * BOX_PAD + title_h + lines * (line_h + BOX_LINE_GAP);
    const ScreenRect rect = place_box(box_w, box_h, anchor, gap, side, mouse, bounds.value_or(ScreenRect{0, 0, w, h}));

    _panel(rect, BOX_ALPHA);
    _text(fonts.md, box.title, ACCENT, rect.x + BOX_PAD, rect.y + BOX_PAD);
    int y = rect.y + BOX_PAD + title_h + BOX_LINE_GAP;
    for (const InfoLine& line : box.lines) {
        _text(fonts.sm, line.text, line.color, rect.x + BOX_PAD, y);
        y += line_h + BOX_LINE_GAP;
    }
    return rect;
}

std::optional<ScreenRect> Renderer::_draw_wave_strip(const GameState& state, UiState& ui, const ScreenRect& band) {
    const std::optional<WaveStrip> strip = wave_strip(state);
    if (!strip) return std::nullopt;
    const int text_y = STRIP_Y + (STRIP_H - font_sm->height()) / 2;
    struct Placed {
        const StripItem* item;
        std::string count;
        int width;
    };
    std::vector<Placed> placed;
    int total = BOX_PAD + font_sm->width(strip->label) + BOX_PAD;
    for (const StripItem& item : strip->items) {
        std::string count = "×" + std::to_string(item.count);
        const int item_w = STRIP_ICON + 3 + font_sm->width(count) + BOX_PAD;
        placed.push_back({&item, std::move(count), item_w});
        total += item_w;
    }
    const int left = band.x + band.w - total;
    const ScreenRect drawn{left, STRIP_Y, total, STRIP_H};
    _panel(drawn, PANEL_ALPHA);
    int x = left + BOX_PAD;
    x += _text(*font_sm, strip->label, ACCENT, x, text_y) + BOX_PAD;
    const int cy = STRIP_Y + STRIP_H / 2;
    for (const Placed& p : placed) {
        const StripItem& item = *p.item;
        const int cx = x + STRIP_ICON / 2;
        if (SDL_Surface* image = assets.enemy_sprite(item.kind, 0.0)) {
            const int ih = std::max(1, STRIP_ICON * image->h / std::max(1, image->w));
            _blit_scaled(image, cx, cy, STRIP_ICON, ih);
        } else if (const EnemyType* kind = ENEMY_TYPES.find(item.kind)) {
            canvas_.fill_circle(cx, cy, STRIP_ICON / 2 - 2, kind->color);
        }
        if (item.boss) canvas_.ring(cx, cy, STRIP_ICON / 2 + 2, 2, BOSS_MARK);
        if (item.flying) {
            const double tx = cx + STRIP_ICON / 2.0;
            const double ty = STRIP_Y + 3.0;
            canvas_.fill_polygon({{tx - 5, ty + 6}, {tx + 1, ty}, {tx + 1, ty + 6}}, FLIER_MARK);
        }
        _text(*font_sm, p.count, item.boss ? BOSS_MARK : TEXT, x + STRIP_ICON + 3, text_y);
        ui.strip_icons.push_back({item.kind, ScreenRect{x, STRIP_Y, p.width - BOX_PAD / 2, STRIP_H}});
        x += p.width;
    }
    if (ui.forecast && ui.show_forecast && state.wm().in_intermission) _draw_forecast(*ui.forecast, ui, drawn);
    return drawn;
}

void Renderer::_draw_forecast(const ShownForecast& shown, UiState& ui, const ScreenRect& strip) {
    const std::string text = forecast_text(shown.forecast);
    const int width = BOX_PAD + FORECAST_MARK + 6 + font_sm->width(text) + BOX_PAD;
    const ScreenRect plate{strip.x + strip.w - width, strip.y + strip.h + FORECAST_GAP, width, STRIP_H};
    _panel(plate, PANEL_ALPHA);
    const int cy = plate.y + plate.h / 2;
    _draw_forecast_mark(shown.forecast.mark, plate.x + BOX_PAD + FORECAST_MARK / 2, cy);
    // While a newer forecast is worked out the old one stays, dimmed.
    _text(*font_sm, text, shown.current ? TEXT : MUTED, plate.x + BOX_PAD + FORECAST_MARK + 6,
          plate.y + (plate.h - font_sm->height()) / 2);
    ui.forecast_rect = plate;
}

void Renderer::_draw_forecast_mark(ForecastMark mark, int cx, int cy) {
    const double r = FORECAST_MARK / 2.0;
    switch (mark) {
    case ForecastMark::safe:
        canvas_.fill_circle(cx, cy, r, FORECAST_SAFE);
        canvas_.line(cx - r * 0.5, cy, cx - r * 0.1, cy + r * 0.45, WHITE, 2.5);
        canvas_.line(cx - r * 0.1, cy + r * 0.45, cx + r * 0.55, cy - r * 0.45, WHITE, 2.5);
        return;
    case ForecastMark::leaks:
        canvas_.fill_circle(cx, cy, r, FORECAST_LEAKS);
        canvas_.line(cx, cy - r * 0.55, cx, cy + r * 0.15, WHITE, 2.5);
        canvas_.fill_circle(cx, cy + r * 0.5, 1.6, WHITE);
        return;
    case ForecastMark::falls:
        canvas_.fill_circle(cx, cy, r, FORECAST_FALLS);
        canvas_.line(cx - r * 0.45, cy - r * 0.45, cx + r * 0.45, cy + r * 0.45, WHITE, 2.5);
        canvas_.line(cx - r * 0.45, cy + r * 0.45, cx + r * 0.45, cy - r * 0.45, WHITE, 2.5);
        return;
    }
}

void Renderer::_draw_ground_routes(ScreenCanvas& on, const WaveRoutes& routes) {
    if (routes.ground.empty()) return;
    on.smooth([&](cairo_t* cr) {
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        const auto source = [&](Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha); };
        for (const RouteChance& route : routes.ground) {
            if (route.points.size() < 2 || route.chance <= 0.0) continue;
            const double chance = std::clamp(route.chance, 0.0, 1.0);
            const double alpha = ROUTE_ALPHA_MIN + (ROUTE_ALPHA_MAX - ROUTE_ALPHA_MIN) * chance;
            source(ROUTE_COLOUR, alpha);
            cairo_set_line_width(cr, ROUTE_WIDTH_MIN + (ROUTE_WIDTH_MAX - ROUTE_WIDTH_MIN) * chance);
            cairo_move_to(cr, route.points.front().x, route.points.front().y);
            for (std::size_t i = 1; i < route.points.size(); ++i) cairo_line_to(cr, route.points[i].x, route.points[i].y);
            cairo_stroke(cr);
            // Arrows along the way, pointing towards the museum.
            cairo_set_line_width(cr, ROUTE_CHEVRON_WIDTH);
            source(ROUTE_COLOUR, std::min(1.0, alpha + ROUTE_CHEVRON_EXTRA_ALPHA));
            double to_next = ROUTE_CHEVRON_STEP / 2;
            for (std::size_t i = 1; i < route.points.size(); ++i) {
                const Point& a = route.points[i - 1];
                const Point& b = route.points[i];
                const double length = std::hypot(b.x - a.x, b.y - a.y);
                if (length <= 0.0) continue;
                const double ux = (b.x - a.x) / length;
                const double uy = (b.y - a.y) / length;
                double at = to_next;
                for (; at < length; at += ROUTE_CHEVRON_STEP) {
                    const double x = a.x + ux * at;
                    const double y = a.y + uy * at;
                    cairo_move_to(cr, x - ROUTE_CHEVRON_SIZE * (ux - uy), y - ROUTE_CHEVRON_SIZE * (uy + ux));
                    cairo_line_to(cr, x, y);
                    cairo_line_to(cr, x - ROUTE_CHEVRON_SIZE * (ux + uy), y - ROUTE_CHEVRON_SIZE * (uy - ux));
                }
                to_next = at - length;
            }
            cairo_stroke(cr);
        }
    });
}

void Renderer::_draw_flight(ScreenCanvas& on, const WaveRoutes& routes) {
    if (!routes.flight) return;
    const auto& [from, to] = *routes.flight;
    on.smooth([&](cairo_t* cr) {
        cairo_set_source_rgba(cr, FLIGHT_COLOUR.r / 255.0, FLIGHT_COLOUR.g / 255.0, FLIGHT_COLOUR.b / 255.0,
                              FLIGHT_ALPHA);
        cairo_set_line_width(cr, FLIGHT_WIDTH);
        const double dash[] = {FLIGHT_DASH, FLIGHT_DASH};
        cairo_set_dash(cr, dash, 2, 0.0);
        cairo_move_to(cr, from.x, from.y);
        cairo_line_to(cr, to.x, to.y);
        cairo_stroke(cr);
    });
}

void Renderer::_draw_help(const GameState& state, HelpPage page) {
    const HelpLayout& at = text_size_ == 100 ? HELP_LAYOUT : LARGE_HELP_LAYOUT;
    const ScreenRect panel{w / 2 - at.width / 2, at.top, at.width, at.height};
    _panel(panel, BOX_ALPHA);
    if (page == HelpPage::codex) {
        _draw_codex(state, panel, panel.y + at.title_y, panel.y + at.rows_y + _read(CODEX_TOP - HELP_LAYOUT.rows_y),
                    panel.y + at.height - at.footer);
        return;
    }
    const ReadingFonts fonts = _reading_fonts();
    const int left = panel.x + 24;
    const int right = panel.x + at.width / 2 - 20;
    _text(fonts.lg, tr(HELP_TITLE), ACCENT, left, panel.y + at.title_y);

    int y = panel.y + at.heads_y;
    _text(fonts.md, tr("조작"), ACCENT, left, y);
    _text(fonts.md, tr("방어 시설"), ACCENT, right, y);
    y = panel.y + at.rows_y;
    int key_y = y;
    for (const HelpKey& key : help_keys()) {
        _text(fonts.sm, key.key, TEXT, left, key_y);
        _text(fonts.sm, key.action, MUTED, left + at.key_column, key_y);
        key_y += at.key_row;
    }

    for (const ShopRow& row : shop_rows()) {
        const std::string name = row.hotkey ? *row.hotkey + " " + std::string(tr(row.name)) : std::string(tr(row.name));
        _text(fonts.sm, name, TEXT, right, y);
        _text(fonts.sm, tr(build_role(row.key)), MUTED, right + at.name_column, y);
        y += at.row;
    }
    y += at.row / 2;
    _text(fonts.sm, tr("위쪽 띠: 다음 웨이브의 적과 수"), TEXT, right, y);
    _text(fonts.sm, tr("빨간 테두리 = 보스, 하늘색 삼각 = 비행"), MUTED, right, y + at.row);
    // Beside the key list, which takes the left column's whole height.
    _text(fonts.sm, tr("상점 칸이나 시설, 적 위에 마우스를 올리면"), MUTED, right, y + at.row * 5 / 2);
    _text(fonts.sm, tr("자세히 보입니다."), MUTED, right, y + at.row * 7 / 2);
    _text(fonts.sm, tr(HELP_NEXT_HINT), MUTED, left, panel.y + at.height - at.footer);
}

void Renderer::_draw_settings(const SettingsShown& shown) {
    const auto rows = all_kinds<SettingRow>();
    const int height = SETTINGS_TOP_PAD + static_cast<int>(rows.size()) * SETTINGS_ROW + SETTINGS_BOTTOM_PAD;
    const ScreenRect panel{w / 2 - SETTINGS_W / 2, SETTINGS_TOP, SETTINGS_W, height};
    _panel(panel, BOX_ALPHA);
    const int left = panel.x + 24;
    _text(*font_lg, tr(SETTINGS_TITLE), ACCENT, left, panel.y + 16);
    int y = panel.y + SETTINGS_TOP_PAD;
    for (const SettingRow row : rows) {
        const bool chosen = row == shown.chosen;
        if (chosen) {
            // The chosen row: filled, and pointed at (not by colour alone).
            canvas_.fill_rect({panel.x + 12, y - 6, panel.w - 24, SETTINGS_ROW - 4}, HOF_FRESH_FILL, 4);
            const double cy = y + font->height() / 2.0 - 2;
            canvas_.fill_polygon({{left - 6.0, cy - 6}, {left + 2.0, cy}, {left - 6.0, cy + 6}}, ACCENT);
        }
        _text(*font, setting_label(row), chosen ? TEXT : MUTED, left + 12, y);
        const std::string value = setting_value(shown, row);
        _text(*font, value, chosen ? ACCENT : TEXT, panel.x + panel.w - 24 - font->width(value), y);
        y += SETTINGS_ROW;
    }
    _text(*font_sm, tr(SETTINGS_HINT), MUTED, left, panel.y + panel.h - 32);
}

void Renderer::_draw_codex(const GameState& state, const ScreenRect& panel, int title_y, int first_row_y, int footer_y) {
    const ReadingFonts fonts = _reading_fonts();
    const int left = panel.x + 24;
    const int title_w = _text(fonts.lg, tr(CODEX_TITLE), ACCENT, left, title_y);
    // The kinds as they come in the wave the shop is open for, on this level.
    const int wave = state.shop_wave();
    _text(fonts.sm, codex_subtitle(wave, state.difficulty()), MUTED,
          left + std::max(_read(CODEX_SUBTITLE_X), title_w + 16), title_y + 12);
    const int column_w = (panel.w - 48) / 2;
    std::size_t i = 0;
    for (EnemyKind kind : all_kinds<EnemyKind>()) {
        const int x = left + static_cast<int>(i % 2) * column_w;
        const int y = first_row_y + static_cast<int>(i / 2) * _read(CODEX_ROW);
        const InfoBox entry = enemy_codex(kind, state.wm(), wave);
        const std::string key(to_string(kind));
        const int cx = x + CODEX_ICON / 2;
        const int cy = y + CODEX_ICON / 2;
        if (SDL_Surface* image = assets.enemy_sprite(key, 0.0)) {
            const int ih = std::max(1, CODEX_ICON * image->h / std::max(1, image->w));
            _blit_scaled(image, cx, cy, CODEX_ICON, ih);
        } else {
            canvas_.fill_circle(cx, cy, CODEX_ICON / 2 - 2, ENEMY_TYPES[kind].color);
        }
        const int name_w = _text(fonts.md, entry.title, TEXT, x + CODEX_TEXT_X, y);
        int line_y = y + fonts.md.height() - fonts.sm.height();
        _text(fonts.sm, entry.lines[0].text, entry.lines[0].color, x + CODEX_TEXT_X + name_w + 12, line_y);
        line_y = y + fonts.md.height() + 3;
        for (std::size_t l = 1; l < entry.lines.size(); ++l) {
            _text(fonts.sm, entry.lines[l].text, l == 1 ? MUTED : TEXT, x + CODEX_TEXT_X, line_y);
            line_y += _read(CODEX_LINE);
        }
        ++i;
    }
    _text(fonts.sm, tr(CODEX_HINT), MUTED, left, footer_y);
}



}  // namespace orvel
