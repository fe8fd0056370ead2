// The orvel-sim command line: arguments, refusals, and output that depends on
// the arguments alone.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.hpp"
#include "app/game_log_file.hpp"
#include "app/map_file.hpp"
#include "tools/shipped_maps.hpp"
#include "tools/sim_cli.hpp"
#include "tools/simulator.hpp"

namespace orvel::tools {
namespace {

using ::testing::HasSubstr;

// Runs the simulator's command line inside the test process and checks its exit code, its output
// and its error text. Each call goes through run(), which hands the arguments over and gathers the
// results in a CliRun, so two runs can be compared character by character. Code 0 means played,
// shown or verified, 1 a file that cannot be written or a replay that disagrees, and 2 arguments
// or logs that are refused. Tests that need files put them in a temporary folder of their own, and
// several record a log, alter it and hand it back to the command line.
struct CliRun {
    int code = 0;
    std::string out;
    std::string err;
};

// The arguments come without the program's name, so an empty list plays with the defaults. Both
// streams are new for each call, which keeps the text of one run out of the next.
CliRun run(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = run_sim_cli(args, out, err);
    return {code, out.str(), err.str()};
}

// Each command line exits with 2 and says what is wrong in one line (a
// script shows it as it is), printing nothing else.
void expect_refused_in_one_line(const std::vector<std::pair<std::vector<std::string>, std::string>>& cases) {
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const CliRun result = run(args);
        EXPECT_EQ(result.code, 2);
        EXPECT_THAT(result.err, HasSubstr(message));
        // The single line break is the one that ends the message: a second one would mean a usage
        // text or another complaint follows it.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_TRUE(result.out.empty());
    }
}

TEST(SimCliTest, BadArgumentsAreRefusedClearly) {
    // The seeds of a run are the first one and those that follow, so the last is seed + games - 1.
    // From 18446744073709551606, 11 games would end at 18446744073709551616, one past what 64 bits
    // hold, while 10 would just fit. The expected texts are parts of the message, so a case may
    // name only the words that matter to it.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"--seed"}, "needs a value"},
        {{"--seed", "-3"}, "--seed needs a whole number"},
        {{"--seed", "12abc"}, "--seed needs a whole number"},
        {{"--games", "0"}, "--games needs a whole number from 1 to 100000"},
        {{"--games", "100001"}, "--games needs a whole number from 1 to 100000, not '100001'"},
        {{"--games", "99999999999999999999"}, "--games needs a whole number"},
        {{"--seed", "18446744073709551615", "--games", "2"}, "runs past the largest seed"},
        {{"--seed", "18446744073709551606", "--games", "11"}, "runs past the largest seed"},
        {{"--games", ""}, "--games needs a whole number"},
        {{"--strategy", "turtle"}, "unknown strategy 'turtle'"},
        {{"--difficulty"}, "needs a value"},
        {{"--difficulty", "medium"}, "unknown difficulty 'medium' (choose easy, normal or hard)"},
        {{"--difficulty", "Hard"}, "unknown difficulty 'Hard'"},
        {{"--fast"}, "unknown argument '--fast'"},
        {{"3"}, "unknown argument '3'"},
        {{"--csv"}, "option --csv needs a value"},
        {{"--csv", ""}, "--csv needs a file name"},
        {{"--record", ""}, "--record needs a file name"},
        {{"--record", "x.log", "--games", "2"}, "--record writes the log of one game"},
        {{"--verify"}, "option --verify needs a value"},
        {{"--verify", "x.log", "--seed", "2"}, "--verify takes no other option"},
        {{"--show"}, "option --show needs a value"},
        {{"--daily", "2026-02-30"}, "--daily needs a date YYYY-MM-DD"},
        {{"--daily", "2026-12-16", "--seed", "3"}, "--daily fixes the seed and the level"},
        {{"--daily", "2026-12-16", "--difficulty", "hard"}, "--daily fixes the seed and the level"},
        {{"--daily", "2026-12-16", "--games", "2"}, "--daily plays the one game of the day"},
        {{"--show", "x.log", "--table"}, "--show takes no other option"},
        {{"--maps", "--seed", "2"}, "--maps takes no other option"},
        {{"--map"}, "option --map needs a value"},
        {{"--map", ""}, "--map needs a map's id or a file name"},
        {{"--map", "nowhere"}, "no map named 'nowhere' (maps: campus, terrace, twin_gates)"},
        {{"--map", "Campus"}, "no map named 'Campus'"},
    };
    expect_refused_in_one_line(cases);
}

