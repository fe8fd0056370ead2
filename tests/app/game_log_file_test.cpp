// The game log's file: what is written reads back the same, and any damaged,
// truncated, tampered or hostile file is refused with one line, never a crash.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <zlib.h>

#include "app/game_log_file.hpp"
#include "game/frame_time.hpp"
#include "support/temp_folder.hpp"

namespace orvel {
namespace {

using ::testing::HasSubstr;
using orvel::testing::read_bytes;
using orvel::testing::TempFolder;
using orvel::testing::write_bytes;

// A log with every kind of command and every field set.
GameLog sample_log() {
    // The tick runs add up to 300 + 1 + 2 + 40 = 343, so the last four commands stand exactly at
    // the tick count, the latest place a command may have. Changing the runs means moving those
    // commands too.
    GameLog log;
    log.seed = 0xfedcba9876543210ULL;
    log.difficulty = Difficulty::hard;
    log.start_date = "2026-12-15";
    // 1/60 appears in two separate runs, so one length is used by more than one run, and a run of
    // zero length is among them.
    log.ticks = {{1.0 / 60, 300}, {0.017, 1}, {0.0, 2}, {1.0 / 60, 40}};
    // Ticks never go down but may repeat, and targets appear both as an index and as nullopt, so
    // both forms pass through the file.
    log.commands = {
        {0, PlaceTower{"megaphone", 300.5, 620.25}},
        {0, PlaceBarricade{201.0, 419.0}},
        {12, UpgradeTower{0u, UpgradeStat::damage}},
        {12, SetTargetMode{0u, TargetMode::closest}},
        {40, SellTower{std::nullopt}},
        {41, UpgradeBarricade{0u}},
        {41, RepairBarricade{0u}},
        {200, SellBarricade{3u}},
        {343, StartWaveEarly{}},
        {343, TakeBack{}},
        {343, RefundTower{2u}},
        {343, RefundBarricade{std::nullopt}},
    };
    log.result = GameResult{15120, 12, false};
    return log;
}

TEST(GameLogFile, WhatIsWrittenReadsBackTheSame) {
    const GameLog log = sample_log();
    const GameLogRead read = parse_game_log(game_log_bytes(log));
    ASSERT_TRUE(read.log) << read.error;
    EXPECT_TRUE(read.log->same_play(log));
    // The date is compared on its own, beside same_play.
    EXPECT_EQ(read.log->start_date, log.start_date);

    // Takes away the two parts a log may lack, the result and the start date, to show that their
    // absence survives the file as well.
    GameLog unfinished = log;
    unfinished.result.reset();
    unfinished.start_date.clear();
    const GameLogRead again = parse_game_log(game_log_bytes(unfinished));
    ASSERT_TRUE(again.log) << again.error;
    EXPECT_TRUE(again.log->same_play(unfinished));
}

TEST(GameLogFile, ALongGameIsSmall) {
    // Two hours of frames at 60 per second whose times wobble as a real
    // clock's do, and a command every ten seconds.
    GameLog log;
    // 432000 ticks in the pattern 17, 16, 16 ms. Equal neighbours make 288000 runs, two for every
    // three ticks, so joining equal ticks is not enough to stay under the limit; the compression
    // has to find the pattern.
    for (int i = 0; i < 2 * 3600 * 60; ++i) log.add_tick(i % 3 == 0 ? 0.017 : 0.016);
    // One command every 600 ticks makes 720, with positions that vary from one to the next so that
    // they are not simply one command repeated.
    for (std::uint64_t t = 0; t < log.tick_count(); t += 600)
        log.commands.push_back({t, PlaceTower{"laser", 300.0 + t % 97, 500.0 + t % 53}});
    EXPECT_LT(game_log_bytes(log).size(), 100u * 1024);
}

// Every tick the game's frame clock can lead to: frames of 16 ms and more (it
// waits 1/60 s for each), long ones cut into ticks, one past the longest that
// counts; and the few frames of no time a program driven by hand gives.
TEST(GameLogFile, TicksOfEveryFrameTheClockMakesAreRead) {
    GameLog log;
    log.seed = 9;
    // Several lengths stand a millisecond apart, such as 40 and 41 or 250 and 251, to try both
    // sides of a length at which the clock may cut a frame differently.
    for (const int ms : {16, 17, 20, 21, 33, 40, 41, 60, 61, 249, 250, 251, 5000}) {
        const FrameTicks frame = frame_ticks(ms / 1000.0);
        // A frame that is cut gives count ticks of the same dt, and each is added by itself, as in
        // a game.
        for (int i = 0; i < frame.count; ++i) log.add_tick(frame.dt);
    }
    // Exactly the number allowed. The damaged files below include one with a single tick more,
    // which is refused.
    for (std::uint64_t i = 0; i < MAX_ZERO_LENGTH_TICKS; ++i) log.add_tick(0.0);
    const GameLogRead read = parse_game_log(game_log_bytes(log));
    ASSERT_TRUE(read.log) << read.error;
    EXPECT_TRUE(read.log->same_play(log));
}

TEST(GameLogFile, ALogOfAnotherSimulationVersionReadsAndSaysSo) {
    GameLog log = sample_log();
    // A different simulation version is no reason to refuse the file: the log is returned with its
    // number, and it is left to the caller to compare it.
    log.simulation_version = SIMULATION_VERSION + 1;
    const GameLogRead read = parse_game_log(game_log_bytes(log));
    ASSERT_TRUE(read.log) << read.error;
    EXPECT_EQ(read.log->simulation_version, SIMULATION_VERSION + 1);
}

TEST(GameLogFile, AGameWithoutItsOwnSeedIsNotWritten) {
    GameLog log = sample_log();
    log.replayable = false;
    EXPECT_THROW(game_log_bytes(log), std::invalid_argument);
}

// ---- damaged files ---------------------------------------------------------------

// Builds payloads field by field, the way the file lays them out.
class Payload {
public:
    // Each method appends and returns the object, so a chain reads in the order of the file.
    // Nothing is checked here, which lets the same calls build both good and broken payloads.
    Payload& byte(std::uint8_t value) {
        bytes_.push_back(static_cast<char>(value));
        return *this;
    }
    // Seven bits a byte, lowest first, with the top bit set while more follow. 300 gives 0xAC (its
    // low seven bits, 44, plus 0x80) and then 0x02; values below 128 take one byte.
    Payload& varint(std::uint64_t value) {
        while (value >= 0x80) {
            byte(static_cast<std::uint8_t>(value | 0x80));
            value >>= 7;
        }
        return byte(static_cast<std::uint8_t>(value));
    }
    // Lowest byte first whatever the machine's own order, so the bytes are the same everywhere.
    Payload& fixed64(std::uint64_t value) {
        for (int i = 0; i < 8; ++i) byte(static_cast<std::uint8_t>(value >> (8 * i)));
        return *this;
    }
    // Copies the bits instead of converting the value, so NaN, infinities and exact fractions
    // arrive unchanged.
    Payload& number(double value) { return fixed64(std::bit_cast<std::uint64_t>(value)); }
    // The length in bytes comes before the characters. raw() leaves it out, so a case can claim 30
    // bytes and supply only the six of "normal".
    Payload& text(const std::string& value) {
        varint(value.size());
        bytes_ += value;
        return *this;
    }
    Payload& raw(const std::string& value) {
        bytes_ += value;
        return *this;
    }
    // Simulation version, seed, level, date, no result.
    Payload& header(const std::string& level = "normal", const std::string& date = "2026-12-15") {
        // The closing 0 is the result flag; after a 1 the score, the wave and the victory byte
        // would follow. The count of tick lengths must come next.
        return varint(SIMULATION_VERSION).fixed64(42).text(level).text(date).byte(0);
    }
    // One tick length, one run of `ticks` ticks.
    Payload& ticks(std::uint64_t ticks = 100) { return varint(1).number(1.0 / 60).varint(1).varint(0).varint(ticks); }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

std::string packed(const std::string& payload) {
    // compressBound gives the largest size the result can have, so compress2 cannot run out of
    // room. It takes size as the room available and leaves the bytes used in it, which the resize
    // below cuts the string to.
    uLongf size = compressBound(static_cast<uLong>(payload.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(payload.data()),
              static_cast<uLong>(payload.size()), 9);
    out.resize(size);
    return out;
}

// Lays out eight letters, one format byte, the unpacked size in four bytes with the lowest first,
// and then the compressed payload, so 13 bytes stand before the stream. A claimed size replaces
// the true one, to let the header disagree with the payload.
std::string file_of(const std::string& payload, std::uint8_t format = FIRST_GAME_LOG_FORMAT,
                    std::optional<std::uint32_t> claimed = std::nullopt) {
    std::string file = "ORVELLOG";
    file.push_back(static_cast<char>(format));
    const std::uint32_t size = claimed.value_or(static_cast<std::uint32_t>(payload.size()));
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<char>((size >> (8 * i)) & 0xff));
    return file + packed(payload);
}

// A label for the failure message, the file's bytes, and a part of the error that must appear, so
// that a file refused for the wrong reason still fails.
struct DamagedCase {
    const char* what;
    std::string file;
    const char* says;
};

std::vector<DamagedCase> damaged_cases() {
    // A complete log with 100 ticks and no commands; several cases below spoil it in one place.
    const std::string good = Payload().header().ticks().varint(0).bytes();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Writes everything up to the count of commands, which is 1, and leaves the command to the
    // case: its tick, its name and its fields. With 100 ticks before it, a command at 101 is the
    // first one too late.
    const auto with_command = [](std::function<void(Payload&)> fill) {
        Payload p;
        p.header().ticks().varint(1);
        fill(p);
        return file_of(p.bytes());
    };
    // Most payloads stop soon after the bad field, as reading ends there; a case must be sound up
    // to that field or another error would come first. Limits are passed by the smallest step
    // where possible: MAX_ZERO_LENGTH_TICKS - 24 and 25 ticks in two runs make one too many, and
    // so do MAX_GAME_LOG_TICKS and 1, which shows that the sum is checked and not only each run.
    // Strings with zero bytes inside need their length given, or they would end at the first zero.
    return {
        {"empty file", "", "not a game log"},
        {"another file", "{\"name\": \"x\"}\n", "not a game log"},
        {"header cut short", std::string("ORVELLOG\x01\x05", 10), "not a game log"},
        {"unknown format", file_of(good, GAME_LOG_FORMAT + 1), "log format 3 is not known"},
        {"format zero", file_of(good, 0), "log format 0 is not known"},
        {"huge claimed size", file_of(good, GAME_LOG_FORMAT, 0xffffffffu), "size out of range"},
        {"claimed size short", file_of(good, GAME_LOG_FORMAT, static_cast<std::uint32_t>(good.size() - 1)), "does not unpack"},
        {"claimed size long", file_of(good, GAME_LOG_FORMAT, static_cast<std::uint32_t>(good.size() + 1)), "does not unpack"},
        {"not compressed", std::string("ORVELLOG\x01\x04\0\0\0", 13) + "abcdefgh", "does not unpack"},
        {"empty payload", file_of(""), "truncated"},
        {"payload cut short", file_of(good.substr(0, good.size() - 2)), "truncated"},
        {"bytes after the end", file_of(good + "x"), "bytes after the end"},
        {"endless number", file_of(std::string(12, '\xff')), "number is too long"},
        {"version past 32 bits", file_of(Payload().varint(1ULL << 40).bytes()), "simulation version out of range"},
        {"unknown level", file_of(Payload().header("medium").ticks().varint(0).bytes()), "unknown level"},
        {"level too long", file_of(Payload().header(std::string(40, 'e')).bytes()), "level too long"},
        {"text longer than the file", file_of(Payload().varint(1).fixed64(1).varint(30).raw("normal").bytes()), "truncated"},
        {"date not a date", file_of(Payload().header("normal", "tomorrow").ticks().varint(0).bytes()), "not a date"},
        {"result flag 2", file_of(Payload().varint(1).fixed64(1).text("easy").text("").byte(2).bytes()), "result flag"},
        {"score past int", file_of(Payload().varint(1).fixed64(1).text("easy").text("").byte(1).varint(1ULL << 31).bytes()), "score out of range"},
        {"victory 7", file_of(Payload().varint(1).fixed64(1).text("easy").text("").byte(1).varint(5).varint(1).byte(7).bytes()), "victory"},
        {"huge table of lengths", file_of(Payload().header().varint(1ULL << 40).bytes()), "count of tick lengths out of range"},
        {"tick length NaN", file_of(Payload().header().varint(1).number(nan).bytes()), "tick length out of range"},
        {"tick length negative", file_of(Payload().header().varint(1).number(-0.01).bytes()), "tick length out of range"},
        {"tick length of a second", file_of(Payload().header().varint(1).number(1.0).bytes()), "tick length out of range"},
        {"tick length infinite", file_of(Payload().header().varint(1).number(inf).bytes()), "tick length out of range"},
        // Ticks no clock of the game makes: two million of them once cost seconds to verify.
        {"tick length of a picosecond", file_of(Payload().header().varint(1).number(1e-12).varint(1).varint(0).varint(1950000).varint(0).bytes()), "shorter than the game's clock makes"},
        {"tick length a hair under half the longest", file_of(Payload().header().varint(1).number(MAX_TICK_DT / 2 * 0.999).varint(1).varint(0).varint(1).varint(0).bytes()), "shorter than the game's clock makes"},
        {"tick length of a millisecond", file_of(Payload().header().varint(1).number(0.001).varint(1).varint(0).varint(1).varint(0).bytes()), "shorter than the game's clock makes"},
        {"two million ticks of no time", file_of(Payload().header().varint(1).number(0.0).varint(1).varint(0).varint(1950000).varint(0).bytes()), "more ticks of no time than a clock makes"},
        {"ticks of no time in two runs", file_of(Payload().header().varint(2).number(0.0).number(0.02).varint(3).varint(0).varint(MAX_ZERO_LENGTH_TICKS - 24).varint(1).varint(5).varint(0).varint(25).varint(0).bytes()), "more ticks of no time than a clock makes"},
        {"huge count of runs", file_of(Payload().header().varint(1).number(0.01).varint(1ULL << 50).bytes()), "count of tick runs out of range"},
        {"run outside the table", file_of(Payload().header().varint(1).number(0.01).varint(1).varint(1).varint(5).bytes()), "out of the table"},
        {"empty run", file_of(Payload().header().varint(1).number(0.01).varint(1).varint(0).varint(0).bytes()), "empty run"},
        {"too many ticks", file_of(Payload().header().varint(1).number(0.01).varint(2).varint(0).varint(MAX_GAME_LOG_TICKS).varint(0).varint(1).bytes()), "too many ticks"},
        {"huge count of commands", file_of(Payload().header().ticks().varint(1ULL << 33).bytes()), "count of commands out of range"},
        {"unknown command", with_command([](Payload& p) { p.varint(0).text("nuke"); }), "unknown command"},
        {"command after the last tick", with_command([](Payload& p) { p.varint(101).text("start_wave_early"); }), "after the last tick"},
        {"command tick wraps", with_command([](Payload& p) { p.varint(~0ULL).text("start_wave_early"); }), "after the last tick"},
        {"command key too long", with_command([](Payload& p) { p.varint(0).text("place_tower").text(std::string(33, 'k')); }), "command key too long"},
        {"no such upgrade stat", with_command([](Payload& p) { p.varint(0).text("upgrade_tower").text("speed").varint(1); }), "unknown command key"},
        {"no such target mode", with_command([](Payload& p) { p.varint(0).text("set_target_mode").text("random").varint(1); }), "unknown command key"},
        {"position NaN", with_command([](Payload& p) { p.varint(0).text("place_barricade").number(nan).number(1); }), "position out of range"},
        {"position infinite", with_command([](Payload& p) { p.varint(0).text("place_tower").text("laser").number(1).number(-inf); }), "position out of range"},
        {"position far away", with_command([](Payload& p) { p.varint(0).text("place_barricade").number(1e9).number(1); }), "position out of range"},
        {"target far down the list", with_command([](Payload& p) { p.varint(0).text("sell_tower").varint(1ULL << 40); }), "target out of range"},
        {"command cut short", with_command([](Payload& p) { p.varint(0).text("place_tower").text("laser").byte(1); }), "truncated"},
    };
}

TEST(GameLogFile, EveryDamagedFileIsRefusedWithOneLine) {
    for (const DamagedCase& c : damaged_cases()) {
        SCOPED_TRACE(c.what);
        const GameLogRead read = parse_game_log(c.file);
        EXPECT_FALSE(read.log);
        EXPECT_THAT(read.error, HasSubstr(c.says));
        // The message is one line, so a caller can print it as it is.
        EXPECT_EQ(read.error.find('\n'), std::string::npos);
    }
}

// A change the compressed stream cannot see (its last byte's padding bits)
// reads as the same log; every other change is refused.
TEST(GameLogFile, EveryCutAndEveryChangedByteIsRefused) {
    const GameLog log = sample_log();
    const std::string file = game_log_bytes(log);
    // Starts at an empty file and ends one byte short of the whole, so every shorter length is
    // tried.
    for (std::size_t size = 0; size < file.size(); ++size) {
        SCOPED_TRACE("cut to " + std::to_string(size) + " bytes");
        EXPECT_FALSE(parse_game_log(file.substr(0, size)).log);
    }
    for (std::size_t at = 0; at < file.size(); ++at) {
        // Flips the lowest bit, the highest bit or all eight; each of them changes the byte,
        // whatever it was.
        for (const std::uint8_t mask : {0x01, 0x80, 0xff}) {
            // A fresh copy for each try, so only one byte differs from the good file.
            std::string changed = file;
            changed[at] = static_cast<char>(changed[at] ^ mask);
            SCOPED_TRACE("byte " + std::to_string(at) + " changed by " + std::to_string(mask));
            const GameLogRead read = parse_game_log(changed);
            // A refusal needs no further check. If the file is still accepted, it must give the
            // same play and date, so a change that altered the game unnoticed would fail here.
            if (read.log) {
                EXPECT_TRUE(read.log->same_play(log) && read.log->start_date == log.start_date);
            }
        }
    }
}

TEST(GameLogFile, UnreadableFilesAreRefused) {
    TempFolder folder;
    EXPECT_THAT(read_game_log(folder / "missing").error, HasSubstr("no such file"));
    // The path exists but is no file, so the answer differs from that for a missing one.
    std::filesystem::create_directories(folder / "a folder");
    EXPECT_THAT(read_game_log(folder / "a folder").error, HasSubstr("cannot read"));
    // One byte over the limit, the smallest file refused for its size alone.
    write_bytes(folder / "huge", std::string(MAX_GAME_LOG_FILE_BYTES + 1, 'x'));
    EXPECT_THAT(read_game_log(folder / "huge").error, HasSubstr("cannot read"));
}

TEST(GameLogFile, AFileThatIsNoLogIsSetAsideBeforeALogIsWrittenThere) {
    TempFolder folder;
    const auto path = folder / "data" / "savegame";
    write_bytes(path, "not a log");
    // The file there cannot be read as a log, so it is kept under the name with ".bad" added and
    // the log takes its place.
    write_game_log(path, sample_log());
    EXPECT_EQ(read_bytes(folder / "data" / "savegame.bad"), "not a log");
    const GameLogRead read = read_game_log(path);
    ASSERT_TRUE(read.log) << read.error;
    EXPECT_TRUE(read.log->same_play(sample_log()));
    // A log there is simply replaced.
    GameLog other = sample_log();
    // A different seed tells the second log from the first when it is read back.
    other.seed = 1;
    write_game_log(path, other);
    EXPECT_EQ(read_game_log(path).log->seed, 1u);
    // The ".bad" name is already taken, so a second file set aside would need a numbered one; its
    // absence shows that the good log was replaced and not kept.
    EXPECT_FALSE(std::filesystem::exists(folder / "data" / "savegame.bad.2"));
}

}  // namespace
}  // namespace orvel
