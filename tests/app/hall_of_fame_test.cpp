// The hall of fame list and its two files.

#include "app/hall_of_fame.hpp"

#include <algorithm>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <regex>

#include <gtest/gtest.h>

#include "app/read_only_folder.hpp"
#include "app/record_file.hpp"
#include "view/hud_layout.hpp"
#include "support/temp_folder.hpp"

namespace orvel {
namespace {

using testing::read_bytes;
using testing::ReadOnlyFolder;
using testing::TempFolder;
using testing::UnreadableFile;
using testing::write_bytes;
namespace fs = std::filesystem;

// Sets the five basic members and leaves the rest of HofEntry at its defaults. The default level
// is normal, which is why files written from these entries carry "difficulty": "normal" although
// no caller sets it.
HofEntry record(std::string name, long long score, long long wave, std::string date, bool victory = false) {
    HofEntry entry;
    entry.name = std::move(name);
    entry.score = score;
    entry.wave = wave;
    entry.victory = victory;
    entry.date = std::move(date);
    return entry;
}

// A record made by the game, as the file code holds it.
HofRecord made(HofEntry entry) { return HofRecord{std::move(entry), nullptr}; }

// Turns a list into its names so that order and membership can be compared in one expectation. An
// entry without a name shows as "?", and so does an element that is no record at all.
std::vector<std::string> names(const std::vector<HofRecord>& records) {
    std::vector<std::string> out;
    for (const auto& record : records) out.push_back(record.entry.name.value_or("?"));
    return out;
}

// ---- names ----------------------------------------------------------------

struct NameCase {
    // No value and an empty string are separate inputs, though both end as the fallback name.
    std::optional<std::string> typed;
    std::string recorded;
};

class NormalizeName : public ::testing::TestWithParam<NameCase> {};

// Each row is one run: the typed text goes through normalize_name and must come out as the
// recorded text.
TEST_P(NormalizeName, CollapsesSpaceCutsAndFallsBack) {
    EXPECT_EQ(normalize_name(GetParam().typed), GetParam().recorded);
}

// The rows cover three steps: runs of white space, including the wide space U+3000, become one
// space and vanish at the ends; the result is cut to 16 characters; if nothing is left, the
// fallback name is used. In the last row 15 letters and one collapsed space already make 16, so
// "bc" goes and the space stays, because trimming is not repeated after the cut.
INSTANTIATE_TEST_SUITE_P(
    Table, NormalizeName,
    ::testing::Values(NameCase{std::nullopt, "익명 수호자"}, NameCase{"", "익명 수호자"},
                      NameCase{"    ", "익명 수호자"}, NameCase{"\t\u3000\n", "익명 수호자"},
                      NameCase{"  a   b  ", "a b"}, NameCase{"a\t\u3000b", "a b"},
                      NameCase{"가온 캠퍼스", "가온 캠퍼스"},
                      // 17 characters: the 17th goes.
                      NameCase{"abcdefghijklmnopq", "abcdefghijklmnop"},
                      // 16 Hangul syllables are 16 characters, not 48 bytes.
                      NameCase{"가나다라마바사아자차카타파하가나다", "가나다라마바사아자차카타파하가나"},
                      // The cut comes after collapsing and may leave a trailing space.
                      NameCase{"aaaaaaaaaaaaaaa    bc", "aaaaaaaaaaaaaaa "}));

// ---- ordering ---------------------------------------------------------------

TEST(SortRecords, ScoreThenWaveThenEarlierDateThenListOrder) {
    // Five of the six share 500 points, so the later keys decide. "wave" leads through wave 6 in
    // spite of having the latest date, and an empty date sorts before every real one. "late" and
    // "late-twin" agree in score, wave and date, so they keep their list order, which needs a
    // stable sort.
    const std::vector<HofRecord> records = {
        made(record("low", 100, 9, "2024-01-01")),       made(record("late", 500, 5, "2024-03-02")),
        made(record("early", 500, 5, "2024-03-01")),     made(record("wave", 500, 6, "2025-01-01")),
        made(record("late-twin", 500, 5, "2024-03-02")), made(record("no-date", 500, 5, "")),
    };
    EXPECT_EQ(names(sort_records(records)),
              (std::vector<std::string>{"wave", "no-date", "early", "late", "late-twin", "low"}));
}

// The full list runs from 1000 points down to 890 in steps of ten, all with the same wave and
// date, so that one more entry of the same level must push something out.
TEST(AddEntry, TieRanksBehindAndThirteenthIsDropped) {
    std::vector<HofRecord> full;
    for (int i = 0; i < 12; ++i) full.push_back(made(record("p" + std::to_string(i), 1000 - 10 * i, 5, "2024-05-01")));

    // Equal to p0 in every key, the new entry goes directly behind it. That makes thirteen, and
    // p11 with 890 points is cut.
    const auto tie = add_entry(full, record("tie", 1000, 5, "2024-05-01"));
    EXPECT_EQ(names(tie)[0], "p0");
    EXPECT_EQ(names(tie)[1], "tie");
    EXPECT_EQ(tie.size(), 12u);
    EXPECT_EQ(names(tie).back(), "p10");  // p11 fell off

    // Wave 25 and an early date do not help against a lower score: the entry lands in thirteenth
    // place and is itself the one cut, so the result has the same names as before.
    const auto low = add_entry(full, record("low", 1, 25, "2020-01-01"));
    EXPECT_EQ(names(low), names(full));
    EXPECT_EQ(full.size(), 12u) << "the given list is not changed";
}

// Takes the entry by value and returns it, so it can be wrapped around record() in one expression.
HofEntry at_level(HofEntry entry, Difficulty level) {
    entry.difficulty = level;
    return entry;
}

// The limit of twelve holds for each level separately, while the list itself stays one ranking.
// The easy games all score far above the hard ones, so a limit over the whole list would drop hard
// games first.
TEST(AddEntry, KeepsTheTwelveBestOfEachLevelInOneRanking) {
    std::vector<HofRecord> list;
    for (int i = 0; i < 12; ++i) {
        list = add_entry(list, at_level(record("hard" + std::to_string(i), 100 + i, 5, "2024-05-01"), Difficulty::hard));
    }
    // Scores run from 1000 to 1012, so the best is easy12 and the thirteenth is easy0, which was
    // added first.
    for (int i = 0; i < 13; ++i) {
        list = add_entry(list, at_level(record("easy" + std::to_string(i), 1000 + i, 9, "2024-05-01"), Difficulty::easy));
    }
    ASSERT_EQ(list.size(), 24u) << "thirteen easy games push out one easy game, no hard one";
    EXPECT_EQ(entries_of(list, Difficulty::hard).size(), 12u);
    const auto easy = entries_of(list, Difficulty::easy);
    ASSERT_EQ(easy.size(), 12u);
    EXPECT_EQ(easy.front().name, "easy12");
    EXPECT_EQ(easy.back().name, "easy1");  // easy0 fell off
    EXPECT_TRUE(entries_of(list, Difficulty::normal).empty());
    // One ranking over all levels, best first.
    const auto all = entries_of(list);
    // A strict comparison is what is_sorted needs; equal neighbours would still count as sorted.
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](const HofEntry& a, const HofEntry& b) {
        return a.score > b.score;
    }));
    EXPECT_EQ(all.back().name, "hard0");
}

