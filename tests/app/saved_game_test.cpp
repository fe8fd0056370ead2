// The saved game: written at every intermission and when the program is closed
// or told to stop, offered at the next start, resumed exactly and paused; set
// aside when it cannot be read, kept as .old when another version made it;
// removed when the game ends or a new one starts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>

#include "app/app_fixture.hpp"
#include "app/game_log_file.hpp"
#include "app/stop_signal.hpp"
#include "app/replays.hpp"
#include "support/file_size_limit.hpp"
#include "support/game_snapshot.hpp"
#include "support/game_test_access.hpp"

namespace orvel {
namespace {

using testing::AppFixture;
using testing::GROUND;
using testing::whole_state;

class SavedGame : public AppFixture {
protected:
    std::filesystem::path save() const { return savegame_path(folder.path()); }

    // A game with a tower, well into its first wave.
    void play_a_while() {
        mouse = GROUND;
        press(SDLK_1);
        click(GROUND);
        ASSERT_EQ(game().towers().size(), 1u);
        press(SDLK_SPACE);
        for (int i = 0; i < 80 && game().enemies().empty(); ++i) app->frame(0.1);
        for (int i = 0; i < 10; ++i) app->frame(0.1);
        ASSERT_GT(game().wm().spawned, 0);
    }

    void quit() {
        SDL_Event event{};
        event.type = SDL_QUIT;
        SDL_PushEvent(&event);
        EXPECT_FALSE(app->frame(1.0 / 60));
        app->finish_writes();  // as the frame loop does once it has ended
    }

    // The program started again on the same folder.
    void restart() {
        app.reset();
        app = std::make_unique<App>(folder.path());
        app->mouse_position = [this] { return mouse; };
        app->frame(0.0);
    }

