// The end screen's game summary: the totals, the most valuable tower, a bar
// chart of damage by tower kind and a line chart of the museum's hit points
// and the gold after each wave. Charts are drawn anti-aliased with Cairo;
// their labels are the HUD's text.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "game/tower_types.hpp"
#include "lang/text_format.hpp"
#include "lang/text_mark.hpp"
#include "view/renderer.hpp"
#include "view/summary_layout.hpp"

namespace orvel {

namespace {

constexpr double GRID_ALPHA = 0.35;

// The summary's own words, whatever the game's numbers.
constexpr std::string_view SUMMARY_TITLE = N_("게임 요약");
constexpr std::string_view BEST_TOWER_HEADING = N_("최고의 타워");
constexpr std::string_view NO_BEST_TOWER = N_("없음");
constexpr std::string_view DAMAGE_CHART_TITLE = N_("타워 종류별 피해");
constexpr std::string_view NO_TOWERS_BUILT = N_("세운 타워가 없습니다");
constexpr std::string_view DAMAGE_AXIS_NAME = N_("피해량 (HP)");
constexpr std::string_view TREND_CHART_TITLE = N_("웨이브별 역사관 · 골드");
constexpr std::string_view LIVES_AXIS_NAME = N_("역사관 HP");
constexpr std::string_view GOLD_AXIS_NAME = N_("골드");
constexpr std::string_view WAVE_AXIS_NAME = N_("웨이브");
constexpr int LABEL_GAP = 6;  // between an axis and its tick labels

// A key missing from TOWER_TYPES is shown as it stands. The name is translated at each call, not
// stored.
std::string kind_name(const std::string& kind) {
    const TowerType* type = TOWER_TYPES.find(kind);
    return type ? std::string(tr(type->name)) : kind;
}

void set_source(cairo_t* cr, Rgb c, double alpha = 1.0) {
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

// A crisp one-pixel line along pixel row or column boundaries.
void hairline(cairo_t* cr, double x1, double y1, double x2, double y2) {
    // Cairo coordinates fall between pixels: a line one wide centred on 500.5 covers exactly
    // column 500, while one centred on 500 would spread faintly over columns 499 and 500.
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, x1 + 0.5, y1 + 0.5);
    cairo_line_to(cr, x2 + 0.5, y2 + 0.5);
    cairo_stroke(cr);
}

}  // namespace

double nice_ceiling(double value) {
    // Written as a negation so that NaN is caught too, along with zero and negatives, before the
    // logarithm.
    if (!(value > 1.0)) return 1.0;
    // The power of ten at or below the value: 3400 gives 1000, and the steps 1000, 2000, 5000 then
    // stop at 5000.
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (double step : {1.0, 2.0, 5.0, 10.0}) {
        if (value <= step * power) return step * power;
    }
    // Reached only if rounding in log10 or pow left the power slightly too small.
    return 10.0 * power;
}

std::vector<KindStats> damage_bars(const GameStats& stats) {
    std::vector<KindStats> kinds = stats.by_kind();
    // Stable, so kinds with equal damage keep the order by_kind gave them. Sorting comes before
    // the cut, so it is the least damaging kinds that drop out.
    std::stable_sort(kinds.begin(), kinds.end(),
                     [](const KindStats& a, const KindStats& b) { return a.damage > b.damage; });
    if (kinds.size() > static_cast<std::size_t>(DAMAGE_BARS)) kinds.resize(DAMAGE_BARS);
    return kinds;
}

namespace {

TrendSeries series(double start, const std::vector<WaveStats>& waves, int WaveStats::*field) {
    TrendSeries line;
    // The start is always the first value, so n waves give n + 1 points, a point's index is its
    // count of waves, and max_element below never meets an empty range.
    line.values.push_back(start);
    for (const WaveStats& wave : waves) line.values.push_back(wave.*field);
    line.top = nice_ceiling(*std::max_element(line.values.begin(), line.values.end()));
    return line;
}

}  // namespace

TrendSeries lives_series(const GameStats& stats) {
    // The axis top that series picks is replaced below: a start of 30 would get a top of 50, and
    // the line would begin at 60% of the height instead of at the top edge. The lower bound of 1
    // keeps trend_point from dividing by zero.
    TrendSeries line = series(stats.start_lives, stats.waves, &WaveStats::lives);
    // Hit points never rise above the start: the start is the top.
    line.top = std::max(1, stats.start_lives);
    return line;
}

TrendSeries gold_series(const GameStats& stats) { return series(stats.start_gold, stats.waves, &WaveStats::gold); }

Point trend_point(const ScreenRect& plot, std::size_t index, std::size_t count, double value, double top) {
    // A lone point goes to the middle, which also avoids dividing by count - 1 = 0.
    const double share = count > 1 ? static_cast<double>(index) / static_cast<double>(count - 1) : 0.5;
    // Values outside the axis are held on the plot's edge. In TREND_PLOT, point 1 of 5 with value
    // 50 and top 200 lies at x = 878 + 75 = 953 and y = 540 + 126 * 0.75 = 634.5.
    const double height = top > 0 ? std::clamp(value / top, 0.0, 1.0) : 0.0;
    return {plot.x + plot.w * share, plot.y + plot.h * (1.0 - height)};
}

std::string grouped(long long value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    // Commas go in from the right, so the positions still to come don't shift: 1234567 becomes
    // 1234,567 and then 1,234,567. The sign is kept out of the digits and put back at the end, so
    // that it isn't counted as one.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
    return value < 0 ? "-" + digits : digits;
}

std::string axis_label(double value) {
    constexpr double THOUSANDS_FROM = 10000.0;
    // The cast drops the fraction, so 12500 reads "12k"; a million reads "1,000k".
    if (value >= THOUSANDS_FROM) return grouped(static_cast<long long>(value / 1000.0)) + "k";
    return grouped(static_cast<long long>(value));
}

void Renderer::_draw_summary(const GameStats& stats) {
    _panel(SUMMARY_PANEL, SUMMARY_PANEL_ALPHA);
    // The common top of all three columns, handed on to both charts so that their titles line up
    // with the summary's.
    const int top = SUMMARY_PANEL.y + 8;

    // Totals and the most valuable tower.
    const int x = SUMMARY_TEXT_X;
    _text(*font, tr(SUMMARY_TITLE), ACCENT, x, top);
    _text(*font_sm, trf("버틴 웨이브  {}", stats.waves_cleared()), TEXT, x, top + 34);
    _text(*font_sm, trf("처치  {}     누수  {}", grouped(stats.kills()), grouped(stats.leaks())), TEXT, x, top + 58);
    _text(*font_sm,
          trf("골드 획득  {}     사용  {}", grouped(stats.earned().total()), grouped(stats.spent().total())), TEXT, x,
          top + 82);
    _text(*font_sm, tr(BEST_TOWER_HEADING), MUTED, x, top + 116);
    // Null when there is no such tower; the heading stays and a muted word takes the place of the
    // name and figures.
    if (const TowerStats* best = stats.most_valuable()) {
        _text(*font, kind_name(best->kind) + "  Lv" + std::to_string(best->level), TEXT, x, top + 138);
        _text(*font_sm,
              trf("처치 {}  ·  피해 {}", grouped(best->kills), grouped(static_cast<long long>(best->damage))), TEXT,
              x, top + 166);
    } else {
        _text(*font, tr(NO_BEST_TOWER), MUTED, x, top + 138);
    }

    _draw_damage_chart(stats, top);
    _draw_trend_chart(stats, top);
}

std::vector<Renderer::TextAhead> Renderer::_summary_texts() {
    // Each entry repeats the font and colour of the matching _text call in the summary's drawing
    // methods, so a change to one belongs in the other as well. The "0" is listed three times
    // because the axes draw it in three colours. Texts holding the game's figures can't be listed
    // here.
    std::vector<TextAhead> texts{
        {font.get(), std::string(tr(SUMMARY_TITLE)), ACCENT},
        {font_sm.get(), std::string(tr(BEST_TOWER_HEADING)), MUTED},
        {font.get(), std::string(tr(NO_BEST_TOWER)), MUTED},
        {font.get(), std::string(tr(DAMAGE_CHART_TITLE)), TEXT},
        {font_sm.get(), std::string(tr(NO_TOWERS_BUILT)), MUTED},
        {font_sm.get(), std::string(tr(DAMAGE_AXIS_NAME)), MUTED},
        {font.get(), std::string(tr(TREND_CHART_TITLE)), TEXT},
        {font_sm.get(), std::string(tr(LIVES_AXIS_NAME)), LIVES_COLOUR},
        {font_sm.get(), std::string(tr(GOLD_AXIS_NAME)), GOLD_COLOUR},
        {font_sm.get(), std::string(tr(WAVE_AXIS_NAME)), MUTED},
        // Every axis starts at 0.
        {font_sm.get(), "0", MUTED},
        {font_sm.get(), "0", LIVES_COLOUR},
        {font_sm.get(), "0", GOLD_COLOUR},
    };
    // The damage chart's rows are named by tower kind.
    for (const auto& [kind, type] : TOWER_TYPES) texts.push_back({font_sm.get(), kind_name(kind), TEXT});
    return texts;
}

void Renderer::_draw_damage_chart(const GameStats& stats, int top) {
    const ScreenRect& plot = DAMAGE_PLOT;
    const int label_right = plot.x - LABEL_GAP;
    _text(*font, tr(DAMAGE_CHART_TITLE), TEXT, plot.x - 90, top);
    const std::vector<KindStats> bars = damage_bars(stats);
    // Must come before bars.front() below, which needs at least one bar.
    if (bars.empty()) {
        _text(*font_sm, tr(NO_TOWERS_BUILT), MUTED, plot.x, plot.y + plot.h / 2 - 8);
        return;
    }
    // The bars are sorted, so the first holds the largest damage. The result is at least 1, so the
    // bar lengths can be divided by it even when no tower has done damage.
    const double axis_top = nice_ceiling(bars.front().damage);
    const int bottom = plot.y + plot.h;

    // Only lines and bars are drawn inside the Cairo callback; the labels follow it through _text.
    canvas_.smooth([&](cairo_t* cr) {
        // Vertical grid at quarters of the axis, then the axes.
        set_source(cr, MUTED, GRID_ALPHA);
        for (int q = 1; q <= 4; ++q) hairline(cr, plot.x + plot.w * q / 4, plot.y, plot.x + plot.w * q / 4, bottom);
        set_source(cr, MUTED);
        hairline(cr, plot.x, plot.y, plot.x, bottom);
        hairline(cr, plot.x, bottom, plot.x + plot.w, bottom);
        set_source(cr, BAR_COLOUR);
        for (std::size_t i = 0; i < bars.size(); ++i) {
            // With a top of 5000, a damage of 3400 gives 260 * 0.68 = 176.8 pixels.
            const double length = plot.w * bars[i].damage / axis_top;
            // The pitch is 152 / 8 = 19, so a bar 13 thick has 3 pixels above and below it; the
            // third bar starts at 526 + 38 + 3 = 567.
            const double y = plot.y + BAR_PITCH * static_cast<double>(i) + (BAR_PITCH - BAR_THICKNESS) / 2.0;
            // Starts one pixel to the right so that the vertical axis isn't painted over. The
            // rectangles gather in one path, filled once after the loop.
            cairo_rectangle(cr, plot.x + 1, y, length, BAR_THICKNESS);
        }
        cairo_fill(cr);
    });

    for (std::size_t i = 0; i < bars.size(); ++i) {
        const std::string name = kind_name(bars[i].kind);
        const int row_top = plot.y + BAR_PITCH * static_cast<int>(i);
        // Right-aligned against label_right, so names of different lengths all end 6 pixels before
        // the axis.
        _text(*font_sm, name, TEXT, label_right - font_sm->width(name), row_top + 1);
    }
    // The x axis: 0, half and the top, and its name under the kind names.
    const int labels_y = bottom + 3;
    _text(*font_sm, "0", MUTED, plot.x - font_sm->width("0") / 2, labels_y);
    const std::string half = axis_label(axis_top / 2);
    _text(*font_sm, half, MUTED, plot.x + plot.w / 2 - font_sm->width(half) / 2, labels_y);
    const std::string full = axis_label(axis_top);
    _text(*font_sm, full, MUTED, plot.x + plot.w - font_sm->width(full) / 2, labels_y);
    _text(*font_sm, tr(DAMAGE_AXIS_NAME), MUTED, label_right - font_sm->width(tr(DAMAGE_AXIS_NAME)), labels_y);
}

void Renderer::_draw_trend_chart(const GameStats& stats, int top) {
    const ScreenRect& plot = TREND_PLOT;
    const int bottom = plot.y + plot.h;
    const int right = plot.x + plot.w;
    _text(*font, tr(TREND_CHART_TITLE), TEXT, plot.x - 38, top);
    const TrendSeries lives = lives_series(stats);
    const TrendSeries gold = gold_series(stats);
    // Serves both lines: each series holds the start plus one value per entry of stats.waves, so
    // their lengths are equal.
    const std::size_t count = lives.values.size();

    canvas_.smooth([&](cairo_t* cr) {
        set_source(cr, MUTED, GRID_ALPHA);
        // Three inner lines, then the top edge. The bottom edge is left to the stronger axis line
        // below.
        for (int q = 1; q <= 3; ++q) hairline(cr, plot.x, plot.y + plot.h * q / 4, right, plot.y + plot.h * q / 4);
        hairline(cr, plot.x, plot.y, right, plot.y);
        set_source(cr, MUTED);
        hairline(cr, plot.x, bottom, right, bottom);
        set_source(cr, LIVES_COLOUR);
        hairline(cr, plot.x, plot.y, plot.x, bottom);
        set_source(cr, GOLD_COLOUR);
        hairline(cr, right, plot.y, right, bottom);

        cairo_set_line_width(cr, TREND_LINE_WIDTH);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Gold first, so the museum's line stays on top where they cross.
        // Their marks differ in shape as in colour: the gold's square, the museum's round.
        for (const auto& [line, colour] : {std::pair{&gold, GOLD_COLOUR}, std::pair{&lives, LIVES_COLOUR}}) {
            // The pair carries only a pointer and a colour, so the line is recognised by its
            // address.
            const bool square = line == &gold;
            set_source(cr, colour);
            for (std::size_t i = 0; i < count; ++i) {
                const Point p = trend_point(plot, i, count, line->values[i], line->top);
                // Without a current point, Cairo treats the first line_to as a move_to. This
                // relies on the path being empty here, which the stroke in hairline and the fill
                // that ends each pass see to.
                cairo_line_to(cr, p.x, p.y);
            }
            // Before the first wave there is a single point, so no line appears and only its mark
            // shows.
            cairo_stroke(cr);
            for (std::size_t i = 0; i < count; ++i) {
                const Point p = trend_point(plot, i, count, line->values[i], line->top);
                // Without a new sub-path, cairo_arc would draw a line from the previous mark to
                // this one, and the fill would colour the area between them.
                cairo_new_sub_path(cr);
                if (square) {
                    cairo_rectangle(cr, p.x - TREND_MARK_RADIUS, p.y - TREND_MARK_RADIUS, 2 * TREND_MARK_RADIUS,
                                    2 * TREND_MARK_RADIUS);
                } else {
                    cairo_arc(cr, p.x, p.y, TREND_MARK_RADIUS, 0, 2 * std::numbers::pi);
                }
            }
            cairo_fill(cr);
        }
    });

    // Axis names above the plot, each after its line's mark; tick labels beside and under it.
    const int name_y = plot.y - 22;
    const int mark_y = name_y + font_sm->height() / 2;
    // Right-aligned to end 38 pixels beyond the plot, mirroring the hit points' mark, which starts
    // 38 pixels before it.
    const int gold_name_x = right + 38 - font_sm->width(tr(GOLD_AXIS_NAME));
    // The radius of 4 gives a circle 8 wide, the same size as the gold's square below (2 * 3 + 2),
    // and both are centred on mark_y.
    canvas_.fill_circle(plot.x - 38 + TREND_MARK_RADIUS, mark_y, TREND_MARK_RADIUS + 1, LIVES_COLOUR);
    _text(*font_sm, tr(LIVES_AXIS_NAME), LIVES_COLOUR, plot.x - 38 + TREND_LEGEND_GAP, name_y);
    canvas_.fill_rect({gold_name_x - TREND_LEGEND_GAP, mark_y - static_cast<int>(TREND_MARK_RADIUS) - 1,
                       2 * static_cast<int>(TREND_MARK_RADIUS) + 2, 2 * static_cast<int>(TREND_MARK_RADIUS) + 2},
                      GOLD_COLOUR);
    _text(*font_sm, tr(GOLD_AXIS_NAME), GOLD_COLOUR, gold_name_x, name_y);
    const int text_half = font_sm->height() / 2;
    for (const double share : {0.0, 1.0}) {
        // Raised by half the text height, so that each number is centred on its end of the axis.
        const int y = static_cast<int>(bottom - plot.h * share) - text_half;
        const std::string life = std::to_string(static_cast<long long>(lives.top * share));
        _text(*font_sm, life, LIVES_COLOUR, plot.x - LABEL_GAP - font_sm->width(life), y);
        _text(*font_sm, axis_label(gold.top * share), GOLD_COLOUR, right + LABEL_GAP, y);
    }
    // Waves along the bottom: the start (0), the middle and the last.
    const int last = static_cast<int>(count) - 1;
    // The middle is rounded down and placed at its own point: of 7 waves it is wave 3, at 3/7 of
    // the width, not at the centre. With no waves all three are 0 and are drawn on the same spot.
    for (const int wave : {0, last / 2, last}) {
        const std::string label = std::to_string(wave);
        // Only x is used, so the value and top passed here don't matter.
        const Point p = trend_point(plot, static_cast<std::size_t>(wave), count, 0, 1);
        _text(*font_sm, label, MUTED, static_cast<int>(p.x) - font_sm->width(label) / 2, bottom + 3);
    }
    _text(*font_sm, tr(WAVE_AXIS_NAME), MUTED, plot.x + plot.w / 2 - font_sm->width(tr(WAVE_AXIS_NAME)) / 2, bottom + 24);
}

}  // namespace orvel