// The entry's difficulty reads as normal for an unknown level, so a limit that went by that value
// alone would count this record among the normal games. With 5 points against 100 to 111 it would
// then be the thirteenth and be lost. All thirteen must remain, and the stored object must be the
// one that was parsed.
TEST(AddEntry, ALevelThisGameDoesNotKnowIsCutApartFromTheNormalOne) {
    auto stored = nlohmann::ordered_json::parse(R"({"name": "future", "score": 5, "difficulty": "nightmare"})");
    std::vector<HofRecord> list{*record_from_json(stored)};
    for (int i = 0; i < 12; ++i) list = add_entry(list, record("n" + std::to_string(i), 100 + i, 5, "2024-05-01"));
    EXPECT_EQ(list.size(), 13u);
    EXPECT_EQ(list.back().stored, stored);
}

// add_entry cleans what a finished game hands in: the name is normalized, negative score and wave
// become 0, and an empty date becomes today's. Records read from a file are not treated this way;
// there a negative wave stays negative.
TEST(AddEntry, MakesAFreshRecord) {
    HofEntry typed = record("  a  b ", -40, -2, "");
    typed.victory = true;
    const auto list = add_entry({}, typed);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].entry.name, "a b");
    EXPECT_EQ(list[0].entry.score, 0);
    EXPECT_EQ(list[0].entry.wave, 0);
    EXPECT_TRUE(list[0].entry.victory);
    EXPECT_TRUE(std::regex_match(list[0].entry.date, std::regex(R"(\d{4}-\d{2}-\d{2})"))) << list[0].entry.date;
    EXPECT_EQ(list[0].entry.date, today_iso());
}

// ---- files --------------------------------------------------------------------

