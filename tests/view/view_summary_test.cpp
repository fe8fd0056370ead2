// The end screen's game summary: bars as long as each kind's damage, lines
// through the hit points and gold after each wave, anti-aliased, labelled,
// and nothing drawn outside the panel.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "renderer_fixture.hpp"
#include "support/game_test_access.hpp"
#include "view/summary_layout.hpp"

namespace orvel {
namespace {

constexpr Rgb BLACK{0, 0, 0};

WaveStats wave(int number, int lives, int gold) {
    WaveStats w;
    w.wave = number;
    w.cleared = true;
    w.lives = lives;
    w.gold = gold;
    return w;
}

// Four waves; the damage axis tops at 1000 and the gold axis at 2000.
GameStats known_stats() {
    GameStats stats;
    stats.start_gold = 520;
    stats.start_lives = 28;
    stats.waves = {wave(1, 28, 300), wave(2, 25, 800), wave(3, 20, 1500), wave(4, 10, 2000)};
    stats.towers = {{"t1", "cryo", 1, 5, 250.0, false},
                    {"t2", "megaphone", 3, 40, 1000.0, false},
                    {"t3", "cannon", 2, 12, 500.0, true}};
    return stats;
}

bool near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class SummaryTest : public test::RendererFixture {
protected:
    void draw_summary(const GameStats& stats) {
        test::fill(screen.get(), BLACK);
        renderer->_draw_summary(stats);
    }
    int count(const SDL_Rect& r, Rgb c) { return test::count_colour(screen.get(), r, c); }
    // Pixels in the rectangle within `tolerance` of `c` on every channel.
    int count_near(const SDL_Rect& r, Rgb c, int tolerance) {
        int n = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) n += near(at(x, y), c, tolerance);
        return n;
    }
    // The centre row of bar `i`.
    static int bar_row(int i) { return DAMAGE_PLOT.y + BAR_PITCH * i + BAR_PITCH / 2; }
};

TEST_F(SummaryTest, BarsAreAsLongAsEachKindsDamageMostFirst) {
    draw_summary(known_stats());
    const int left = DAMAGE_PLOT.x + 1;
    const struct {
        int row;
        double share;  // of the plot width: damage / 1000
    } bars[] = {{0, 1.0}, {1, 0.5}, {2, 0.25}};
    for (const auto& bar : bars) {
        SCOPED_TRACE(bar.row);
        const int end = left + static_cast<int>(DAMAGE_PLOT.w * bar.share);
        EXPECT_EQ(at(left + 2, bar_row(bar.row)), BAR_COLOUR);
        EXPECT_EQ(at(end - 3, bar_row(bar.row)), BAR_COLOUR);
        if (bar.share < 1.0) {
            EXPECT_NE(at(end + 3, bar_row(bar.row)), BAR_COLOUR);
        }
        // The bar is BAR_THICKNESS pixels high, no more.
        const SDL_Rect column{left + 2, bar_row(bar.row) - BAR_PITCH / 2, 1, BAR_PITCH};
        EXPECT_EQ(count(column, BAR_COLOUR), BAR_THICKNESS);
    }
    // Only three kinds were built: the rest of the plot holds no bar.
    const SDL_Rect rest{DAMAGE_PLOT.x, DAMAGE_PLOT.y + 3 * BAR_PITCH, DAMAGE_PLOT.w, 4 * BAR_PITCH};
    EXPECT_EQ(count(rest, BAR_COLOUR), 0);
    // Kind names left of the bars, axis numbers under them.
    EXPECT_GT(count_near({DAMAGE_PLOT.x - 90, DAMAGE_PLOT.y, 84, 3 * BAR_PITCH}, TEXT, 10), 30);
    EXPECT_GT(count_near({DAMAGE_PLOT.x - 10, DAMAGE_PLOT.y + DAMAGE_PLOT.h + 2, DAMAGE_PLOT.w + 30, 18}, MUTED, 10),
              30);
}

TEST_F(SummaryTest, LinesPassThroughTheValueAfterEachWave) {
    draw_summary(known_stats());
    const ScreenRect& p = TREND_PLOT;
    const double lives[] = {28, 28, 25, 20, 10};
    const double gold[] = {520, 300, 800, 1500, 2000};
    const auto point = [&](int i, double value, double top) {
        return Point{p.x + p.w * i / 4.0, p.y + p.h * (1.0 - value / top)};
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // Each value has its mark; between two marks runs the line.
        const Point life = point(i, lives[i], 28);
        const Point coin = point(i, gold[i], 2000);
        EXPECT_TRUE(near(at(static_cast<int>(life.x), static_cast<int>(life.y)), LIVES_COLOUR, 24));
        EXPECT_TRUE(near(at(static_cast<int>(coin.x), static_cast<int>(coin.y)), GOLD_COLOUR, 24));
        if (i == 4) continue;
        const Point next_life = point(i + 1, lives[i + 1], 28);
        const Point next_coin = point(i + 1, gold[i + 1], 2000);
        EXPECT_TRUE(near(at(static_cast<int>((life.x + next_life.x) / 2), static_cast<int>((life.y + next_life.y) / 2)),
                         LIVES_COLOUR, 60));
        EXPECT_TRUE(near(at(static_cast<int>((coin.x + next_coin.x) / 2), static_cast<int>((coin.y + next_coin.y) / 2)),
                         GOLD_COLOUR, 60));
    }
    // Anti-aliased: the steep gold segment between waves 1 and 2 has edge
    // pixels part way between the line's colour and the panel's.
    const Point a = point(1, 300, 2000);
    const Point b = point(2, 800, 2000);
    const SDL_Rect box{static_cast<int>(a.x) + 8, static_cast<int>(b.y) + 8, static_cast<int>(b.x - a.x) - 16,
                       static_cast<int>(a.y - b.y) - 16};
    const int solid = count_near(box, GOLD_COLOUR, 8);
    const int partial = count_near(box, GOLD_COLOUR, 120) - solid;
    EXPECT_GT(solid, 10);
    EXPECT_GT(partial, 10);
    // Labelled axes: hit points in green on the left, gold on the right.
    EXPECT_GT(count_near({p.x - 40, p.y - 24, 38, p.h + 34}, LIVES_COLOUR, 10), 30);
    EXPECT_GT(count_near({p.x + p.w + 4, p.y - 24, 58, p.h + 34}, GOLD_COLOUR, 10), 30);
    EXPECT_GT(count_near({p.x, p.y + p.h + 2, p.w, 40}, MUTED, 10), 30);
}

// The two lines differ in shape as in colour: the gold's marks are square
// (their corners drawn), the museum's round (their corners bare).
TEST_F(SummaryTest, TheLinesMarksDifferInShape) {
    draw_summary(known_stats());
    const ScreenRect& p = TREND_PLOT;
    const int corner = static_cast<int>(TREND_MARK_RADIUS) - 1;
    // The first wave's marks, on the left edge: the museum full at the top, the gold at its value.
    const Point life{static_cast<double>(p.x), static_cast<double>(p.y)};
    const Point coin{static_cast<double>(p.x), p.y + p.h * (1.0 - 520.0 / 2000.0)};
    EXPECT_TRUE(near(at(static_cast<int>(coin.x) + corner, static_cast<int>(coin.y) + corner), GOLD_COLOUR, 40));
    EXPECT_FALSE(near(at(static_cast<int>(life.x) + corner, static_cast<int>(life.y) + corner), LIVES_COLOUR, 40));
}

TEST_F(SummaryTest, EverythingStaysInsideThePanel) {
    GameStats stats = known_stats();
    for (int i = 5; i <= 25; ++i) stats.waves.push_back(wave(i, 1, 98765));
    for (const auto& [key, type] : TOWER_TYPES)
        stats.towers.push_back({"x", key, 4, 999, 123456789.0, false});
    draw_summary(stats);
    const ScreenRect& r = SUMMARY_PANEL;
    ASSERT_GE(r.x, 0);
    ASSERT_LE(r.x + r.w, 1280);
    ASSERT_LE(r.y + r.h, 720);
    EXPECT_EQ(count({0, 0, 1280, r.y}, BLACK), 1280 * r.y);
    EXPECT_EQ(count({0, r.y + r.h, 1280, 720 - r.y - r.h}, BLACK), 1280 * (720 - r.y - r.h));
    EXPECT_EQ(count({0, r.y, r.x, r.h}, BLACK), r.x * r.h);
    EXPECT_EQ(count({r.x + r.w, r.y, 1280 - r.x - r.w, r.h}, BLACK), (1280 - r.x - r.w) * r.h);
    // At most eight bars, however many kinds were built.
    const SDL_Rect column{DAMAGE_PLOT.x + 3, DAMAGE_PLOT.y, 1, DAMAGE_PLOT.h};
    EXPECT_EQ(count(column, BAR_COLOUR), DAMAGE_BARS * BAR_THICKNESS);
}

TEST_F(SummaryTest, AGameWithoutTowersSaysSo) {
    GameStats stats = known_stats();
    stats.towers.clear();
    draw_summary(stats);
    EXPECT_EQ(count({DAMAGE_PLOT.x, DAMAGE_PLOT.y, DAMAGE_PLOT.w, DAMAGE_PLOT.h}, BAR_COLOUR), 0);
    EXPECT_GT(count_near({DAMAGE_PLOT.x, DAMAGE_PLOT.y, DAMAGE_PLOT.w, DAMAGE_PLOT.h}, MUTED, 10), 30);
}

TEST_F(SummaryTest, TheEndOverlayShowsTheSummaryBelowTheNameLine) {
    draw();
    EXPECT_NE(at(SUMMARY_PANEL.x + SUMMARY_PANEL.w / 2, SUMMARY_PANEL.y), ACCENT);
    GameTestAccess::set_status(state, GameStatus::gameover);
    draw();
    EXPECT_EQ(at(SUMMARY_PANEL.x + SUMMARY_PANEL.w / 2, SUMMARY_PANEL.y), ACCENT);  // the panel's border
    EXPECT_GT(SUMMARY_PANEL.y, 440 + 40);  // under the name line
}

TEST(SummaryLayout, NiceCeilings) {
    const std::pair<double, double> cases[] = {{0, 1},      {0.5, 1},     {1, 1},         {1.5, 2},     {2, 2},
                                               {3, 5},      {7, 10},      {10, 10},       {11, 20},     {28, 50},
                                               {1000, 1000}, {1001, 2000}, {45231, 50000}, {98765, 100000}};
    for (const auto& [value, ceiling] : cases) EXPECT_DOUBLE_EQ(nice_ceiling(value), ceiling) << value;
}

TEST(SummaryLayout, GroupedNumbers) {
    const std::pair<long long, const char*> cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {45231, "45,231"}, {1234567, "1,234,567"}, {-4500, "-4,500"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(grouped(value), text);
    const std::pair<double, const char*> axes[] = {{0, "0"}, {500, "500"}, {2000, "2,000"}, {10000, "10k"},
                                                   {2500000, "2,500k"}};
    for (const auto& [value, text] : axes) EXPECT_EQ(axis_label(value), text);
}

TEST(SummaryLayout, SeriesStartWithTheStartingValues) {
    const GameStats stats = known_stats();
    const TrendSeries lives = lives_series(stats);
    EXPECT_EQ(lives.values, (std::vector<double>{28, 28, 25, 20, 10}));
    EXPECT_DOUBLE_EQ(lives.top, 28);
    const TrendSeries gold = gold_series(stats);
    EXPECT_EQ(gold.values, (std::vector<double>{520, 300, 800, 1500, 2000}));
    EXPECT_DOUBLE_EQ(gold.top, 2000);
    ASSERT_EQ(damage_bars(stats).size(), 3u);
    EXPECT_EQ(damage_bars(stats)[0].kind, "megaphone");
    EXPECT_EQ(damage_bars(stats)[2].kind, "cryo");
}

}  // namespace
}  // namespace orvel
