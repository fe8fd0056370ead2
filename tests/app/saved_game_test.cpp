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
    }

    // The program started again on the same folder.
    void restart() {
        app.reset();
        app = std::make_unique<App>(folder.path());
        app->mouse_position = [this] { return mouse; };
        app->frame(0.0);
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
    const GameLogRead read = read_game_log(save());
    ASSERT_TRUE(read.log) << read.error;
    EXPECT_TRUE(read.log->same_play(game().log()));
}

TEST_F(SavedGame, TheEndOfTheGameRemovesTheSave) {
    play_a_while();
    GameTestAccess::emit(game(), WaveClearedEvent{1});
    app->frame(0.1);
    ASSERT_TRUE(std::filesystem::exists(save()));
    GameTestAccess::damage_museum(game(), game().museum_hp());
    app->frame(0.1);
    EXPECT_FALSE(std::filesystem::exists(save()));
    quit();
    EXPECT_FALSE(std::filesystem::exists(save())) << "an ended game is not saved";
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
    play_a_while();
    quit();
    const std::string bytes = testing::read_bytes(save());
    restart();
    ASSERT_TRUE(ui().resume_offer);
    quit();
    EXPECT_EQ(testing::read_bytes(save()), bytes);
}

}  // namespace
}  // namespace orvel
