// The end screen: typing a name, recording the game, starting a new one.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/app_fixture.hpp"
#include "app/read_only_folder.hpp"
#include "app/utf8.hpp"
#include "support/enemy_test_access.hpp"
#include "support/game_test_access.hpp"
#include "view/hof_panel.hpp"

namespace orvel {
namespace {

using testing::read_bytes;
using ::testing::ElementsAre;

// Every test starts on the end screen of a lost game with score 4321 at wave 9, reached by setting
// the game's state and not by playing. Keys and text then go through the App as a player's would,
// and the tests compare three things: what the screen holds, what the two record files hold, and
// which sounds and toasts came. A name is typed first, Enter records it, and only after that do
// the same keys mean a new game.
class EndScreen : public testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        end_game(GameStatus::gameover, 4321, 9);
    }
    // Changes only the outcome, the score and the wave. A typed name or the mark of a recorded
    // game stays, so a test that wants a second game must start one before calling this again.
    void end_game(GameStatus status, int score, int wave) {
        GameTestAccess::set_status(game(), status);
        GameTestAccess::set_score(game(), score);
        GameTestAccess::wm(game()).current = wave;
    }
    std::filesystem::path hof() const { return hof_path(folder.path()); }
    std::filesystem::path save() const { return save_path(folder.path()); }
};

TEST_F(EndScreen, FirstRecordingWritesBothFilesExactly) {
    type("가온");
    press(SDLK_RETURN);
    EXPECT_EQ(toast(), "명예의 전당에 기록되었습니다!");
    EXPECT_THAT(sounds, ElementsAre("ui"));
    EXPECT_TRUE(ui().hof_saved);
    // Compared byte for byte, so the order of the fields, the indent and the last line break are
    // fixed too. Nothing was built or fought in this game, hence the zeros and the null for the
    // best tower.
    EXPECT_EQ(read_bytes(hof()),
              "[\n"
              "  {\n"
              "    \"name\": \"가온\",\n"
              "    \"score\": 4321,\n"
              "    \"wave\": 9,\n"
              "    \"victory\": false,\n"
              "    \"date\": \"" + today_iso() + "\",\n"
              "    \"kills\": 0,\n"
              "    \"leaks\": 0,\n"
              "    \"best_tower\": null,\n"
              "    \"difficulty\": \"normal\"\n"
              "  }\n"
              "]\n");
    // Unlike the hall of fame, this file ends without a line break.
    EXPECT_EQ(read_bytes(save()),
              "{\n"
              "  \"last_score\": 4321,\n"
              "  \"last_wave\": 9\n"
              "}");
    ASSERT_EQ(ui().hof_entries.size(), 1u);
}

TEST_F(EndScreen, TheRecordKeepsTheGamesKillsLeaksAndBestTower) {
    GameState& g = game();
    // SetUp has already ended the game; it is set back so that the tower is placed and the update
    // runs as in play.
    GameTestAccess::set_status(g, GameStatus::playing);
    const Building& library = *std::find_if(g.map()->buildings.begin(), g.map()->buildings.end(),
                                            [](const Building& b) { return b.id == "library"; });
    // The tower goes to the middle of the library, found by its id, so the test does not depend on
    // where the map puts that building.
    const auto placed = g.place_tower("cannon", library.x + library.w / 2, library.y + library.h / 2);
    ASSERT_TRUE(placed.ok);
    const NodePath route{"spawn", "gate", "tower", "c1", "c2", "e4", "s2", "museum"};
    // The three enemies join the game already dead and credited to the cannon. The single update
    // below then counts them as kills, together with the one leak, without any shot being fired.
    for (int i = 0; i < 3; ++i) {
        auto dead = std::make_shared<Enemy>("freshman", *g.map(), route);
        dead->take_damage(1e9, true);
        dead->record_killer(placed.tower);
        GameTestAccess::enemies(g).push_back(dead);
    }
    auto leaker = std::make_shared<Enemy>("freshman", *g.map(), route);
    EnemyTestAccess::about_to_leak(*leaker);
    GameTestAccess::enemies(g).push_back(leaker);
    g.update(0.01);
    // Only status, score and wave are overwritten; the kills, the leak and the cannon's credit
    // from the update stay for the record.
    end_game(GameStatus::gameover, 50, 1);

    press(SDLK_RETURN);
    const std::string text = read_bytes(hof());
    // One unbroken piece of text is looked for, so the five fields must also follow each other in
    // this order.
    EXPECT_NE(text.find("    \"date\": \"" + today_iso() + "\",\n"
                        "    \"kills\": 3,\n"
                        "    \"leaks\": 1,\n"
                        "    \"best_tower\": \"cannon\",\n"
                        "    \"difficulty\": \"normal\"\n"),
              std::string::npos)
        << text;
}