TEST(SimCliTest, TheLastSeedMayBeTheLargestOne) {
    // The other side of the limit: one game starting at the largest seed also ends there. A check
    // that computed seed + games instead of the last seed would wrap round to zero and refuse it
    // wrongly.
    const CliRun result = run({"--seed", "18446744073709551615", "--strategy", "none"});
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("game 1 (seed 18446744073709551615, none): "));
}

TEST(SimCliTest, HelpShowsTheUsage) {
    const CliRun result = run({"--help"});
    // Help that was asked for is a success and goes to the normal output, unlike the refusals,
    // which use the error stream and code 2.
    EXPECT_EQ(result.code, 0);
    EXPECT_THAT(result.out, HasSubstr("usage: orvel-sim [--seed N] [--games K] [--strategy basic|strong|none]"));
    EXPECT_THAT(result.out, HasSubstr("[--difficulty easy|normal|hard] [--table] [--csv FILE]"));
    EXPECT_TRUE(result.err.empty());
}

TEST(SimCliTest, PlaysSeededGamesReproducibly) {
    const CliRun both = run({"--seed", "4", "--games", "2", "--strategy", "none"});
    ASSERT_EQ(both.code, 0) << both.err;
    EXPECT_THAT(both.out, HasSubstr("game 1 (seed 4, none): defeat at wave "));
    EXPECT_THAT(both.out, HasSubstr("victories 0 of 2\n"));

    // The second game is the game of the next seed, line for line.
    const std::size_t second = both.out.find("game 2 (seed 5, none): ");
    // Has to stop the test here, because the arithmetic below needs a position that was really
    // found.
    ASSERT_NE(second, std::string::npos);
    // Skips the six characters of "game 2" and stops before the line break, leaving " (seed 5,
    // none): ..." to the end of the summary. The game number has to go because the same game
    // played alone is called game 1.
    const std::string second_summary = both.out.substr(second + 6, both.out.find('\n', second) - second - 6);
    const CliRun alone = run({"--strategy", "none", "--seed", "5"});
    EXPECT_THAT(alone.out, HasSubstr("game 1" + second_summary + "\n"));
    // The total of victories belongs to runs of several games; a single game prints its summary
    // alone.
    EXPECT_THAT(alone.out, ::testing::Not(HasSubstr("victories")));
}

TEST(SimCliTest, BasicStrategyReportsEveryClearedWave) {
    // No arguments at all: the summary checked below shows that this means one game, seed 1 and
    // the basic strategy.
    const CliRun result = run({});
    ASSERT_EQ(result.code, 0) << result.err;
    // The two spaces are part of the format: wave numbers are padded to two places, so wave 26 is
    // printed with one space before it.
    EXPECT_THAT(result.out, HasSubstr("wave  1 cleared at "));
    EXPECT_THAT(result.out, HasSubstr("game 1 (seed 1, basic): "));
    EXPECT_THAT(result.out, HasSubstr(", kills megaphone "));
}

