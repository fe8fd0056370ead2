#pragma once
// A game log as text, for people: its header, then one line per command with
// the tick it came before and its arguments in words.

#include <string>

#include "game/command.hpp"
#include "game/game_log.hpp"

namespace orvel::tools {

// "upgrade_tower 0 fire", "place_tower megaphone 300.5 620", "sell_tower none":
// the kind's log name, then its fields (a piece by its place in its list).
std::string command_words(const Command& command);

// The header lines (version, seed, level, date, result) and one line per
// command: "tick 1200  upgrade_tower 0 fire".
std::string log_text(const GameLog& log);

}  // namespace orvel::tools
