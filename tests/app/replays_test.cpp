// The replays folder: names that sort by time and never collide, the newest
// fifty kept, names from the hall-of-fame file checked before use.

#include "app/replays.hpp"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "app/game_log_file.hpp"
#include "support/temp_folder.hpp"

namespace orvel {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::write_bytes;

// The year and month are fixed at December 2026 because tm_year counts from 1900 and tm_mon from
// zero, so 11 is December. Only the day and the time of day vary between tests, and these decide
// the order of the names.
std::tm at(int day, int hour, int minute, int second) {
    std::tm time{};
    time.tm_year = 2026 - 1900;
    time.tm_mon = 11;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    return time;
}

// One tick and a result are enough for a log that counts as finished. The seed ends up in the file
// name, so tests vary it to tell one game from another.
GameLog finished_log(std::uint64_t seed) {
    GameLog log;
    log.seed = seed;
    log.start_date = "2026-12-15";
    log.add_tick(0.016);
    log.result = GameResult{120, 3, false};
    return log;
}

// A directory iterator gives entries in no set order, so the names are sorted before they are
// compared. Hidden files are listed too, which the pruning test needs.
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ReplayFileName, SortsByTimeAndNamesTheSeed) {
    // The seed is padded to sixteen hex digits and each time field to its full width. That keeps
    // the fields aligned, so comparing the names as text compares the times.
    const std::string name = replay_file_name(at(15, 17, 45, 1), 0x75bcd15, 1);
    EXPECT_EQ(name, "20261215-174501-00000000075bcd15-1.orvlog");
    EXPECT_TRUE(is_replay_file_name(name));
    // The earlier game has the largest seed and a higher counter, and must still sort first.
    // "20261209" and "20261215" already differ at the seventh character, so seed and counter have
    // no say.
    EXPECT_LT(replay_file_name(at(9, 23, 59, 59), ~0ULL, 9), replay_file_name(at(15, 0, 0, 0), 0, 1));
}

struct NameCase {
    const char* label;
    // A std::string and not a const char*, so that the zero byte case can carry its zero in the
    // middle of the name.
    std::string name;
    bool accepted;
};

class ReplayNameCheck : public ::testing::TestWithParam<NameCase> {};

TEST_P(ReplayNameCheck, OnlyPlainNamesOfOursPass) { EXPECT_EQ(is_replay_file_name(GetParam().name), GetParam().accepted); }