// Splits at line breaks and drops them. A break at the very end adds no empty line, so the size of
// the result is the number of printed lines, and an empty text gives none.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The search goes on one character after the last match, so overlapping matches count too: "aa" is
// found twice in "aaa". Counting commas gives one less than the number of fields.
std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(SimCliTest, TablePrintsEveryWaveOfEveryGame) {
    const CliRun plain = run({"--seed", "2", "--games", "2", "--strategy", "none"});
    const CliRun tabled = run({"--seed", "2", "--games", "2", "--strategy", "none", "--table"});
    ASSERT_EQ(tabled.code, 0) << tabled.err;
    // Plays both games a second time: the table must depend on the arguments alone, as the
    // summaries do.
    EXPECT_EQ(tabled.out, run({"--seed", "2", "--games", "2", "--strategy", "none", "--table"}).out);
    EXPECT_EQ(count_of(tabled.out, "wave  seconds  lost  kills  leaks"), 2u);

    // Each game's own lines stay as they were; the table follows its summary.
    std::string without_tables;
    std::vector<std::vector<std::vector<std::string>>> games;  // per game: rows split into fields
    // Sorts the output by how each line begins. A heading opens a new game, an indented line is a
    // row of the game opened last, and the lines on kinds and on the most valuable tower are left
    // out. What remains must be what the run without tables printed. The heading has to come
    // before its rows, since a row is added to the last game in the list.
    for (const std::string& line : lines_of(tabled.out)) {
        if (line.starts_with("wave  seconds")) {
            games.emplace_back();
        } else if (line.starts_with(" ")) {
            std::istringstream fields(line);
            // Reads the fields by white space, so the padding that lines the columns up does not
            // matter and each field can be reached by its number.
            games.back().emplace_back(std::istream_iterator<std::string>(fields), std::istream_iterator<std::string>());
        } else if (!line.starts_with("kind ") && !line.starts_with("most valuable")) {
            without_tables += line + "\n";
        }
    }
    EXPECT_EQ(without_tables, plain.out);

    // Nothing is built and the museum falls: one row per wave from the first,
    // all 28 hit points lost, none left in the last row, no tower to name.
    ASSERT_EQ(games.size(), 2u);
    for (const auto& rows : games) {
        ASSERT_FALSE(rows.empty());
        int lost = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Makes sure that the fields read by number below, up to the one at index 16, are
            // there before they are used.
            ASSERT_GE(rows[i].size(), 18u);
            EXPECT_EQ(rows[i][0], std::to_string(i + 1));
            // Adds up the hit points lost in each wave. Since the museum falls, the sum must be
            // exactly the 28 it started with: a loss counted twice or left out of the table would
            // show here.
            lost += std::stoi(rows[i][2]);
        }
        EXPECT_EQ(lost, 28);
        EXPECT_EQ(rows.back()[16], "0");
    }
    EXPECT_THAT(tabled.out, HasSubstr("freshman"));
    EXPECT_THAT(tabled.out, ::testing::Not(HasSubstr("most valuable")));
}