class HofFiles : public ::testing::Test {
protected:
    // Must be declared before the two paths, since members are initialised in order of declaration
    // and both paths are built from it. The data folder does not exist at first, so the first
    // write has to create it.
    TempFolder root;
    std::filesystem::path hof = root / "data/hall_of_fame.json";
    std::filesystem::path save = root / "data/save_data.json";
};

// Loading before anything exists gives an empty list, so the first record needs no special case.
// The bytes are compared exactly: Hangul is written as plain UTF-8 and not as escapes, and quotes
// inside a name are escaped.
TEST_F(HofFiles, FirstRecordingWritesBothFilesExactly) {
    const auto list = add_entry(load_hof(hof), record("가온 \"수호\"", 1234, 7, "2024-05-01"));
    save_hof(hof, list);
    save_last_score(save, 1234, 7);
    EXPECT_EQ(read_bytes(hof),
              "[\n"
              "  {\n"
              "    \"name\": \"가온 \\\"수호\\\"\",\n"
              "    \"score\": 1234,\n"
              "    \"wave\": 7,\n"
              "    \"victory\": false,\n"
              "    \"date\": \"2024-05-01\",\n"
              "    \"difficulty\": \"normal\"\n"
              "  }\n"
              "]\n");
    // Unlike the list, this file ends without a line break.
    EXPECT_EQ(read_bytes(save),
              "{\n"
              "  \"last_score\": 1234,\n"
              "  \"last_wave\": 7\n"
              "}");
}

TEST_F(HofFiles, ANewGameAddsItsStatisticsAfterTheFiveMembers) {
    // The three values are kills, leaks and best tower. They are written between the date and the
    // difficulty, and a game without a best tower writes null instead of leaving the member out.
    HofEntry with_tower = record("가온", 900, 6, "2024-05-01");
    with_tower.game = HofGameStats{57, 3, "cannon"};
    HofEntry without = record("나래", 800, 2, "2024-05-02");
    without.game = HofGameStats{4, 9, std::nullopt};
    save_hof(hof, add_entry(add_entry({}, with_tower), without));
    const std::string written = read_bytes(hof);
    EXPECT_EQ(written,
              "[\n"
              "  {\n"
              "    \"name\": \"가온\",\n"
              "    \"score\": 900,\n"
              "    \"wave\": 6,\n"
              "    \"victory\": false,\n"
              "    \"date\": \"2024-05-01\",\n"
              "    \"kills\": 57,\n"
              "    \"leaks\": 3,\n"
              "    \"best_tower\": \"cannon\",\n"
              "    \"difficulty\": \"normal\"\n"
              "  },\n"
              "  {\n"
              "    \"name\": \"나래\",\n"
              "    \"score\": 800,\n"
              "    \"wave\": 2,\n"
              "    \"victory\": false,\n"
              "    \"date\": \"2024-05-02\",\n"
              "    \"kills\": 4,\n"
              "    \"leaks\": 9,\n"
              "    \"best_tower\": null,\n"
              "    \"difficulty\": \"normal\"\n"
              "  }\n"
              "]\n");

    // Read back, the records rank and show as before and are written back unchanged.
    const auto loaded = load_hof(hof);
    // The displayed line is the same with and without statistics, so they are extra data in the
    // file and do not change how a record is shown.
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(hof_line(0, loaded[0].entry), hof_line(0, record("가온", 900, 6, "2024-05-01")));
    save_hof(hof, add_entry(loaded, record("다온", 1, 1, "2024-05-03")));
    // The added record scores 1 and therefore goes last, which leaves the first two at the start
    // of the file. The closing bracket is cut off before comparing, because a comma now follows
    // the second record in its place.
    const std::string both = written.substr(0, written.size() - std::string("\n]\n").size());
    EXPECT_EQ(read_bytes(hof).substr(0, both.size()), both);
}

TEST_F(HofFiles, EmptyListIsTwoBrackets) {
    save_hof(hof, {});
    EXPECT_EQ(read_bytes(hof), "[]\n");
}

// A record that came from a file is written from its stored object, not from the entry's fields.
// So the unknown member "extra" and the odd member order survive, and the missing wave, victory
// and difficulty are not filled in. Only the layout changes, from the compact form with CRLF to
// the usual indentation.
TEST_F(HofFiles, StoredEntriesAreWrittenBackAsRead) {
    write_bytes(hof,
                "[\r\n  {\"date\": \"2023-01-02\", \"score\": 90, \"extra\": [1, 2], \"name\": \"old\"}\r\n]");
    const auto list = add_entry(load_hof(hof), record("new", 10, 1, "2024-05-01", true));
    save_hof(hof, list);
    EXPECT_EQ(read_bytes(hof),
              "[\n"
              "  {\n"
              "    \"date\": \"2023-01-02\",\n"
              "    \"score\": 90,\n"
              "    \"extra\": [\n"
              "      1,\n"
              "      2\n"
              "    ],\n"
              "    \"name\": \"old\"\n"
              "  },\n"
              "  {\n"
              "    \"name\": \"new\",\n"
              "    \"score\": 10,\n"
              "    \"wave\": 1,\n"
              "    \"victory\": true,\n"
              "    \"date\": \"2024-05-01\",\n"
              "    \"difficulty\": \"normal\"\n"
              "  }\n"
              "]\n");
}

