/*
 * Reads the arguments into one settings struct through a table of options, then either answers a
 * request that stands alone (help, verify, show, maps) or plays a series of games. Checks that
 * need a single value sit in the table; checks between options, and of a strategy against its map,
 * follow once the whole line is read. Output files are opened before the first game, while their
 * rows are gathered in memory and written after the last one. Bad requests end with 2, failed
 * writes and mismatches with 1.
 */
#include "tools/sim_cli.hpp"

#include <array>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "app/game_log_file.hpp"
#include "app/atomic_file.hpp"
#include "assetgen/command_line.hpp"
#include "game/daily.hpp"
#include "game/log_player.hpp"
#include "tools/log_text.hpp"
#include "tools/shipped_maps.hpp"
#include "tools/simulator.hpp"
#include "tools/stats_table.hpp"

namespace orvel::tools {

namespace {

// More games than a team run would ever ask for: a typo with extra digits is
// refused instead of keeping the machine busy for days.
constexpr long long MAX_GAMES = 100000;

// Written by hand, unlike the option lines below it in the help, which come from SIM_OPTIONS: a
// new option has to be added here as well.
constexpr std::string_view SYNOPSIS =
    "usage: orvel-sim [--seed N] [--games K] [--strategy basic|strong|none]\n"
    "                 [--difficulty easy|normal|hard] [--table] [--csv FILE]\n"
    "                 [--record FILE] [--forecast-csv FILE] [--endless]\n"
    "                 [--daily YYYY-MM-DD] [--map NAME|FILE]\n"
    "       orvel-sim --maps\n"
    "       orvel-sim --verify FILE\n"
    "       orvel-sim --show FILE\n"
    "\n"
    "Plays whole games of ORVEL DEFENSE without a window and prints one line per\n"
    "cleared wave and a summary per game.\n";

// The whole text must be the number: "12x" gives nothing because reading stops before the end, and
// so does a value too large for T. With an unsigned T a minus sign is refused too, so "-1" cannot
// turn into a huge seed.
template <class T>
std::optional<T> parse_number(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// One line, so scripts that call the simulator can show it as it is.
int fail(std::ostream& err, const std::string& message) {
    err << "orvel-sim: " << message << " (see orvel-sim --help)\n";
    return 2;
}

// A failed write is no mistake in the arguments, so it exits with 1 and does not point to --help.
int cannot_write(std::ostream& err, const std::string& path) {
    err << "orvel-sim: cannot write '" << path << "'\n";
    return 1;
}

// What the command line asks for.
struct SimArguments {
    bool help = false;
    std::uint64_t seed = 1;
    // Kept beside the value because "--seed 1" equals the default and must still clash with
    // --daily.
    bool seed_given = false;
    long long games = 1;
    std::string strategy = "basic";
    Difficulty difficulty = Difficulty::normal;
    bool level_given = false;
    bool table = false;
    std::optional<std::string> csv;
    std::optional<std::string> forecast_csv;
    std::optional<std::string> record;
    bool endless = false;
    std::optional<std::string> daily;  // its date
    std::optional<std::string> map;    // an id or a file
    bool maps = false;
    std::optional<std::string> verify;
    std::optional<std::string> show;
};

// A file name given to an option; empty is refused.
std::string take_file(std::optional<std::string>& file, std::string_view value, std::string_view option) {
    // Returns the complaint, or an empty string once the name is stored, as the setters in
    // SIM_OPTIONS do.
    if (value.empty()) return std::string(option) + " needs a file name";
    file = value;
    return {};
}

// Each entry's function stores its value and returns an empty string, or returns the complaint to
// print and stores nothing. A setter judges its own value only, since the options may come in any
// order. The array's size is written out and has to grow with a new entry.
constexpr std::array<CommandOption<SimArguments>, 15> SIM_OPTIONS{{
    {"--seed", 0, "N", {"seed of the first game (default 1); game i uses N + i - 1", ""},
     [](SimArguments& a, std::string_view value) -> std::string {
         const auto parsed = parse_number<std::uint64_t>(value);
         if (!parsed) return "--seed needs a whole number of 0 or more, not '" + std::string(value) + "'";
         a.seed = *parsed;
         a.seed_given = true;
         return {};
     }},
    {"--games", 0, "K", {"number of games to play (default 1, at most 100000)", ""},
     [](SimArguments& a, std::string_view value) -> std::string {
         const auto parsed = parse_number<long long>(value);
         // The lower bound also matters later: run_sim_cli casts games - 1 to an unsigned number,
         // which would be huge for 0 games.
         if (!parsed || *parsed < 1 || *parsed > MAX_GAMES) {
             return "--games needs a whole number from 1 to " + std::to_string(MAX_GAMES) + ", not '" +
                    std::string(value) + "'";
         }
         a.games = *parsed;
         return {};
     }},
    {"--strategy", 0, "S",
     {"basic: a beginner's build order with upgrades, barricades and early starts; strong: a seasoned "
      "player's; none: let the waves run (default basic)",
      ""},
     [](SimArguments& a, std::string_view value) -> std::string {
         // Only the name is checked here, as --map may still follow; run_sim_cli asks again with
         // the map's id.
         if (!make_strategy(std::string(value))) {
             return "unknown strategy '" + std::string(value) + "' (choose basic, strong or none)";
         }
         a.strategy = value;
         return {};
     }},
    {"--difficulty", 0, "D", {"the level: easy, normal (the game as tuned) or hard (default normal)", ""},
     [](SimArguments& a, std::string_view value) -> std::string {
         const std::optional<Difficulty> parsed = parse_difficulty(value);
         if (!parsed) return "unknown difficulty '" + std::string(value) + "' (choose easy, normal or hard)";
         a.difficulty = *parsed;
         a.level_given = true;
         return {};
     }},
    {"--table", 0, "",
     {"also print each game's per-wave statistics, with each wave's weight (the hit points of all its enemies on "
      "the level)",
      ""},
     [](SimArguments& a, std::string_view) -> std::string { a.table = true; return {}; }},
    {"--csv", 0, "FILE",
     {"write the per-wave statistics of every game to FILE as CSV, one row per game and wave under a heading row",
      ""},
     [](SimArguments& a, std::string_view value) { return take_file(a.csv, value, "--csv"); }},
    {"--forecast-csv", 0, "FILE",
     {"forecast every wave on the last tick before it starts and write one row per wave of every game to FILE as "
      "CSV: seed, level, wave, the museum's hit points before it, the forecast's fewest and most, the hit points "
      "after it, and the commands given during it (slower: each wave is played ahead several times)",
      ""},
     [](SimArguments& a, std::string_view value) { return take_file(a.forecast_csv, value, "--forecast-csv"); }},
    {"--record", 0, "FILE", {"write the game's log to FILE (one game only)", ""},
     [](SimArguments& a, std::string_view value) { return take_file(a.record, value, "--record"); }},
    {"--endless", 0, "",
     {"after the victory at the last wave play on, wave after wave, until the museum falls (--table shows every "
      "wave)",
      ""},
     [](SimArguments& a, std::string_view) -> std::string { a.endless = true; return {}; }},
    {"--daily", 0, "DATE",
     {"the daily challenge of DATE (YYYY-MM-DD): the day's seed on normal, dated that day; not with --seed or "
      "--difficulty",
      ""},
     [](SimArguments& a, std::string_view value) -> std::string {
         // A date that passes here is one run_sim_cli can turn into a seed without testing the
         // result again.
         if (!daily_seed(std::string(value))) return "--daily needs a date YYYY-MM-DD, not '" + std::string(value) + "'";
         a.daily = value;
         return {};
     }},
    {"--map", 0, "NAME|FILE",
     {"play on the shipped map with this id, or on the map in FILE (default campus); a map of one's own has no "
      "build order: play it with --strategy none",
      ""},
     [](SimArguments& a, std::string_view value) -> std::string {
         // Whether the map exists is left to run_sim_cli, which loads the shelf only when it is
         // needed.
         if (value.empty()) return "--map needs a map's id or a file name";
         a.map = value;
         return {};
     }},
    {"--maps", 0, "", {"list the shipped maps, one line each: id and name", ""},
     [](SimArguments& a, std::string_view) -> std::string { a.maps = true; return {}; }},
    {"--verify", 0, "FILE",
     {"replay the game log in FILE and print its final score, wave and result, then \"verified\" when they are "
      "the recorded ones (exit 0) or \"mismatch\" (exit 1); a log that cannot be read exits with 2",
      ""},
     [](SimArguments& a, std::string_view value) -> std::string { a.verify = value; return {}; }},
    {"--show", 0, "FILE",
     {"print the game log in FILE (a replay or a saved game) as text: its version, seed, level, date and result, "
      "then one line per command with its tick and its arguments",
      ""},
     [](SimArguments& a, std::string_view value) -> std::string { a.show = value; return {}; }},
    {"--help", 'h', "", {"show this text", ""},
     [](SimArguments& a, std::string_view) -> std::string { a.help = true; return {}; }},
}};

std::span<const CommandOption<SimArguments>> sim_options() { return SIM_OPTIONS; }

// Words the replayed and the recorded result alike, so the two can be compared by eye after a
// mismatch.
std::string describe(const GameResult& result) {
    return "score " + std::to_string(result.score) + ", wave " + std::to_string(result.wave) + ", " +
           (result.victory ? "victory" : "defeat");
}

// Replays a log and compares the outcome with the one it records.
int verify(const std::string& path, std::ostream& out, std::ostream& err) {
    // Exit code 2 means the log could not be judged at all, 1 that it was replayed and came out
    // differently. Every check that leads to 2 comes before the replay, so nothing reaches the
    // output until there is a game to report.
    GameLogRead read = read_game_log(path);
    if (!read.log) {
        err << "orvel-sim: " << path << ": " << read.error << "\n";
        return 2;
    }
    // Not const: a map found on the shelf is written into the log, where the replay looks for it.
    GameLog& log = *read.log;
    // A log names its map; the map itself comes from the shelf.
    if (!log.map_layout && log.map != campus_stamp()) {
        // A log that brings its own layout, or was played on the campus as it is now, skips the
        // shelf.
        const MapShelf shelf = shipped_maps();
        // The search is by the whole stamp, not just the id, so a map whose content no longer
        // matches is not taken for the one played.
        const MapShelf::Found found = shelf.find(log.map);
        if (!found.layout) {
            // A second search by id alone tells the two refusals apart: the id is still on the
            // shelf but the stamp differs, or there is no such map.
            err << "orvel-sim: " << path << ": played on the map '" << log.map.id << "', "
                << (shelf.find(log.map.id) ? "which has changed since" : "which is not a shipped map") << "\n";
            return 2;
        }
        log.map_layout = found.layout;
    }
    // The level counts as well as the version, so the version numbers alone do not decide this.
    if (!plays_back_today(log.simulation_version, log.difficulty)) {
        err << "orvel-sim: " << path << ": made by simulation version " << log.simulation_version
            << ", this program plays version " << SIMULATION_VERSION << "\n";
        return 2;
    }
    // From here on the log has a result, which the comparison and the mismatch line rely on.
    if (!log.result) {
        err << "orvel-sim: " << path << ": an unfinished game, with no result to verify\n";
        return 2;
    }
    const std::unique_ptr<GameState> game = replay_log(log);
    // A replay can run out of log while the game still goes on. There may then be no result to
    // describe, so the wave and score are taken from the game itself.
    if (game->playing()) {
        out << "unfinished at wave " << game->wm().current << ", score " << game->score() << "\n";
    } else {
        out << describe(*game->log().result) << "\n";
    }
    // An empty result never equals the recorded one, so a replay left without a result ends as a
    // mismatch.
    if (game->log().result == log.result) {
        out << "verified\n";
        return 0;
    }
    out << "mismatch (recorded: " << describe(*log.result) << ")\n";
    return 1;
}

// Prints a log as text; one that cannot be read exits with 2.
int show(const std::string& path, std::ostream& out, std::ostream& err) {
    // Unlike verify, this replays nothing, so it needs neither the map nor a matching version, and
    // an unfinished game can be shown too.
    const GameLogRead read = read_game_log(path);
    if (!read.log) {
        err << "orvel-sim: " << path << ": " << read.error << "\n";
        return 2;
    }
    out << log_text(*read.log);
    return 0;
}

// The shipped maps, and any that could not be read.
int list_maps(std::ostream& out, std::ostream& err) {
    const MapShelf shelf = shipped_maps();
    for (const ShelvedMap& map : shelf.maps) out << map.layout->id << ' ' << map.layout->name << '\n';
    // A map that cannot be read is reported on the error stream and leaves the exit code at 0, so
    // the list itself holds only usable lines.
    for (const std::string& problem : shelf.problems) err << "orvel-sim: " << problem << '\n';
    return 0;
}

}  // namespace

int run_sim_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const CommandLine<SimArguments> line = read_command_line(sim_options(), args, EmptyValue::judged);
    switch (line.error) {
        case CommandLineError::none: break;
        case CommandLineError::unknown_option: return fail(err, "unknown argument '" + line.argument + "'");
        case CommandLineError::ambiguous_option: return fail(err, "ambiguous argument '" + line.argument + "'");
        case CommandLineError::missing_value: return fail(err, "option " + line.argument + " needs a value");
        case CommandLineError::unwanted_value: return fail(err, "option " + line.argument + " takes no value");
        case CommandLineError::bad_value: return fail(err, line.complaint);
    }
    const SimArguments& given = line.settings;
    // Help wins over whatever else was asked for on the same line.
    if (given.help) {
        out << SYNOPSIS << option_lines(sim_options());
        return 0;
    }
    // A log is verified or shown alone.
    if (given.verify || given.show) {
        const std::string name = given.verify ? "--verify" : "--show";
        // With both --verify and --show given, more than one option was read, so the line is
        // refused here under the name --verify and the choice below sees only one of them.
        if (line.options_read != 1) return fail(err, name + " takes no other option");
        return given.verify ? verify(*given.verify, out, err) : show(*given.show, out, err);
    }
    if (given.maps) {
        if (line.options_read != 1) return fail(err, "--maps takes no other option");
        return list_maps(out, err);
    }
    // Seed and level are copied because --daily replaces them below; the other settings are used
    // as given.
    std::uint64_t seed = given.seed;
    const long long games = given.games;
    Difficulty difficulty = given.difficulty;
    const std::string& strategy = given.strategy;
    const bool table = given.table;
    const std::optional<std::string>& csv_path = given.csv;
    const std::optional<std::string>& record_path = given.record;
    const std::optional<std::string>& forecast_path = given.forecast_csv;
    const bool endless = given.endless;
    const std::optional<std::string>& daily = given.daily;
    const bool seed_given = given.seed_given;
    const bool level_given = given.level_given;