TEST(SimCliTest, CsvHasAHeadingAndOneRowPerGameAndWave) {
    orvel::testing::TempFolder folder;
    const auto both = folder / "both.csv";
    const auto again = folder / "again.csv";
    const auto alone = folder / "alone.csv";
    const CliRun result = run({"--seed", "6", "--games", "2", "--csv", both.string()});
    ASSERT_EQ(result.code, 0) << result.err;
    ASSERT_EQ(run({"--seed", "6", "--games", "2", "--csv", again.string()}).code, 0);
    // Seed 7 is the seed of the second game in the files above, so this file must repeat that
    // game's rows.
    ASSERT_EQ(run({"--seed", "7", "--csv", alone.string()}).code, 0);

    const std::string text = orvel::testing::read_bytes(both);
    EXPECT_EQ(text, orvel::testing::read_bytes(again));
    const std::vector<std::string> rows = lines_of(text);
    ASSERT_GE(rows.size(), 3u);
    EXPECT_THAT(rows[0], ::testing::StartsWith("game,seed,strategy,wave,cleared,seconds,lives_lost,kills,leaks,"
                                               "leaks_freshman,"));
    EXPECT_THAT(rows[0], ::testing::EndsWith(",earned_kills,earned_combo,earned_early_start,earned_interest,"
                                             "earned_sales,spent_towers,spent_upgrades,spent_barricades,"
                                             "spent_repairs,score,gold,lives,weight"));
    // The heading sets the number of commas, and each row must have as many, or its values would
    // slide under the wrong names.
    const std::size_t columns = count_of(rows[0], ",");
    std::vector<std::string> second_game;
    int expected_wave = 1;
    std::string game = "1";
    // Starts after the heading and follows which game the rows belong to. The only change allowed
    // is from game 1 to game 2, and the wave count starts at 1 again there. Within a game the
    // waves must run on without a gap or a repeat.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i]);
        EXPECT_EQ(count_of(rows[i], ","), columns);
        const std::string row_game = rows[i].substr(0, rows[i].find(','));
        if (row_game != game) {
            EXPECT_EQ(row_game, "2");
            game = row_game;
            expected_wave = 1;
        }
        // The seed follows from the game number, 6 for the first and 7 for the second. The
        // expected wave moves on once per row as part of this check, so it must not be evaluated
        // twice.
        EXPECT_THAT(rows[i], ::testing::StartsWith(game + "," + (game == "1" ? "6" : "7") + ",basic," +
                                                   std::to_string(expected_wave++) + ","));
        // Cuts off the one digit of the game number, turning "2,7,basic,1,..." into
        // ",7,basic,1,...", because the game played alone carries a 1 there.
        if (game == "2") second_game.push_back(rows[i].substr(1));
    }
    // Without this a file holding only the first game would pass the loop above.
    EXPECT_EQ(game, "2");

    // The second game's rows are those of its seed played alone.
    const std::vector<std::string> alone_rows = lines_of(orvel::testing::read_bytes(alone));
    // One row more than the second game has, for the heading. It must stop the test on a
    // difference, since the next loop reads both lists by the same index.
    ASSERT_EQ(alone_rows.size(), second_game.size() + 1);
    for (std::size_t i = 0; i < second_game.size(); ++i) EXPECT_EQ(alone_rows[i + 1].substr(1), second_game[i]);

    // Summaries still go to the output.
    EXPECT_THAT(result.out, HasSubstr("game 2 (seed 7, basic): "));
}

TEST(SimCliTest, ForecastCsvHasOneRowPerWaveAndForecastsAGameLeftAlone) {
    orvel::testing::TempFolder folder;
    const auto path = folder / "forecast.csv";
    const CliRun result = run({"--seed", "2", "--strategy", "none", "--forecast-csv", path.string()});
    ASSERT_EQ(result.code, 0) << result.err;
    const std::vector<std::string> rows = lines_of(orvel::testing::read_bytes(path));
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0], "seed,level,wave,museum_before,forecast_min,forecast_max,museum_after,commands_in_wave");
    // Nobody builds: each wave is forecast as it then goes, down to the fall.
    int museum = 28;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i]);
        std::vector<int> numbers;
        // The text ",normal," is eight characters long, so this starts at the wave number. The six
        // numbers left are the wave, the museum before it, the lowest and highest forecast, the
        // museum after it and the commands given.
        std::istringstream fields(rows[i].substr(rows[i].find(",normal,") + 8));
        for (std::string field; std::getline(fields, field, ',');) numbers.push_back(std::stoi(field));
        ASSERT_EQ(numbers.size(), 6u);
        EXPECT_THAT(rows[i], ::testing::StartsWith("2,normal,"));
        EXPECT_EQ(numbers[0], static_cast<int>(i));
        EXPECT_EQ(numbers[1], museum);
        // The forecast is a range, and what really happened has to lie inside it, ends included.
        EXPECT_LE(numbers[2], numbers[4]);
        EXPECT_GE(numbers[3], numbers[4]);
        EXPECT_EQ(numbers[5], 0);
        // What one wave leaves is what the next begins with, so the rows form a chain from 28 down
        // to the fall checked after the loop.
        museum = numbers[4];
    }
    EXPECT_EQ(museum, 0);
}

TEST(SimCliTest, AnUnwritableCsvFileFailsBeforePlaying) {
    orvel::testing::TempFolder folder;
    // The folder "missing" is not created, so the file cannot be opened. The arguments themselves
    // are in order, which is why the code is 1 and not 2, and the empty output shows that no game
    // was reported first.
    const CliRun result = run({"--csv", (folder / "missing" / "out.csv").string()});
    EXPECT_EQ(result.code, 1);
    EXPECT_THAT(result.err, HasSubstr("cannot write"));
    EXPECT_TRUE(result.out.empty());
}

