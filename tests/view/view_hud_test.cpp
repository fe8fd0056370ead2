// The HUD: clickable rectangles, shop rows, status items, panels and overlays.

#include <gtest/gtest.h>

#include <cstring>

#include "game/daily.hpp"
#include "game/tower_types.hpp"
#include "renderer_fixture.hpp"
#include "support/game_test_access.hpp"
#include "view/hof_panel.hpp"
#include "view/hud_layout.hpp"
#include "view/key_table.hpp"

namespace orvel {
namespace {

// Draws single frames of the HUD through the shared fixture and checks two results: the pixels on
// the screen surface, and the rectangles that draw() records in ui for later clicks. A test sets
// up ui, and the game state through GameTestAccess, then calls draw() and reads; a reading taken
// before draw() still shows the previous frame. Colours serve as evidence of what was drawn, so
// regions are chosen where nothing else uses the same colour, or are compared with a count taken
// beforehand. The HudTexts and HofPanel tests need no frame: they call the formatting and listing
// functions directly and compare the results.
constexpr Rgb ROW_OPEN{50, 70, 90};
constexpr Rgb ROW_LOCKED{40, 40, 45};
constexpr Rgb ROW_PLACING{80, 100, 60};

HofEntry entry_of(std::optional<std::string> name, long long score, long long wave, bool victory);
// Difficulty and daily date keep their defaults here; the default difficulty counts as normal in
// the hall of fame views, so tests for another level set it afterwards.
HofEntry entry(std::optional<std::string> name, long long score, long long wave, bool victory) {
    HofEntry e;
    e.name = std::move(name);
    e.score = score;
    e.wave = wave;
    e.victory = victory;
    return e;
}

// The same as entry() under a second name, for a test whose local variable is itself called entry:
// inside that variable's own initializer the name already means the variable, so the function
// could not be called.
HofEntry entry_of(std::optional<std::string> name, long long score, long long wave, bool victory) {
    return entry(std::move(name), score, wave, victory);
}

// The helpers read the frame last drawn, so a test calls draw() after a change and before using
// them.
class HudTest : public test::RendererFixture {
protected:
    // A spot of a shop row that its label never reaches.
    Rgb row_fill(const ScreenRect& r) { return at(r.x + r.w - 4, r.y + 14); }
    int count(const SDL_Rect& r, Rgb c) { return test::count_colour(screen.get(), r, c); }
    // Converting to the surface's own format gives a separate surface with its own pixels, so the
    // copy keeps the old frame while later draws overwrite the screen. The returned pointer owns
    // it.
    SurfacePtr copy() { return SurfacePtr(SDL_ConvertSurface(screen.get(), screen->format, 0)); }
    // Compares pixel by pixel and stops at the first difference. The right and bottom edges are
    // exclusive, and the region must lie inside both surfaces; an empty region counts as the same.
    bool same_region(SDL_Surface* a, SDL_Surface* b, const SDL_Rect& r) {
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                if (!(test::pixel(a, x, y) == test::pixel(b, x, y))) return false;
        return true;
    }
};

TEST_F(HudTest, ShopRowsAndButtonsAreRecordedInDrawingOrder) {
    for (UiMode mode : {UiMode::select, UiMode::place}) {
        SCOPED_TRACE(to_string(mode));
        ui.mode = mode;
        ui.place_type = "cannon";
        draw();
        // A second frame with nothing changed: if draw() appended to the lists, the size check
        // below would see twice the rows.
        draw();  // rebuilt, not appended
        ASSERT_EQ(ui.shop_rects.size(), test::SHOP_ROW_COUNT);
        std::size_t i = 0;
        for (const auto& [key, type] : TOWER_TYPES) {
            EXPECT_EQ(ui.shop_rects[i].key, key);
            // Rows are 28 high at a pitch of 32, which leaves a gap of 4 pixels between them: row
            // 0 covers y 100 to 127, row 1 starts at 132.
            EXPECT_EQ(ui.shop_rects[i].rect, (ScreenRect{1074, 100 + 32 * static_cast<int>(i), 194, 28}));
            ++i;
        }
        // The barricade's row last, under every tower kind's.
        const std::size_t last = KIND_COUNT<TowerKind>;
        EXPECT_EQ(ui.shop_rects[last].key, "barricade");
        EXPECT_EQ(ui.shop_rects[last].rect, (ScreenRect{1074, 100 + 32 * static_cast<int>(last), 194, 28}));
        // Buttons stand 12 pixels apart: start ends at 16 + 200 = 216 and sell begins at 228. The
        // comparison below is in order, so moving a button in the list fails it even when its
        // rectangle is right.
        const ButtonRects buttons{{UiButton::start, {16, 668, 200, 36}},
                                  {UiButton::sell, {228, 668, 100, 36}},
                                  {UiButton::upgrade, {340, 668, 100, 36}},
                                  {UiButton::hof, {452, 668, 120, 36}},
                                  {UiButton::pause, {584, 668, 130, 36}},
                                  {UiButton::speed, {726, 668, 130, 36}}};
        // Then the status bar's level item, while no wave has started.
        ASSERT_EQ(ui.buttons.size(), buttons.size() + 1);
        // The level item is the last one recorded, so leaving off the final element gives exactly
        // the bottom row.
        EXPECT_EQ(ButtonRects(ui.buttons.begin(), ui.buttons.end() - 1), buttons);
        EXPECT_EQ(ui.buttons.back().key, UiButton::difficulty);
    }
    // The rectangles' right and bottom edges are outside.
    ASSERT_NE(key_at(ui.buttons, 215, 700), nullptr);
    // Start covers x 16 to 215, since 16 + 200 = 216 is the first column outside it.
    EXPECT_EQ(*key_at(ui.buttons, 215, 700), UiButton::start);
    EXPECT_EQ(key_at(ui.buttons, 216, 700), nullptr);
    EXPECT_EQ(*key_at(ui.shop_rects, 1074, 127), TOWER_TYPES.begin()->first);
    // The first row ends at 100 + 28 = 128, which falls in the gap before the second row, so no
    // key is found there.
    EXPECT_EQ(key_at(ui.shop_rects, 1074, 128), nullptr);
}

TEST_F(HudTest, RowsUnlockByTheShopWave) {
    // In an intermission the shop already serves the coming wave, current + 1; during a wave it
    // serves the current one. So 4 in intermission gives 5, while 12 in a running wave stays 12.
    const struct {
        int current;
        bool intermission;
        int shop_wave;
    } cases[] = {{0, true, 1}, {1, false, 1}, {1, true, 2}, {4, true, 5}, {12, false, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shop_wave);
        GameTestAccess::wm(state).current = c.current;
        GameTestAccess::wm(state).in_intermission = c.intermission;
        // Confirms that the state agrees with the table before its number is used to predict the
        // colours.
        ASSERT_EQ(state.shop_wave(), c.shop_wave);
        draw();
        for (const KeyedRect& row : ui.shop_rects) {
            SCOPED_TRACE(row.key);
            // The barricade's row does not come from TOWER_TYPES, and at() throws for a missing
            // key, so its unlock wave is given here as 1. A kind such as the gavel, unlocked at 5,
            // is grey in the first three cases and open in the last two.
            const int unlock = row.key == "barricade" ? 1 : TOWER_TYPES.at(row.key).unlock;
            EXPECT_EQ(row_fill(row.rect), c.shop_wave >= unlock ? ROW_OPEN : ROW_LOCKED);
        }
    }
}

TEST_F(HudTest, OnlyThePlacingRowIsHighlightedAndOnlyInPlaceMode) {
    ui.mode = UiMode::place;
    ui.place_type = "barricade";
    draw();
    for (const KeyedRect& row : ui.shop_rects) {
        SCOPED_TRACE(row.key);
        // Comparing two booleans checks both directions at once: the chosen row must have the
        // placing colour and the other rows must not.
        EXPECT_EQ(row_fill(row.rect) == ROW_PLACING, row.key == "barricade");
    }
    ui.place_type = "gavel";  // locked, highlighted all the same
    draw();
    EXPECT_EQ(row_fill(*find_rect(ui.shop_rects, "gavel")), ROW_PLACING);
    ui.mode = UiMode::select;
    draw();
    // Leaving place mode brings back the row's ordinary fill even though place_type still names
    // the gavel; in the first countdown that is the locked grey.
    EXPECT_EQ(row_fill(*find_rect(ui.shop_rects, "gavel")), ROW_LOCKED);
}

TEST_F(HudTest, LevelIsClickableInTheStatusBarUntilTheFirstWave) {
    const SDL_Rect status_bar{8, 8, 1264, 44};
    draw();
    // The pointer reaches into ui.buttons, which draw() rebuilds, so it is read before the next
    // frame and looked up afresh afterwards.
    const ScreenRect* item = find_rect(ui.buttons, UiButton::difficulty);
    ASSERT_NE(item, nullptr);
    EXPECT_GE(item->y, status_bar.y);
    EXPECT_LE(item->y + item->h, status_bar.y + status_bar.h);
    EXPECT_GT(item->w, 60);
    EXPECT_GT(count({item->x, item->y, item->w, item->h}, TEXT), 20) << "the level is written inside its item";
    // With no grey anywhere in the bar now, the grey found after the wave starts must come from
    // the level text.
    EXPECT_EQ(count(status_bar, MUTED), 0);

    // Once a wave has started the level is still shown, greyed, and no longer clickable.
    GameTestAccess::wm(state).current = 1;
    draw();
    EXPECT_EQ(find_rect(ui.buttons, UiButton::difficulty), nullptr);
    EXPECT_GT(count(status_bar, MUTED), 20);
}

TEST_F(HudTest, ComboShowsInAccentFromThreeKills) {
    // Starts at x 560, well past the gold at the left end, which is written in the same accent
    // colour and would otherwise be counted.
    const SDL_Rect right_of_wave{560, 14, 700, 32};
    GameTestAccess::set_combo(state, 2);
    draw();
    // A combo of 2 is one short of the threshold; the zero also shows that nothing else in this
    // part of the bar uses the accent colour.
    EXPECT_EQ(count(right_of_wave, ACCENT), 0);
    GameTestAccess::set_combo(state, 3);
    draw();
    EXPECT_GT(count(right_of_wave, ACCENT), 20);
    // Gold is the other accent item, at the left end.
    EXPECT_GT(count({18, 14, 60, 32}, ACCENT), 20);
}

TEST_F(HudTest, SelectionBoxShowsTheTowerOverTheBarricade) {
    const SDL_Rect box{16, 60, 260, 110};
    draw();
    // The middle of the box's top edge: 16 + 260 / 2 = 146. Without a selection no border is drawn
    // there.
    EXPECT_NE(at(146, 60), ACCENT);
    auto tower = std::make_shared<Tower>("megaphone", 900.0, 600.0);
    auto bar = std::make_shared<Barricade>("x", 900.0, 300.0);
    ui.selected_tower = tower;
    draw();
    EXPECT_EQ(at(146, 60), ACCENT);  // the panel's border
    // Kept as the reference for a box showing the tower by itself. With both selected the box must
    // match it exactly; with the barricade alone it must differ, which proves the first match was
    // no accident of two equal boxes.
    SurfacePtr tower_only = copy();
    ui.selected_bar = bar;
    draw();
    EXPECT_TRUE(same_region(tower_only.get(), screen.get(), box));
    ui.selected_tower.reset();
    draw();
    EXPECT_FALSE(same_region(tower_only.get(), screen.get(), box));
    // A broken barricade keeps its box.
    bar->take_damage(1e9);
    draw();
    EXPECT_EQ(at(146, 60), ACCENT);
    EXPECT_GT(count(box, MUTED), 20);
}

TEST_F(HudTest, ToastIsShownWhileItHasTimeLeft) {
    const SDL_Rect band{300, 56, 680, 24};
    ui.toast = Toast{"Wave 1 시작!", 1.0};
    draw();
    EXPECT_GT(count(band, TOAST_COLOR), 10);
    // The toast object is still set; having no time left is enough to keep it off the screen.
    ui.toast->remaining = 0;
    draw();
    EXPECT_EQ(count(band, TOAST_COLOR), 0);
}

// Confirmations on the end screen must be readable: the toast is drawn over
// every overlay, on a dark translucent plate a few pixels wider than its text.
TEST_F(HudTest, ToastIsDrawnLastOnADarkPlate) {
    const std::string message = "명예의 전당에 기록되었습니다!";
    const SDL_Rect band{300, TOAST_Y, 680, 24};
    // The toast is centred on the 1280 pixel screen, so its left edge follows from the width the
    // font measures for this message. Half the padding further left is a point on the plate that
    // no glyph covers.
    const int left = 1280 / 2 - renderer->font->width(message) / 2;
    const SDL_Point in_plate{left - TOAST_PAD_X / 2, TOAST_Y + 8};  // beside the text, clear of the corners
    for (const GameStatus status : {GameStatus::playing, GameStatus::gameover, GameStatus::victory}) {
        SCOPED_TRACE(to_string(status));
        GameTestAccess::set_status(state, status);
        // The panel is open as well, so in the two ended states the toast has more than one
        // overlay to stay above.
        ui.show_hof = true;
        // The first frame leaves the toast out to read the colour its plate will cover. Nothing
        // else changes before the second frame, so the difference at that point is the plate
        // alone.
        ui.toast.reset();
        draw();
        const Rgb under = at(in_plate.x, in_plate.y);
        ui.toast = Toast{message, 1.0};
        draw();
        EXPECT_GT(count(band, TOAST_COLOR), 10) << "the text is not dimmed";
        const Rgb plate = at(in_plate.x, in_plate.y);
        // Ordinary alpha blending in whole numbers: the plate's share is its alpha of 255 and the
        // picture below keeps the rest. The checks allow a difference of 1 because the drawing may
        // round where this division truncates.
        const auto blend = [](int below, int over) { return (below * (255 - TOAST_PLATE_ALPHA) + over * TOAST_PLATE_ALPHA) / 255; };
        EXPECT_NEAR(plate.r, blend(under.r, TOAST_PLATE.r), 1);
        EXPECT_NEAR(plate.g, blend(under.g, TOAST_PLATE.g), 1);
        EXPECT_NEAR(plate.b, blend(under.b, TOAST_PLATE.b), 1);
    }
}

// Paused: the map dims lightly under "일시정지", the HUD over it stays as bright
// as ever, and the time buttons tell the state.
TEST_F(HudTest, PauseDimsTheMapButNotTheHud) {
    const SDL_Point open_ground{300, 620};
    const SDL_Rect title{440, PAUSE_TITLE_Y, 400, 50};
    const SDL_Rect below_title{440, PAUSE_HINT_Y, 400, 24};
    draw();
    const Rgb ground = at(open_ground.x, open_ground.y);
    const Rgb row = row_fill(ui.shop_rects[0].rect);
    // The map may already have pixels of the text colour where the title will stand, so the title
    // is measured as an increase over this count.
    const int text_before = count(title, TEXT);

    ui.paused = true;
    ui.speed = 3;
    draw();
    const Rgb dimmed = at(open_ground.x, open_ground.y);
    // The expected colour is worked out from the ground read before pausing, so the test depends
    // on the dim's colour and alpha but not on what the map looks like there.
    const auto blend = [](int below, int over) { return (below * (255 - PAUSE_DIM_ALPHA) + over * PAUSE_DIM_ALPHA) / 255; };
    EXPECT_NEAR(dimmed.r, blend(ground.r, PAUSE_DIM.r), 1);
    EXPECT_NEAR(dimmed.g, blend(ground.g, PAUSE_DIM.g), 1);
    EXPECT_NEAR(dimmed.b, blend(ground.b, PAUSE_DIM.b), 1);
    EXPECT_EQ(row_fill(ui.shop_rects[0].rect), row) << "the shop stays bright";
    EXPECT_GT(count(title, TEXT), text_before + 200) << "일시정지, large";
    EXPECT_GT(count(below_title, TEXT), 20) << "P = 계속";

    // An ended game shows its end overlay alone, paused or not.
    GameTestAccess::set_status(state, GameStatus::gameover);
    draw();
    // Counted with the game ended and still paused. If the pause title were drawn too, clearing
    // paused would lower the count and the two would differ.
    const int ended_paused = count(title, TEXT);
    ui.paused = false;
    draw();
    EXPECT_EQ(ended_paused, count(title, TEXT));
}

TEST(HudTexts, TimeButtonLabelsFollowTheState) {
    UiState ui;
    // Buttons are picked by their position in HUD_BUTTONS, 4 for pause and 5 for speed, the same
    // order in which draw() records them. Reordering that table means changing these indices.
    const HudButton& pause = HUD_BUTTONS[4];
    const HudButton& speed = HUD_BUTTONS[5];
    EXPECT_EQ(button_label(pause, ui), "일시정지 [P]");
    EXPECT_EQ(button_label(speed, ui), "속도 1× [F]");
    ui.paused = true;
    ui.speed = 3;
    // The same button objects give new labels, because the text is worked out from the UiState
    // passed in at each call. The key in brackets stays the same.
    EXPECT_EQ(button_label(pause, ui), "계속 [P]");
    EXPECT_EQ(button_label(speed, ui), "속도 3× [F]");
    EXPECT_EQ(button_label(HUD_BUTTONS[0], ui), "웨이브 시작 [Space]");
}

TEST_F(HudTest, HallOfFameListsAtMostTenEntries) {
    ui.show_hof = true;
    draw();
    // The panel's top edge at the middle of the screen, 1280 / 2 = 640; the last check of this
    // test reads it again to see the panel gone.
    EXPECT_EQ(at(640, 80), ACCENT);                           // panel border
    EXPECT_GT(count({320, 140, 300, 24}, MUTED), 20);        // "no records yet"
    EXPECT_GT(count({320, 464, 300, 20}, MUTED), 20);        // closing hint
    // Twelve records, two more than the panel lists, in falling score order from 1000 to 989.
    for (int i = 0; i < 12; ++i) ui.hof_entries.push_back(entry("수호자" + std::to_string(i), 1000 - i, 5, i == 0));
    draw();
    EXPECT_EQ(count({320, 140, 300, 24}, MUTED), 0);
    // Lines are 28 pixels apart from y 140, so the tenth stands at 140 + 252 = 392 and an eleventh
    // would start at 420, above the closing hint at 464.
    EXPECT_GT(count({320, 140 + 28 * 9, 300, 20}, TEXT), 10);  // tenth line
    EXPECT_EQ(count({320, 140 + 28 * 10, 300, 20}, TEXT), 0);  // no eleventh
    ui.show_hof = false;
    draw();
    EXPECT_NE(at(640, 80), ACCENT);
}

TEST_F(HudTest, GhostRingsShowWhetherThePlaceSuits) {
    // The table puts only_gold before the range, while PlacementGhost takes the range first and
    // the gold flag last. Being short of gold has a colour of its own, apart from both a good and
    // a refused place.
    const struct {
        bool ok;
        bool only_gold;
        std::optional<double> range;
        Rgb ring;
        bool white;
    } cases[] = {{true, false, 60.0, {80, 200, 120}, true},
                 {false, false, 20.0, {220, 80, 80}, true},
                 {false, false, std::nullopt, {220, 80, 80}, false},
                 {true, false, 0.0, {80, 200, 120}, false},
                 {false, true, 60.0, {235, 170, 50}, true}};
    for (const auto& c : cases) {
        ui.ghost = PlacementGhost{330, 410, c.ok, c.range, c.only_gold};
        draw();
        SurfacePtr with_ghost = copy();
        // The placement ring has a radius of 15, read at its rightmost and topmost points. The
        // same point is read again without the ghost, so a map pixel of that colour cannot pass
        // for the ring.
        EXPECT_EQ(at(330 + 15, 410), c.ring);
        EXPECT_EQ(at(330, 410 - 15), c.ring);
        ui.ghost.reset();
        draw();
        EXPECT_NE(at(330 + 15, 410), c.ring);
        // The range circle is looked for only where it lies clear of the placement ring. A range
        // of 20 is read at 410 + 20 - 1 = 429, four pixels below the ring's lowest point at 425.
        if (c.range && *c.range > 16) {
            const int r = static_cast<int>(*c.range);
            EXPECT_EQ(test::pixel(with_ghost.get(), 330, 410 + r - 1) == WHITE, c.white);
        }
    }
}

// Without its colour (as a player who cannot tell red from green sees it),
// a ring still says what it means: the shape drawn inside it differs.
TEST_F(HudTest, GhostRingsDifferWithoutTheirColours) {
    ui.ghost.reset();
    draw();
    const SurfacePtr bare = copy();
    // Returns 25 × 25 = 625 flags around the ghost's centre, each saying whether that pixel
    // differs from the bare frame. The new colour itself is dropped, so two ghosts with the same
    // shape in different colours would come out equal and fail the comparisons below.
    const auto shape_inside = [&](PlacementGhost ghost) {
        ui.ghost = ghost;
        draw();
        std::vector<bool> drawn;  // inside the ring, where the ghost changed the picture
        for (int y = 410 - 12; y <= 410 + 12; ++y)
            for (int x = 330 - 12; x <= 330 + 12; ++x) drawn.push_back(!(at(x, y) == test::pixel(bare.get(), x, y)));
        return drawn;
    };
    const std::vector<bool> builds = shape_inside({330, 410, true, std::nullopt});
    // The fifth value marks a place that is refused for want of gold alone; the other two ghosts
    // leave it at its default.
    const std::vector<bool> needs_gold = shape_inside({330, 410, false, std::nullopt, true});
    const std::vector<bool> refused = shape_inside({330, 410, false, std::nullopt});
    EXPECT_NE(builds, needs_gold);
    EXPECT_NE(builds, refused);
    EXPECT_NE(needs_gold, refused);
}

TEST_F(HudTest, GhostFollowsTheShakeButTheHudDoesNot) {
    renderer->shake = 1;
    renderer->shake_x = 4;
    renderer->shake_y = -3;
    ui.ghost = PlacementGhost{330, 410, true, std::nullopt};
    draw();
    // The offset moves the ring's rightmost point from (345, 410) to (349, 407), while the shop
    // row keeps its x of 1074.
    EXPECT_EQ(at(330 + 4 + 15, 410 - 3), (Rgb{80, 200, 120}));
    EXPECT_EQ(ui.shop_rects[0].rect.x, 1074);
}

TEST_F(HudTest, EndOverlayDimsTheScreenAndNamesTheOutcome) {
    draw();
    const Rgb row = row_fill(ui.shop_rects[0].rect);
    // The blend expected below is built from this fill's red 50 and blue 90, so the test stops
    // here if the row starts out in another colour.
    ASSERT_EQ(row, ROW_OPEN);
    const SDL_Rect title{0, 280, 1280, 50};
    for (GameStatus status : {GameStatus::gameover, GameStatus::victory}) {
        SCOPED_TRACE(to_string(status));
        GameTestAccess::set_status(state, status);
        draw();
        const Rgb dim = row_fill(ui.shop_rects[0].rect);
        // The overlay's alpha is 180, leaving 75 of 255 for the picture: red becomes (3750 + 1800)
        // / 255, about 21, and blue (6750 + 4320) / 255, about 43.
        EXPECT_NEAR(dim.r, (50 * 75 + 10 * 180) / 255, 1);
        EXPECT_NEAR(dim.b, (90 * 75 + 24 * 180) / 255, 1);
        const Rgb colour = status == GameStatus::victory ? Rgb{100, 220, 140} : Rgb{240, 100, 90};
        EXPECT_GT(count(title, colour), 50);
        EXPECT_EQ(ui.shop_rects.size(), test::SHOP_ROW_COUNT);  // the HUD underneath stays current
    }
}

TEST_F(HudTest, CaretBlinksEveryFourHundredMilliseconds) {
    GameTestAccess::set_status(state, GameStatus::gameover);
    ui.name_input = "홍길동";
    const SDL_Rect name_line{0, 440, 1280, 40};
    std::uint64_t now = 0;
    // Replaces the renderer's clock with one that reads the local variable by reference, so
    // setting now moves time without waiting.
    renderer->ticks = [&now] { return now; };
    draw();
    const int shown = count(name_line, ACCENT);
    now = 400;
    draw();
    const int hidden = count(name_line, ACCENT);
    now = 800;
    draw();
    // The name line may hold other accent pixels, so the caret is seen as a difference between
    // frames rather than as a count from zero. At 800 the count must return to exactly its first
    // value.
    EXPECT_GT(shown, hidden);
    EXPECT_EQ(count(name_line, ACCENT), shown);
}

TEST(HudTexts, StatusWaveText) {
    WaveProgress pause;
    pause.phase = WavePhase::intermission;
    pause.wave = 2;
    pause.remaining = 6.44;
    // In a countdown the text gives the seconds left with one decimal, so 6.44 is written as 6.4;
    // a running wave gives spawned over total instead.
    EXPECT_EQ(status_wave_text(pause, 25), "Wave 2/25  ·  준비 6.4s");
    pause.wave = 0;
    pause.remaining = 18.0;
    EXPECT_EQ(status_wave_text(pause, 25), "Wave 0/25  ·  준비 18.0s");
    WaveProgress running;
    running.phase = WavePhase::active;
    running.wave = 3;
    running.spawned = 5;
    running.total = 12;
    EXPECT_EQ(status_wave_text(running, 25), "Wave 3/25  ·  5/12");
    // Both counters are optional, and a running wave without them is written as 0/0.
    running.spawned.reset();
    running.total.reset();
    EXPECT_EQ(status_wave_text(running, 25), "Wave 3/25  ·  0/0");
}

TEST(HudTexts, ShopLabels) {
    const auto rows = shop_rows();
    ASSERT_EQ(rows.size(), test::SHOP_ROW_COUNT);
    EXPECT_EQ(shop_label(rows.back(), true), "6 바리케이드  $100") << "its number key first";
    const ShopRow& gavel = *std::find_if(rows.begin(), rows.end(), [](const ShopRow& r) { return r.key == "gavel"; });
    // A locked row gives up its name for the lock and the wave that opens it, followed by the
    // price.
    EXPECT_EQ(shop_label(gavel, false), "🔒 W5  $580") << "no number key";
    // Every digit that chooses a row shows on that row.
    for (const auto& [code, key] : HOTKEYS) {
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const ShopRow& r) { return r.key == key; });
        ASSERT_NE(row, rows.end()) << key;
        // The hotkey's code is the character of the digit itself, so '6' must give a label
        // starting with "6 ". The ASSERT above keeps the iterator from being read when a hotkey
        // names no row.
        EXPECT_EQ(shop_label(*row, true).substr(0, 2), std::string(1, static_cast<char>(code)) + " ");
    }
}

