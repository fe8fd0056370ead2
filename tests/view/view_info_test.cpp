// Hover boxes, the next-wave strip and the help overlay: where boxes go, what
// they say, the pixels they leave, and that the strip never touches the game.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "game/enemy_types.hpp"
#include "game/state.hpp"
#include "game/tower_types.hpp"
#include "renderer_fixture.hpp"
#include "support/barricade_test_access.hpp"
#include "support/enemy_test_access.hpp"
#include "support/game_test_access.hpp"
#include "support/tower_test_access.hpp"
#include "view/box_layout.hpp"
#include "view/hud_layout.hpp"
#include "view/info_texts.hpp"

namespace orvel {
namespace {

// Layout and text functions are called directly first; after that, whole frames are drawn through
// the InfoPixels fixture and read back from the screen. The text tests search a box's title and
// lines, either for a whole line or for a part of one. The pixel tests put towers, enemies or UI
// flags in place, call draw(), and only then read ui.info_box and the screen, because drawing is
// what updates both. The last test plays one seeded game twice, with and without asking for the
// strip, and compares the two outcomes.
constexpr ScreenRect FRAME{0, 0, 1280, 720};

// Edges are half-open, so a box may touch the frame's right or bottom edge: x 1080 with width 200
// ends at 1280 and still counts as inside.
bool inside(const ScreenRect& box, const ScreenRect& frame) {
    return box.x >= frame.x && box.y >= frame.y && box.x + box.w <= frame.x + frame.w &&
           box.y + box.h <= frame.y + frame.h;
}

std::vector<std::string> texts(const InfoBox& box) {
    std::vector<std::string> out{box.title};
    for (const InfoLine& line : box.lines) out.push_back(line.text);
    return out;
}

// The whole string has to match, so a line with anything added, such as a next value after an
// arrow, is not found.
bool has_line(const InfoBox& box, const std::string& text) {
    const auto all = texts(box);
    return std::find(all.begin(), all.end(), text) != all.end();
}

bool mentions(const InfoBox& box, const std::string& part) {
    for (const std::string& text : texts(box)) {
        if (text.find(part) != std::string::npos) return true;
    }
    return false;
}

// ---- Where boxes go ----------------------------------------------------------

TEST(PlaceBox, StaysInsideTheFrameAndOffTheMousePoint) {
    struct Case {
        const char* name;
        ScreenPoint anchor;
        ScreenPoint mouse;
        BoxSide side;
        ScreenRect expected;
    };
    // The gap is 18, so an anchor at 300 puts a box to the right at 318 and a 200 wide box to the
    // left at 300 - 18 - 200 = 82. In the corner case 1293 and 733 are pushed in to 1080 and 600,
    // which would cover the mouse at (1275, 715), so the box goes above the anchor: 715 - 18 - 120
    // = 577. With the mouse at (400, 380) the same move gives 300 - 18 - 120 = 162.
    const Case cases[] = {
        {"room below right", {300, 300}, {300, 300}, BoxSide::right, {318, 318, 200, 120}},
        {"room below left", {300, 300}, {300, 300}, BoxSide::left, {82, 318, 200, 120}},
        {"right edge: pushed back in, then clear of the mouse", {1270, 300}, {1270, 300}, BoxSide::right,
         {1080, 318, 200, 120}},
        {"bottom edge: pushed up, the mouse still left of it", {300, 710}, {300, 710}, BoxSide::right, {318, 600, 200, 120}},
        {"corner: pushed in, then above", {1275, 715}, {1275, 715}, BoxSide::right, {1080, 577, 200, 120}},
        {"top-left corner", {2, 2}, {2, 2}, BoxSide::left, {0, 20, 200, 120}},
        {"mouse where the box would go", {300, 300}, {400, 380}, BoxSide::right, {318, 162, 200, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScreenRect box = place_box(200, 120, c.anchor, 18, c.side, c.mouse, FRAME);
        EXPECT_EQ(box, c.expected);
        EXPECT_TRUE(inside(box, FRAME));
        EXPECT_FALSE(box.contains(c.mouse.x, c.mouse.y));
    }
}

TEST(PlaceBox, EveryAnchorAndMouseOnAGridGivesABoxInsideAndOffTheMouse) {
    // The grid reaches x 1258 and y 696, so a 320 by 210 box has to be pushed in along the right
    // and bottom edges.
    for (int x = 0; x < 1280; x += 37) {
        for (int y = 0; y < 720; y += 29) {
            // The second mouse point, 20 px past the anchor, lies inside a box placed at the plain
            // 18 px gap, so it forces a move. The third lies outside the frame when x is 0.
            for (const ScreenPoint mouse : {ScreenPoint{x, y}, ScreenPoint{x + 20, y + 20}, ScreenPoint{x - 25, y}}) {
                const ScreenRect box = place_box(320, 210, {x, y}, 18, BoxSide::right, mouse, FRAME);
                ASSERT_TRUE(inside(box, FRAME)) << x << "," << y;
                ASSERT_FALSE(box.contains(mouse.x, mouse.y)) << x << "," << y;
            }
        }
    }
}

// ---- What boxes say ------------------------------------------------------------

TEST(InfoTexts, TargetModesAreNamedInKorean) {
    const std::pair<TargetMode, const char*> cases[] = {{TargetMode::first, "선두"},
                                                        {TargetMode::strongest, "최강"},
                                                        {TargetMode::weakest, "최약"},
                                                        {TargetMode::closest, "최근접"}};
    for (const auto& [mode, name] : cases) EXPECT_EQ(target_mode_name(mode), name) << to_string(mode);
}

TEST(InfoTexts, EveryShopRowHasARoleAndItsNumbers) {
    GameState state;
    for (const ShopRow& row : shop_rows()) {
        SCOPED_TRACE(row.key);
        EXPECT_FALSE(build_role(row.key).empty());
        // The row is shown as at wave 1, so the unlock note has to appear exactly for rows that
        // unlock later.
        const InfoBox box = shop_info(row, 1, *state.map());
        EXPECT_TRUE(mentions(box, "$" + std::to_string(row.cost)));
        EXPECT_TRUE(has_line(box, std::string(build_role(row.key))));
        EXPECT_EQ(mentions(box, "부터 해금"), row.unlock > 1);
    }
}

TEST(InfoTexts, ShopTooltipsNameSpecialsPlacesAndUnlocks) {
    GameState state;
    const auto rows = shop_rows();
    const auto row = [&](const std::string& key) { return *std::find_if(rows.begin(), rows.end(), [&](const ShopRow& r) { return r.key == key; }); };

    const InfoBox tesla = shop_info(row("tesla"), 1, *state.map());
    EXPECT_TRUE(has_line(tesla, "배치: 제1공학관, 제2공학관, 제3공학관 옥상"));
    EXPECT_TRUE(has_line(tesla, "기절 0.6초"));
    EXPECT_TRUE(has_line(tesla, "연쇄 3회"));
    EXPECT_TRUE(has_line(tesla, "Wave 2부터 해금"));
    // The unlock wave itself counts as unlocked: the note shown at wave 1 is gone at wave 2.
    EXPECT_FALSE(mentions(shop_info(row("tesla"), 2, *state.map()), "부터 해금"));

    const InfoBox cannon = shop_info(row("cannon"), 1, *state.map());
    EXPECT_TRUE(has_line(cannon, "피해 68 · 사거리 170px"));
    // Damage per second is damage times rate: 68 × 0.75 = 51.
    EXPECT_TRUE(has_line(cannon, "연사 0.75회/초 · 초당 피해 51"));
    EXPECT_TRUE(has_line(cannon, "범위 피해 반경 68px"));
    EXPECT_TRUE(has_line(cannon, "배치: 아무 건물 옥상"));
    EXPECT_TRUE(has_line(shop_info(row("cryo"), 1, *state.map()), "감속 55% · 0.5초"));
    EXPECT_TRUE(has_line(shop_info(row("spikes"), 1, *state.map()), "배치: 도로 위"));
    EXPECT_TRUE(has_line(shop_info(row("tuitionTrap"), 6, *state.map()), "처치 골드 ×2.2"));
    EXPECT_TRUE(mentions(shop_info(row("siegeDrone"), 12, *state.map()), "적 추격"));

    const InfoBox bar = shop_info(row("barricade"), 1, *state.map());
    EXPECT_TRUE(has_line(bar, "1단계 목재 바리케이드: 체력 120 · 설치 $100"));
    EXPECT_TRUE(has_line(bar, "4단계 최후 요새: 체력 820 · 강화 $200 · 가시 24"));
    EXPECT_TRUE(mentions(bar, "마지막 남은 길은 막을 수 없음"));
}

TEST(InfoTexts, TowerBoxShowsNowAndNextPricesModeAndRecord) {
    Tower tower("megaphone", 300, 300);
    tower.set_target_mode(TargetMode::weakest);
    TowerTestAccess::set_kills(tower, 3);
    InfoBox box = tower_info(tower);
    EXPECT_EQ(box.title, "학생회 확성기  Lv1");
    // The next level raises damage by 2.52 and leaves the reach at 120, so both sides of the
    // reach's arrow are equal.
    EXPECT_TRUE(has_line(box, "피해 9  ->  11.52"));
    EXPECT_TRUE(has_line(box, "사거리 120px  ->  120px"));
    EXPECT_TRUE(has_line(box, "강화 [U] $120"));
    EXPECT_TRUE(has_line(box, "판매 [X] +110G"));
    EXPECT_TRUE(has_line(box, "타겟 [T] 최약"));
    EXPECT_TRUE(has_line(box, "처치 3 · 준 피해 0"));
    EXPECT_EQ(tower.level(), 1) << "the box's look at the next level leaves the tower alone";

    // Three upgrades reach the top level. The steps add up rather than multiply: 9 + 3 × 2.52 =
    // 16.56.
    for (int i = 0; i < 3; ++i) tower.upgrade(UpgradeStat::damage);
    box = tower_info(tower);
    EXPECT_TRUE(has_line(box, "최대 레벨"));
    EXPECT_TRUE(has_line(box, "피해 16.56")) << "no next value at the top level";

    // Built in this countdown: it sells for all its gold, and says so.
    EXPECT_TRUE(has_line(tower_info(tower, 920), "판매 [X] +920G 전액 환불"));
}

TEST(InfoTexts, BarricadeBoxShowsRepairAndSale) {
    Barricade bar("tower->c1", 0, 0);
    EXPECT_TRUE(has_line(barricade_info(bar), "수리 필요 없음"));
    BarricadeTestAccess::set_hp(bar, 20);
    const InfoBox box = barricade_info(bar);
    EXPECT_TRUE(has_line(box, "1/4단계 · 체력 20/120"));
    EXPECT_TRUE(has_line(box, "수리 [R] $15"));
    EXPECT_TRUE(has_line(box, "강화 [U] $200"));
    EXPECT_TRUE(has_line(box, "판매 [X] +8G"));
    // A refund passed in replaces the normal sale price, here 8, and adds the note of a full
    // refund.
    EXPECT_TRUE(has_line(barricade_info(bar, 100), "판매 [X] +100G 전액 환불"));
    bar.take_damage(1000);
    EXPECT_TRUE(has_line(barricade_info(bar), "파괴됨"));
}

TEST(InfoTexts, EnemyBoxShowsFlightSlowAndStun) {
    GameState state;
    auto walker = state.add_enemy("professor");
    EnemyTestAccess::set_base_speed(*walker, 30);
    EnemyTestAccess::set_armor(*walker, 0.42);
    EXPECT_TRUE(has_line(enemy_info(*walker), "지상"));
    EXPECT_TRUE(has_line(enemy_info(*walker), "속도 30 · 방어 42%"));
    // A slow of 0.5 halves 30 to 15, and the box then adds the original speed in brackets.
    walker->apply_slow(0.5, 1.0);
    EnemyTestAccess::set_hp(*walker, 100.4);
    InfoBox box = enemy_info(*walker);
    EXPECT_TRUE(has_line(box, "체력 100/" + std::to_string(walker->max_hp())));
    EXPECT_TRUE(has_line(box, "속도 15 (원래 30) · 방어 42%"));
    EXPECT_TRUE(has_line(box, "지상 · 감속 50%"));
    // No time passes between the calls, so the slow still runs and the stun is listed after it.
    walker->apply_stun(1.0);
    EXPECT_TRUE(has_line(enemy_info(*walker), "지상 · 감속 50% · 기절"));
    EXPECT_TRUE(has_line(enemy_info(*state.add_enemy("glider")), "비행"));
}

// The shop tells the numbers a tower placed on this map gets: a spike belt
// measures its reach along the roads, in the map's scale.
TEST(InfoTexts, EveryShopTooltipShowsThePlacedTowersReach) {
    GameState state;
    GameTestAccess::set_gold(state, 1000000);
    GameTestAccess::wm(state).current = state.wm().total;  // everything on sale
    for (const auto& [key, kind] : TOWER_TYPES) {
        SCOPED_TRACE(key);
        std::shared_ptr<Tower> placed;
        // Scans the map in 6 px steps until the first spot that check_tower() accepts; a filled
        // `placed` ends both loops. Towers of earlier types stay on the map, so a later type has
        // to fit in among them.
        for (int y = 60; y < 660 && !placed; y += 6) {
            for (int x = 10; x < 1050 && !placed; x += 6) {
                if (!state.check_tower(key, x, y).ok()) continue;
                const auto result = state.place_tower(key, x, y);
                if (result.ok) placed = result.tower;
            }
        }
        ASSERT_TRUE(placed) << "no spot on the campus takes it";
        const ShopRow row{key, kind.name, kind.cost, kind.unlock};
        // Rounds half to even, so a reach of 122.5 would be expected as 122, not 123.
        const std::string range = std::to_string(round_half_even(placed->range()));
        EXPECT_TRUE(mentions(shop_info(row, state.shop_wave(), *state.map()), "사거리 " + range + "px"))
            << "placed with reach " << placed->range();
        EXPECT_TRUE(mentions(tower_info(*placed), "사거리 " + range + "px"));
    }
}

// ---- Pixels --------------------------------------------------------------------

class InfoPixels : public test::RendererFixture {
protected:
    // A separate surface in the same pixel format, needed because the next draw() paints over the
    // screen.
    SurfacePtr copy() { return SurfacePtr(SDL_ConvertSurface(screen.get(), screen->format, 0)); }

    // Draws without and with the mouse at `mouse`; expects a box inside the
    // frame, clear of the mouse point, with its border drawn on every side and
    // the mouse pixel untouched.
    ScreenRect expect_box(ScreenPoint mouse) {
        // The frame without a mouse comes first: it supplies the pixel that the mouse point must
        // still show once the box is up.
        ui.mouse.reset();
        draw();
        SurfacePtr before = copy();
        ui.mouse = mouse;
        draw();
        EXPECT_TRUE(ui.info_box);
        // ASSERT can't be used in a function that returns a value, so a missing box is reported
        // above and ends here with an empty rectangle, before the optional is dereferenced.
        if (!ui.info_box) return {};
        const ScreenRect box = *ui.info_box;
        EXPECT_TRUE(inside(box, FRAME));
        EXPECT_FALSE(box.contains(mouse.x, mouse.y));
        EXPECT_EQ(at(mouse.x, mouse.y), test::pixel(before.get(), mouse.x, mouse.y)) << "the mouse point shows through";
        // One point halfway along each side is sampled. The last row and column lie at y + h - 1
        // and x + w - 1 because the rectangle's end is exclusive.
        EXPECT_EQ(at(box.x + box.w / 2, box.y), ACCENT) << "top border";
        EXPECT_EQ(at(box.x + box.w / 2, box.y + box.h - 1), ACCENT) << "bottom border";
        EXPECT_EQ(at(box.x, box.y + box.h / 2), ACCENT) << "left border";
        EXPECT_EQ(at(box.x + box.w - 1, box.y + box.h / 2), ACCENT) << "right border";
        // The area starts 8 px in from the sides, so the border, which has the same colour, isn't
        // counted as title text.
        EXPECT_GT(test::count_colour(screen.get(), {box.x + 8, box.y + 8, box.w - 16, 24}, ACCENT), 10)
            << "the title";
        return box;
    }
};

TEST_F(InfoPixels, ShopRowTooltipsSitBesideTheShopPanel) {
    draw();  // lays out the rows
    // Iterates over a copy, because expect_box() draws again and may lay out ui.shop_rects anew
    // meanwhile.
    for (const auto& [key, rect] : KeyedRects(ui.shop_rects)) {
        SCOPED_TRACE(key);
        const ScreenRect box = expect_box({rect.x + 20, rect.y + 10});
        EXPECT_LE(box.x + box.w, 1062) << "left of the shop panel";
    }
}

TEST_F(InfoPixels, TowerBoxAndRangeRingNearEveryEdge) {
    for (const ScreenPoint spot : {ScreenPoint{300, 300}, ScreenPoint{1040, 640}, ScreenPoint{30, 70},
                                   ScreenPoint{1050, 80}}) {
        SCOPED_TRACE(spot.x);
        GameTestAccess::towers(state) = {std::make_shared<Tower>("megaphone", spot.x, spot.y)};
        const ScreenRect box = expect_box({spot.x + 3, spot.y + 2});
        // The ring at 120 px, wherever the box left it visible.
        int ring = 0;
        // The four probes lie 119 px out, just within the 120 px radius. At (1050, 80) the right
        // one, x 1169, is past the panel's edge at 1062 and the upper one, y -39, is off the
        // frame; those are skipped and the others can still count.
        for (const ScreenPoint p : {ScreenPoint{spot.x + 119, spot.y}, ScreenPoint{spot.x - 119, spot.y},
                                    ScreenPoint{spot.x, spot.y + 119}, ScreenPoint{spot.x, spot.y - 119}}) {
            if (p.x < 0 || p.y < 0 || p.x >= 1280 || p.y >= 720 || box.contains(p.x, p.y)) continue;
            if (p.y < 52 || p.x >= 1062 || p.y >= 642) continue;  // under the HUD
            ring += at(p.x, p.y) == WHITE;
        }
        EXPECT_GT(ring, 0);
    }
}

TEST_F(InfoPixels, SelectedTowerKeepsItsBoxWhenNothingIsHovered) {
    auto tower = std::make_shared<Tower>("cannon", 600, 320);
    GameTestAccess::towers(state) = {tower};
    ui.selected_tower = tower;
    expect_box({200, 600});
}

TEST_F(InfoPixels, BarricadeBox) {
    GameTestAccess::barricades(state) = {std::make_shared<Barricade>("tower->c1", 365, 190)};
    expect_box({366, 191});
}

TEST_F(InfoPixels, EnemyBoxFollowsTheEnemy) {
    auto enemy = state.add_enemy("glider");
    EnemyTestAccess::place(*enemy, 400, 400);
    const ScreenRect first = expect_box({402, 401});
    EnemyTestAccess::place(*enemy, 700, 200);
    const ScreenRect moved = expect_box({702, 201});
    // The mouse keeps the same offset to the enemy, so the box has to shift by exactly the enemy's
    // move: 700 - 400 and 200 - 400. That holds only where no edge pushes the box back in.
    EXPECT_EQ(moved.x - first.x, 300);
    EXPECT_EQ(moved.y - first.y, -200);
}

TEST_F(InfoPixels, NoBoxOverTheHudInPlacementOrWithTheHallOpen) {
    auto tower = std::make_shared<Tower>("megaphone", 300, 300);
    GameTestAccess::towers(state) = {tower};
    // The mouse stays on the tower for the first two cases, so only the mode or the open hall can
    // be what holds the box back.
    ui.mouse = ScreenPoint{300, 300};
    ui.mode = UiMode::place;
    ui.place_type = "megaphone";
    draw();
    EXPECT_FALSE(ui.info_box);
    ui.mode = UiMode::select;
    ui.show_hof = true;
    draw();
    EXPECT_FALSE(ui.info_box);
    ui.show_hof = false;
    GameTestAccess::towers(state) = {std::make_shared<Tower>("megaphone", 100, 680)};  // under the button row
    ui.mouse = ScreenPoint{100, 680};
    draw();
    EXPECT_FALSE(ui.info_box);
}

TEST_F(InfoPixels, HelpOverlayReplacesTheBoxes) {
    GameTestAccess::towers(state) = {std::make_shared<Tower>("megaphone", 300, 300)};
    ui.mouse = ScreenPoint{300, 300};
    ui.show_help = true;
    draw();
    EXPECT_FALSE(ui.info_box);
    EXPECT_EQ(at(640, 70), ACCENT) << "the overlay's top border";
    EXPECT_EQ(at(210, 350), ACCENT) << "its left border";
    EXPECT_GT(test::count_colour(screen.get(), {234, 86, 120, 34}, ACCENT), 30) << "the title";
    ui.show_help = false;
    draw();
    EXPECT_NE(at(640, 70), ACCENT);
    EXPECT_TRUE(ui.info_box);
}

TEST_F(InfoPixels, TheSettingsPanelMarksItsChosenRowAndShowsEachValue) {
    // Draws the panel with the given row chosen and returns, for each of the three rows, whether
    // its band shows the highlight fill.
    const auto rows_marked = [&](SettingRow chosen) {
        ui.settings = SettingsShown{chosen, 70, 0, false};
        draw();
        std::vector<bool> marked;
        for (int row = 0; row < 3; ++row) {
            const int y = SETTINGS_TOP + SETTINGS_TOP_PAD + row * SETTINGS_ROW;
            marked.push_back(test::count_colour(screen.get(), {640 - SETTINGS_W / 2 + 12, y - 6, SETTINGS_W - 24, 8},
                                                HOF_FRESH_FILL) > 100);
        }
        return marked;
    };
    EXPECT_EQ(rows_marked(SettingRow::effects_volume), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(rows_marked(SettingRow::shake), (std::vector<bool>{false, false, true}));
    // The values 70, 0 and false come from the settings the last rows_marked() call left in ui, so
    // these checks have to precede the reset.
    EXPECT_EQ(setting_value(*ui.settings, SettingRow::effects_volume), "70%");
    EXPECT_EQ(setting_value(*ui.settings, SettingRow::music_volume), "0%");
    EXPECT_EQ(setting_value(*ui.settings, SettingRow::shake), "꺼짐");
    ui.settings.reset();
    draw();
    EXPECT_NE(at(640, SETTINGS_TOP), ACCENT) << "closed, no panel";
}

TEST_F(InfoPixels, NextWaveStripUnderTheToast) {
    draw();
    // Before wave 1 the strip shows it, ending left of the shop panel, below the toast's room.
    EXPECT_EQ(at(1280 - 226 - 1, STRIP_Y + 14), ACCENT) << "right border";
    EXPECT_EQ(at(1000, STRIP_Y), ACCENT) << "top border";
    // Without sprites each kind is its coloured disc: freshmen and swarm.
    const SDL_Rect strip{700, STRIP_Y, 354, STRIP_H};
    // The counted area runs from x 700 up to 1054, which is 1280 - 226, so the shop panel's
    // colours stay out of the count.
    EXPECT_GT(test::count_colour(screen.get(), strip, ENEMY_TYPES.at("freshman").color), 30);
    EXPECT_GT(test::count_colour(screen.get(), strip, ENEMY_TYPES.at("swarm").color), 30);

    GameTestAccess::wm(state).current = state.wm().total;  // nothing more to come
    // Besides the last wave being reached, the countdown is off and the running wave's queue is
    // empty, so the strip has neither a next wave nor a remainder to show.
    GameTestAccess::wm(state).in_intermission = false;
    GameTestAccess::wm(state).active = true;
    GameTestAccess::wm(state).queue.clear();
    draw();
    EXPECT_NE(at(1280 - 226 - 1, STRIP_Y + 14), ACCENT);
}

TEST(WaveStrip, CountdownShowsTheNextWaveWithMarks) {
    GameState state;
    auto strip = wave_strip(state);
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->label, "다음 Wave 1");
    ASSERT_EQ(strip->items.size(), 2u);
    EXPECT_EQ(strip->items[0].kind, "freshman");
    EXPECT_EQ(strip->items[0].count, 3);

    // The label has to read one higher than `current`: 4 gives Wave 5.
    GameTestAccess::wm(state).current = 4;  // the countdown before wave 5: a boss and a glider
    strip = wave_strip(state);
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->label, "다음 Wave 5");
    EXPECT_TRUE(strip->items.front().boss);
    EXPECT_TRUE(std::any_of(strip->items.begin(), strip->items.end(),
                            [](const StripItem& item) { return item.flying && item.kind == "glider"; }));
}

// ---- The strip never touches the game -------------------------------------------

// One seeded game with a few towers, played for `ticks` frames; with
// `look_ahead` the strip is asked for on every frame, as the HUD does.
struct Played {
    int gold, score, museum_hp, wave, kills;
    // The number drawn from the random source after the game. One extra draw during play would
    // shift the sequence and show up here.
    double next_draw;
    std::vector<double> enemy_state;
};

Played play(bool look_ahead, int ticks) {
    // Created before the game and so destroyed after it, because the game draws from this source
    // through the function it's given.
    RandomSource source(4242);
    GameState game(GameOptions{.gold = 5000, .first_prep = 2.0, .intermission = 1.0, .rng = source.fn()});
    for (const auto& [kind, x, y] : {std::tuple{"megaphone", 300.0, 620.0}, std::tuple{"cannon", 600.0, 320.0},
                                     std::tuple{"cryo", 450.0, 620.0}}) {
        EXPECT_TRUE(game.place_tower(kind, x, y).ok) << kind;
    }
    int kills = 0;
    for (int i = 0; i < ticks && game.playing(); ++i) {
        if (look_ahead) (void)wave_strip(game);
        game.update(1.0 / 60.0);
        for (const GameEvent& event : game.drain_events()) kills += event.type == EventType::enemy_killed;
    }
    Played out{game.gold(), game.score(), game.museum_hp(), game.wm().current, kills, source.uniform(), {}};
    for (const auto& enemy : game.enemies()) {
        out.enemy_state.insert(out.enemy_state.end(), {enemy->x(), enemy->y(), enemy->hp()});
    }
    return out;
}

TEST(WaveStrip, AskingEveryFrameLeavesASeededGameUnchanged) {
    // 9000 frames of 1/60 s make up to 150 seconds of play.
    const Played plain = play(false, 60 * 150);
    const Played watched = play(true, 60 * 150);
    // Two games that never got anywhere would match trivially, so the plain one must have reached
    // wave 3 and killed something.
    EXPECT_GE(plain.wave, 3) << "the game got going";
    EXPECT_GT(plain.kills, 0);
    EXPECT_EQ(watched.gold, plain.gold);
    EXPECT_EQ(watched.score, plain.score);
    EXPECT_EQ(watched.museum_hp, plain.museum_hp);
    EXPECT_EQ(watched.wave, plain.wave);
    EXPECT_EQ(watched.kills, plain.kills);
    EXPECT_EQ(watched.next_draw, plain.next_draw) << "no draw taken from the game's random source";
    EXPECT_EQ(watched.enemy_state, plain.enemy_state);
}

}  // namespace
}  // namespace orvel