TEST(SimCliTest, NormalLevelPrintsWhatTheGameAlwaysPrinted) {
    // Recorded before there were levels: the normal game must not move a number.
    const std::string recorded =
        "game 1 (seed 1, basic): defeat at wave 11, score 68314, gold 359, leaks 15, time 229.1 s, "
        "kills megaphone 62 cryo 17 laser 12 spikes 54\n";
    const CliRun plain = run({"--seed", "1"});
    const CliRun normal = run({"--seed", "1", "--difficulty", "normal"});
    ASSERT_EQ(normal.code, 0) << normal.err;
    EXPECT_EQ(normal.out, plain.out);
    // Compares only the end, because the lines of the cleared waves come before the summary. The
    // line break is included, so nothing may follow it.
    EXPECT_THAT(normal.out, ::testing::EndsWith(recorded));
}

TEST(SimCliTest, OtherLevelsAreNamedInTheSummary) {
    for (const std::string level : {"easy", "hard"}) {
        const CliRun result = run({"--seed", "2", "--strategy", "none", "--difficulty", level});
        ASSERT_EQ(result.code, 0) << result.err;
        // Easy and hard are named after the strategy. Normal is left unnamed, so its summary reads
        // the same whether the level was given or not.
        EXPECT_THAT(result.out, HasSubstr("game 1 (seed 2, none, " + level + "): defeat at wave "));
    }
}

// ---- maps -----------------------------------------------------------------------

TEST(SimCliTest, MapsListsTheShippedMapsCampusFirst) {
    const CliRun result = run({"--maps"});
    EXPECT_EQ(result.code, 0);
    // Compares the whole list, so the order, the single space between id and name, and the number
    // of maps are all fixed here. A map added to the shipped ones needs its line in this text.
    EXPECT_EQ(result.out, "campus 가온 캠퍼스\nterrace 비탈 캠퍼스\ntwin_gates 쌍문 캠퍼스\n");
    EXPECT_TRUE(result.err.empty()) << result.err;
}

TEST(SimCliTest, TheCampusByNameIsTheGameWithoutAMap) {
    for (const std::string strategy : {"basic", "strong"}) {
        const CliRun plain = run({"--seed", "3", "--strategy", strategy});
        const CliRun named = run({"--seed", "3", "--strategy", strategy, "--map", "campus"});
        ASSERT_EQ(named.code, 0) << named.err;
        // The whole output has to match, so giving the campus by name must neither change the game
        // nor add the map to the summary, as it does for the other maps.
        EXPECT_EQ(named.out, plain.out);
    }
}

TEST(SimCliTest, AnotherMapIsNamedInTheSummaryAndTabled) {
    for (const std::string map : {"terrace", "twin_gates"}) {
        SCOPED_TRACE(map);
        const CliRun result = run({"--seed", "2", "--strategy", "basic", "--map", map, "--table"});
        ASSERT_EQ(result.code, 0) << result.err;
        EXPECT_THAT(result.out, HasSubstr("game 1 (seed 2, basic, map " + map + "): defeat at wave "));
        EXPECT_EQ(count_of(result.out, "wave  seconds  lost  kills  leaks"), 1u);
        // Its own build order: something was built and killed on it.
        EXPECT_THAT(result.out, ::testing::Not(HasSubstr("kills none")));
        // Two separate runs, this time without the table, must agree: on these maps too the seed
        // alone decides how a game goes.
        const CliRun again = run({"--seed", "2", "--strategy", "basic", "--map", map});
        EXPECT_EQ(again.out, run({"--seed", "2", "--strategy", "basic", "--map", map}).out);
    }
}