TEST(HudTexts, HallOfFameLines) {
    // The first argument counts from zero, so 0 is written as 1 and 9 as 10, padded to two places
    // to keep the lines level. A star marks a victory and a dot any other end; a missing name
    // becomes a question mark.
    EXPECT_EQ(hof_line(0, entry("김철수", 12345, 25, true)), " 1. ★ 김철수  12345점  W25");
    EXPECT_EQ(hof_line(9, entry("Bob", 500, 4, false)), "10. · Bob  500점  W4");
    EXPECT_EQ(hof_line(2, entry(std::nullopt, 0, 0, false)), " 3. · ?  0점  W0");
    HofEntry easy = entry("Bob", 500, 4, false);
    // A level is named only when it differs from normal, which is why the lines above carry none.
    easy.difficulty = Difficulty::easy;
    EXPECT_EQ(hof_line(3, easy), " 4. · Bob  500점  W4 (쉬움)");
    easy.difficulty = Difficulty::hard;
    EXPECT_EQ(hof_line(3, easy), " 4. · Bob  500점  W4 (어려움)");
    EXPECT_EQ(hof_line(3, easy, false), " 4. · Bob  500점  W4") << "a panel of one level names none";
}

TEST(HofPanel, LinesOfOneLevelWithTheirPlacesAndTheFreshRecord) {
    std::vector<HofEntry> entries;
    const Difficulty levels[] = {Difficulty::hard, Difficulty::easy, Difficulty::hard, Difficulty::normal,
                                 Difficulty::hard};
    // Scores fall from 500 to 460 in steps of 10. The hard records are p0, p2 and p4, the easy one
    // is p1 and the normal one is p3.
    for (int i = 0; i < 5; ++i) {
        entries.push_back(entry("p" + std::to_string(i), 500 - 10 * i, 5, false));
        entries.back().difficulty = levels[i];
    }
    // Takes the entry by value and returns the changed copy, so a record with a level can be
    // written inside the table.
    const auto at_level = [](HofEntry e, Difficulty level) {
        e.difficulty = level;
        return e;
    };
    // The number in HofFresh is an index into the whole list, not a place: index 4 is p4, third
    // among the hard records. Without an index the place is worked out from the score: 480 on hard
    // comes after p0 with 500 and the tied p2, so it is 3, even though one ordinary line is shown
    // and place 2 is skipped.
    const struct {
        HofView view;
        std::optional<HofFresh> fresh;
        std::size_t shown;
        std::vector<std::size_t> places;   // of the lines, top down
        std::vector<std::string> names;
        std::optional<std::size_t> fresh_line;
    } cases[] = {
        {HofView::hard, std::nullopt, 10, {1, 2, 3}, {"p0", "p2", "p4"}, std::nullopt},
        {HofView::all, std::nullopt, 10, {1, 2, 3, 4, 5}, {"p0", "p1", "p2", "p3", "p4"}, std::nullopt},
        {HofView::easy, HofFresh{1, entries[1]}, 10, {1}, {"p1"}, 0},
        // Beyond the lines shown: the fresh one follows them with its real place.
        {HofView::hard, HofFresh{4, entries[4]}, 2, {1, 2, 3}, {"p0", "p2", "p4"}, 2},
        {HofView::hard, HofFresh{2, entries[2]}, 2, {1, 2}, {"p0", "p2"}, 1},
        // Left out of the list: placed after the records that rank ahead of or tie with it.
        {HofView::hard, HofFresh{std::nullopt, at_level(entry("me", 480, 5, false), Difficulty::hard)}, 1, {1, 3},
         {"p0", "me"}, 1},
        {HofView::normal, HofFresh{std::nullopt, entry("me", 1, 0, false)}, 1, {1, 2}, {"p3", "me"}, 1},
        {HofView::normal, HofFresh{std::nullopt, entry("me", 1, 0, false)}, 10, {1, 2}, {"p3", "me"}, 1},
        {HofView::easy, HofFresh{std::nullopt, entry("me", 1, 0, false)}, 10, {1}, {"p1"}, std::nullopt},  // another level
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(to_string(c.view)) + " shown " + std::to_string(c.shown));
        const std::vector<HofLine> lines = hof_lines(entries, c.view, c.fresh, c.shown);
        std::vector<std::size_t> places;
        std::vector<std::string> names;
        std::optional<std::size_t> fresh_line;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            places.push_back(lines[i].place);
            names.push_back(lines[i].entry->name.value_or("?"));
            if (lines[i].fresh) fresh_line = i;
        }
        EXPECT_EQ(places, c.places);
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(fresh_line, c.fresh_line);
    }
    // Starting from easy, four steps pass through the views and return to the start; the starting
    // view itself is not stored.
    HofView view = HofView::easy;
    std::vector<HofView> cycle;
    for (int i = 0; i < 4; ++i) cycle.push_back(view = next_hof_view(view));
    EXPECT_EQ(cycle, (std::vector<HofView>{HofView::normal, HofView::hard, HofView::all, HofView::easy}));
}

