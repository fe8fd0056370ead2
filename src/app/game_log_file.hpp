#pragma once
// The game log on disk (game/game_log.hpp holds the log itself): a short
// header and the log's numbers, zlib-compressed. Logs are shared between
// players, so the reader takes any bytes: sizes are bounded before anything is
// allocated, versions, kinds and numbers are checked, and a damaged or hostile
// file gives one line saying what is wrong, never a crash.
//
// Layout, little-endian throughout:
//   "ORVELLOG"              8 bytes
//   format version          1 byte (GAME_LOG_FORMAT)
//   payload size            4 bytes, before compression
//   payload                 zlib stream
// The payload, with whole numbers as LEB128 varints, texts as a varint length
// and bytes, and floating-point numbers as their 8 IEEE-754 bytes:
//   simulation version, seed (8 bytes), level (text), map id (text) and map
//   hash (8 bytes; not in format 1, whose logs are of the campus), start date (text),
//   result flag (1 byte) [score, wave, victory (1 byte)],
//   table of tick lengths: count, each length (8 bytes),
//   runs of ticks: count, each (index in the table, ticks in the run),
//   commands: count, each (ticks since the previous command's tick, kind (text),
//     then by kind: key (text), x and y (8 bytes each), target (0: none, n: place n - 1)).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "game/game_log.hpp"

namespace orvel {

inline constexpr std::uint8_t GAME_LOG_FORMAT = 2;  // the one written
inline constexpr std::uint8_t FIRST_GAME_LOG_FORMAT = 1;  // the oldest still read

// Bounds on what a log may claim; a long game stays far below every one.
inline constexpr std::uintmax_t MAX_GAME_LOG_FILE_BYTES = 1 << 20;
inline constexpr std::uint32_t MAX_GAME_LOG_PAYLOAD = 8 << 20;
inline constexpr std::uint64_t MAX_GAME_LOG_TICKS = 2'000'000;  // over nine hours at 60 ticks a second
inline constexpr std::uint64_t MAX_GAME_LOG_COMMANDS = 100'000;
inline constexpr std::uint64_t MAX_GAME_LOG_TICK_LENGTHS = 4096;
// A tick of no time comes only from a frame of no time, which the game's frame
// clock never gives (a program driven by hand gives a few); other ticks are at
// least half MAX_TICK_DT, as the frame clock and frame_ticks make them.
inline constexpr std::uint64_t MAX_ZERO_LENGTH_TICKS = 1024;

struct GameLogRead {
    std::optional<GameLog> log;
    std::string error;  // why there is none: one short line
};

// The file's bytes. The log must be replayable.
std::string game_log_bytes(const GameLog& log);

// A log from a file's bytes. A log of another SIMULATION_VERSION reads well:
// the caller decides what to do with it.
GameLogRead parse_game_log(std::string_view bytes);

// Reads the file (size-limited, never blocking on a pipe); "cannot read" when
// it is missing or unreadable.
GameLogRead read_game_log(const std::filesystem::path& path);

// Writes the file atomically; a file there that is not a log is moved aside
// first (record_file.hpp). Raises FileWriteError.
void write_game_log(const std::filesystem::path& path, const GameLog& log);

}  // namespace orvel