// A player's map plays with no build order; one that cannot be read, and a
// build order it has none of, are refused in one line before any play.
TEST(SimCliTest, AMapFileOfOnesOwnPlaysWithTheNoneStrategyOnly) {
    orvel::testing::TempFolder folder;
    // A copy of a shipped layout under another id. The map is therefore known to be playable, and
    // it lacks build orders only because they are looked up by the map's id.
    MapLayout own = *shipped_maps().find("terrace")->layout;
    own.id = "my_hill";
    own.name = "우리 언덕";
    const auto own_file = (folder / "my_hill.json").string();
    orvel::testing::write_bytes(own_file, map_file_text(own));
    // The same map under the campus's id: the file can be read, and only the name is already in
    // use.
    MapLayout clash = own;
    clash.id = "campus";
    orvel::testing::write_bytes(folder / "clash.json", map_file_text(clash));
    // The object is cut off after its first field, so the text is not valid JSON.
    orvel::testing::write_bytes(folder / "broken.json", "{\"id\": \"x\",");

    const CliRun played = run({"--seed", "5", "--strategy", "none", "--map", own_file});
    ASSERT_EQ(played.code, 0) << played.err;
    EXPECT_THAT(played.out, HasSubstr("game 1 (seed 5, none, map my_hill): defeat at wave "));

    // The first case names no strategy and is refused for the basic one, which is the default. The
    // clashing map is asked for with the none strategy, which needs no build order, so its id is
    // the only reason left to refuse it.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"--map", own_file}, "the map 'my_hill' has no basic build order: play it with --strategy none"},
        {{"--map", own_file, "--strategy", "strong"}, "the map 'my_hill' has no strong build order"},
        {{"--map", (folder / "broken.json").string()}, "broken.json: "},
        {{"--map", (folder / "missing.json").string()}, "missing.json: "},
        {{"--map", (folder / "clash.json").string(), "--strategy", "none"}, "id 'campus' is taken by another map"},
    };
    expect_refused_in_one_line(cases);
}

// ---- game logs ------------------------------------------------------------------

TEST(SimCliTest, ARecordedGameIsVerified) {
    orvel::testing::TempFolder folder;
    const auto path = (folder / "game.orvlog").string();
    const CliRun played = run({"--seed", "4", "--strategy", "basic", "--difficulty", "easy", "--record", path});
    ASSERT_EQ(played.code, 0) << played.err;
    const CliRun verified = run({"--verify", path});
    EXPECT_EQ(verified.code, 0) << verified.err;
    // "score N, wave W, defeat" as the game summary tells them.
    const GameReport report = play_game({.seed = 4, .difficulty = Difficulty::easy});
    EXPECT_EQ(verified.out, "score " + std::to_string(report.score) + ", wave " + std::to_string(report.wave) + ", " +
                                (report.status == GameStatus::victory ? "victory" : "defeat") + "\nverified\n");
}

TEST(SimCliTest, AGameOnAnotherMapIsVerifiedWithThatMap) {
    orvel::testing::TempFolder folder;
    const auto path = (folder / "game.orvlog").string();
    ASSERT_EQ(run({"--seed", "2", "--strategy", "basic", "--map", "twin_gates", "--record", path}).code, 0);
    // The map is not given again, and could not be, since verifying takes no other option: the log
    // itself has to say where it was played.
    const CliRun verified = run({"--verify", path});
    EXPECT_EQ(verified.code, 0) << verified.err;
    EXPECT_THAT(verified.out, ::testing::EndsWith("\nverified\n"));
}

TEST(SimCliTest, ALogWhoseResultWasChangedIsAMismatch) {
    orvel::testing::TempFolder folder;
    const auto path = folder / "game.orvlog";
    ASSERT_EQ(run({"--seed", "4", "--strategy", "none", "--record", path.string()}).code, 0);
    GameLog log = *read_game_log(path).log;
    // Only the result is changed and the log is then written anew, so it still reads as a sound
    // file and the replay alone can tell. Nothing was built and the game scored 0, which is why
    // the message below speaks of a recorded score of 1000.
    log.result->score += 1000;  // a better score than the game gave
    write_game_log(path, log);
    const CliRun verified = run({"--verify", path.string()});
    // The log could be replayed and the answer is no: that is code 1 with the finding on the
    // normal output, while a log that cannot be checked at all gives 2 and an error line.
    EXPECT_EQ(verified.code, 1);
    EXPECT_THAT(verified.out, HasSubstr("mismatch (recorded: score 1000, wave "));
}

