#pragma once
// Plays whole games without a window: a seeded game state, a strategy acting
// between ticks, a fixed frame time. Its reports depend only on the options,
// so two runs compare byte for byte.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "game/map_layout.hpp"
#include "game/state.hpp"
#include "tools/stats_table.hpp"
#include "tools/strategy.hpp"

namespace orvel::tools {

struct SimOptions {
    std::uint64_t seed = 1;
    std::string strategy = "basic";
    double dt = 1.0 / 60.0;  // frame time, cut into ticks as the game program cuts it
    // A game still running after this much game time is given up ("unfinished").
    double time_limit = 4.0 * 3600.0;
    Difficulty difficulty = Difficulty::normal;
    // Game-state overrides: the soak test starts rich to see every wave.
    int total_waves = 25;
    std::optional<int> gold{};  // absent: the level's
    std::string start_date{};   // for the game's log
    // Forecast every wave on the last tick before it starts (slow: each
    // forecast plays the game so far back several times).
    bool forecast = false;
    // After the victory play on (ContinueEndless) until the museum falls.
    bool endless = false;
    // The map played on; absent: the campus.
    std::shared_ptr<const MapLayout> map{};
};

// One line per cleared wave.
struct WaveReport {
    int wave = 0;
    double time = 0.0;  // game time when it was cleared
    int gold = 0;
    int score = 0;
    int museum_hp = 0;
    int towers = 0;
    int leaks = 0;      // enemies that reached the museum during the game so far
};

// A game's end as the reports write it: "victory", "defeat" or "unfinished".
std::string_view result_text(GameStatus status);

struct GameReport {
    std::uint64_t seed = 0;
    std::string strategy;
    std::string map;  // its id
    Difficulty difficulty = Difficulty::normal;
    GameStatus status = GameStatus::playing;  // how it ended; still playing: unfinished
    bool endless = false;                     // played on past the victory
    int wave = 0;                             // the wave reached
    int score = 0;
    int gold = 0;
    int museum_hp = 0;
    int max_museum_hp = 0;
    int leaks = 0;
    double time = 0.0;
    long long ticks = 0;
    std::map<std::string, int> kills;  // per tower kind
    std::vector<WaveReport> waves;
    GameStats stats;  // the game's own statistics, as it ended
    GameLog log;      // every tick and command: replays the game
    std::vector<ForecastRow> forecasts;  // with SimOptions::forecast, per wave that ended
};

// Called after every tick with the game and that tick's events (the soak test
// checks its invariants here).
using TickObserver = std::function<void(const GameState&, const TickResult&, const std::vector<GameEvent>&)>;

// Plays one game to its end. Throws std::invalid_argument for an unknown
// strategy or one the map has no build order for.
GameReport play_game(const SimOptions& options, const TickObserver& observe = {});

// "wave  3 cleared at   95.2 s: gold 640, score 4210, museum 28/28, towers 4, leaks 0"
std::string format_wave(const WaveReport& wave, int max_museum_hp);
// "game 1 (seed 1, basic): victory at wave 25, score ..., kills cannon 40 megaphone 12";
// a level other than normal follows the strategy: "(seed 1, basic, easy)", and
// a map other than the campus the level: "(seed 1, basic, map terrace)".
std::string format_summary(const GameReport& report, int game_number);

// Writes every wave line and the summary of one game.
void print_game(std::ostream& out, const GameReport& report, int game_number);

}  // namespace orvel::tools