TEST_F(EndScreen, NamesAsRecorded) {
    struct Case {
        std::vector<std::string> typed;
        std::string recorded;
    };
    // A name loses the spaces at its ends and keeps one for each run inside, so two spaces, a, two
    // spaces, b and a space give "a b". What is then empty takes the default name. The limit
    // counts code points across all the typed pieces: two syllables leave room for 14 letters, and
    // the long piece is cut after its o.
    const Case cases[] = {
        {{}, "익명 수호자"},
        {{" ", " ", " "}, "익명 수호자"},
        {{" ", " ", "a", " ", " ", "b", " "}, "a b"},
        {{"\t", "a", "\u200b", "\x7f", "b"}, "ab"},           // not printable: dropped
        {{"가", "온", "abcdefghijklmopqrstu"}, "가온abcdefghijklmo"}, // 16 code points
        {{"n", "a", "r", "i"}, "nari"},                        // n is a letter like any other
        {{"N", "o", "h"}, "Noh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recorded);
        // This calls the App's own reset, which starts a new game in the same App; it does not
        // destroy the App as a reset of the pointer would.
        app->reset();
        end_game(GameStatus::gameover, 10, 1);
        std::filesystem::remove(hof());
        // Removing the file leaves the list already in memory, so it is read again. Each case then
        // finds its own record alone at index 0.
        app->_load_hof();
        for (const auto& text : c.typed) type(text);
        press(SDLK_RETURN);
        ASSERT_EQ(ui().hof_entries.size(), 1u);
        EXPECT_EQ(ui().hof_entries[0].name, c.recorded);
    }
}

TEST_F(EndScreen, SeventeenthCharacterAndBackspace) {
    // Backspace on an empty name must leave it empty.
    press(SDLK_BACKSPACE);
    EXPECT_EQ(ui().name_input, "");
    // A syllable takes three bytes, so the 16 that are kept fill 48 bytes; a limit in bytes would
    // stop far earlier.
    for (int i = 0; i < 17; ++i) type("가");
    EXPECT_EQ(utf8_length(ui().name_input), 16u);
    press(SDLK_BACKSPACE);
    EXPECT_EQ(utf8_length(ui().name_input), 15u) << "one syllable, not one byte";
    // The Backspace made room for one character: the a fits as the sixteenth and the b is refused.
    type("a");
    type("b");
    EXPECT_EQ(utf8_length(ui().name_input), 16u);
}

TEST_F(EndScreen, HeldKeyTypesOneCharacter) {
    // A held key is one press: its auto-repeat and the text that follows it type nothing.
    SDL_Event held = testing::key_event(SDLK_a);
    // The first press and its text count. The loop then sends what the system sends while the key
    // stays down, a repeated key event and one more text each time.
    press(SDLK_a);
    type("a");
    held.key.repeat = 1;
    for (int i = 0; i < 3; ++i) {
        app->handle(held);
        type("a");
    }
    EXPECT_EQ(ui().name_input, "a");
    // A held Backspace sends no text, so the next typed text still counts.
    SDL_Event held_back = testing::key_event(SDLK_BACKSPACE);
    held_back.key.repeat = 1;
    // The repeated Backspace erases nothing, which is why the a is still there below.
    app->handle(held_back);
    type("가");
    EXPECT_EQ(ui().name_input, "a가");
}

TEST_F(EndScreen, OnceRecordedNEnterOrEscStartANewGame) {
    const struct {
        SDL_Keycode key;
        Uint16 mod;
    } keys[] = {{SDLK_n, KMOD_NONE}, {SDLK_n, KMOD_LSHIFT}, {SDLK_RETURN, KMOD_NONE}, {SDLK_ESCAPE, KMOD_NONE}};
    // Each turn relies on the key of the turn before having started a new game, with an empty name
    // and nothing recorded. The file gains one record a turn, from the first Enter, and must not
    // change with the key under test.
    for (const auto& k : keys) {
        SCOPED_TRACE(SDL_GetKeyName(k.key));
        end_game(GameStatus::victory, 10, 25);
        type("abc");
        press(SDLK_RETURN);
        ASSERT_TRUE(ui().hof_saved);
        const std::string recorded = read_bytes(hof());
        press(k.key, k.mod);
        EXPECT_TRUE(game().playing());
        EXPECT_EQ(game().score(), 0);
        EXPECT_EQ(ui().name_input, "");
        EXPECT_FALSE(ui().hof_saved);
        // Recording opened the hall of fame over the end screen; the same key press closes it and
        // starts the game.
        EXPECT_FALSE(ui().show_hof);
        EXPECT_EQ(toast(), "새 게임 시작!");
        EXPECT_EQ(read_bytes(hof()), recorded) << "nothing recorded twice";
    }
}

// Every key types while the game is not recorded: a name may begin with n
// (Na, Nam, Noh), and the game is never lost to it. Each key press is followed
// by the text it types.
TEST_F(EndScreen, NIsALetterAnywhereInANameNotYetRecorded) {
    // The key event and its text arrive separately, and either could be mistaken for a command, so
    // both are sent for each letter.
    const auto key_then_text = [this](SDL_Keycode sym, Uint16 mod, const std::string& text) {
        press(sym, mod);
        type(text);
    };
    key_then_text(SDLK_n, KMOD_NONE, "n");
    EXPECT_FALSE(game().playing()) << "the first n of a name starts no new game";
    key_then_text(SDLK_a, KMOD_NONE, "a");
    key_then_text(SDLK_n, KMOD_LSHIFT, "N");
    EXPECT_FALSE(game().playing());
    EXPECT_EQ(ui().name_input, "naN");

    press(SDLK_RETURN);
    ASSERT_TRUE(ui().hof_saved);
    ASSERT_EQ(ui().hof_entries.size(), 1u);
    EXPECT_EQ(ui().hof_entries[0].name, "naN");
}

TEST_F(EndScreen, EscTwiceWithinThreeSecondsLeavesWithoutRecording) {
    press(SDLK_ESCAPE);
    EXPECT_EQ(toast(), CONFIRM_NEW_GAME_TOAST);
    EXPECT_FALSE(game().playing()) << "one Esc only asks";
    // The frame's duration is what moves the App's clock, so the second Esc comes half a second
    // before the question runs out.
    app->frame(CONFIRM_SECONDS - 0.5);
    press(SDLK_ESCAPE);
    EXPECT_TRUE(game().playing());
    EXPECT_FALSE(std::filesystem::exists(hof()));
    EXPECT_EQ(toast(), "새 게임 시작!");
}

TEST_F(EndScreen, TheQuestionLapsesOrIsCancelledByAnyOtherKey) {
    // Too late: the second Esc asks again.
    press(SDLK_ESCAPE);
    // Just past the limit the first question no longer counts, so the next Esc is a first one
    // again.
    app->frame(CONFIRM_SECONDS + 0.1);
    press(SDLK_ESCAPE);
    EXPECT_FALSE(game().playing());
    EXPECT_EQ(toast(), CONFIRM_NEW_GAME_TOAST);

    // A letter in between cancels, types, and the next Esc asks again.
    app->frame(CONFIRM_SECONDS + 0.1);
    // The frame above let the last question lapse. Without it this Esc would be the second within
    // the time and would start a game.
    press(SDLK_ESCAPE);
    press(SDLK_a);
    type("a");
    EXPECT_FALSE(ui().toast) << "the question is gone with its answer";
    press(SDLK_ESCAPE);
    EXPECT_FALSE(game().playing());
    EXPECT_EQ(ui().name_input, "a");
    EXPECT_EQ(toast(), CONFIRM_NEW_GAME_TOAST);
}

TEST_F(EndScreen, EnterShowsTheRecordInTheHallOfFameAndFixesTheName) {
    type("Dan Kim");
    press(SDLK_RETURN);
    EXPECT_TRUE(ui().show_hof) << "the hall of fame opens on the record";
    ASSERT_TRUE(ui().hof_fresh);
    // Two things are checked before use: that there is a fresh record at all, and that it has a
    // place in the list. A record which ranks too low for the list has no such place.
    ASSERT_TRUE(ui().hof_fresh->index);
    EXPECT_EQ(ui().hof_entries.at(*ui().hof_fresh->index).name, "Dan Kim");
    EXPECT_EQ(ui().hof_view, HofView::normal) << "the level just played";

    // H toggles the panel; no key changes the recorded name.
    press(SDLK_h);
    type("h");
    EXPECT_FALSE(ui().show_hof);
    press(SDLK_BACKSPACE);
    type("x");
    EXPECT_EQ(ui().name_input, "Dan Kim");
    press(SDLK_h);
    type("h");
    EXPECT_TRUE(ui().show_hof);
    // The file is read back as well, since the name on the screen alone would not show that the
    // stored one stayed.
    EXPECT_EQ(load_hof(hof()).at(0).entry.name, "Dan Kim");

    // A click on a tab shows that level; a click elsewhere on the panel closes it.
    app->frame(0.0);
    // The tabs' rectangles come from drawing the panel, so a frame has to pass before they can be
    // clicked.
    ASSERT_EQ(ui().hof_tabs.size(), 4u);
    const ScreenRect hard = *find_rect(ui().hof_tabs, HofView::hard);
    click(hard.x + 2, hard.y + 2);
    EXPECT_EQ(ui().hof_view, HofView::hard);
    EXPECT_TRUE(ui().show_hof);
    press(SDLK_TAB);
    EXPECT_EQ(ui().hof_view, HofView::all);
    // Drawn again, so that the rows belong to the view just chosen.
    app->frame(0.0);
    ASSERT_FALSE(ui().hof_rows.empty());
    const ScreenRect line = ui().hof_rows[0].rect;
    click(line.x + line.w / 2, line.y + line.h / 2);
    EXPECT_FALSE(ui().show_hof);
    EXPECT_FALSE(game().playing()) << "a click is no new game";
}

// A record below the tenth of its level still shows, on a line of its own
// with its real place; one the list had no room for shows where it would stand.
TEST_F(EndScreen, ARecordBelowTheTenthShowsWithItsRealPlace) {
    const struct {
        int better;
        std::size_t place;
    } cases[] = {{10, 11}, {11, 12}, {12, 13}};
    // The new game has 10 points and the others at least 1000, so its place is the number of
    // better ones plus one. The list holds twelve: places 11 and 12 are stored, while 13 is shown
    // without being in the file.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.better);
        app->reset();
        end_game(GameStatus::gameover, 10, 1);
        std::vector<HofRecord> better;
        for (int i = 0; i < c.better; ++i)
            better = add_entry(better, HofEntry{"p" + std::to_string(i), 1000 + i, 5, false, "2024-01-01", {}, {}});
        save_hof(hof(), better);
        app->_load_hof();
        type("me");
        press(SDLK_RETURN);
        ASSERT_TRUE(ui().hof_fresh);
        const std::vector<HofLine> lines = hof_lines(ui().hof_entries, ui().hof_view, ui().hof_fresh, HOF_SHOWN);
        // The ten best come first, and the fresh record follows as one line more, whatever its
        // place.
        ASSERT_EQ(lines.size(), HOF_SHOWN + 1);
        EXPECT_TRUE(lines.back().fresh);
        EXPECT_EQ(lines.back().place, c.place);
        EXPECT_EQ(lines.back().entry->name, "me");
        app->frame(0.0);
        // Only lines with a stored record become rows that can be clicked: eleven for places 11
        // and 12, ten for place 13.
        EXPECT_EQ(ui().hof_rows.size(), c.place <= MAX_ENTRIES ? HOF_SHOWN + 1 : HOF_SHOWN)
            << "a line not in the file plays no replay";
    }
}