    if (daily) {
        if (seed_given || level_given) {
            return fail(err, "--daily fixes the seed and the level: leave out --seed and --difficulty");
        }
        // There is no flag for --games, so "--games 1" beside --daily passes: it asks for the same
        // single game.
        if (games != 1) return fail(err, "--daily plays the one game of the day: leave out --games");
        // The option's setter refused every date without a seed, so there is one to take.
        seed = *daily_seed(*daily);
        difficulty = DAILY_LEVEL;
    }

    // Game i plays seed + i - 1: the last seed must not wrap around to 0.
    if (seed > std::numeric_limits<std::uint64_t>::max() - static_cast<std::uint64_t>(games - 1)) {
        return fail(err, "--seed " + std::to_string(seed) + " with --games " + std::to_string(games) +
                             " runs past the largest seed " +
                             std::to_string(std::numeric_limits<std::uint64_t>::max()));
    }

    // Each game would write to the same path, leaving only the last log.
    if (record_path && games != 1) return fail(err, "--record writes the log of one game: leave out --games");

    std::shared_ptr<const MapLayout> map;  // null: the campus
    if (given.map) {
        MapShelf shelf = shipped_maps();
        const MapShelf::Found found = choose_map(shelf, *given.map);
        if (!found.layout) {
            err << "orvel-sim: " << found.refusal << "\n";
            return 2;
        }
        // play_game throws for a strategy the map does not have, and nothing here catches that.
        // The default counts too: a map without a basic build order is refused when --strategy is
        // left out.
        if (!make_strategy(strategy, found.layout->id)) {
            return fail(err, "the map '" + found.layout->id + "' has no " + strategy +
                                 " build order: play it with --strategy none");
        }
        // The shared pointer keeps the layout alive after the shelf goes out of scope at the end
        // of this block.
        map = found.layout;
    }

