// Replays in the game program: a finished game's log is kept and named by its
// hall-of-fame record; a line of the panel plays it back without commands, at
// the chosen speed, to the recorded end, and the player's files stay as they are.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "app/app_fixture.hpp"
#include "app/game_log_file.hpp"
#include "app/replays.hpp"

namespace orvel {
namespace {

using testing::AppFixture;
using testing::GROUND;
using testing::OTHER_GROUND;
using testing::read_bytes;
namespace fs = std::filesystem;

// Frames enough for any of these games at 3x, so a fault fails instead of hanging.
constexpr int MAX_FRAMES = 5000;

class Replays : public AppFixture {
protected:
    fs::path replays() const { return replays_folder(folder.path()); }
    fs::path hof() const { return hof_path(folder.path()); }

    std::vector<fs::path> replay_files() const {
        std::vector<fs::path> files;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(replays(), ec)) files.push_back(entry.path());
        return files;
    }

    // A game on the hard level with a megaphone at GROUND, played headless
    // with early starts until the museum falls; the frame after sees its end.
    void lose_a_game() {
        app->state = std::make_unique<GameState>(
            GameOptions{.difficulty = Difficulty::hard, .seed = 1234, .start_date = "2026-12-15"});
        mouse = GROUND;
        press(SDLK_1);
        click(GROUND);
        ASSERT_EQ(game().towers().size(), 1u);
        while (game().playing()) {
            if (game().wm().progress().phase == WavePhase::intermission) game().start_wave_early();
            game().update(0.02);
        }
        game().drain_events();
        app->frame(0.0);
        app->finish_writes();
    }

    void click_hof_line(std::size_t line) {
        press(SDLK_h);
        app->frame(0.0);  // lays out the panel's lines
        ASSERT_GT(ui().hof_rows.size(), line);
        const ScreenRect row = ui().hof_rows[line].rect;
        click(row.x + row.w / 2, row.y + row.h / 2);
    }

