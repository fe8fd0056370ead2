#pragma once
// Where the end screen's game summary goes, and the small pure helpers that
// turn the statistics into chart geometry; shared by the drawing code and
// its tests.

#include <string>
#include <vector>

#include "game/stats.hpp"
#include "game/types.hpp"
#include "view/ui_state.hpp"

namespace orvel {

// Below the end overlay's name line, inside the 1280 x 720 window.
inline constexpr ScreenRect SUMMARY_PANEL{40, 490, 1200, 222};
inline constexpr int SUMMARY_PANEL_ALPHA = 225;
inline constexpr int SUMMARY_TEXT_X = 60;

// Damage by tower kind: one horizontal bar per kind, most damage first.
inline constexpr ScreenRect DAMAGE_PLOT{500, 526, 260, 152};
inline constexpr int DAMAGE_BARS = 8;  // kinds shown at most
inline constexpr int BAR_PITCH = DAMAGE_PLOT.h / DAMAGE_BARS;
inline constexpr int BAR_THICKNESS = 13;
inline constexpr Rgb BAR_COLOUR{96, 168, 224};

// Museum hit points and gold at the start and after each wave, two lines
// over the waves, each against its own axis (hit points left, gold right).
inline constexpr ScreenRect TREND_PLOT{878, 540, 300, 126};
inline constexpr Rgb LIVES_COLOUR{110, 210, 140};
inline constexpr Rgb GOLD_COLOUR{212, 160, 48};
inline constexpr double TREND_LINE_WIDTH = 2.5;
inline constexpr double TREND_MARK_RADIUS = 3.0;
// From an axis name's mark to its text, pixels.
inline constexpr int TREND_LEGEND_GAP = 12;

// The value rounded up to 1, 2 or 5 times a power of ten; 1 for anything
// not above 1. Axis tops, so that their labels read easily.
double nice_ceiling(double value);

// The kinds to draw as bars: by damage, most first (catalogue order on a
// tie), at most DAMAGE_BARS.
std::vector<KindStats> damage_bars(const GameStats& stats);

// One line of the trend chart: the value at the start, then after each wave.
struct TrendSeries {
    std::vector<double> values;
    double top = 1.0;  // the axis top, nice_ceiling of the largest value
};
TrendSeries lives_series(const GameStats& stats);
TrendSeries gold_series(const GameStats& stats);

// Where point `index` of `count` with `value` lies in the plot; the first
// point on the left edge, the last on the right, 0 on the bottom edge and
// `top` on the top edge (Cairo coordinates).
Point trend_point(const ScreenRect& plot, std::size_t index, std::size_t count, double value, double top);

// 45231 -> "45,231".
std::string grouped(long long value);
// An axis number, kept short: "500", "2,000", from 10,000 on in thousands ("50k").
std::string axis_label(double value);

}  // namespace orvel