TEST_F(EndScreen, PAndFAreLettersHere) {
    press(SDLK_p);
    type("p");
    press(SDLK_f, KMOD_LSHIFT);
    type("F");
    EXPECT_EQ(ui().name_input, "pF");
    // During play these keys pause and change the speed; here both states must stay as they were.
    EXPECT_FALSE(ui().paused);
    EXPECT_EQ(ui().speed, 1);
}

TEST_F(EndScreen, VictoryAndDefeatAreRecordedAsSuch) {
    end_game(GameStatus::victory, 99999, 25);
    press(SDLK_RETURN);
    ASSERT_EQ(ui().hof_entries.size(), 1u);
    EXPECT_TRUE(ui().hof_entries[0].victory);
    EXPECT_EQ(ui().hof_entries[0].score, 99999);
    EXPECT_EQ(ui().hof_entries[0].wave, 25);
    // Without a new game the second result would meet a game already recorded, and its Enter would
    // record nothing.
    press(SDLK_RETURN);  // recorded: Enter starts a new game
    end_game(GameStatus::gameover, 5, 2);
    press(SDLK_RETURN);
    ASSERT_EQ(ui().hof_entries.size(), 2u);
    // The list is sorted by score, so the 5 points stand second, after the 99999.
    EXPECT_FALSE(ui().hof_entries[1].victory);
}