    // Frames of a quarter second (the most one counts for) until the replay ends.
    int play_replay_to_its_end() {
        int frames = 0;
        while (ui().replay && !ui().replay->ended && frames < MAX_FRAMES) {
            app->frame(0.25);
            ++frames;
        }
        return frames;
    }
};

TEST_F(Replays, AFinishedGameIsKeptNamedByItsRecordAndPlayedBackToItsEnd) {
    lose_a_game();
    const GameLog played = game().log();
    ASSERT_TRUE(played.result);
    const auto files = replay_files();
    ASSERT_EQ(files.size(), 1u);
    const GameLogRead kept = read_game_log(files[0]);
    ASSERT_TRUE(kept.log) << kept.error;
    EXPECT_TRUE(kept.log->same_play(played));
    EXPECT_EQ(kept.log->result, played.result);

    type("가온");
    press(SDLK_RETURN);
    ASSERT_TRUE(ui().hof_saved) << toast();
    const std::string hof_bytes = read_bytes(hof());
    EXPECT_NE(hof_bytes.find("\"replay\": \"" + files[0].filename().string() + "\""), std::string::npos) << hof_bytes;
    ASSERT_EQ(ui().hof_entries.size(), 1u);
    EXPECT_EQ(ui().hof_entries[0].replay, files[0].filename().string());

    press(SDLK_n);
    ASSERT_TRUE(game().playing());
    click_hof_line(0);
    ASSERT_TRUE(app->replaying());
    ASSERT_TRUE(ui().replay);
    EXPECT_EQ(ui().replay->recorded, *played.result);
    EXPECT_FALSE(ui().show_hof);
    EXPECT_EQ(game().difficulty(), Difficulty::hard);

    // Watching only: build keys, map clicks, Space and the shop do nothing.
    app->frame(0.1);
    ASSERT_EQ(game().towers().size(), 1u) << "the recorded megaphone";
    mouse = OTHER_GROUND;
    press(SDLK_1);
    click(OTHER_GROUND);
    press(SDLK_SPACE);
    click(centre_of(ui().shop_rects, "cannon"));
    click(centre_of(ui().buttons, UiButton::start));
    app->frame(0.0);
    EXPECT_EQ(game().towers().size(), 1u);
    const std::vector<LogCommand>& given = game().log().commands;
    ASSERT_LE(given.size(), played.commands.size());
    EXPECT_TRUE(std::equal(given.begin(), given.end(), played.commands.begin())) << "only recorded commands";

    // Paused, no recorded tick is spent; at 3x a frame spends three times the game time.
    press(SDLK_p);
    const std::uint64_t before_pause = game().log().tick_count();
    for (int i = 0; i < 5; ++i) app->frame(0.25);
    EXPECT_EQ(game().log().tick_count(), before_pause);
    press(SDLK_p);
    for (int i = 0; i < 4; ++i) app->frame(0.25);
    const double at_1x = static_cast<double>(game().log().tick_count() - before_pause);
    EXPECT_NEAR(at_1x, 50.0, 1.0) << "a second of ticks of 20 ms";
    press(SDLK_f);
    press(SDLK_f);
    ASSERT_EQ(ui().speed, 3);
    const std::uint64_t before_3x = game().log().tick_count();
    for (int i = 0; i < 4; ++i) app->frame(0.25);
    EXPECT_NEAR(static_cast<double>(game().log().tick_count() - before_3x), 3.0 * at_1x, 4.0);

    play_replay_to_its_end();
    ASSERT_TRUE(ui().replay && ui().replay->ended);
    EXPECT_FALSE(game().playing());
    EXPECT_EQ(game().log().result, played.result) << "the recorded result, played again";
    EXPECT_TRUE(game().log().same_play(played));

    // No name entry and nothing written: the hall, the replays and the saved game stay.
    type("abc");
    EXPECT_EQ(ui().name_input, "");
    press(SDLK_RETURN);
    EXPECT_FALSE(app->replaying());
    EXPECT_FALSE(ui().replay);
    EXPECT_TRUE(game().playing());
    EXPECT_EQ(read_bytes(hof()), hof_bytes);
    EXPECT_EQ(replay_files().size(), 1u);
    EXPECT_FALSE(fs::exists(savegame_path(folder.path())));
}

TEST_F(Replays, AGameInProgressIsSavedForTheReplayAndOfferedAfterEsc) {
    lose_a_game();
    const GameLogRead log = read_game_log(replay_files().at(0));
    ASSERT_TRUE(log.log);
    press(SDLK_ESCAPE);
    press(SDLK_ESCAPE);  // a new game without recording this one
    mouse = OTHER_GROUND;
    press(SDLK_1);
    click(OTHER_GROUND);
    ASSERT_EQ(game().towers().size(), 1u);

    app->start_replay(*log.log);
    app->finish_writes();
    EXPECT_TRUE(fs::exists(savegame_path(folder.path())));
    for (int i = 0; i < 8; ++i) app->frame(0.25);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    app->frame(0.0);  // closing during a replay saves nothing over the player's game
    press(SDLK_ESCAPE);
    EXPECT_FALSE(app->replaying());
    ASSERT_TRUE(ui().resume_offer);
    press(SDLK_RETURN);
    ASSERT_EQ(game().towers().size(), 1u);
    EXPECT_EQ(game().towers()[0]->x(), OTHER_GROUND.x);
}

TEST_F(Replays, ALineOffersOnlyAReplayThatCanBePlayed) {
    GameLog other;
    other.simulation_version = SIMULATION_VERSION + 1;
    other.add_tick(0.02);
    other.result = GameResult{30, 1, false};
    write_game_log(replays() / "other-1.orvlog", other);
    testing::write_bytes(replays() / "damaged-1.orvlog", "ORVELLOG broken");
    testing::write_bytes(hof(), R"([{"name": "other", "score": 30, "replay": "other-1.orvlog"},
                                    {"name": "damaged", "score": 20, "replay": "damaged-1.orvlog"},
                                    {"name": "gone", "score": 10, "replay": "gone-1.orvlog"}])");
    app->_load_hof();
    ASSERT_EQ(ui().hof_entries.size(), 3u);
    EXPECT_FALSE(ui().hof_entries[2].replay) << "no mark for a file that is gone";

    click_hof_line(0);
    EXPECT_FALSE(app->replaying());
    EXPECT_THAT(toast(), ::testing::StartsWith("다른 버전의 리플레이입니다"));
    click_hof_line(1);
    EXPECT_FALSE(app->replaying());
    EXPECT_EQ(toast(), REPLAY_UNREADABLE_TOAST);
    click_hof_line(2);
    EXPECT_FALSE(app->replaying());
    EXPECT_FALSE(ui().show_hof) << "a click on a line without a replay only closes the panel";
}

}  // namespace
}  // namespace orvel