// None of the HUD's pieces covers another on the standard screen: the strip
// sits under the toast's room, and a selected tower's box stays off the shop.
TEST_F(HudTest, NoPieceOfTheHudCoversAnother) {
    // The first half checks the areas set aside for the standard screen size; the second checks
    // what a full frame really records.
    const HudLayout layout = hud_layout(1280, 720);
    const std::vector<std::pair<std::string, ScreenRect>> pieces{
        {"status", layout.status},   {"shop", layout.shop},   {"selection", layout.selection},
        {"buttons", layout.button_row}, {"strip", layout.strip}, {"toast", layout.toast},
        {"pause title", layout.pause_title}};
    for (std::size_t i = 0; i < pieces.size(); ++i)
        for (std::size_t j = i + 1; j < pieces.size(); ++j)
            EXPECT_FALSE(overlaps(pieces[i].second, pieces[j].second)) << pieces[i].first << " / " << pieces[j].first;

    // As drawn: a selected tower, paused, a long toast, the strip of wave 1.
    auto tower = std::make_shared<Tower>("cannon", 900, 200);
    GameTestAccess::towers(state) = {tower};
    ui.selected_tower = tower;
    ui.paused = true;
    // The pointer rests on the start button, away from the tower and the shop.
    ui.mouse = ScreenPoint{20, 700};
    ui.toast = Toast{std::string(CONFIRM_LEVEL_TOAST), 1.0};
    draw();
    const ScreenRect* strip = find_rect(ui.panels, "strip");
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(layout.strip.x <= strip->x && strip->x + strip->w <= layout.strip.x + layout.strip.w);
    for (const auto& [key, rect] : ui.panels) {
        for (const auto& [other, other_rect] : ui.panels) {
            // Taking pairs in key order compares two different panels once and skips a panel
            // against itself, which would always overlap.
            if (key < other) {
                EXPECT_FALSE(overlaps(rect, other_rect)) << key << " / " << other;
            }
        }
        EXPECT_FALSE(overlaps(rect, layout.toast)) << key << " under the toast";
        EXPECT_FALSE(overlaps(rect, layout.pause_title)) << key << " over the pause title";
    }
    EXPECT_FALSE(ui.info_box) << "a paused game shows no lingering box over its title";
    ui.paused = false;
    draw();
    ASSERT_TRUE(ui.info_box);
    EXPECT_FALSE(overlaps(*ui.info_box, layout.shop)) << "the selected tower's box stays off the shop";
    EXPECT_FALSE(overlaps(*ui.info_box, *strip));
}

