// The map a game is played on: chosen before wave 1 like the level, named by
// the records and logs of its games, and a replay or save without its map refused.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/app_fixture.hpp"
#include "app/game_log_file.hpp"
#include "app/map_file.hpp"
#include "view/hof_panel.hpp"

namespace orvel {
namespace {

using namespace orvel::testing;

// The campus under another name, with no spine rule: a second map in the
// player's own maps folder.
MapLayout quiet_layout() {
    // Roads and buildings stay the campus's, so GROUND is still open ground here. Each call builds
    // an equal layout, which lets a test compare stamp_of(quiet_layout()) with the stamp of the
    // map read from the file.
    MapLayout quiet = campus_layout();
    quiet.id = "quiet";
    quiet.name = "조용한 캠퍼스";
    quiet.spine_rule.reset();
    quiet.grass.seed = 99;
    return quiet;
}

class MapChoice : public AppFixture {
protected:
    void SetUp() override {
        // The file is written before the base SetUp runs, so the map is already in the folder when
        // the App starts on it.
        write_bytes(folder / "maps" / "quiet.json", map_file_text(quiet_layout()));
        AppFixture::SetUp();
    }
};

TEST_F(MapChoice, LAndAClickCycleTheMapsBeforeTheFirstWaveWithAFreshGame) {
    EXPECT_EQ(game().map()->layout.id, "campus") << "the campus leads";
    // A marker: 3 is not the level's starting gold, so finding the starting amount after L proves
    // the game was replaced and not just given another map.
    GameTestAccess::set_gold(game(), 3);
    press(SDLK_l);
    EXPECT_EQ(game().map()->layout.id, "quiet");
    EXPECT_EQ(game().log().map, stamp_of(quiet_layout()));
    EXPECT_EQ(game().gold(), difficulty_rules(Difficulty::normal).gold) << "a fresh game";
    EXPECT_EQ(toast(), "지도: 조용한 캠퍼스");
    // The button rectangles come from a drawn frame, so one is run before the click looks up the
    // map button.
    app->frame(0.0);
    click(centre_of(ui().buttons, UiButton::map));
    EXPECT_EQ(game().map()->layout.id, "campus") << "round again";

    press(SDLK_d);  // the level changes, the map stays
    EXPECT_EQ(game().map()->layout.id, "campus");
    // With two maps each change flips between them: campus, quiet by L, campus by the click, and
    // now quiet again. The L after the wave has started would therefore show as campus if it still
    // worked.
    press(SDLK_l);
    EXPECT_EQ(game().difficulty(), Difficulty::hard) << "and the level stays with a map change";
    press(SDLK_SPACE);
    press(SDLK_l);
    EXPECT_EQ(game().map()->layout.id, "quiet");
    EXPECT_EQ(game().wm().current, 1) << "fixed once a wave has started";
    app->frame(0.0);
    EXPECT_EQ(find_rect(ui().buttons, UiButton::map), nullptr);
    app->reset();
    EXPECT_EQ(game().map()->layout.id, "quiet") << "a new game keeps the map";
}

TEST_F(MapChoice, AfterBuildingLAsksFirst) {
    mouse = GROUND;
    press(SDLK_1);
    click(GROUND);
    ASSERT_EQ(game().towers().size(), 1u);
    // With a tower standing, the first L only asks and leaves the map alone. The second one
    // changes it, and the tower goes with the old game.
    press(SDLK_l);
    EXPECT_EQ(toast(), CONFIRM_MAP_TOAST);
    EXPECT_EQ(game().map()->layout.id, "campus");
    press(SDLK_l);
    EXPECT_EQ(game().map()->layout.id, "quiet");
    EXPECT_TRUE(game().towers().empty());
}

TEST_F(MapChoice, TheDailyChallengeIsOnTheCampus) {
    // Leaves the campus first, so that finding it after C shows the challenge chose it and it was
    // not simply still there.
    press(SDLK_l);
    ASSERT_EQ(game().map()->layout.id, "quiet");
    press(SDLK_c);
    EXPECT_EQ(game().map()->layout.id, "campus");
    app->frame(0.0);
    EXPECT_EQ(find_rect(ui().buttons, UiButton::map), nullptr) << "the day's map is not chosen";
}

TEST_F(MapChoice, ARecordNamesItsMapAndThePanelListsOneMapAtATime) {
    press(SDLK_l);
    // The status is forced, and the next frame notices the ended game and takes the name typed for
    // the record.
    GameTestAccess::set_status(game(), GameStatus::gameover);
    app->frame(0.0);
    type("Nari");
    press(SDLK_RETURN);
    ASSERT_TRUE(ui().hof_saved);
    const std::string file = read_bytes(hof_path(folder.path()));
    EXPECT_NE(file.find("\"map\": \"quiet\""), std::string::npos) << file;
    EXPECT_EQ(ui().hof_map, "quiet");
    // The same entries are filtered by map id: one line for quiet, none for campus. The record is
    // kept once and only the list shown differs.
    EXPECT_EQ(hof_lines(ui().hof_entries, ui().hof_view, ui().hof_fresh, 10, ui().hof_map).size(), 1u);
    EXPECT_TRUE(hof_lines(ui().hof_entries, ui().hof_view, std::nullopt, 10, std::string_view("campus")).empty())
        << "the campus's list does not show it";
}

TEST_F(MapChoice, AReplayOrASaveWhoseMapIsGoneIsRefused) {
    GameLog log = GameState(GameOptions{.seed = 5}).log();
    log.map = MapStamp{"gone", 7};
    // The log carries no layout of its own, so its map can come only from the shelf, which has no
    // "gone".
    log.map_layout.reset();
    log.result = GameResult{0, 1, false};
    app->start_replay(log);
    EXPECT_FALSE(app->replaying());
    EXPECT_EQ(toast(), "지도 'gone'이(가) 없습니다");

    // The id stays "quiet" but the name differs, so the stamp no longer matches the file in the
    // maps folder. This is the second kind of refusal: the map is known, but it is not the one the
    // game was played on.
    MapLayout changed = quiet_layout();
    changed.name = "바뀐 캠퍼스";
    GameLog on_changed = GameState(GameOptions{.map = std::make_shared<const CampusMap>(changed), .seed = 5}).log();
    write_game_log(savegame_path(folder.path()), on_changed);
    // A new App on the same folder meets the saved game at its start, which is where the check on
    // its map happens.
    app = std::make_unique<App>(folder.path());
    EXPECT_FALSE(app->ui.resume_offer);
    EXPECT_EQ(toast(), "지도 'quiet'이(가) 기록 뒤에 바뀌었습니다" + std::string(SAVE_MAP_MISSING_TOAST_TAIL));
    EXPECT_FALSE(std::filesystem::exists(savegame_path(folder.path()))) << "set aside, not played";
}

TEST_F(MapChoice, AFinishedGameOnAnotherMapReplaysOnIt) {
    press(SDLK_l);
    GameTestAccess::set_status(game(), GameStatus::gameover);
    app->frame(0.0);
    // The log goes through its byte form and back, so the replay runs on what a log file would
    // hold and not on the live object.
    GameLogRead read = parse_game_log(game_log_bytes(game().log()));
    ASSERT_TRUE(read.log) << read.error;
    EXPECT_EQ(read.log->map, stamp_of(quiet_layout()));
    app->start_replay(*read.log);
    ASSERT_TRUE(app->replaying());
    EXPECT_EQ(game().map()->layout.id, "quiet");
}

// A shipped map of its own shape: the forecast plays its copies on it, and
// its routes run along its roads.
class ShippedMapChoice : public AppFixture {
protected:
    // Only this one shipped map is copied into the player's folder, so a single L from the campus
    // reaches it.
    void SetUp() override {
        std::filesystem::create_directories(folder / "maps");
        std::filesystem::copy_file(std::filesystem::path(ORVEL_MAPS_DIR) / "twin_gates.json", folder / "maps" / "twin_gates.json");
        AppFixture::SetUp();
    }
};

TEST_F(ShippedMapChoice, TheForecastAndItsRoutesAreOfTheMapPlayed) {
    press(SDLK_l);
    ASSERT_EQ(game().map()->layout.id, "twin_gates");
    bool ready = false;
    // The forecast is not there at once, so frames run until it is current. The loop stops at 1000
    // turns, about two seconds of SDL_Delay plus the frames' own time, so a forecast that does not
    // arrive fails the test instead of hanging it.
    for (int i = 0; i < 1000 && !ready; ++i) {
        app->frame(0.02);
        ready = ui().forecast && ui().forecast->current;
        SDL_Delay(2);
    }
    ASSERT_TRUE(ready);
    EXPECT_EQ(ui().forecast->forecast.wave, 1);
    ASSERT_FALSE(ui().wave_routes.ground.empty());
    // The ends are compared with the nodes of the map in play, so routes left over from the campus
    // would show here.
    const CampusMap& map = *game().map();
    for (const RouteChance& route : ui().wave_routes.ground) {
        ASSERT_FALSE(route.points.empty());
        EXPECT_EQ(route.points.front(), map.nodes.at(map.spawn_id)) << "from this map's spawn";
        EXPECT_EQ(route.points.back(), map.nodes.at(map.goal_id)) << "to this map's goal";
    }
}

}  // namespace
}  // namespace orvel