TEST(SimCliTest, LogsThatCannotBeVerifiedExitWithTwoAndOneLine) {
    orvel::testing::TempFolder folder;
    const auto good = folder / "good.orvlog";
    ASSERT_EQ(run({"--seed", "4", "--strategy", "none", "--record", good.string()}).code, 0);
    GameLog log = *read_game_log(good).log;

    log.simulation_version = SIMULATION_VERSION + 1;
    write_game_log(folder / "newer.orvlog", log);
    // Puts the right version back before the next files are made, so that each file has one fault
    // only and is refused for that one.
    log.simulation_version = SIMULATION_VERSION;
    // The two files with a wrong map come from a copy, which keeps its result. They are refused
    // for the map and not as unfinished, and the log itself stays on its own map.
    GameLog elsewhere = log;
    elsewhere.map = {"my_hill", 1};
    write_game_log(folder / "other_map.orvlog", elsewhere);
    elsewhere.map = stamp_of(*shipped_maps().find("terrace")->layout);
    // The id is still that of a shipped map, but the hash no longer fits its layout, as if the map
    // had been edited after the game.
    elsewhere.map.hash += 1;
    write_game_log(folder / "changed_map.orvlog", elsewhere);
    // Has to come after the copy above, which still needs the result.
    log.result.reset();
    write_game_log(folder / "unfinished.orvlog", log);
    const std::string bytes = orvel::testing::read_bytes(good);
    // Half of a sound file, as an interrupted write might leave it.
    orvel::testing::write_bytes(folder / "cut.orvlog", bytes.substr(0, bytes.size() / 2));

    const std::vector<std::pair<std::string, std::string>> cases{
        {"missing.orvlog", "no such file"},
        {"newer.orvlog", "made by simulation version " + std::to_string(SIMULATION_VERSION + 1)},
        {"unfinished.orvlog", "an unfinished game"},
        {"cut.orvlog", "damaged"},
        {"other_map.orvlog", "played on the map 'my_hill', which is not a shipped map"},
        {"changed_map.orvlog", "played on the map 'terrace', which has changed since"},
    };
    for (const auto& [name, message] : cases) {
        SCOPED_TRACE(name);
        const CliRun result = run({"--verify", (folder / name).string()});
        EXPECT_EQ(result.code, 2);
        EXPECT_THAT(result.err, HasSubstr(message));
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
}

// Every field of every kind in words, under the header; a log that cannot be
// read says so in one line.
TEST(SimCliTest, ShowPrintsTheHeaderAndOneLinePerCommand) {
    orvel::testing::TempFolder folder;
    // Put together by hand and not taken from a game, so each value can be found again in the
    // printed text. The result is made up too: showing a log repeats what is written in it.
    GameLog log;
    log.seed = 42;
    log.difficulty = Difficulty::hard;
    log.start_date = "2026-12-16";
    // One run of 900 equal ticks, 15 seconds of play. The output counts the ticks, not the runs,
    // so it must say 900 and not 1.
    log.ticks = {{1.0 / 60, 900}};
    // Twelve commands, some sharing a tick, which must keep their order. A command without a tower
    // or barricade to act on holds nullopt and is printed as "none".
    log.commands = {
        {0, PlaceTower{"megaphone", 300.5, 620}}, {0, PlaceBarricade{201, 419.25}},
        {3, UpgradeTower{0u, UpgradeStat::fire}}, {3, SetTargetMode{0u, TargetMode::closest}},
        {4, SellTower{std::nullopt}},            {5, UpgradeBarricade{1u}},
        {5, RepairBarricade{0u}},                {6, SellBarricade{2u}},
        {7, StartWaveEarly{}},                   {8, TakeBack{}},
        {8, RefundTower{3u}},                    {9, RefundBarricade{std::nullopt}},
    };
    log.result = GameResult{1234, 7, false};
    write_game_log(folder / "game.orvlog", log);
    const CliRun shown = run({"--show", (folder / "game.orvlog").string()});
    EXPECT_EQ(shown.code, 0) << shown.err;
    EXPECT_EQ(shown.out, "version " + std::to_string(SIMULATION_VERSION) +
                             "\nseed 42\nlevel hard\ndate 2026-12-16\nresult defeat, wave 7, score 1234\n"
                             "ticks 900\ncommands 12\n"
                             "tick 0  place_tower megaphone 300.5 620\n"
                             "tick 0  place_barricade 201 419.25\n"
                             "tick 3  upgrade_tower 0 fire\n"
                             "tick 3  set_target_mode 0 closest\n"
                             "tick 4  sell_tower none\n"
                             "tick 5  upgrade_barricade 1\n"
                             "tick 5  repair_barricade 0\n"
                             "tick 6  sell_barricade 2\n"
                             "tick 7  start_wave_early\n"
                             "tick 8  take_back\n"
                             "tick 8  refund_tower 3\n"
                             "tick 9  refund_barricade none\n");
    // Taking the result and the date away gives the look of a saved game: both lines stay in the
    // header, with "-" for the date and "none (unfinished)" for the result.
    log.result.reset();
    log.start_date.clear();
    write_game_log(folder / "saved.orvlog", log);
    EXPECT_THAT(run({"--show", (folder / "saved.orvlog").string()}).out,
                HasSubstr("date -\nresult none (unfinished)\n"));

    const CliRun missing = run({"--show", (folder / "missing.orvlog").string()});
    EXPECT_EQ(missing.code, 2);
    EXPECT_THAT(missing.err, HasSubstr("no such file"));
    EXPECT_TRUE(missing.out.empty());
}

TEST(SimCliTest, TheDailyChallengeIsTheDaysSeedOnNormalDatedThatDay) {
    orvel::testing::TempFolder folder;
    const auto path = (folder / "daily.orvlog").string();
    const CliRun played = run({"--daily", "2026-12-16", "--strategy", "none", "--record", path});
    ASSERT_EQ(played.code, 0) << played.err;
    // The seed is written out here so that a change in how a date becomes a seed is noticed:
    // everyone who plays this day must get the same game. No level follows the strategy, as the
    // level is normal.
    EXPECT_THAT(played.out, HasSubstr("(seed 8166465692045708220, none)"));
    const GameLog log = *read_game_log(path).log;
    EXPECT_EQ(log.start_date, "2026-12-16");
    EXPECT_EQ(log.difficulty, Difficulty::normal);
    EXPECT_EQ(run({"--verify", path}).code, 0);
}

// Past the victory the game goes on to its fall; its log verifies like any other.
TEST(SimCliTest, AnEndlessGamePlaysOnPastTheVictory) {
    // With only one wave to win, the game is won although nobody builds, and being endless it goes
    // on until the museum falls. The status then tells of the fall, while the result in the log
    // still counts the victory.
    const GameReport one = play_game({.strategy = "none", .total_waves = 1, .endless = true});
    EXPECT_TRUE(one.endless);
    EXPECT_EQ(one.status, GameStatus::gameover);
    EXPECT_GT(one.wave, 1);
    ASSERT_TRUE(one.log.result);
    EXPECT_TRUE(one.log.result->victory);

    orvel::testing::TempFolder folder;
    const auto path = (folder / "endless.orvlog").string();
    const CliRun played = run({"--strategy", "strong", "--endless", "--table", "--record", path});
    ASSERT_EQ(played.code, 0) << played.err;
    EXPECT_THAT(played.out, HasSubstr("strong, endless after the victory): defeat at wave "));
    EXPECT_THAT(played.out, HasSubstr("wave 26 cleared at"));
    // Going on after the victory is logged as a command of its own, so the replay also plays past
    // the victory and reaches the same end.
    EXPECT_EQ(run({"--verify", path}).code, 0);
    // The tick of that command depends on the game, so only the two spaces after it and the name
    // are compared.
    EXPECT_THAT(run({"--show", path}).out, HasSubstr("  continue_endless\n"));
}

}  // namespace
}  // namespace orvel::tools