    // A game played a while and closed, then the program started again and
    // offering it; the save's bytes as the close left them.
    std::string closed_and_offered() {
        play_a_while();
        quit();
        std::string bytes = testing::read_bytes(save());
        restart();
        EXPECT_TRUE(ui().resume_offer);
        return bytes;
    }
};

TEST_F(SavedGame, AClosedGameIsOfferedAtTheNextStartAndResumedExactlyAndPaused) {
    play_a_while();
    quit();
    const std::string before = whole_state(game());
    const int gold = game().gold();
    const GameLog log = game().log();
    ASSERT_TRUE(std::filesystem::exists(save()));

    restart();
    ASSERT_TRUE(ui().resume_offer);
    EXPECT_TRUE(ui().resume_offer->resumable);
    EXPECT_EQ(ui().resume_offer->wave, 1);
    EXPECT_EQ(ui().resume_offer->gold, gold);
    // Behind the offer nothing moves and no key reaches the game.
    app->frame(0.5);
    press(SDLK_SPACE);
    press(SDLK_1);
    EXPECT_EQ(ui().mode, UiMode::select);

    press(SDLK_RETURN);
    EXPECT_FALSE(ui().resume_offer);
    EXPECT_TRUE(ui().paused);
    EXPECT_EQ(whole_state(game()), before);
    EXPECT_TRUE(game().log().same_play(log));
    EXPECT_EQ(game().towers().size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(save())) << "kept until the game ends";
}

TEST_F(SavedGame, TheOfferNamesTheWaveGoldAndScore) {
    play_a_while();
    const int gold = game().gold();
    const int score = game().score();
    quit();
    restart();
    ASSERT_TRUE(ui().resume_offer);
    EXPECT_EQ(resume_offer_title(*ui().resume_offer),
              "저장된 게임 — Wave 1, 골드 " + std::to_string(gold) + ", 점수 " + std::to_string(score));
    EXPECT_EQ(resume_offer_hint(*ui().resume_offer), "Enter = 이어하기  |  N = 새 게임");
}

TEST_F(SavedGame, NStartsANewGameAndRemovesTheSave) {
    play_a_while();
    quit();
    restart();
    ASSERT_TRUE(ui().resume_offer);
    press(SDLK_n);
    EXPECT_FALSE(ui().resume_offer);
    EXPECT_TRUE(game().towers().empty());
    EXPECT_FALSE(std::filesystem::exists(save()));
    app->frame(0.1);
    EXPECT_FALSE(std::filesystem::exists(save()));
}

TEST_F(SavedGame, AStopSignalEndsTheLoopAndSaves) {
    play_a_while();
    clear_stop_request();
    install_stop_handlers();
    std::raise(SIGTERM);
    EXPECT_FALSE(app->frame(1.0 / 60));
    app->finish_writes();
    clear_stop_request();
    const GameLogRead read = read_game_log(save());
    ASSERT_TRUE(read.log) << read.error;
    EXPECT_TRUE(read.log->same_play(game().log()));
}

TEST_F(SavedGame, TheStartOfEveryIntermissionSaves) {
    app->frame(0.1);
    EXPECT_FALSE(std::filesystem::exists(save()));
    GameTestAccess::emit(game(), WaveClearedEvent{1});
    app->frame(0.1);
    app->finish_writes();
    const GameLogRead read = read_game_log(save());
    ASSERT_TRUE(read.log) << read.error;
    EXPECT_TRUE(read.log->same_play(game().log()));
}

// Saved beside the frame: the player hears of a failure once the write has
// failed, and a save still on its way when the program ends is finished first.
TEST_F(SavedGame, AnIntermissionSaveThatFailsIsToldOnceItHasFailed) {
    play_a_while();
    {
        testing::FileSizeLimit full(16);
        GameTestAccess::emit(game(), WaveClearedEvent{1});
        app->frame(0.1);
        EXPECT_EQ(toast(), "Wave 1 격퇴!") << "nothing known of the write yet";
        app->finish_writes();
    }
    EXPECT_EQ(toast(), "게임 저장 실패");
    EXPECT_FALSE(std::filesystem::exists(save()));
}

TEST_F(SavedGame, ASaveStillOnItsWayIsFinishedWhenTheProgramEnds) {
    play_a_while();
    GameTestAccess::emit(game(), WaveClearedEvent{1});
    app->frame(0.1);
    const GameLog log = game().log();
    app.reset();
    const GameLogRead read = read_game_log(save());
    ASSERT_TRUE(read.log) << read.error;
    EXPECT_TRUE(read.log->same_play(log));
}

TEST_F(SavedGame, TheEndOfTheGameRemovesTheSave) {
    play_a_while();
    GameTestAccess::emit(game(), WaveClearedEvent{1});
    app->frame(0.1);
    app->finish_writes();
    ASSERT_TRUE(std::filesystem::exists(save()));
    GameTestAccess::damage_museum(game(), game().museum_hp());
    app->frame(0.1);
    app->finish_writes();
    EXPECT_FALSE(std::filesystem::exists(save()));
    quit();
    EXPECT_FALSE(std::filesystem::exists(save())) << "an ended game is not saved";
}

// A disk that fills up at the wrong moment loses no game: the save on disk is
// replaced whole, or stays as it was.
TEST_F(SavedGame, ResumingOnAFullDiskKeepsTheSave) {
    const std::string bytes = closed_and_offered();
    ASSERT_TRUE(ui().resume_offer);
    {
        testing::FileSizeLimit full(16);
        press(SDLK_RETURN);
    }
    EXPECT_FALSE(ui().resume_offer);
    EXPECT_EQ(toast(), "게임 저장 실패");
    ASSERT_TRUE(std::filesystem::exists(save()));
    EXPECT_EQ(testing::read_bytes(save()), bytes);
}

TEST_F(SavedGame, AnEndWhoseReplayCannotBeWrittenKeepsTheSave) {
    play_a_while();
    GameTestAccess::emit(game(), WaveClearedEvent{1});
    app->frame(0.1);
    app->finish_writes();
    const std::string bytes = testing::read_bytes(save());
    // The next leak ends the game, in a tick, as games end.
    GameTestAccess::damage_museum(game(), game().museum_hp() - 1);
    while (game().playing()) game().update(0.02);
    game().drain_events();
    ASSERT_TRUE(game().log().result);
    {
        testing::FileSizeLimit full(16);
        app->frame(0.0);
        EXPECT_NE(toast(), "리플레이 저장 실패") << "not before the write has failed";
        app->finish_writes();
    }
    EXPECT_EQ(toast(), "리플레이 저장 실패");
    ASSERT_TRUE(std::filesystem::exists(save())) << "the game's log exists nowhere else";
    EXPECT_EQ(testing::read_bytes(save()), bytes);
}

TEST_F(SavedGame, TemporariesOfAKilledWriteAreRemovedAtStartOthersKept) {
    const std::filesystem::path replays = replays_folder(folder.path());
    const std::string replay = "20261215-174501-00000000075bcd15-1.orvlog";
    const std::vector<std::string> stale{".savegame.a1B2c3", "." + replay + ".Zz9yX8"};
    const std::vector<std::string> kept{replay, ".savegame.bad.a1B2c3", ".notes.txt.a1B2c3",
                                        "." + replay + ".short", replay + ".a1B2c3"};
    for (const std::string& name : stale) {
        testing::write_bytes((name.starts_with(".savegame") ? save().parent_path() : replays) / name, "half");
    }
    for (const std::string& name : kept) testing::write_bytes(replays / name, "kept");
    restart();
    EXPECT_FALSE(std::filesystem::exists(save().parent_path() / stale[0]));
    EXPECT_FALSE(std::filesystem::exists(replays / stale[1]));
    for (const std::string& name : kept) EXPECT_TRUE(std::filesystem::exists(replays / name)) << name;
}

// Replaying a long save to take it up again stops at a stop signal, and the
// save stays as it was: nothing set aside, nothing written over it.
TEST_F(SavedGame, AStopSignalDuringTheReplayOfTheSaveLeavesItAsItWas) {
    GameLog log;
    log.seed = 11;
    for (int i = 0; i < 5000; ++i) log.add_tick(1.0 / 60);
    write_game_log(save(), log);
    const std::string bytes = testing::read_bytes(save());
    clear_stop_request();
    install_stop_handlers();
    std::raise(SIGTERM);
    app.reset();
    app = std::make_unique<App>(folder.path());
    EXPECT_FALSE(app->frame(0.0)) << "the loop ends";
    clear_stop_request();
    ASSERT_TRUE(ui().resume_offer);
    EXPECT_FALSE(ui().resume_offer->resumable) << "the replay stopped before its end";
    EXPECT_EQ(testing::read_bytes(save()), bytes);
    EXPECT_FALSE(std::filesystem::exists(save().string() + ".bad"));
}

// A finished game's log in the save's place (a replay copied there) is no
// damaged save: it is kept aside and named for what it is.
TEST_F(SavedGame, AFinishedGamesLogInTheSavesPlaceIsSaidToBeOne) {
    GameLog finished;
    finished.seed = 5;
    finished.add_tick(0.02);
    finished.result = GameResult{10, 1, false};
    write_game_log(save(), finished);
    const std::string bytes = testing::read_bytes(save());
    restart();
    EXPECT_FALSE(ui().resume_offer);
    EXPECT_EQ(toast(), "저장된 게임은 이미 끝난 게임의 기록이라 따로 보관했습니다");
    EXPECT_EQ(testing::read_bytes(save().string() + ".ended"), bytes);
    EXPECT_FALSE(std::filesystem::exists(save()));
    EXPECT_FALSE(std::filesystem::exists(save().string() + ".bad"));
}

TEST_F(SavedGame, AnUnreadableSaveIsSetAsideAndANewGameStarts) {
    const std::string damaged = "ORVELLOG\x01 not really";
    testing::write_bytes(save(), damaged);
    restart();
    EXPECT_FALSE(ui().resume_offer);
    EXPECT_EQ(toast(), "저장된 게임 파일이 손상되어 따로 보관했습니다");
    EXPECT_EQ(testing::read_bytes(save().string() + ".bad"), damaged);
    EXPECT_FALSE(std::filesystem::exists(save()));
}

TEST_F(SavedGame, ASaveOfAnotherVersionIsKeptAsOldAndOnlyANewGameIsOffered) {
    play_a_while();
    quit();
    GameLog log = *read_game_log(save()).log;
    log.simulation_version = SIMULATION_VERSION + 1;
    write_game_log(save(), log);
    const std::string bytes = testing::read_bytes(save());

    restart();
    ASSERT_TRUE(ui().resume_offer);
    EXPECT_FALSE(ui().resume_offer->resumable);
    EXPECT_EQ(resume_offer_hint(*ui().resume_offer), "N = 새 게임");
    EXPECT_EQ(testing::read_bytes(save().string() + ".old"), bytes);
    press(SDLK_RETURN);
    EXPECT_TRUE(ui().resume_offer) << "nothing to resume";
    press(SDLK_n);
    EXPECT_FALSE(ui().resume_offer);
    EXPECT_TRUE(std::filesystem::exists(save().string() + ".old"));
}

TEST_F(SavedGame, ClosingWithTheOfferStillOpenKeepsTheSave) {
    const std::string bytes = closed_and_offered();
    ASSERT_TRUE(ui().resume_offer);
    quit();
    EXPECT_EQ(testing::read_bytes(save()), bytes);
}

}  // namespace
}  // namespace orvel