// F2 after a victory plays on; the endless game's end records the victory and
// the furthest wave. A defeat has nothing to play on.
TEST_F(EndScreen, AVictoryPlaysOnWithF2AndItsEndKeepsTheFurthestWave) {
    // SetUp left a defeat, so the refusal is tried before the victory is set.
    press(SDLK_F2);
    EXPECT_EQ(game().status(), GameStatus::gameover) << "a defeat is the end";
    end_game(GameStatus::victory, 50000, 25);
    // Emptied so that the sound expected below is the one of F2.
    sounds.clear();
    press(SDLK_F2);
    ASSERT_TRUE(game().playing());
    EXPECT_TRUE(game().endless());
    EXPECT_EQ(toast(), "계속 (무한 모드): Wave 26 준비");
    EXPECT_THAT(sounds, ElementsAre("ui"));

    end_game(GameStatus::gameover, 61000, 31);
    type("가온");
    press(SDLK_RETURN);
    ASSERT_EQ(ui().hof_entries.size(), 1u);
    const HofEntry& entry = ui().hof_entries[0];
    // The last status was a defeat, yet the victory won before playing on is what counts. The wave
    // stays at 25, and the 31 goes into a field of its own.
    EXPECT_TRUE(entry.victory);
    EXPECT_EQ(entry.wave, 25);
    EXPECT_EQ(entry.endless_wave, 31);
    // The first argument counts from zero, so 0 is printed as place 1.
    EXPECT_EQ(hof_line(0, entry), " 1. ★ 가온  61000점  W25 ★ → W31");
    EXPECT_NE(read_bytes(hof()).find("\"endless_wave\": 31"), std::string::npos);
    press(SDLK_F2);
    EXPECT_FALSE(game().playing()) << "recorded: F2 does nothing";
}

