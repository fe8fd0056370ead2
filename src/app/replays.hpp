#pragma once
// The replays folder: the log of every finished game is kept there under a
// name that sorts by time, the newest MAX_REPLAYS of them. A hall-of-fame
// record names its game's file; that name is outside input like the rest of the
// file, so it is checked before it is ever joined to a path.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/replay_name.hpp"
#include "game/game_log.hpp"

namespace orvel {

inline constexpr std::size_t MAX_REPLAYS = 50;

std::filesystem::path replays_folder(const std::filesystem::path& root);

// "20261215-174501-00000000075bcd15-1.orvlog": the local date and time, the
// game's seed and a counter that makes the name unique in the folder.
std::string replay_file_name(const std::tm& local_time, std::uint64_t seed, unsigned counter);

// Writes the log atomically into `folder` under a new name for `local_time`
// (an existing file is never replaced), then drops the oldest replays beyond
// MAX_REPLAYS. Returns the name. Raises FileWriteError.
std::string keep_replay(const std::filesystem::path& folder, const GameLog& log, const std::tm& local_time);

// Why a log cannot be shown as a replay, in a few words for the player:
// another simulation version, or a game without its end; nothing when it can.
std::optional<std::string> replay_refusal(const GameLog& log);

// Removes the oldest replays (by name, which is by time) until at most `keep`
// are left, never the one named `spare` (just written, if the clock went
// back); files with other names are left alone.
void prune_replays(const std::filesystem::path& folder, std::size_t keep = MAX_REPLAYS, std::string_view spare = {});

}  // namespace orvel