TEST_F(HofFiles, TheLevelIsReadAndRecordedAfterTheFiveMembers) {
    // Entries from before there were levels were normal games; an unknown
    // level reads as normal too, and both are written back untouched.
    write_bytes(hof,
                "[{\"name\": \"a\", \"score\": 30, \"difficulty\": \"hard\"},\n"
                " {\"name\": \"b\", \"score\": 20},\n"
                " {\"name\": \"c\", \"score\": 10, \"difficulty\": \"nightmare\"},\n"
                " {\"name\": \"d\", \"score\": 5, \"difficulty\": 2}]");
    const auto stored = load_hof(hof);
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored[0].entry.difficulty, Difficulty::hard);
    EXPECT_EQ(stored[1].entry.difficulty, Difficulty::normal);
    EXPECT_EQ(stored[2].entry.difficulty, Difficulty::normal);
    EXPECT_EQ(stored[3].entry.difficulty, Difficulty::normal);

    // With 15 points it belongs between b with 20 and c with 10, hence index 2 in the checks
    // below.
    HofEntry easy = record("new", 15, 9, "2024-05-01");
    easy.difficulty = Difficulty::easy;
    const auto list = add_entry(stored, easy);
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[2].entry.difficulty, Difficulty::easy);
    save_hof(hof, list);
    const std::string text = read_bytes(hof);
    EXPECT_NE(text.find("\"date\": \"2024-05-01\",\n    \"difficulty\": \"easy\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\"difficulty\": \"nightmare\""), std::string::npos) << text;
    const auto again = load_hof(hof);
    ASSERT_EQ(again.size(), 5u);
    EXPECT_EQ(again[0].entry.difficulty, Difficulty::hard);
    EXPECT_EQ(again[2].entry.difficulty, Difficulty::easy);
    // Building the text from the list just read gives the same bytes again, so a load and save
    // without changes leaves the file as it was.
    EXPECT_EQ(hof_file_text(again), text);
}

TEST_F(HofFiles, ANewRecordNamesItsReplayLastAndReadsItBack) {
    const std::string replay = "20240501-120000-000000000000002a-1.orvlog";
    HofEntry played = record("가온", 900, 6, "2024-05-01");
    played.replay = replay;
    save_hof(hof, add_entry(add_entry({}, played), record("old", 5, 1, "2023-01-01")));
    const std::string text = read_bytes(hof);
    // The closing brace is part of the searched text, which proves that no member follows the
    // replay.
    EXPECT_NE(text.find("    \"difficulty\": \"normal\",\n    \"replay\": \"" + replay + "\"\n  },"), std::string::npos)
        << text;
    // The search starts at the name "old", which ranks second, so the replay of the first record
    // cannot be found by mistake.
    EXPECT_EQ(text.find("\"replay\"", text.find("old")), std::string::npos) << "a record without one names none";
    const auto list = load_hof(hof);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].entry.replay, replay);
    EXPECT_FALSE(list[1].entry.replay);
    EXPECT_EQ(hof_file_text(list), text);
}