TEST_F(EndScreen, OtherEventsAreIgnored) {
    click(testing::GROUND);
    press(SDLK_1);
    press(SDLK_F1);
    press(SDLK_TAB);
    EXPECT_FALSE(ui().toast);
    EXPECT_FALSE(ui().show_help);
    EXPECT_EQ(ui().name_input, "");
    EXPECT_FALSE(game().playing());
}

TEST_F(EndScreen, FullHallKeepsItsTwelveWhenTheNewGameRanksBelow) {
    std::vector<HofRecord> full;
    // The scores run from 10000 to 10011, so the 4321 of SetUp ranks below all twelve.
    for (int i = 0; i < 12; ++i) full = add_entry(full, HofEntry{"p" + std::to_string(i), 10000 + i, 5, false, "2024-01-01", {}, {}});
    save_hof(hof(), full);
    app->_load_hof();
    const std::string before = read_bytes(hof());
    press(SDLK_RETURN);
    EXPECT_EQ(read_bytes(hof()), before);
    // The game counts as recorded although the list had no room for it; otherwise the player would
    // stay on a name entry that can never succeed.
    EXPECT_TRUE(ui().hof_saved);
}

TEST_F(EndScreen, StoredListThatIsNotAListIsReplaced) {
    // This is whole, valid JSON, only not a list, unlike the cut-off text of a damaged file. The
    // new record takes its place.
    testing::write_bytes(hof(), R"({"name": "not a list"})");
    press(SDLK_RETURN);
    EXPECT_EQ(load_hof(hof()).size(), 1u);
}