// The zero byte case gives its length, 10, or the string would end after the "a". The last two
// rows sit on either side of the limit: ".orvlog" is 7 bytes, so MAX_REPLAY_NAME_BYTES - 7 letters
// fill it exactly and one letter more goes over.
INSTANTIATE_TEST_SUITE_P(
    Table, ReplayNameCheck,
    ::testing::Values(NameCase{"ours", "20261215-174501-00000000075bcd15-1.orvlog", true},
                      NameCase{"short", "a.orvlog", true},
                      NameCase{"empty", "", false},
                      NameCase{"extension only", ".orvlog", false},
                      NameCase{"parent", "../x.orvlog", false},
                      NameCase{"parent inside", "a/../b.orvlog", false},
                      NameCase{"two dots", "x..orvlog", false},
                      NameCase{"folder", "replays/x.orvlog", false},
                      NameCase{"absolute", "/etc/passwd", false},
                      NameCase{"backslash", "a\\b.orvlog", false},
                      NameCase{"hidden", ".x.orvlog", false},
                      NameCase{"space", "a b.orvlog", false},
                      NameCase{"line break", "a\n.orvlog", false},
                      NameCase{"zero byte", std::string("a\0b.orvlog", 10), false},
                      NameCase{"Hangul", "리플레이.orvlog", false},
                      NameCase{"other extension", "x.json", false},
                      NameCase{"longest", std::string(MAX_REPLAY_NAME_BYTES - 7, 'a') + ".orvlog", true},
                      NameCase{"too long", std::string(MAX_REPLAY_NAME_BYTES - 6, 'a') + ".orvlog", false}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in these names, so "two dots"
        // becomes "two_dots". Labels must still differ after that.
        std::string name = info.param.label;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

class ReplaysFolder : public ::testing::Test {
protected:
    // Declared before folder, whose initialiser calls root.path(): members are initialised in the
    // order they are declared.
    TempFolder root;
    fs::path folder = replays_folder(root.path());
};

TEST_F(ReplaysFolder, AKeptLogReadsBackAsTheGame) {
    const GameLog log = finished_log(42);
    const std::string name = keep_replay(folder, log, at(15, 12, 0, 0));
    EXPECT_EQ(folder, root / "data/replays");
    // keep_replay returns the bare file name, so the folder has to be put in front again.
    const GameLogRead read = read_game_log(folder / name);
    ASSERT_TRUE(read.log) << read.error;
    EXPECT_TRUE(read.log->same_play(log));
    EXPECT_EQ(read.log->result, log.result);
}

TEST_F(ReplaysFolder, TheSameSecondAndSeedTakeTheNextCounter) {
    const std::string first = keep_replay(folder, finished_log(7), at(15, 12, 0, 0));
    const std::string second = keep_replay(folder, finished_log(7), at(15, 12, 0, 0));
    EXPECT_NE(first, second);
    // The first call took counter 1 for this second and seed, so the same name with counter 2 is
    // the next one free.
    EXPECT_EQ(second, replay_file_name(at(15, 12, 0, 0), 7, 2));
    EXPECT_EQ(names_in(folder).size(), 2u);
}

TEST_F(ReplaysFolder, TheNewestFiftyAreKeptAndOtherFilesLeftAlone) {
    // Neither name passes is_replay_file_name: one has another extension, the other starts with a
    // dot. They must neither be deleted nor count towards the limit.
    write_bytes(folder / "notes.txt", "mine");
    write_bytes(folder / ".hidden.orvlog", "not ours either");
    std::vector<std::string> kept;
    // One game an hour, so i = 54 falls on day 3 at 06:00. The names are collected oldest first,
    // and the last MAX_REPLAYS of them are the ones that should remain.
    for (int i = 0; i < 55; ++i) kept.push_back(keep_replay(folder, finished_log(i), at(1 + i / 24, i % 24, 0, 0)));
    std::vector<std::string> expected(kept.end() - MAX_REPLAYS, kept.end());
    expected.push_back(".hidden.orvlog");
    expected.push_back("notes.txt");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names_in(folder), expected);
}

TEST_F(ReplaysFolder, AReplayWrittenAfterTheClockWentBackStays) {
    // Fills the folder to its limit, one game a minute, all later than the game that follows.
    for (int i = 0; i < 50; ++i) keep_replay(folder, finished_log(i), at(20, 0, i, 0));
    // Sorts first, yet it is the game just played.
    const std::string newest = keep_replay(folder, finished_log(99), at(1, 0, 0, 0));
    EXPECT_TRUE(fs::exists(folder / newest));
    EXPECT_EQ(names_in(folder).size(), MAX_REPLAYS);
    // With the new file spared, the game of minute 0 is the first in name order and makes room for
    // it.
    EXPECT_FALSE(fs::exists(folder / replay_file_name(at(20, 0, 0, 0), 0, 1))) << "the oldest of the others went";
}

TEST(ReplayRefusal, OnlyAFinishedGameOfThisVersionPlays) {
    GameLog log = finished_log(1);
    // An empty optional means the log may be played; otherwise it holds the text for the player.
    EXPECT_FALSE(replay_refusal(log));
    GameLog unfinished = log;
    unfinished.result.reset();
    EXPECT_EQ(replay_refusal(unfinished), "끝나지 않은 게임의 기록입니다");
    GameLog other = log;
    // The result is still there, so only the version can be the reason for the refusal.
    other.simulation_version = SIMULATION_VERSION + 1;
    ASSERT_TRUE(replay_refusal(other));
    // rfind with position 0 can match only at the start, so this checks the beginning of the
    // message and leaves the rest open.
    EXPECT_EQ(replay_refusal(other)->rfind("다른 버전의 리플레이입니다", 0), 0u) << *replay_refusal(other);
}

}  // namespace
}  // namespace orvel