// A replay takes no commands: its shop rows and command buttons are grey,
// its time controls are not, and the hint lists the replay's keys.
TEST_F(HudTest, AReplayGreysItsShopAndCommandButtons) {
    draw();
    // Copied by value, because the next draw() rebuilds the list it comes from.
    const ScreenRect first_row = ui.shop_rects.front().rect;
    EXPECT_EQ(row_fill(first_row), ROW_OPEN);
    ui.replay = ReplayShown{};
    draw();
    EXPECT_EQ(row_fill(first_row), ROW_LOCKED);
    const auto fill_of = [&](UiButton key) {
        // Reads near the right end at half height, beside the label. A button that was not
        // recorded gives a default colour, so the comparison fails instead of following a null
        // pointer.
        const ScreenRect* rect = find_rect(ui.buttons, key);
        return rect ? at(rect->x + rect->w - 5, rect->y + rect->h / 2) : Rgb{};
    };
    EXPECT_EQ(fill_of(UiButton::start), ROW_LOCKED);
    EXPECT_EQ(fill_of(UiButton::sell), ROW_LOCKED);
    EXPECT_EQ(fill_of(UiButton::pause), (Rgb{45, 70, 90}));
    EXPECT_EQ(fill_of(UiButton::speed), (Rgb{45, 70, 90}));
    const std::string hint = replay_hint_text();
    for (const char* key : {"P=", "F=", "Esc="}) EXPECT_NE(hint.find(key), std::string::npos) << key;
    EXPECT_EQ(hint.find("Space"), std::string::npos) << "no command of play";
}