TEST_F(EndScreen, FailedSaveKeepsTheOldFileAndEnterCanRetry) {
    save_hof(hof(), add_entry({}, HofEntry{"old", 1, 1, false, "2024-01-01", {}, {}}));
    app->_load_hof();
    const std::string old_bytes = read_bytes(hof());
    {
        testing::ReadOnlyFolder locked(hof().parent_path());
        // Some users, such as root, may write in spite of the permissions; the save would then
        // succeed and the test would prove nothing.
        if (!locked.effective()) GTEST_SKIP() << "cannot make a folder read-only here";
        press(SDLK_RETURN);
        EXPECT_EQ(toast(), "기록 저장 실패");
        EXPECT_FALSE(ui().hof_saved);
        // The failed record is taken out of the list in memory too, so that a retry does not add
        // it twice.
        EXPECT_EQ(ui().hof_entries.size(), 1u);
        EXPECT_TRUE(sounds.empty());
    }
    EXPECT_EQ(read_bytes(hof()), old_bytes);
    // The last score is not written when the record itself failed, so the two files do not tell of
    // different games.
    EXPECT_FALSE(std::filesystem::exists(save()));

    // The folder can be written again, since the lock ended with its block. The same Enter now
    // records: the old entry and the new one make two.
    press(SDLK_RETURN);
    EXPECT_EQ(toast(), "명예의 전당에 기록되었습니다!");
    EXPECT_TRUE(ui().hof_saved);
    EXPECT_EQ(load_hof(hof()).size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(save()));
}

// Written beside the frame: until the record's answer comes the screen shows
// nothing as recorded, and keys cannot change the name being written nor
// start a game over it.
TEST_F(EndScreen, TheRecordIsShownOnceWrittenAndKeysWaitForIt) {
    type("가온");
    // The events go straight to the App, and the answer is taken up only by finish_writes further
    // down, so that the time between can be tested.
    app->handle(testing::key_event(SDLK_RETURN));
    EXPECT_FALSE(ui().hof_saved);
    EXPECT_TRUE(sounds.empty());
    app->handle(testing::text_event("x"));
    app->handle(testing::key_event(SDLK_BACKSPACE));
    // Two Esc in a row would otherwise confirm a new game; while the write is under way they must
    // not even ask.
    app->handle(testing::key_event(SDLK_ESCAPE));
    app->handle(testing::key_event(SDLK_ESCAPE));
    app->finish_writes();
    EXPECT_TRUE(ui().hof_saved);
    EXPECT_EQ(toast(), "명예의 전당에 기록되었습니다!");
    EXPECT_THAT(sounds, ElementsAre("ui"));
    EXPECT_EQ(ui().name_input, "가온");
    EXPECT_FALSE(game().playing()) << "still the end screen";
    ASSERT_EQ(load_hof(hof()).size(), 1u);
    EXPECT_EQ(load_hof(hof()).front().entry.name, "가온");
}

TEST_F(EndScreen, OnlyTheLastScoreFileFailingSaysTheRecordWasKept) {
    // A folder holding something where the last-score file goes: its rename fails.
    std::filesystem::create_directories(save() / "in the way");
    // The hall of fame is written before the last score, so by the time that rename fails the
    // record is already kept. It must count as recorded, or the next Enter would store it a second
    // time.
    press(SDLK_RETURN);
    EXPECT_EQ(toast(), "명예의 전당에 기록됨 · 최근 점수 저장 실패");
    EXPECT_TRUE(ui().hof_saved);
    EXPECT_EQ(load_hof(hof()).size(), 1u);
    press(SDLK_RETURN);
    EXPECT_TRUE(game().playing()) << "recorded: the next Enter starts a new game";
    EXPECT_EQ(load_hof(hof()).size(), 1u);
}

