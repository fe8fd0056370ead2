// The frame loop, event effects and the player's keys and clicks, on a whole
// App under SDL's dummy drivers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_fixture.hpp"
#include "support/barricade_test_access.hpp"
#include "support/game_snapshot.hpp"
#include "support/enemy_test_access.hpp"
#include "support/game_test_access.hpp"
#include "game/daily.hpp"
#include "game/frame_time.hpp"
#include "view/hof_panel.hpp"
#include "view/hud_layout.hpp"

namespace orvel {
namespace {

using testing::AppFixture;
using testing::GROUND;
using testing::OTHER_GROUND;
using testing::whole_state;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using AppFrame = AppFixture;
using AppKeys = AppFixture;
using AppClicks = AppFixture;
using AppCommands = AppFixture;
using AppEffects = AppFixture;
using AppTime = AppFixture;

// The zeroed event carries only its type and the window event id. The focus test hands it straight
// to App::handle, so it never passes through SDL's queue.
SDL_Event window_event(SDL_WindowEventID what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

using AppDifficulty = AppFixture;

// ---- frame loop -------------------------------------------------------------

TEST_F(AppFrame, ToastSetByInputIsShortenedByThatFramesDt) {
    SDL_Event key = testing::key_event(SDLK_1);
    // SDL copies the event into its queue, and the next frame takes it from there. The other tests
    // mostly call press, which goes straight to handle and runs no frame.
    SDL_PushEvent(&key);
    ASSERT_TRUE(app->frame(0.5));
    ASSERT_TRUE(ui().toast);
    EXPECT_EQ(ui().toast->message, "배치: 학생회 확성기");
    // The toast starts with 2.0 seconds and the same frame already takes off its 0.5, so input is
    // handled before toasts are counted down. The next frames leave 0.5 and then 0, where the
    // toast goes.
    EXPECT_DOUBLE_EQ(ui().toast->remaining, 1.5);
    app->frame(1.0);
    EXPECT_TRUE(ui().toast);
    app->frame(0.5);
    EXPECT_FALSE(ui().toast) << "removed at 0 seconds left";
}

// Quit is queued ahead of the key, so the key is reached only if the frame keeps reading after the
// quit. The false return asks the caller to stop, yet the clock still moves by the full 0.25.
TEST_F(AppFrame, QuitStillHandlesTheBatchAndRunsTheFrame) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event key = testing::key_event(SDLK_6);
    SDL_PushEvent(&quit);
    SDL_PushEvent(&key);
    const double before = game().time();
    EXPECT_FALSE(app->frame(0.25));
    EXPECT_EQ(ui().place_type, "barricade");
    EXPECT_DOUBLE_EQ(game().time(), before + 0.25);
}

TEST_F(AppFrame, PreviewOnlyLeftOfTheSidePanel) {
    press(SDLK_5);
    mouse = {400, 560};  // beside a road
    app->frame(0.0);
    ASSERT_TRUE(ui().ghost);
    EXPECT_TRUE(ui().ghost->ok);
    // The ghost carries the snapped position, not the mouse's, so the preview appears where the
    // piece would really stand.
    EXPECT_NE(ui().ghost->x, 400.0) << "a spike belt stands on the road's snap point";
    EXPECT_EQ(ui().ghost->range, TOWER_TYPES.at("spikes").range * game().map()->scale)
        << "the reach a belt placed here gets: the map's scale";

    // The panel's first column already counts as panel for the preview. A click at the same x
    // still places a tower, as the side panel test below pins down.
    mouse = {SIDE_PANEL_X, 300};
    app->frame(0.0);
    EXPECT_FALSE(ui().ghost);

    mouse = {400, 560};
    // The mouse goes back to the spot that gave a preview before, so the missing ghost can come
    // only from having left placement mode.
    press(SDLK_ESCAPE);
    app->frame(0.0);
    EXPECT_FALSE(ui().ghost) << "no preview in selection mode";
}

// Calls _ghost_at directly, with no mouse and no frame. With no road to snap to, the ghost is
// refused and keeps the asked-for point, so it can still be drawn under the mouse.
TEST_F(AppFrame, BarricadePreviewAwayFromRoads) {
    const PlacementGhost ghost = app->_ghost_at(GROUND.x, GROUND.y, "barricade");
    EXPECT_FALSE(ghost.ok);
    EXPECT_EQ(ghost.x, GROUND.x);
    EXPECT_EQ(ghost.y, GROUND.y);
    EXPECT_EQ(ghost.range, 20.0);
    // The same point takes a megaphone and refuses a cannon: whether a spot is valid depends on
    // the kind as well as on the place.
    EXPECT_TRUE(app->_ghost_at(GROUND.x, GROUND.y, "megaphone").ok);
    EXPECT_FALSE(app->_ghost_at(GROUND.x, GROUND.y, "cannon").ok);
}

TEST_F(AppFrame, EndedGameIsFrozenAndInputGoesToTheEndScreen) {
    // The status is set by hand, without playing to a loss. The full second passed to the frame
    // below must then leave the game's clock untouched.
    GameTestAccess::set_status(game(), GameStatus::gameover);
    const double time = game().time();
    app->frame(1.0);
    EXPECT_EQ(game().time(), time);
    press(SDLK_1);
    EXPECT_EQ(ui().mode, UiMode::select) << "hotkeys do nothing on the end screen";
}

// ---- keys ---------------------------------------------------------------------

TEST_F(AppKeys, DigitsChooseBuildKindsByHotkey) {
    press(SDLK_6);
    EXPECT_EQ(ui().mode, UiMode::place);
    EXPECT_EQ(ui().place_type, "barricade");
    EXPECT_EQ(toast(), "배치: 바리케이드");
    EXPECT_THAT(sounds, ElementsAre("ui"));

    // A second hotkey replaces the kind directly; no Escape is needed between two choices.
    press(SDLK_2);
    EXPECT_EQ(ui().place_type, "cannon");
    EXPECT_EQ(toast(), "배치: 옥상 대포");
}

// A refused choice must leave no trace but its toast: no placement mode, no kind and no sound.
// Otherwise the player would hold a piece that can't be built yet.
TEST_F(AppKeys, LockedKindOnlyTellsItsWave) {
    press(SDLK_7);
    EXPECT_EQ(toast(), "Wave 8부터 해금");
    EXPECT_EQ(ui().mode, UiMode::select);
    EXPECT_FALSE(ui().place_type);
    EXPECT_THAT(sounds, IsEmpty());
}

// The hint line tells the range of digit keys that choose build kinds.
TEST(AppHint, NamesEveryHotkey) {
    // The hint names the keys as one range from 1 to the table's size, which is true only if entry
    // i sits on digit i + 1 with no gap. A kind added out of order fails here.
    for (std::size_t i = 0; i < HOTKEYS.size(); ++i) EXPECT_EQ(HOTKEYS[i].first, SDLK_1 + static_cast<int>(i));
    const std::string range = "1~" + std::to_string(HOTKEYS.size()) + "=단축키";
    EXPECT_NE(hint_text().find(range), std::string::npos) << hint_text();
}

// None of these keys is a build hotkey: the keypad digits have keycodes of their own, and 9 and 0
// lie outside the range in use.
TEST_F(AppKeys, KeypadDigitsAndOtherKeysDoNothing) {
    for (SDL_Keycode key : {SDLK_KP_1, SDLK_KP_6, SDLK_9, SDLK_0, SDLK_a, SDLK_n, SDLK_RETURN}) press(key);
    EXPECT_EQ(ui().mode, UiMode::select);
    EXPECT_FALSE(ui().toast);
    EXPECT_THAT(sounds, IsEmpty());
}

TEST_F(AppKeys, ShiftMakesNoDifference) {
    press(SDLK_1, KMOD_LSHIFT);
    EXPECT_EQ(ui().place_type, "megaphone");
}

// The state is written directly so that placement, the open hall and a selection all hold at once.
// One Escape must then end the first two together; a right click, by contrast, drops the selection
// and leaves the hall open.
TEST_F(AppKeys, EscapeLeavesPlacementAndClosesTheHallButKeepsSelection) {
    auto tower = add_tower("megaphone", GROUND.x, GROUND.y);
    ui().selected_tower = tower;
    ui().mode = UiMode::place;
    ui().place_type = "cryo";
    ui().show_hof = true;
    press(SDLK_ESCAPE);
    EXPECT_EQ(ui().mode, UiMode::select);
    EXPECT_FALSE(ui().place_type);
    EXPECT_FALSE(ui().show_hof);
    EXPECT_EQ(ui().selected_tower, tower);
}

TEST_F(AppKeys, HTogglesTheHallAndReloadsItEachTime) {
    save_hof(hof_path(folder.path()), add_entry({}, HofEntry{"first", 10, 1, false, "2024-01-01", {}, {}}));
    press(SDLK_h);
    EXPECT_TRUE(ui().show_hof);
    ASSERT_EQ(ui().hof_entries.size(), 1u);
    // Removing the file between the two presses makes the second load visible: entries kept from
    // the first press would still number one.
    std::filesystem::remove(hof_path(folder.path()));
    press(SDLK_h);
    EXPECT_FALSE(ui().show_hof);
    EXPECT_TRUE(ui().hof_entries.empty()) << "reloaded on closing too";
}

TEST_F(AppKeys, TCyclesTheTargetModeOfTheSelectedTower) {
    auto tower = add_tower("megaphone", GROUND.x, GROUND.y);
    ui().selected_tower = tower;
    // Fixes the starting point of the cycle, so the test doesn't depend on the mode a new tower
    // gets.
    tower->set_target_mode(TargetMode::closest);
    press(SDLK_t);
    EXPECT_EQ(tower->target_mode(), TargetMode::first);
    EXPECT_EQ(toast(), "타겟: 선두");
    press(SDLK_t);
    EXPECT_EQ(tower->target_mode(), TargetMode::strongest);
    EXPECT_EQ(toast(), "타겟: 최강");
    // The third press passes through a mode that isn't checked, and the fourth is back at closest,
    // so the cycle has four modes.
    press(SDLK_t);
    press(SDLK_t);
    EXPECT_EQ(toast(), "타겟: 최근접");
}

// Each key meets a selection it can't use: T a barricade, R a tower, X and U nothing at all. They
// must stay silent, with no toast, sound or change of gold.
TEST_F(AppKeys, TRAndXWithoutAFittingSelectionDoNothing) {
    ASSERT_TRUE(game().place_barricade(400, 560).ok);
    ui().selected_bar = game().barricades().back();
    // Read after the barricade is paid for, so that its price doesn't count as a change.
    const int gold = game().gold();
    press(SDLK_t);
    ui().selected_bar.reset();
    ui().selected_tower = add_tower("megaphone", GROUND.x, GROUND.y);
    press(SDLK_r);
    ui().selected_tower.reset();
    press(SDLK_x);
    press(SDLK_u);
    EXPECT_FALSE(ui().toast);
    EXPECT_THAT(sounds, IsEmpty());
    EXPECT_EQ(game().gold(), gold);
}

// ---- clicks ---------------------------------------------------------------------

TEST_F(AppClicks, PlacementStaysOnWhileAnotherPieceIsAffordable) {
    struct Case {
        int gold;
        int left;
        UiMode mode;
    };
    // A megaphone costs 200. From 450 the 250 left buys another and placement stays on; from 350
    // the 150 left does not; from 400 exactly 200 is left, which still counts as enough.
    for (const Case c : {Case{450, 250, UiMode::place}, Case{350, 150, UiMode::select}, Case{400, 200, UiMode::place}}) {
        SCOPED_TRACE(c.gold);
        app->reset();
        sounds.clear();
        GameTestAccess::set_gold(game(), c.gold);
        press(SDLK_1);
        click(GROUND);
        EXPECT_EQ(game().gold(), c.left);
        EXPECT_EQ(ui().mode, c.mode);
        EXPECT_EQ(ui().place_type.has_value(), c.mode == UiMode::place);
        // Clicks only queue the game's events, as no frame runs here. Handling them by hand shows
        // that the placement event adds no second "place" to the one the click already played.
        app->_process_events();
        EXPECT_THAT(sounds, ElementsAre("ui", "place")) << "the placement event does not play it twice";
    }
}

TEST_F(AppClicks, RefusedPlacementsTellWhyAndStayInPlacement) {
    struct Case {
        const char* hotkey_kind;
        SDL_Keycode key;
        SDL_Point at;
        int gold;
        const char* message;
    };
    const Case cases[] = {
        {"megaphone", SDLK_1, GROUND, 100, "골드 부족"},
        {"megaphone", SDLK_1, {700, 480}, 520, "배치 불가 위치"},
        {"barricade", SDLK_6, GROUND, 520, "도로 위만 가능"},
    };
    // The rounds share one game and placement mode stays on between them, so each hotkey replaces
    // the kind left by the round before. Every refusal must keep the mode, so that the player can
    // try another spot.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hotkey_kind);
        GameTestAccess::set_gold(game(), c.gold);
        press(c.key);
        click(c.at);
        EXPECT_EQ(toast(), c.message);
        EXPECT_EQ(ui().mode, UiMode::place);
        EXPECT_EQ(ui().place_type, c.hotkey_kind);
    }
    GameTestAccess::set_gold(game(), 520);
    press(SDLK_1);
    click(GROUND);
    // The first click leaves 320 gold, enough for another megaphone, so placement is still on and
    // this click tries to build 10 pixels from the tower just placed.
    click(GROUND.x + 10, GROUND.y);
    EXPECT_EQ(toast(), "이미 점유됨");
}

TEST_F(AppClicks, SelectionRadiusIsStrictlyUnder28Pixels) {
    auto tower = add_tower("megaphone", GROUND.x, GROUND.y);
    click(GROUND.x + 27, GROUND.y);
    EXPECT_EQ(ui().selected_tower, tower);
    // At exactly 28 pixels the click misses. A miss is not ignored: it clears the selection made
    // one pixel closer.
    click(GROUND.x + 28, GROUND.y);
    EXPECT_FALSE(ui().selected_tower);
    EXPECT_FALSE(ui().selected_bar);
}

TEST_F(AppClicks, TowerWinsATieWithABarricade) {
    ASSERT_TRUE(game().place_barricade(400, 560).ok);
    auto bar = game().barricades().back();
    // A barricade can be built only on a road, so it is built at a valid spot and then moved to
    // where the distances are easy to count.
    BarricadeTestAccess::place(*bar, 500, 300);
    auto tower = add_tower("megaphone", 480, 300);
    // At x 490 both pieces are 10 pixels away and the tower is taken. At 491 the tower is 11 away
    // and the barricade 9, so the barricade is taken.
    click(490, 300);
    EXPECT_EQ(ui().selected_tower, tower);
    EXPECT_FALSE(ui().selected_bar);
    click(491, 300);
    EXPECT_EQ(ui().selected_bar, bar) << "a barricade strictly closer wins";
    EXPECT_FALSE(ui().selected_tower);
}

TEST_F(AppClicks, ShopRowsChooseAndButtonsPlayUi) {
    click(centre_of(ui().shop_rects, "cryo"));
    EXPECT_EQ(ui().place_type, "cryo");
    // A locked row tells its wave and keeps the cryo chosen before; it doesn't drop the player out
    // of placement.
    click(centre_of(ui().shop_rects, "gavel"));
    EXPECT_EQ(toast(), "Wave 5부터 해금");
    EXPECT_EQ(ui().place_type, "cryo");
    sounds.clear();
    click(centre_of(ui().buttons, UiButton::hof));
    EXPECT_TRUE(ui().show_hof);
    EXPECT_THAT(sounds, ElementsAre("ui"));
}

// An open hall swallows the click. The points aimed at would otherwise choose a kind and start the
// first wave, so an unchanged mode and a wave count of 0 prove that nothing behind the panel was
// reached.
TEST_F(AppClicks, AnyClickOnlyClosesAnOpenHall) {
    ui().show_hof = true;
    click(centre_of(ui().shop_rects, "cryo"));
    EXPECT_FALSE(ui().show_hof);
    EXPECT_EQ(ui().mode, UiMode::select);
    ui().show_hof = true;
    click(centre_of(ui().buttons, UiButton::start));
    EXPECT_FALSE(ui().show_hof);
    EXPECT_EQ(game().wm().current, 0);
    EXPECT_THAT(sounds, IsEmpty());
}

TEST_F(AppClicks, StartButtonDuringCountdownAndDuringAWave) {
    click(centre_of(ui().buttons, UiButton::start));
    EXPECT_EQ(game().wm().current, 1);
    // 18 s left: 36 early bonus, and 6 interest on 520 gold.
    EXPECT_EQ(game().gold(), 520 + 42);
    app->_process_events();
    // The start's event alone reports it: one wave sound, the bonus toast.
    EXPECT_THAT(sounds, ElementsAre("ui", "wave"));
    EXPECT_EQ(toast(), "Wave 1! (+42G)");
    // Handling events empties the queue, so a second pass finds nothing to report again.
    app->_process_events();
    EXPECT_THAT(sounds, ElementsAre("ui", "wave")) << "reported once";

    sounds.clear();
    // The button still clicks audibly when the wave can't be started; only the toast tells of the
    // refusal.
    click(centre_of(ui().buttons, UiButton::start));
    EXPECT_EQ(toast(), "지금은 시작할 수 없음");
    EXPECT_THAT(sounds, ElementsAre("ui"));
}

TEST_F(AppClicks, SidePanelClicksAreIgnoredButX1060StillPlaces) {
    press(SDLK_1);
    // One pixel inside the panel the click is dropped although placement is on. At SIDE_PANEL_X
    // itself it still reaches the map, so the bound for clicks is strict.
    click(SIDE_PANEL_X + 1, 300);
    EXPECT_TRUE(game().towers().empty());
    click(SIDE_PANEL_X, 300);
    ASSERT_EQ(game().towers().size(), 1u);
    EXPECT_EQ(game().towers()[0]->x(), SIDE_PANEL_X);
}

// The HUD's panels lie over the map: a click or the mouse there never means the
// map below, even where a tower could stand.
TEST_F(AppClicks, HudPanelsAreNeverTheMap) {
    struct Case {
        const char* where;
        SDL_Point at;
    };
    const Case cases[] = {
        {"status bar", {1000, 25}},
        {"status bar's bottom left", {20, 51}},
        {"gap between two buttons", {222, 686}},
        {"gap between sell and upgrade", {334, 670}},
    };
    // Enough gold for every attempt, so a click that builds nothing was stopped by the panel and
    // not by the price.
    GameTestAccess::set_gold(game(), 100000);
    press(SDLK_1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // Guards the test itself: if the ground here refused a megaphone anyway, the checks below
        // would pass without showing anything about the panels.
        ASSERT_TRUE(app->_ghost_at(c.at.x, c.at.y, "megaphone").ok) << "a megaphone could stand below";
        mouse = c.at;
        // A frame of zero length updates the preview for the new mouse position without moving the
        // game's clock.
        app->frame(0.0);
        EXPECT_FALSE(ui().ghost) << "no preview over a panel";
        click(c.at);
        EXPECT_TRUE(game().towers().empty());
        EXPECT_EQ(game().gold(), 100000);
    }
    // Just outside the status bar the map takes the click again.
    click(700, 53);
    EXPECT_EQ(game().towers().size(), 1u);

    // The selection box hides the tower it does not describe.
    press(SDLK_ESCAPE);
    auto described = add_tower("megaphone", GROUND.x, GROUND.y);
    add_tower("megaphone", 150, 150);
    click(GROUND);
    ASSERT_EQ(ui().selected_tower, described);
    app->frame(0.0);
    // The second tower stands exactly at the clicked point. If the click got through to the map,
    // that tower would become the selection.
    click(150, 150);
    EXPECT_EQ(ui().selected_tower, described) << "a click on the selection box changes nothing";
}

TEST_F(AppClicks, RightClickCancelsEverythingButTheHall) {
    ui().selected_tower = add_tower("megaphone", GROUND.x, GROUND.y);
    ui().mode = UiMode::place;
    ui().place_type = "megaphone";
    ui().show_hof = true;
    click(GROUND.x, GROUND.y, SDL_BUTTON_RIGHT);
    EXPECT_EQ(ui().mode, UiMode::select);
    EXPECT_FALSE(ui().place_type);
    EXPECT_FALSE(ui().selected_tower);
    EXPECT_TRUE(ui().show_hof);
    // The middle button does nothing, not even close the hall as a left click would.
    click(GROUND.x, GROUND.y, SDL_BUTTON_MIDDLE);
    EXPECT_TRUE(ui().show_hof);
}

// ---- commands on the selection ----------------------------------------------------

TEST_F(AppCommands, UpgradeRaisesDamageOrTellsItCannot) {
    auto tower = add_tower("megaphone", GROUND.x, GROUND.y);
    ui().selected_tower = tower;
    press(SDLK_u);
    EXPECT_EQ(toast(), "강화! -120G");
    EXPECT_EQ(tower->up().damage, 1);
    EXPECT_EQ(game().gold(), 400);
    EXPECT_THAT(sounds, ElementsAre("ui"));

    // Upgrading the tower directly goes round the game's purse. With the paid upgrade this makes
    // three, and a tower starts at level 1, so it now stands at the top level, 4.
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(tower->upgrade(UpgradeStat::damage).ok);  // level 4: no gold taken
    press(SDLK_u);
    EXPECT_EQ(toast(), "강화 불가");
    EXPECT_EQ(game().gold(), 400);
}

// U, I and O, and the three buttons of the selection box, each buy their own
// stat; a greyed button (gold short, or level 4) buys nothing.
TEST_F(AppCommands, EachUpgradeKeyAndButtonBuysItsStat) {
    // The upgrade buttons are found from the layout for a 1280 by 720 window, not from the rects
    // the last frame stored.
    const HudLayout layout = hud_layout(1280, 720);
    struct Case {
        const char* how;
        std::optional<SDL_Keycode> key;  // else a click on the stat's button
        UpgradeStat stat;
    };
    const Case cases[] = {
        {"U", SDLK_u, UpgradeStat::damage},          {"I", SDLK_i, UpgradeStat::fire},
        {"O", SDLK_o, UpgradeStat::range},           {"damage button", std::nullopt, UpgradeStat::damage},
        {"fire button", std::nullopt, UpgradeStat::fire}, {"range button", std::nullopt, UpgradeStat::range},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Each round gets a fresh tower and full gold, so the price is the first upgrade's 120
        // every time. The round before ended on a refusal, so the success toast checked below must
        // be a new one.
        GameTestAccess::towers(game()).clear();
        GameTestAccess::set_gold(game(), 520);
        auto tower = add_tower("megaphone", GROUND.x, GROUND.y);
        ui().selected_tower = tower;
        sounds.clear();
        // find_rect returns null for a key it doesn't find, so this dereference relies on the
        // layout holding a button for each of the three stats.
        const ScreenRect button = *find_rect(layout.upgrade_buttons, c.stat);
        const auto upgrade = [&] {
            if (c.key) press(*c.key);
            else click(button.x + button.w / 2, button.y + button.h / 2);
        };
        upgrade();
        EXPECT_EQ(toast(), "강화! -120G");
        EXPECT_EQ(game().gold(), 400);
        // The three counts add up to 1 and the chosen stat's own count is 1, so the other two must
        // be 0.
        EXPECT_EQ(tower->up().damage + tower->up().fire + tower->up().range, 1);
        EXPECT_EQ(c.stat == UpgradeStat::damage ? tower->up().damage
                  : c.stat == UpgradeStat::fire ? tower->up().fire
                                                : tower->up().range,
                  1);
        EXPECT_THAT(sounds, ElementsAre("ui"));
        EXPECT_EQ(ui().selected_tower, tower) << "the click selects nothing else";

        // One gold short of the price: the upgrade must be refused whole, with level and gold
        // unchanged.
        GameTestAccess::set_gold(game(), 219);  // the next one costs 220
        upgrade();
        EXPECT_EQ(toast(), "강화 불가");
        EXPECT_EQ(tower->level(), 2);
        EXPECT_EQ(game().gold(), 219);
    }
    // I and O leave a barricade alone.
    ASSERT_TRUE(game().place_barricade(400, 560).ok);
    ui().selected_tower.reset();
    ui().selected_bar = game().barricades().back();
    GameTestAccess::set_gold(game(), 1000);
    press(SDLK_i);
    press(SDLK_o);
    EXPECT_EQ(ui().selected_bar->tier(), 0);
    EXPECT_EQ(game().gold(), 1000);
}

TEST_F(AppCommands, SellTowerRefundsAndClearsSelection) {
    press(SDLK_1);
    click(GROUND);
    // With 320 gold left, placement is still on and the next click would try to build on the
    // occupied spot. Escape turns that click into a selection.
    press(SDLK_ESCAPE);
    click(GROUND);
    ASSERT_TRUE(ui().selected_tower);
    press(SDLK_SPACE);  // its wave runs: the sale value
    sounds.clear();
    press(SDLK_x);
    // The megaphone cost 200, so a running wave returns only part of its price. In the countdown
    // the same tower gives back everything, as the next test shows.
    EXPECT_EQ(toast(), "환불 +110G");
    EXPECT_FALSE(ui().selected_tower);
    EXPECT_TRUE(game().towers().empty());
    EXPECT_THAT(sounds, ElementsAre("ui"));
}

TEST_F(AppCommands, InItsCountdownAPieceSellsForAllItsGold) {
    press(SDLK_1);
    click(GROUND);
    press(SDLK_ESCAPE);
    click(GROUND);
    ASSERT_TRUE(ui().selected_tower);
    press(SDLK_u);
    press(SDLK_x);
    // The refund covers the 200 for the tower and the 120 for its upgrade, which brings the gold
    // back to the starting 520.
    EXPECT_EQ(toast(), "환불 +320G");
    EXPECT_EQ(game().gold(), 520);
    EXPECT_TRUE(game().towers().empty());

    ASSERT_TRUE(game().place_barricade(400, 560).ok);
    ui().selected_bar = game().barricades().back();
    press(SDLK_x);
    EXPECT_EQ(toast(), "환불 +" + std::to_string(Barricade::base_cost()) + "G");
    EXPECT_EQ(game().gold(), 520);
}

// Moves are taken back newest first: the upgrade for 120, then the placement for 200, until the
// gold is 520 again. Either Ctrl key works. Starting the wave ends it, even for a tower placed
// just before.
TEST_F(AppCommands, CtrlZTakesBackTheCountdownsLastPlacementOrUpgrade) {
    press(SDLK_z, KMOD_LCTRL);
    EXPECT_EQ(toast(), "되돌릴 것 없음");
    press(SDLK_1);
    click(GROUND);
    press(SDLK_ESCAPE);
    click(GROUND);
    ASSERT_TRUE(ui().selected_tower);
    press(SDLK_o);
    ASSERT_EQ(ui().selected_tower->level(), 2);
    press(SDLK_z);
    EXPECT_EQ(ui().selected_tower->level(), 2) << "Z alone does nothing";
    sounds.clear();
    press(SDLK_z, KMOD_RCTRL);
    EXPECT_EQ(toast(), "강화 취소 +120G");
    EXPECT_EQ(ui().selected_tower->level(), 1);
    EXPECT_THAT(sounds, ElementsAre("ui"));
    press(SDLK_z, KMOD_LCTRL);
    EXPECT_EQ(toast(), "배치 취소 +200G");
    EXPECT_TRUE(game().towers().empty());
    // The selection shares ownership of the tower, so taking the tower out of the game would not
    // clear it by itself.
    EXPECT_FALSE(ui().selected_tower) << "a piece taken back is no longer selected";
    EXPECT_EQ(game().gold(), 520);
    // Once the wave starts the countdown's moves stay.
    press(SDLK_1);
    click(GROUND);
    press(SDLK_SPACE);
    press(SDLK_z, KMOD_LCTRL);
    EXPECT_EQ(toast(), "되돌릴 것 없음");
    EXPECT_EQ(game().towers().size(), 1u);
}

TEST_F(AppCommands, BarricadeUpgradeRepairAndSale) {
    ASSERT_TRUE(game().place_barricade(400, 560).ok);
    auto bar = game().barricades().back();
    ui().selected_bar = bar;
    press(SDLK_u);
    // The barricade took 100 of the 520 gold, so whatever else is gone is the upgrade's price.
    // Deriving it this way keeps the test free of that number.
    EXPECT_EQ(toast(), "바리케이드 강화 -" + std::to_string(520 - 100 - game().gold()) + "G");
    BarricadeTestAccess::set_hp(*bar, bar->hp() - 100);
    press(SDLK_r);
    EXPECT_EQ(toast(), "수리 -15G");
    press(SDLK_x);
    // rfind with position 0 matches only at the start, so this checks the prefix and leaves the
    // amount open.
    EXPECT_EQ(toast().rfind("환불 +", 0), 0u);
    EXPECT_FALSE(ui().selected_bar);
}

TEST_F(AppCommands, BrokenSelectedBarricade) {
    ASSERT_TRUE(game().place_barricade(400, 560).ok);
    auto bar = game().barricades().back();
    ui().selected_bar = bar;
    bar->take_damage(bar->hp() + 1);
    // No tick runs in this test, so the broken barricade is removed by hand. The selection still
    // holds a shared pointer to it, which is how a key can act on a piece the game no longer has.
    GameTestAccess::barricades(game()).clear();  // the tick's purge
    const int gold = game().gold();
    press(SDLK_x);
    EXPECT_FALSE(ui().toast);
    press(SDLK_r);
    EXPECT_FALSE(ui().toast);
    // Sale and repair pass over the broken piece in silence, while an upgrade answers that it
    // can't be done. None of the three touches the gold or the selection.
    press(SDLK_u);
    EXPECT_EQ(toast(), "강화 불가");
    EXPECT_EQ(ui().selected_bar, bar);
    EXPECT_EQ(game().gold(), gold);
}

// ---- events and shots --------------------------------------------------------------

TEST_F(AppEffects, KillEventWithAndWithoutEnemy) {
    // A kill event may come without its enemy. The sound needs no position and still plays; the
    // particles and the floating gold do, and are left out.
    GameTestAccess::emit(game(), EnemyKilledEvent{nullptr, 5});
    app->_process_events();
    EXPECT_THAT(sounds, ElementsAre("hit"));
    EXPECT_TRUE(app->renderer->particles.empty());
    EXPECT_TRUE(app->renderer->floats.empty());

    auto enemy = game().add_enemy("freshman");
    EnemyTestAccess::place(*enemy, 200, 300);
    GameTestAccess::emit(game(), EnemyKilledEvent{enemy, 12});
    app->_process_events();
    EXPECT_EQ(app->renderer->particles.size(), 12u);
    ASSERT_EQ(app->renderer->floats.size(), 1u);
    EXPECT_EQ(app->renderer->floats[0].text, "+12");
    EXPECT_EQ(app->renderer->floats[0].x, 200);
    // The text starts 20 pixels above the enemy, which stands at y 300; screen y grows downwards.
    EXPECT_EQ(app->renderer->floats[0].y, 280);
}

TEST_F(AppEffects, EventsBecomeSoundsShakeAndToasts) {
    GameTestAccess::emit(game(), MuseumDamageEvent{3});
    GameTestAccess::emit(game(), WaveStartEvent{4, 20, 0, std::nullopt});
    GameTestAccess::emit(game(), WaveClearedEvent{4});
    GameTestAccess::emit(game(), GameoverEvent{100, 4});
    app->_process_events();
    // Four events give three sounds: clearing a wave has none of its own, only the toast that
    // replaces the wave start's.
    EXPECT_THAT(sounds, ElementsAre("leak", "wave", "explode"));
    // By the formula used below, 3 damage alone gives 1.2 + 3 * 0.4 = 2.4, so another event of the
    // batch raised the shake. Nor is 2.5 a ceiling, since 5 damage gives 3.2.
    EXPECT_DOUBLE_EQ(app->renderer->shake, 2.5);
    EXPECT_EQ(toast(), "Wave 4 격퇴!");

    app->reset();
    app->renderer->shake = 0;
    GameTestAccess::emit(game(), MuseumDamageEvent{5});
    app->_process_events();
    EXPECT_DOUBLE_EQ(app->renderer->shake, 1.2 + 5 * 0.4);
    GameTestAccess::emit(game(), WaveStartEvent{2, 9, 0, std::nullopt});
    app->_process_events();
    EXPECT_EQ(toast(), "Wave 2 시작!");
}

TEST_F(AppEffects, ShotsBecomeStreaksAndBursts) {
    auto enemy = game().add_enemy("freshman");
    EnemyTestAccess::place(*enemy, 250, 260);
    auto cannon = add_tower("cannon", 200, 200);
    auto spikes = add_tower("spikes", 240, 260);

    // Shots are fed in directly, without a tower firing. The spike belt's shot makes 4 particles
    // at once and neither sound nor projectile, unlike the cannon's below.
    app->_on_shot(Shot{spikes, enemy, {enemy}, true});
    EXPECT_EQ(app->renderer->particles.size(), 4u);
    EXPECT_THAT(sounds, IsEmpty());

    app->_on_shot(Shot{cannon, enemy, {enemy}, false});
    EXPECT_THAT(sounds, ElementsAre("shoot"));
    ASSERT_EQ(app->renderer->projectiles.size(), 1u);
    EXPECT_EQ(app->renderer->projectiles[0].x, 200);
    EXPECT_EQ(app->renderer->projectiles[0].tx, 250);
    EXPECT_EQ(app->renderer->particles.size(), 4u + 8u) << "splash towers burst at the target";

    // A shot lacking its tower or its enemy has no start or no end to draw between, so it is
    // skipped whole; the sound count stays at 1.
    app->_on_shot(Shot{nullptr, enemy, {}, false});
    app->_on_shot(Shot{cannon, nullptr, {}, false});
    EXPECT_EQ(sounds.size(), 1u);
}

// Everything that belongs to the finished game is dropped, the typed name and the saved mark
// included, so the next game can be recorded afresh. The loaded hall entries outlive it.
TEST_F(AppEffects, ResetStartsANewGameAndKeepsTheHall) {
    ui().hof_entries = {HofEntry{"kept", 1, 1, false, "2024-01-01", {}, {}}};
    ui().name_input = "abc";
    ui().hof_saved = true;
    ui().show_hof = true;
    GameTestAccess::set_gold(game(), 5);
    app->reset();
    EXPECT_EQ(game().gold(), 520);
    EXPECT_EQ(ui().hof_entries.size(), 1u);
    EXPECT_EQ(ui().name_input, "");
    EXPECT_FALSE(ui().hof_saved);
    EXPECT_FALSE(ui().show_hof);
    EXPECT_EQ(toast(), "새 게임 시작!");
}

// ---- time control ----------------------------------------------------------------

// At 2x each frame runs two whole ticks of its time: the same inputs end
// exactly as at 1x with every frame time played twice.
TEST_F(AppTime, TwiceTheSpeedEndsExactlyAsOnceWithEveryFramePlayedTwice) {
    // The list holds frames at and above the quarter-second cap: 0.6 counts as 0.25. The runs can
    // agree only if the cap applies to the frame's time before the speed multiplies it.
    const std::vector<double> frame_times{1.0 / 60, 0.1, 0.25, 0.033, 0.6, 0.017, 0.05};
    const auto play = [&](int speed, int repeats) {
        // Each run draws from a new source with the same seed, so both see the same random numbers
        // and any difference comes from the ticks.
        RandomSource source{2024};
        app->state = std::make_unique<GameState>(GameOptions{.gold = 5000, .rng = source.fn()});
        ui().speed = speed;
        // Towers by the entrance road, at the first spots that take them.
        const char* kinds[] = {"megaphone", "cryo", "megaphone"};
        std::size_t placed = 0;
        for (int x = 100; x < 420 && placed < std::size(kinds); x += 30)
            for (int y : {90, 210, 240})
                if (placed < std::size(kinds) && game().place_tower(kinds[placed], x, y).ok) ++placed;
        // The search above takes the first free spots it finds. This makes sure that all three
        // towers were built, as a run with fewer would show less.
        EXPECT_EQ(placed, std::size(kinds));
        press(SDLK_SPACE);
        for (int round = 0; round < 14; ++round)
            for (double dt : frame_times)
                for (int i = 0; i < repeats; ++i) app->frame(dt);
        return whole_state(game());
    };
    // One run plays every frame time twice at 1x, the other once at 2x. The whole state is
    // compared as text, so even a small rounding difference between them would show.
    const std::string once = play(1, 2);
    const std::string twice = play(2, 1);
    EXPECT_EQ(once, twice);
    // Two runs in which nothing happened would be equal too; these checks on the second run rule
    // that out.
    EXPECT_GT(game().score(), 0) << "towers have killed";
    EXPECT_GT(game().wm().spawned, 0) << "the wave has come";
}

TEST_F(AppTime, AFrameCountsForAtMostAQuarterSecond) {
    const double before = game().time();
    app->frame(5.0);
    EXPECT_DOUBLE_EQ(game().time(), before + MAX_FRAME_DT);
    ui().speed = 3;
    app->frame(0.1);
    // At 3x a frame of 0.1 adds 0.3, more than the quarter second, so the cap limits the frame's
    // real time and not the game time it yields.
    EXPECT_NEAR(game().time(), before + MAX_FRAME_DT + 0.3, 1e-12);
}

TEST_F(AppTime, PausedTheGameStandsButCommandsToastsAndSoundsGoOn) {
    press(SDLK_p);
    ASSERT_TRUE(ui().paused);
    const double time = game().time();
    const double countdown = game().wm().intermission_left;
    app->renderer->float_text(500, 300, "+10");
    app->frame(0.5);
    EXPECT_EQ(game().time(), time);
    EXPECT_EQ(game().wm().intermission_left, countdown);
    ASSERT_EQ(app->renderer->floats.size(), 1u);
    EXPECT_EQ(app->renderer->floats[0].y, 300) << "effects hold still";

    sounds.clear();
    press(SDLK_1);
    EXPECT_EQ(toast(), "배치: 학생회 확성기");
    click(GROUND);
    EXPECT_EQ(game().towers().size(), 1u);
    press(SDLK_SPACE);
    EXPECT_EQ(game().wm().current, 1) << "an early start works while paused";
    // Two seconds pass and the wave's toast is still there afterwards, so it appeared too late in
    // this frame to be counted down by it.
    app->frame(2.0);
    EXPECT_EQ(game().time(), time);
    EXPECT_THAT(sounds, ElementsAre("ui", "place", "wave"));
    EXPECT_TRUE(game().events().empty()) << "the commands' events are handled in their frame";
    EXPECT_EQ(toast().rfind("Wave 1! (+", 0), 0u) << "the start's event brings its toast";
    // The toast's whole 2 seconds go in this one frame. Under the game's quarter-second cap it
    // would still be showing.
    app->frame(2.0);
    EXPECT_FALSE(ui().toast) << "toasts count real time, uncapped";

    press(SDLK_p);
    EXPECT_FALSE(ui().paused);
    app->frame(0.1);
    EXPECT_DOUBLE_EQ(game().time(), time + 0.1);
}

TEST_F(AppTime, KeysAndButtonsPauseAndCycleTheSpeed) {
    // From 1x the presses give 2, 3, back to 1, and 2 again, which leaves the speed at 2 for the
    // button below to raise to 3.
    for (int expected : {2, 3, 1, 2}) {
        press(SDLK_f);
        EXPECT_EQ(ui().speed, expected);
    }
    sounds.clear();
    app->frame(0.0);
    click(centre_of(ui().buttons, UiButton::speed));
    EXPECT_EQ(ui().speed, 3);
    click(centre_of(ui().buttons, UiButton::pause));
    EXPECT_TRUE(ui().paused);
    click(centre_of(ui().buttons, UiButton::pause));
    EXPECT_FALSE(ui().paused);
    EXPECT_THAT(sounds, ElementsAre("ui", "ui", "ui"));
    // After the design's four, before the status bar's level item.
    EXPECT_EQ(ui().buttons[HUD_BUTTONS.size() - 1].key, UiButton::speed);

    const double time = game().time();
    app->frame(0.01);
    EXPECT_NEAR(game().time(), time + 0.03, 1e-12) << "three ticks of the frame's time";

    press(SDLK_p);
    app->reset();
    EXPECT_FALSE(ui().paused) << "a new game starts unpaused at 1x";
    EXPECT_EQ(ui().speed, 1);
}

TEST_F(AppTime, LosingFocusOrMinimisingPausesUntilThePlayerResumes) {
    for (SDL_WindowEventID what : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
        SCOPED_TRACE(what);
        // Nothing but the player lifts the pause, so it would carry over from the round before and
        // hide a window event that does nothing.
        ui().paused = false;
        app->handle(window_event(what));
        EXPECT_TRUE(ui().paused);
        app->handle(window_event(SDL_WINDOWEVENT_FOCUS_GAINED));
        app->handle(window_event(SDL_WINDOWEVENT_RESTORED));
        app->frame(0.1);
        EXPECT_TRUE(ui().paused) << "only the player resumes";
    }
}

// ---- level of play ---------------------------------------------------------

TEST_F(AppDifficulty, DCyclesTheLevelBeforeTheFirstWaveWithAFreshGame) {
    EXPECT_EQ(game().difficulty(), Difficulty::normal);
    const std::vector<std::pair<Difficulty, std::string>> cycle{
        {Difficulty::hard, "난이도: 어려움"}, {Difficulty::easy, "난이도: 쉬움"}, {Difficulty::normal, "난이도: 보통"}};
    for (const auto& [level, message] : cycle) {
        // Gold that no level starts with: if the key only changed the level without a new game,
        // the 3 would remain and the next checks would fail.
        GameTestAccess::set_gold(game(), 3);
        press(SDLK_d);
        EXPECT_EQ(game().difficulty(), level);
        EXPECT_EQ(game().gold(), difficulty_rules(level).gold) << "the level's own start";
        EXPECT_EQ(game().museum_hp(), difficulty_rules(level).museum_hp);
        EXPECT_EQ(toast(), message);
    }
}

TEST_F(AppDifficulty, AClickOnTheStatusBarItemDoesWhatDDoes) {
    click(centre_of(ui().buttons, UiButton::difficulty));
    EXPECT_EQ(game().difficulty(), Difficulty::hard);
    EXPECT_THAT(sounds, ElementsAre("ui"));
}

TEST_F(AppDifficulty, TheLevelIsFixedOnceAWaveHasStartedAndKeptByANewGame) {
    // From normal the first press gives hard and the second easy. Easy is not the default, so the
    // reset at the end can show that the level is kept.
    press(SDLK_d);
    press(SDLK_d);
    ASSERT_EQ(game().difficulty(), Difficulty::easy);
    press(SDLK_SPACE);
    ASSERT_EQ(game().wm().current, 1);
    const int gold = game().gold();
    press(SDLK_d);
    EXPECT_EQ(game().difficulty(), Difficulty::easy);
    EXPECT_EQ(game().gold(), gold);
    EXPECT_EQ(game().wm().current, 1) << "the running game goes on";
    app->frame(0.0);
    // Once the level is fixed its item leaves the laid-out buttons, so there is nothing left to
    // click. The list changes only with a frame, hence the one above.
    EXPECT_EQ(find_rect(ui().buttons, UiButton::difficulty), nullptr);

    app->reset();
    EXPECT_EQ(game().difficulty(), Difficulty::easy);
    EXPECT_EQ(game().gold(), difficulty_rules(Difficulty::easy).gold);
}

// Building in the countdown and then changing the level throws the building
// away: D asks first, and the pause stays as the player left it.
TEST_F(AppDifficulty, AfterBuildingDAsksFirstAndKeepsThePause) {
    press(SDLK_p);
    ASSERT_TRUE(ui().paused);
    press(SDLK_d);
    EXPECT_EQ(game().difficulty(), Difficulty::hard) << "nothing built: no question";
    EXPECT_TRUE(ui().paused);

    mouse = GROUND;
    press(SDLK_1);
    click(GROUND);
    ASSERT_EQ(game().towers().size(), 1u);
    press(SDLK_d);
    EXPECT_EQ(toast(), CONFIRM_LEVEL_TOAST);
    EXPECT_EQ(game().difficulty(), Difficulty::hard);
    EXPECT_EQ(game().towers().size(), 1u);
    press(SDLK_u);  // any other key cancels
    // The question counts only for the very next key. U dropped it, so this D asks again and the
    // tower stays; the D after it follows directly and is taken as the answer.
    press(SDLK_d);
    EXPECT_EQ(game().towers().size(), 1u) << "asked again after the cancel";
    press(SDLK_d);
    EXPECT_EQ(game().difficulty(), Difficulty::easy);
    EXPECT_TRUE(game().towers().empty());
    EXPECT_TRUE(ui().paused) << "the pause is the player's";
}

// ---- panels that hold the clock -------------------------------------------

TEST_F(AppKeys, TheHallOfFameAndTheHelpStandTheGameStill) {
    // F1 turns to the codex before it closes: the game waits on both pages.
    struct Case {
        SDL_Keycode key;
        int presses_to_close;
    };
    for (const Case& c : {Case{SDLK_h, 1}, Case{SDLK_F1, 2}}) {
        SCOPED_TRACE(SDL_GetKeyName(c.key));
        // Read anew in each round, because the round before ended with the clock running for half
        // a second.
        const double countdown = game().wm().progress().remaining.value_or(0.0);
        press(c.key);
        app->frame(1.0);
        // Presses that turn a page without closing the panel: none for H, one for F1. The press
        // after the loop is the one that closes it.
        for (int i = 1; i < c.presses_to_close; ++i) {
            press(c.key);
            app->frame(1.0);
        }
        EXPECT_EQ(game().wm().progress().remaining.value_or(0.0), countdown) << "the countdown waits";
        EXPECT_FALSE(ui().paused) << "the player's own pause is untouched";
        press(c.key);
        app->frame(0.5);
        EXPECT_LT(game().wm().progress().remaining.value_or(0.0), countdown) << "closing resumes";
    }
    // Paused by the player: closing the panel leaves it paused.
    press(SDLK_p);
    press(SDLK_h);
    press(SDLK_h);
    const double time = game().time();
    app->frame(0.5);
    EXPECT_TRUE(ui().paused);
    EXPECT_EQ(game().time(), time);
}

TEST_F(AppKeys, TheHallOfFameShowsOneLevelAtATimeAndTabCycles) {
    std::vector<HofRecord> records;
    const Difficulty levels[] = {Difficulty::easy, Difficulty::normal, Difficulty::hard};
    for (int i = 0; i < 3; ++i) {
        // The records go in as p0 easy, p1 normal and p2 hard, with falling numbers, so the hard
        // one is not at the front of the list.
        HofEntry entry{"p" + std::to_string(i), 100 * (3 - i), 11 - i, false, "2024-01-01", {}, {}};
        entry.difficulty = levels[i];
        records = add_entry(records, entry);
    }
    save_hof(hof_path(folder.path()), records);
    press(SDLK_d);  // a hard game
    press(SDLK_h);
    EXPECT_EQ(ui().hof_view, HofView::hard) << "the level being played first";
    app->frame(0.0);
    ASSERT_EQ(ui().hof_rows.size(), 1u);
    // A row holds an index into the full list of entries, not into the filtered view. That matters
    // here, as the only row shown belongs to p2.
    EXPECT_EQ(ui().hof_entries.at(ui().hof_rows[0].entry).name, "p2");
    const std::vector<std::pair<HofView, std::size_t>> cycle{
        {HofView::all, 3u}, {HofView::easy, 1u}, {HofView::normal, 1u}, {HofView::hard, 1u}};
    for (const auto& [view, lines] : cycle) {
        press(SDLK_TAB);
        EXPECT_EQ(ui().hof_view, view);
        // Tab changes only the view; the rows follow with the next frame.
        app->frame(0.0);
        EXPECT_EQ(ui().hof_rows.size(), lines);
    }
    press(SDLK_h);
    // The rows and the view survive closing, so without a check for the open panel Tab would move
    // the view on to all.
    press(SDLK_TAB);
    EXPECT_EQ(ui().hof_view, HofView::hard) << "Tab does nothing with the panel closed";
}

// C before the first wave: today's daily game (its seed from the date in
// UTC, on normal), and C again back to a game of its own; asked first when
// something was built, and no more once a wave has started.
TEST_F(AppDifficulty, CStartsTheDailyChallengeBeforeTheFirstWave) {
    press(SDLK_d);  // another level: the daily game is on normal
    press(SDLK_c);
    const std::string today = today_utc_iso();
    EXPECT_EQ(game().log().start_date, today);
    EXPECT_EQ(game().log().seed, daily_seed(today));
    EXPECT_EQ(game().difficulty(), Difficulty::normal);
    EXPECT_EQ(daily_date(game().log()), today);
    // Cutting five characters drops the year and its dash: "2024-01-01" would be shown as "01-01".
    EXPECT_EQ(toast(), "오늘의 도전 " + today.substr(5));

    press(SDLK_1);
    click(GROUND);
    press(SDLK_c);
    EXPECT_EQ(toast(), CONFIRM_DAILY_TOAST);
    EXPECT_EQ(game().towers().size(), 1u);
    // The second C in a row confirms. It leaves the daily game for an ordinary one, and the tower
    // goes with it.
    press(SDLK_c);
    EXPECT_TRUE(game().towers().empty());
    EXPECT_EQ(daily_date(game().log()), std::nullopt) << "back to a game of its own";
    EXPECT_EQ(game().difficulty(), Difficulty::normal);

    press(SDLK_c);
    press(SDLK_SPACE);
    // The seed identifies the running game: a restart by the C below would bring another seed and
    // put the wave count back to 0.
    const std::uint64_t seed = game().log().seed;
    press(SDLK_c);
    EXPECT_EQ(game().log().seed, seed) << "the wave has started: the game stays";
    EXPECT_EQ(game().wm().current, 1);
}

TEST_F(AppDifficulty, TheRecordedGameCarriesItsLevel) {
    press(SDLK_d);  // hard
    GameTestAccess::set_museum_hp(game(), 1);
    GameTestAccess::damage_museum(game(), 1);
    // The last point of health is gone; this frame runs before the name is typed, so that the
    // typing meets an ended game.
    app->frame(0.0);
    type("lee");
    press(SDLK_RETURN);
    ASSERT_TRUE(ui().hof_saved) << toast();
    // press waits for pending writes before it returns, so the file is complete when it is read
    // back here.
    const auto stored = load_hof(folder / "data/hall_of_fame.json");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].entry.difficulty, Difficulty::hard);
}

}  // namespace
}  // namespace orvel