TEST(HudTexts, UpgradeButtonsNameKeyPriceAndGain) {
    SequenceRng rng{0.5};
    // Damage 9 at 7.5 shots a second makes the 67.5 DPS in the table. Upgraded, 11.52 × 7.5 gives
    // 86.4 and 9 × 9.15 gives 82.35, written as 82.4. Range leaves the DPS as it was, so one
    // figure stands there.
    Tower megaphone("megaphone", 300, 600, {}, rng.fn());
    struct Case {
        UpgradeStat stat;
        int gold;
        std::string title;
        std::string detail;
        bool live;
    };
    // The gold values sit around the price of 120: exactly 120 is enough, 119 is not. The texts do
    // not depend on the gold, so a greyed button still shows what it would bring.
    const Case cases[] = {
        {UpgradeStat::damage, 520, "공격력 [U]  $120", "9 → 11.5  DPS 67.5 → 86.4", true},
        {UpgradeStat::fire, 120, "연사 [I]  $120", "7.5 → 9.15  DPS 67.5 → 82.4", true},
        {UpgradeStat::range, 119, "사거리 [O]  $120", "120 → 138  DPS 67.5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const UpgradeButtonText text = upgrade_button_text(megaphone, c.stat, c.gold);
        EXPECT_EQ(text.title, c.title);
        EXPECT_EQ(text.detail, c.detail);
        EXPECT_EQ(text.live, c.live);
    }
    // Three upgrades lead from level 1 to the top level, 4, where price and gain give way to the
    // current values.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(megaphone.upgrade(UpgradeStat::damage).ok);
    const UpgradeButtonText top = upgrade_button_text(megaphone, UpgradeStat::damage, 100000);
    EXPECT_EQ(top.title, "공격력 [U]  최대");
    EXPECT_EQ(top.detail, "16.6  DPS 124");
    EXPECT_FALSE(top.live) << "level 4 is greyed whatever the gold";
    // Values are written with three significant digits: 0.5124 keeps three decimals, 185.6 keeps
    // none.
    EXPECT_EQ(upgrade_number(0.5124), "0.512");
    EXPECT_EQ(upgrade_number(185.6), "186");
}

TEST_F(HudTest, UpgradeButtonsStandInTheTowersBoxAndTheRingPreviewsTheRange) {
    const HudLayout layout = hud_layout(1280, 720);
    ASSERT_EQ(layout.upgrade_buttons.size(), 3u);
    for (const auto& [stat, rect] : layout.upgrade_buttons) {
        EXPECT_TRUE(layout.selection.x <= rect.x && rect.x + rect.w <= layout.selection.x + layout.selection.w &&
                    layout.selection.y <= rect.y && rect.y + rect.h <= layout.selection.y + layout.selection.h)
            << to_string(stat);
    }
    auto tower = std::make_shared<Tower>("megaphone", 600.0, 400.0);
    GameTestAccess::towers(state) = {tower};
    ui.selected_tower = tower;
    const ScreenRect range_button = *find_rect(layout.upgrade_buttons, UpgradeStat::range);
    const ScreenRect damage_button = *find_rect(layout.upgrade_buttons, UpgradeStat::damage);
    ui.mouse = ScreenPoint{damage_button.x + 4, damage_button.y + 4};
    // The preview follows from the pointer, the layout and the tower, so it can be asked for
    // before a frame is drawn. Over the damage button there is no new range to show.
    EXPECT_EQ(previewed_range(*tower, ui, layout), std::nullopt);
    draw();
    // Straight right of the tower, where the preview ring would cross.
    const SDL_Rect ring_spot{600 + 138 - 3, 398, 6, 5};
    const int accent_without = count(ring_spot, ACCENT);
    ui.mouse = ScreenPoint{range_button.x + 4, range_button.y + 4};
    // The upgrade raises the range of 120 by 15 percent: 120 × 1.15 = 138.
    ASSERT_EQ(previewed_range(*tower, ui, layout), std::optional<double>(138.0));
    draw();
    EXPECT_GT(count(ring_spot, ACCENT), accent_without);
    ui.replay = ReplayShown{};
    EXPECT_EQ(previewed_range(*tower, ui, layout), std::nullopt) << "a replay takes no upgrades";
    ui.replay.reset();
    // The pointer is still on the range button, but the three damage upgrades have used up the
    // tower's levels. The stats share one level, so no range upgrade is left either.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(tower->upgrade(UpgradeStat::damage).ok);
    EXPECT_EQ(previewed_range(*tower, ui, layout), std::nullopt) << "nothing to buy at level 4";
}

TEST_F(HudTest, TheBoxOfAPieceBuiltInThisCountdownSaysItsGoldAllComesBack) {
    const SDL_Rect corner{186, 66, 84, 26};  // the box's top right, beside the name
    // The tower is placed through the game rather than made by hand, so the state knows it was
    // built in this countdown. Starting the wave below ends that, with the selection unchanged.
    ASSERT_TRUE(state.place_tower("megaphone", 300, 620).ok);
    ui.selected_tower = state.towers().back();
    draw();
    EXPECT_GT(count(corner, ACCENT), 10);
    ASSERT_TRUE(state.start_wave_early().ok);
    draw();
    EXPECT_EQ(count(corner, ACCENT), 0) << "its wave runs: the sale value";
}

TEST(HudTexts, EndlessAndDailyTexts) {
    EXPECT_EQ(reached_text(12, std::nullopt), "W12");
    EXPECT_EQ(reached_text(25, 31), "W25 ★ → W31");
    EXPECT_EQ(status_daily_text(std::nullopt, true), "오늘의 도전 [C]");
    // The date is shortened to month and day, and the key hint appears only while the flag is
    // true.
    EXPECT_EQ(status_daily_text("2026-12-16", true), "오늘의 도전 12-16 [C]");
    EXPECT_EQ(status_daily_text("2026-12-16", false), "오늘의 도전 12-16");
    EXPECT_EQ(end_hint_victory(), "F2 = 계속 (무한 모드)  |  " + std::string(END_HINT_UNRECORDED));
    // Built through entry_of because the variable's name hides the entry() function.
    HofEntry entry = entry_of("가온", 1200, 25, true);
    entry.daily = "2026-12-16";
    EXPECT_EQ(hof_line(2, entry), " 3. ★ 가온  1200점  W25  오늘의 도전 12-16");
    WaveProgress progress;
    progress.wave = 27;
    progress.phase = WavePhase::active;
    progress.spawned = 3;
    progress.total = 40;
    // A wave total of 0 stands for endless play: the total is left out and the endless mark takes
    // its place.
    EXPECT_EQ(status_wave_text(progress, 0), "Wave 27 (무한)  ·  3/40");
    GameLog log;
    log.start_date = "2026-12-16";
    log.seed = *daily_seed("2026-12-16");
    EXPECT_EQ(daily_date(log), "2026-12-16");
    // A log counts as a daily one only when its seed is the one derived from its start date. One
    // step away from it, the same date gives no daily date.
    log.seed += 1;
    EXPECT_EQ(daily_date(log), std::nullopt);
}

TEST(HudTexts, DifficultyTexts) {
    // The flag adds the key while the level can still be changed; without it the text ends at the
    // level.
    EXPECT_EQ(status_difficulty_text(Difficulty::normal, true), "난이도: 보통 [D]");
    EXPECT_EQ(status_difficulty_text(Difficulty::easy, true), "난이도: 쉬움 [D]");
    EXPECT_EQ(status_difficulty_text(Difficulty::hard, false), "난이도: 어려움");
}

TEST(HudTexts, Caret) {
    const struct {
        std::uint64_t ms;
        // The caret changes with each full 400 milliseconds: 399 is still in the first stretch and
        // 799 in the second, so the values test both sides of each change.
        const char* caret;
    } cases[] = {{0, "_"}, {399, "_"}, {400, " "}, {799, " "}, {800, "_"}};
    for (const auto& c : cases) EXPECT_EQ(caret(c.ms), c.caret) << c.ms;
}

}  // namespace
}  // namespace orvel