// An endless game's furthest wave and a daily challenge's day are written
// after the other members and read back; a file without them reads as before,
// and a value that makes no sense there is ignored.
TEST_F(HofFiles, EndlessWavesAndDailyDaysAreRecordedAndReadBack) {
    // The ordinary wave stays at 25 with a victory, and the endless wave holds how far the game
    // went after it. furthest_wave() then gives 31 instead of 25.
    HofEntry endless = record("가온", 90000, 25, "2026-12-16", true);
    endless.endless_wave = 31;
    HofEntry daily = record("나래", 5000, 12, "2026-12-16");
    daily.daily = "2026-12-16";
    save_hof(hof, add_entry(add_entry(add_entry({}, endless), daily), record("old", 5, 1, "2023-01-01")));
    const std::string text = read_bytes(hof);
    EXPECT_NE(text.find("    \"difficulty\": \"normal\",\n    \"endless_wave\": 31\n  },"), std::string::npos) << text;
    EXPECT_NE(text.find("    \"difficulty\": \"normal\",\n    \"daily\": \"2026-12-16\"\n  },"), std::string::npos)
        << text;
    const auto list = load_hof(hof);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].entry.endless_wave, 31);
    EXPECT_EQ(list[0].entry.furthest_wave(), 31);
    EXPECT_EQ(list[1].entry.daily, "2026-12-16");
    EXPECT_FALSE(list[2].entry.endless_wave);
    EXPECT_FALSE(list[2].entry.daily);
    EXPECT_EQ(hof_file_text(list), text);

    // The three values contradict their records: an endless wave without a victory, an endless
    // wave 20 below the recorded wave 25, and a day that is not in the calendar. Each is dropped
    // by itself; the record around it is still read.
    const auto odd = parse_hof(R"([{"name": "a", "score": 1, "wave": 25, "victory": false, "endless_wave": 30},
                                    {"name": "b", "score": 1, "wave": 25, "victory": true, "endless_wave": 20},
                                    {"name": "c", "score": 1, "wave": 3, "daily": "2026-02-30"}])");
    ASSERT_TRUE(odd);
    for (const HofRecord& r : *odd) {
        EXPECT_FALSE(r.entry.endless_wave) << r.entry.name.value_or("?");
        EXPECT_FALSE(r.entry.daily) << r.entry.name.value_or("?");
    }
}

// A player's daily challenges of one day count once, with the best of them;
// other days, other players and other games are not touched.
TEST(AddEntry, OneDailyRecordPerNameAndDayKeepsTheBest) {
    // The day is used both as the record's date and as its challenge day, as for a challenge
    // played on its own day.
    const auto daily = [](std::string name, long long score, std::string day) {
        HofEntry e = record(std::move(name), score, 10, day);
        e.daily = day;
        return e;
    };
    std::vector<HofRecord> list = add_entry({}, daily("가온", 500, "2026-12-16"));
    // An ordinary game with the same name and date. It must neither replace the daily record nor
    // be replaced by a better one.
    list = add_entry(list, record("가온", 100, 3, "2026-12-16"));
    list = add_entry(list, daily("가온", 900, "2026-12-16"));  // better: replaces the first
    list = add_entry(list, daily("가온", 700, "2026-12-16"));  // worse: not kept
    list = add_entry(list, daily("가온", 300, "2026-12-17"));
    list = add_entry(list, daily("나래", 400, "2026-12-16"));
    std::vector<std::pair<std::string, long long>> kept;
    for (const HofRecord& r : list) kept.emplace_back(r.entry.name.value_or("?"), r.entry.score);
    // Of the three challenges on the 16th under the first name only the 900 remains: it replaced
    // the 500, and the 700 was turned away. The other day, the other name and the ordinary game
    // each keep their own record.
    EXPECT_EQ(kept, (std::vector<std::pair<std::string, long long>>{
                        {"가온", 900}, {"나래", 400}, {"가온", 300}, {"가온", 100}}));
    // add_record also tells where the new record went. An empty index means it was not kept, here
    // because 800 is less than the 900 already held for that name and day.
    const AddedRecord worse = add_record(list, daily("가온", 800, "2026-12-16"));
    EXPECT_FALSE(worse.index) << "a worse daily game of the day takes no place";
}

// A replay must be a plain file name inside its folder. A path with parent steps, an absolute path
// and a number all leave entry.replay empty, so callers see a record without a replay. The stored
// object is not altered by this and goes back to the file as it was.
TEST_F(HofFiles, ReplayNamesThatAreNoPlainFileNameAreIgnoredYetKept) {
    write_bytes(hof, R"([{"name": "a", "score": 4, "replay": "../../etc/passwd"},
                         {"name": "b", "score": 3, "replay": "/tmp/x.orvlog"},
                         {"name": "c", "score": 2, "replay": 17},
                         {"name": "d", "score": 1, "replay": "ok-1.orvlog"}])");
    const auto list = load_hof(hof);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_FALSE(list[0].entry.replay);
    EXPECT_FALSE(list[1].entry.replay);
    EXPECT_FALSE(list[2].entry.replay);
    EXPECT_EQ(list[3].entry.replay, "ok-1.orvlog");
    save_hof(hof, list);
    EXPECT_NE(read_bytes(hof).find("../../etc/passwd"), std::string::npos) << "the stored object is written back whole";
}

struct BadFileCase {
    const char* label;
    std::string text;
};

