// Hover boxes (shop rows, towers, barricades, enemies), the next-wave strip
// and the help overlay. They only read the game; where the mouse is comes
// from the UI state.

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/enemy_types.hpp"
#include "game/state.hpp"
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

constexpr int HELP_W = 860;
constexpr int HELP_H = 560;
constexpr int HELP_TOP = 70;
constexpr int HELP_ROW = 24;
constexpr int HELP_KEY_ROW = 20;  // the key list is longer than the building list
constexpr int HELP_KEY_COLUMN = 120;
constexpr int HELP_NAME_COLUMN = 140;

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
        _draw_help();
        return;
    }
    if (ui.show_hof || !ui.mouse) return;
    const ScreenPoint mouse = *ui.mouse;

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
            ui.info_box = _draw_box(barricade_info(*bar), at_piece(bar->x(), bar->y()), BOX_GAP, BoxSide::right, mouse);
            return;
        }
        if (tower) {
            const ScreenPoint at = at_piece(tower->x(), tower->y());
            canvas_.ring(at.x, at.y, trunc_int(tower->range()), 1, WHITE);
            ui.info_box = _draw_box(tower_info(*tower), at, BOX_GAP, BoxSide::right, mouse);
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
            _draw_box(tower_info(tower), at_piece(tower.x(), tower.y()), BOX_GAP, BoxSide::right, mouse, map_area);
    }
}

ScreenRect Renderer::_draw_box(const InfoBox& box, ScreenPoint anchor, int gap, BoxSide side, ScreenPoint mouse,
                               std::optional<ScreenRect> bounds) {
    const int title_h = font->height();
    const int line_h = font_sm->height();
    int inner_w = font->width(box.title);
    for (const InfoLine& line : box.lines) inner_w = std::max(inner_w, font_sm->width(line.text));
    const int lines = static_cast<int>(box.lines.size());
    const int box_w = inner_w + 2 * BOX_PAD;
    const int box_h = 2 * BOX_PAD + title_h + lines * (line_h + BOX_LINE_GAP);
    const ScreenRect rect = place_box(box_w, box_h, anchor, gap, side, mouse, bounds.value_or(ScreenRect{0, 0, w, h}));

    _panel(rect, BOX_ALPHA);
    _text(*font, box.title, ACCENT, rect.x + BOX_PAD, rect.y + BOX_PAD);
    int y = rect.y + BOX_PAD + title_h + BOX_LINE_GAP;
    for (const InfoLine& line : box.lines) {
        _text(*font_sm, line.text, line.color, rect.x + BOX_PAD, y);
        y += line_h + BOX_LINE_GAP;
    }
    return rect;
}

std::optional<ScreenRect> Renderer::_draw_wave_strip(const GameState& state, const ScreenRect& band) {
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
        x += p.width;
    }
    return drawn;
}

void Renderer::_draw_help() {
    const ScreenRect panel{w / 2 - HELP_W / 2, HELP_TOP, HELP_W, HELP_H};
    _panel(panel, BOX_ALPHA);
    const int left = panel.x + 24;
    const int right = panel.x + HELP_W / 2 - 20;
    _text(*font_lg, "도움말", ACCENT, left, panel.y + 16);

    int y = panel.y + 64;
    _text(*font, "조작", ACCENT, left, y);
    _text(*font, "방어 시설", ACCENT, right, y);
    y += 32;
    int key_y = y;
    for (const HelpKey& key : help_keys()) {
        _text(*font_sm, key.key, TEXT, left, key_y);
        _text(*font_sm, key.action, MUTED, left + HELP_KEY_COLUMN, key_y);
        key_y += HELP_KEY_ROW;
    }

    for (const ShopRow& row : shop_rows()) {
        const std::string name = row.hotkey ? std::string(1, *row.hotkey) + " " + row.name : row.name;
        _text(*font_sm, name, TEXT, right, y);
        _text(*font_sm, build_role(row.key), MUTED, right + HELP_NAME_COLUMN, y);
        y += HELP_ROW;
    }
    y += HELP_ROW / 2;
    _text(*font_sm, "위쪽 띠: 다음 웨이브의 적과 수", TEXT, right, y);
    _text(*font_sm, "빨간 테두리 = 보스, 하늘색 삼각 = 비행", MUTED, right, y + HELP_ROW);
    _text(*font_sm, "상점 칸이나 시설, 적 위에 마우스를 올리면 자세히 보입니다.", MUTED, left, panel.y + HELP_H - 64);
    _text(*font_sm, "F1 또는 ESC로 닫기", MUTED, left, panel.y + HELP_H - 36);
}

}  // namespace orvel