TEST_F(EndScreen, FileDamagedSinceStartIsSetAsideBeforeTheRecord) {
    // The App read its list at the start, when this file was not there. Recording therefore has to
    // look at the file again, move the damaged one aside and begin a new list with this record.
    testing::write_bytes(hof(), "[{\"name\": \"cut sh");
    press(SDLK_RETURN);
    EXPECT_EQ(toast(), HOF_SET_ASIDE_TOAST);
    EXPECT_TRUE(ui().hof_saved);
    EXPECT_EQ(read_bytes(hof().string() + ".bad"), "[{\"name\": \"cut sh");
    EXPECT_EQ(load_hof(hof()).size(), 1u);
}

// The frames of play prepare the end screen's fixed texts, one a frame, so
// that the frame ending the game renders only what hangs on its numbers.
class EndScreenAhead : public testing::AppFixture {
protected:
    std::vector<Font*> fonts() {
        Renderer& r = *app->renderer;
        // The members of this local are references to fonts that live on elsewhere, so the
        // addresses returned stay good after it is gone.
        const Renderer::ReadingFonts reading = r._reading_fonts();
        return {r.font.get(), r.font_sm.get(), r.font_lg.get(), r.font_xl.get(), &reading.sm, &reading.md, &reading.lg};
    }
    void watch_renders() {
        // An empty list in place of none switches the recording on for that font.
        for (Font* font : fonts()) font->fresh_renders.emplace();
    }
    // The texts rendered anew since `watch_renders`, but the toast's (the app's own words).
    std::vector<std::string> fresh_renders() {
        std::vector<std::string> texts;
        for (Font* font : fonts()) {
            // Each list must exist, so watch_renders comes first. Taking the texts also starts new
            // lists, so each call returns only what was rendered since the one before.
            for (std::string& text : *font->fresh_renders)
                if (text != toast()) texts.push_back(std::move(text));
            font->fresh_renders.emplace();
        }
        return texts;
    }
    // Digits tell the texts that depend on the game's numbers, which cannot be rendered ahead,
    // from the fixed ones.
    static bool has_digit(std::string_view text) {
        return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    }
};

TEST_F(EndScreenAhead, TheEndRendersOnlyItsNumbers) {
    // A bound, so that a preparation which never finishes fails the test and does not hang it.
    constexpr int MOST_FRAMES = 200;
    EXPECT_FALSE(app->renderer->end_screen_prepared());
    press(SDLK_SPACE);  // a game under way: its level and map are fixed
    for (int i = 0; i < MOST_FRAMES && !app->renderer->end_screen_prepared(); ++i) app->frame(1.0 / 60);
    ASSERT_TRUE(app->renderer->end_screen_prepared());
    // Built only after the preparation is done: the name of the best tower has to be ready before
    // anyone knows which tower that will be.
    add_tower("megaphone", 300, 300);  // the summary's best tower and its damage bar

    // Switched on after the preparation, whose own renders must not be counted.
    watch_renders();
    // Both endings are shown in turn, since each has words of its own.
    for (const GameStatus status : {GameStatus::gameover, GameStatus::victory}) {
        GameTestAccess::set_status(game(), status);
        GameTestAccess::set_score(game(), 4321);
        app->frame(0.0);
        for (const std::string& text : fresh_renders())
            EXPECT_TRUE(has_digit(text)) << "\"" << text << "\" was not prepared for the " << to_string(status);
    }
    press(SDLK_RETURN);  // recorded: the hall of fame over the end screen
    ASSERT_TRUE(ui().show_hof);
    app->frame(0.0);
    for (const std::string& text : fresh_renders())
        EXPECT_TRUE(has_digit(text)) << "\"" << text << "\" was not prepared for the record";
}

}  // namespace
}  // namespace orvel
