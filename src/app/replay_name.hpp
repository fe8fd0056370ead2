#pragma once
// The file name of a kept replay, as a hall-of-fame record names it. The
// record file is outside input, so a name is checked before it is ever
// joined to the replays folder.

#include <cstddef>
#include <string_view>

namespace orvel {

inline constexpr std::string_view REPLAY_EXTENSION = ".orvlog";
// Longer names are not ours; no file system needs more.
inline constexpr std::size_t MAX_REPLAY_NAME_BYTES = 96;

// A plain file name: letters, digits, '-', '_' and '.', not starting with '.',
// no "..", ending in REPLAY_EXTENSION, at most MAX_REPLAY_NAME_BYTES long.
// The game's own names pass; no path can.
bool is_replay_file_name(std::string_view name);

}  // namespace orvel