// HofFiles already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class UnusableHofFile : public HofFiles, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(UnusableHofFile, ReadsAsEmpty) {
    write_bytes(hof, GetParam().text);
    EXPECT_TRUE(load_hof(hof).empty());
}

INSTANTIATE_TEST_SUITE_P(Table, UnusableHofFile,
                         ::testing::Values(BadFileCase{"object", R"({"name": "a", "score": 3})"},
                                           BadFileCase{"garbage", "not json at all ["},
                                           BadFileCase{"cut short", R"([{"name": "a", "sco)"},
                                           BadFileCase{"empty", ""}, BadFileCase{"number", "12"}),
                         [](const auto& info) {
                             // GoogleTest allows no spaces in the names of parameterized cases, so
                             // "cut short" becomes "cut_short".
                             std::string name = info.param.label;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST_F(HofFiles, MissingFileAndFolderReadAsEmpty) {
    EXPECT_TRUE(load_hof(hof).empty());
    std::filesystem::create_directories(hof);  // a folder where the file should be
    EXPECT_TRUE(load_hof(hof).empty());
}

// An element that is not an object is kept but marked as not readable; an object is a record even
// if its members have the wrong type. Fractions are cut toward zero, 12.9 to 12 and -3.7 to -3,
// while a text or object in place of a number reads as 0.
TEST_F(HofFiles, OddElementsAreKeptAsReadOrReadAsZero) {
    write_bytes(hof, R"([
      7, "text", null, [1],
      {"name": "float", "score": 12.9, "wave": -3.7},
      {"name": "words", "score": "lots", "wave": {"n": 1}, "victory": "yes"},
      {"name": 5, "score": 1e300, "date": 20240501}
    ])");
    const auto read = load_hof(hof);
    ASSERT_EQ(read.size(), 7u) << "every element is kept";
    EXPECT_EQ(std::count_if(read.begin(), read.end(), [](const HofRecord& r) { return r.readable; }), 3);
    std::vector<HofRecord> list;
    std::copy_if(read.begin(), read.end(), std::back_inserter(list), [](const HofRecord& r) { return r.readable; });
    EXPECT_EQ(entries_of(read).size(), 3u) << "only records are shown";
    EXPECT_EQ(list[0].entry.score, 12);
    EXPECT_EQ(list[0].entry.wave, -3);
    EXPECT_EQ(list[1].entry.score, 0);
    EXPECT_EQ(list[1].entry.wave, 0);
    EXPECT_FALSE(list[1].entry.victory);
    EXPECT_FALSE(list[2].entry.name.has_value());
    EXPECT_GT(list[2].entry.score, 0);
    EXPECT_EQ(list[2].entry.date, "");
    // Such a list can still be ranked and saved; what is no record is written
    // back as read, after the records.
    save_hof(hof, add_entry(read, record("me", 50, 2, "2024-05-01")));
    const auto again = load_hof(hof);
    // The first "?" is the record whose name is a number; its score of 1e300 still reads as
    // positive and ranks above the 50 of "me". The last four are the elements that are no records,
    // in the order they had in the file.
    EXPECT_EQ(names(again), (std::vector<std::string>{"?", "me", "float", "words", "?", "?", "?", "?"}));
    const auto file = nlohmann::ordered_json::parse(read_bytes(hof));
    ASSERT_EQ(file.size(), 8u);
    EXPECT_EQ(file[4], 7);
    EXPECT_EQ(file[5], "text");
    EXPECT_TRUE(file[6].is_null());
    EXPECT_EQ(file[7], nlohmann::ordered_json::array({1}));
}

// The first score is the largest unsigned 64-bit number and the first wave is one more than the
// largest signed one; a plain conversion would turn both negative and rank the record last. The
// second score is exactly the limit and needs no clamping.
TEST_F(HofFiles, UnsignedNumbersBeyondTheIntegerRangeAreClamped) {
    write_bytes(hof, R"([{"name": "big", "score": 18446744073709551615, "wave": 9223372036854775808},
                         {"name": "edge", "score": 9223372036854775807, "wave": 1}])");
    const auto list = load_hof(hof);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].entry.score, std::numeric_limits<long long>::max());
    EXPECT_EQ(list[0].entry.wave, std::numeric_limits<long long>::max());
    EXPECT_EQ(list[1].entry.score, std::numeric_limits<long long>::max());
    // Written back exactly as read.
    save_hof(hof, list);
    EXPECT_NE(read_bytes(hof).find("18446744073709551615"), std::string::npos);
}