    // Opened before the games, so a file that cannot be made costs no play.
    std::ofstream csv_file;
    if (csv_path) {
        // Truncating empties an existing file already at this point. Binary mode keeps each line
        // end a single byte on every platform.
        csv_file.open(*csv_path, std::ios::binary | std::ios::trunc);
        if (!csv_file) return cannot_write(err, *csv_path);
    }
    std::ofstream forecast_file;
    if (forecast_path) {
        forecast_file.open(*forecast_path, std::ios::binary | std::ios::trunc);
        if (!forecast_file) return cannot_write(err, *forecast_path);
    }
    // Both texts start with their heading row and grow by each game's rows; without the matching
    // option they are simply not written.
    std::string csv = stats_csv_header();
    std::string forecast_csv = forecast_csv_header();

    int victories = 0;
    for (long long game = 1; game <= games; ++game) {
        SimOptions options;
        // Game numbers start at 1, so "--seed 5 --games 3" plays the seeds 5, 6 and 7.
        options.seed = seed + static_cast<std::uint64_t>(game - 1);
        options.strategy = strategy;
        options.difficulty = difficulty;
        // Forecasting plays waves ahead, so it is switched on only when its file was asked for.
        options.forecast = forecast_path.has_value();
        options.endless = endless;
        options.map = map;
        // Only a daily game is dated here; it carries the same date its seed came from.
        if (daily) options.start_date = *daily;
        const GameReport report = play_game(options);
        // The number fits an int because --games stops at MAX_GAMES.
        print_game(out, report, static_cast<int>(game));
        if (table) out << format_stats_table(report.stats, report.difficulty);
        // Shows each game as soon as it is over, even when the output is a pipe or a file.
        out.flush();
        if (csv_path) {
            csv += stats_csv_rows(report.stats, static_cast<int>(game), report.seed, report.strategy,
                                  report.difficulty);
        }
        if (forecast_path) forecast_csv += forecast_csv_rows(report.forecasts, report.seed, report.difficulty);
        // The status is the one at the end of play, so an endless game that went on after its
        // victory and then lost the museum is not counted.
        if (report.status == GameStatus::victory) ++victories;
        if (record_path) {
            // The log's writer reports failure by an exception, the CSV streams by their state;
            // both end in the same message and exit code.
            try {
                write_game_log(*record_path, report.log);
            } catch (const FileWriteError&) {
                return cannot_write(err, *record_path);
            }
        }
    }
    if (games > 1) out << "victories " << victories << " of " << games << "\n";
    if (csv_path) {
        csv_file << csv;
        // Closed before the test, because buffered text may reach the disk only now and a full
        // disk would show no earlier.
        csv_file.close();
        if (!csv_file) return cannot_write(err, *csv_path);
    }
    if (forecast_path) {
        // Comes after the statistics file, so a failure there returns before these rows are
        // written.
        forecast_file << forecast_csv;
        forecast_file.close();
        if (!forecast_file) return cannot_write(err, *forecast_path);
    }
    return 0;
}

}  // namespace orvel::tools