// The cut to 16 characters applies to the entry that is shown and not to the stored object, so
// saving after another game still writes all 20.
TEST_F(HofFiles, LongNamesAreShownCutAndStoredWhole) {
    const std::string long_name = "가나다라마바사아자차카타파하가나다라마바";  // 20 characters
    write_bytes(hof, R"([{"name": ")" + long_name + R"(", "score": 5}])");
    const auto list = load_hof(hof);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].entry.name, "가나다라마바사아자차카타파하가나");
    save_hof(hof, add_entry(list, record("me", 1, 1, "2024-05-01")));
    EXPECT_NE(read_bytes(hof).find(long_name), std::string::npos);
}

// ---- hostile files ----------------------------------------------------------------

std::string valid_hof_text() {
    // Two records in the exact form the game writes. The table below uses the text whole and also
    // damaged in different ways.
    return hof_file_text(add_entry(add_entry({}, record("first", 90, 9, "2024-05-01")), record("second", 80, 8, "2024-05-02")));
}

// The outer array and the record are two levels themselves, so the deepest level is depth + 2.
// This is why MAX_RECORD_DEPTH - 2 is still accepted below and MAX_RECORD_DEPTH - 1 is not.
std::string nested_in_an_entry(int depth) {
    return R"([{"name": "deep", "score": 1, "x": )" + std::string(depth, '[') + std::string(depth, ']') + "}]";
}

// One record of `count` members: its name, its score and filler.
std::string entry_of_members(std::size_t count) {
    std::string text = R"([{"name": "wide", "score": 1)";
    // Counting starts at 2 because name and score are already there, so a count of 2 adds no
    // filler. Each filler name is different, which keeps the members from falling together as
    // duplicates.
    for (std::size_t i = 2; i < count; ++i) text += ", \"m" + std::to_string(i) + "\": 0";
    return text + "}]";
}

struct HostileCase {
    const char* label;
    // Puts the hostile thing at the path; may return a guard that keeps it so.
    std::function<std::unique_ptr<UnreadableFile>(const fs::path&)> make;
    // Decides which half of the checks applies: a damaged file must be moved to the side with its
    // content intact, an accepted one must stay where it is and keep its records.
    bool damaged;          // read as a damaged file (and moved aside before the next write)
    std::size_t entries;   // entries read when not damaged
};

// The bytes are captured by copy, since the function runs long after the table was built. Plain
// content needs no guard, so it returns null.
std::function<std::unique_ptr<UnreadableFile>(const fs::path&)> text(std::string bytes) {
    return [bytes](const fs::path& path) {
        write_bytes(path, bytes);
        return nullptr;
    };
}

class HostileHofFile : public HofFiles, public ::testing::WithParamInterface<HostileCase> {};

// Goes through what the game does after a finished run: read the list, add a record, save. The
// caller passes no sign of damage to save_hof, which reports by its return value whether it moved
// a file aside.
TEST_P(HostileHofFile, IsNeverOverwrittenByTheNextRecord) {
    const HostileCase& c = GetParam();
    fs::create_directories(hof.parent_path());
    // Kept until the end of the test, so that an unreadable file is still unreadable while it is
    // being read and moved.
    const auto guard = c.make(hof);
    if (guard && !guard->effective()) GTEST_SKIP() << "cannot make a file unreadable here";
    const bool was_directory = fs::is_directory(hof);
    // A folder has no bytes to compare; for that case only its being a folder is checked after the
    // move.
    const std::string before = was_directory ? "" : read_bytes(hof);

    const HofFile read = read_hof(hof);
    EXPECT_EQ(read.damaged, c.damaged);
    EXPECT_EQ(read.records.size(), c.damaged ? 0u : c.entries);

    const auto moved = save_hof(hof, add_entry(read.records, record("new", 1000, 3, "2024-06-01")));
    if (c.damaged) {
        ASSERT_TRUE(moved);
        EXPECT_EQ(*moved, fs::path(hof.string() + ".bad"));
        if (was_directory) {
            EXPECT_TRUE(fs::is_directory(*moved));
        } else if (!guard) {
            // Skipped when there is a guard, because the moved file may still be unreadable.
            EXPECT_EQ(read_bytes(*moved), before);
        }
    } else {
        EXPECT_FALSE(moved);
    }
    const HofFile after = read_hof(hof);
    EXPECT_FALSE(after.damaged);
    // Holds for both kinds of case: a damaged file gave no records, so only the new one is there,
    // and an accepted one has its old records plus the new one.
    EXPECT_EQ(after.records.size(), read.records.size() + 1);
    EXPECT_EQ(std::count_if(after.records.begin(), after.records.end(),
                         [](const HofRecord& r) { return r.entry.name == "new"; }), 1);
}

// Where there is a limit, the table has a case exactly at it and one just past it, so a shift by
// one in either direction shows. The huge case is valid JSON, an empty array full of spaces, and
// is refused for its size alone: the two brackets put it over MAX_RECORD_FILE_BYTES.
INSTANTIATE_TEST_SUITE_P(
    Table, HostileHofFile,
    ::testing::Values(
        HostileCase{"valid", text(valid_hof_text()), false, 2},
        HostileCase{"truncated", text(valid_hof_text().substr(0, valid_hof_text().size() / 2)), true, 0},
        HostileCase{"one wrong byte", text(std::regex_replace(valid_hof_text(), std::regex("[}]"), ")")), true, 0},
        HostileCase{"invalid UTF-8", text("[{\"name\": \"\xff\xfe\", \"score\": 1}]\n"), true, 0},
        HostileCase{"nested at the limit", text(nested_in_an_entry(MAX_RECORD_DEPTH - 2)), false, 1},
        HostileCase{"deep", text(nested_in_an_entry(MAX_RECORD_DEPTH - 1)), true, 0},
        HostileCase{"very deep", text(nested_in_an_entry(20000)), true, 0},
        HostileCase{"members at the limit", text(entry_of_members(MAX_RECORD_MEMBERS)), false, 1},
        HostileCase{"one member too many", text(entry_of_members(MAX_RECORD_MEMBERS + 1)), true, 0},
        // 1 MB of members in one object took the ordered map minutes to build.
        HostileCase{"seventy thousand members", text(entry_of_members(70000)), true, 0},
        HostileCase{"huge", text("[" + std::string(MAX_RECORD_FILE_BYTES, ' ') + "]"), true, 0},
        HostileCase{"unsigned", text(R"([{"name": "u", "score": 18446744073709551615}])"), false, 1},
        HostileCase{"object", text(R"({"name": "a", "score": 3})"), true, 0},
        HostileCase{"empty", text(""), true, 0},
        HostileCase{"unreadable",
                    [](const fs::path& path) {
                        // The content is valid and is written before the guard takes effect, so
                        // failing to read it is the one thing wrong with this file.
                        write_bytes(path, valid_hof_text());
                        return std::make_unique<UnreadableFile>(path);
                    },
                    true, 0},
        HostileCase{"directory in its place",
                    [](const fs::path& path) {
                        // The folder is not empty, so it can be neither removed like an empty one
                        // nor replaced by renaming a file onto it.
                        fs::create_directories(path / "inside");
                        return nullptr;
                    },
                    true, 0}),
    [](const auto& info) {
        std::string name = info.param.label;
        // Every character but letters and digits becomes an underscore, as "invalid UTF-8" shows
        // with its space and hyphen. The cast is needed because isalnum is undefined for negative
        // char values.
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

TEST_F(HofFiles, FailedWriteKeepsTheOldFileAndCanBeRetried) {
    const auto old_list = add_entry({}, record("old", 10, 1, "2024-05-01"));
    save_hof(hof, old_list);
    const std::string old_bytes = read_bytes(hof);
    const auto new_list = add_entry(old_list, record("new", 20, 2, "2024-05-02"));

    {
        // The lock lasts to the end of this block, so the later save of the same list finds the
        // folder writable again.
        ReadOnlyFolder locked(hof.parent_path());
        if (!locked.effective()) GTEST_SKIP() << "cannot make a folder read-only here";
        EXPECT_THROW(save_hof(hof, new_list), FileWriteError);
        // This file has never been written, so the failure must also not leave an empty or partial
        // one behind.
        EXPECT_THROW(save_last_score(save, 20, 2), FileWriteError);
    }
    EXPECT_EQ(read_bytes(hof), old_bytes);
    EXPECT_FALSE(std::filesystem::exists(save));
    // Counts everything in the folder; the one entry is the old list itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(hof.parent_path()), {}), 1)
        << "no temporary file is left behind";

    save_hof(hof, new_list);
    EXPECT_EQ(names(load_hof(hof)), (std::vector<std::string>{"new", "old"}));
}

// A file stands where the data folder should be, so the folder cannot be created. The error has to
// come out as FileWriteError with the name of the target file in its message, even though the
// obstacle is the folder above it.
TEST_F(HofFiles, UnwritableFolderPathIsReported) {
    write_bytes(root / "data", "a file where the folder should be");
    try {
        save_hof(hof, {});
        FAIL() << "expected FileWriteError";
    } catch (const FileWriteError& error) {
        EXPECT_NE(std::string(error.what()).find("hall_of_fame.json"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace orvel
