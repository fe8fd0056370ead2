#include "tools/sim_cli.hpp"

#include <charconv>
#include <cstdint>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>

#include "app/game_log_file.hpp"
#include "app/atomic_file.hpp"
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

constexpr const char* USAGE =
    "usage: orvel-sim [--seed N] [--games K] [--strategy basic|strong|none]\n"
    "                 [--difficulty easy|normal|hard] [--table] [--csv FILE]\n"
    "                 [--record FILE] [--forecast-csv FILE] [--endless]\n"
    "                 [--daily YYYY-MM-DD] [--map NAME|FILE]\n"
    "       orvel-sim --maps\n"
    "       orvel-sim --verify FILE\n"
    "       orvel-sim --show FILE\n"
    "\n"
    "Plays whole games of ORVEL DEFENSE without a window and prints one line per\n"
    "cleared wave and a summary per game.\n"
    "  --seed N        seed of the first game (default 1); game i uses N + i - 1\n"
    "  --games K       number of games to play (default 1, at most 100000)\n"
    "  --strategy S    basic: a beginner's build order with upgrades, barricades and\n"
    "                  early starts; strong: a seasoned player's; none: let the waves\n"
    "                  run (default basic)\n"
    "  --difficulty D  the level: easy, normal (the game as tuned) or hard\n"
    "                  (default normal)\n"
    "  --table         also print each game's per-wave statistics, with each wave's\n"
    "                  weight (the hit points of all its enemies on the level)\n"
    "  --csv FILE      write the per-wave statistics of every game to FILE as CSV,\n"
    "                  one row per game and wave under a heading row\n"
    "  --forecast-csv FILE\n"
    "                  forecast every wave on the last tick before it starts and\n"
    "                  write one row per wave of every game to FILE as CSV: seed,\n"
    "                  level, wave, the museum's hit points before it, the\n"
    "                  forecast's fewest and most, the hit points after it, and the\n"
    "                  commands given during it (slower: each wave is played ahead\n"
    "                  several times)\n"
    "  --record FILE   write the game's log to FILE (one game only)\n"
    "  --endless       after the victory at the last wave play on, wave after\n"
    "                  wave, until the museum falls (--table shows every wave)\n"
    "  --daily DATE    the daily challenge of DATE (YYYY-MM-DD): the day's seed on\n"
    "                  normal, dated that day; not with --seed or --difficulty\n"
    "  --map NAME|FILE play on the shipped map with this id, or on the map in\n"
    "                  FILE (default campus); a map of one's own has no build\n"
    "                  order: play it with --strategy none\n"
    "  --maps          list the shipped maps, one line each: id and name\n"
    "  --verify FILE   replay the game log in FILE and print its final score, wave\n"
    "                  and result, then \"verified\" when they are the recorded ones\n"
    "                  (exit 0) or \"mismatch\" (exit 1); a log that cannot be read\n"
    "                  exits with 2\n"
    "  --show FILE     print the game log in FILE (a replay or a saved game) as\n"
    "                  text: its version, seed, level, date and result, then one\n"
    "                  line per command with its tick and its arguments\n"
    "  --help          show this text\n";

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

int cannot_write(std::ostream& err, const std::string& path) {
    err << "orvel-sim: cannot write '" << path << "'\n";
    return 1;
}

std::string describe(const GameResult& result) {
    return "score " + std::to_string(result.score) + ", wave " + std::to_string(result.wave) + ", " +
           (result.victory ? "victory" : "defeat");
}

// Replays a log and compares the outcome with the one it records.
int verify(const std::string& path, std::ostream& out, std::ostream& err) {
    GameLogRead read = read_game_log(path);
    if (!read.log) {
        err << "orvel-sim: " << path << ": " << read.error << "\n";
        return 2;
    }
    GameLog& log = *read.log;
    // A log names its map; the map itself comes from the shelf.
    if (!log.map_layout && log.map != campus_stamp()) {
        const MapShelf shelf = shipped_maps();
        const MapShelf::Found found = shelf.find(log.map);
        if (!found.layout) {
            err << "orvel-sim: " << path << ": played on the map '" << log.map.id << "', "
                << (shelf.find(log.map.id) ? "which has changed since" : "which is not a shipped map") << "\n";
            return 2;
        }
        log.map_layout = found.layout;
    }
    if (!plays_back_today(log.simulation_version, log.difficulty)) {
        err << "orvel-sim: " << path << ": made by simulation version " << log.simulation_version
            << ", this program plays version " << SIMULATION_VERSION << "\n";
        return 2;
    }
    if (!log.result) {
        err << "orvel-sim: " << path << ": an unfinished game, with no result to verify\n";
        return 2;
    }
    const std::unique_ptr<GameState> game = replay_log(log);
    if (game->playing()) {
        out << "unfinished at wave " << game->wm().current << ", score " << game->score() << "\n";
    } else {
        out << describe(*game->log().result) << "\n";
    }
    if (game->log().result == log.result) {
        out << "verified\n";
        return 0;
    }
    out << "mismatch (recorded: " << describe(*log.result) << ")\n";
    return 1;
}

// Prints a log as text; one that cannot be read exits with 2.
int show(const std::string& path, std::ostream& out, std::ostream& err) {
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
    for (const std::string& problem : shelf.problems) err << "orvel-sim: " << problem << '\n';
    return 0;
}

}  // namespace

int run_sim_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::uint64_t seed = 1;
    long long games = 1;
    std::string strategy = "basic";
    Difficulty difficulty = Difficulty::normal;
    bool table = false;
    std::optional<std::string> csv_path;
    std::optional<std::string> record_path;
    std::optional<std::string> forecast_path;
    bool endless = false;
    std::optional<std::string> daily;  // its date
    std::optional<std::string> map_name;  // an id or a file
    bool seed_given = false;
    bool level_given = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            out << USAGE;
            return 0;
        }
        if (arg == "--table") {
            table = true;
            continue;
        }
        if (arg == "--endless") {
            endless = true;
            continue;
        }
        if (arg == "--verify") {
            if (i + 1 >= args.size()) return fail(err, "option --verify needs a value");
            if (args.size() != 2) return fail(err, "--verify takes no other option");
            return verify(args[i + 1], out, err);
        }
        if (arg == "--maps") {
            if (args.size() != 1) return fail(err, "--maps takes no other option");
            return list_maps(out, err);
        }
        if (arg == "--show") {
            if (i + 1 >= args.size()) return fail(err, "option --show needs a value");
            if (args.size() != 2) return fail(err, "--show takes no other option");
            return show(args[i + 1], out, err);
        }
        if (arg != "--seed" && arg != "--games" && arg != "--strategy" && arg != "--difficulty" && arg != "--csv" &&
            arg != "--record" && arg != "--forecast-csv" && arg != "--daily" && arg != "--map") {
            return fail(err, "unknown argument '" + arg + "'");
        }
        if (i + 1 >= args.size()) return fail(err, "option " + arg + " needs a value");
        const std::string& value = args[++i];
        if (arg == "--seed") {
            const auto parsed = parse_number<std::uint64_t>(value);
            if (!parsed) return fail(err, "--seed needs a whole number of 0 or more, not '" + value + "'");
            seed = *parsed;
            seed_given = true;
        } else if (arg == "--games") {
            const auto parsed = parse_number<long long>(value);
            if (!parsed || *parsed < 1 || *parsed > MAX_GAMES) {
                return fail(err, "--games needs a whole number from 1 to " + std::to_string(MAX_GAMES) + ", not '" +
                                     value + "'");
            }
            games = *parsed;
        } else if (arg == "--csv") {
            if (value.empty()) return fail(err, "--csv needs a file name");
            csv_path = value;
        } else if (arg == "--forecast-csv") {
            if (value.empty()) return fail(err, "--forecast-csv needs a file name");
            forecast_path = value;
        } else if (arg == "--record") {
            if (value.empty()) return fail(err, "--record needs a file name");
            record_path = value;
        } else if (arg == "--map") {
            if (value.empty()) return fail(err, "--map needs a map's id or a file name");
            map_name = value;
        } else if (arg == "--daily") {
            if (!daily_seed(value)) return fail(err, "--daily needs a date YYYY-MM-DD, not '" + value + "'");
            daily = value;
        } else if (arg == "--difficulty") {
            const std::optional<Difficulty> parsed = parse_difficulty(value);
            if (!parsed) return fail(err, "unknown difficulty '" + value + "' (choose easy, normal or hard)");
            difficulty = *parsed;
            level_given = true;
        } else {
            if (!make_strategy(value)) {
                return fail(err, "unknown strategy '" + value + "' (choose basic, strong or none)");
            }
            strategy = value;
        }
    }

    if (daily) {
        if (seed_given || level_given) {
            return fail(err, "--daily fixes the seed and the level: leave out --seed and --difficulty");
        }
        if (games != 1) return fail(err, "--daily plays the one game of the day: leave out --games");
        seed = *daily_seed(*daily);
        difficulty = DAILY_LEVEL;
    }

    // Game i plays seed + i - 1: the last seed must not wrap around to 0.
    if (seed > std::numeric_limits<std::uint64_t>::max() - static_cast<std::uint64_t>(games - 1)) {
        return fail(err, "--seed " + std::to_string(seed) + " with --games " + std::to_string(games) +
                             " runs past the largest seed " +
                             std::to_string(std::numeric_limits<std::uint64_t>::max()));
    }

    if (record_path && games != 1) return fail(err, "--record writes the log of one game: leave out --games");

    std::shared_ptr<const MapLayout> map;  // null: the campus
    if (map_name) {
        MapShelf shelf = shipped_maps();
        const MapShelf::Found found = choose_map(shelf, *map_name);
        if (!found.layout) {
            err << "orvel-sim: " << found.refusal << "\n";
            return 2;
        }
        if (!make_strategy(strategy, found.layout->id)) {
            return fail(err, "the map '" + found.layout->id + "' has no " + strategy +
                                 " build order: play it with --strategy none");
        }
        map = found.layout;
    }

    // Opened before the games, so a file that cannot be made costs no play.
    std::ofstream csv_file;
    if (csv_path) {
        csv_file.open(*csv_path, std::ios::binary | std::ios::trunc);
        if (!csv_file) return cannot_write(err, *csv_path);
    }
    std::ofstream forecast_file;
    if (forecast_path) {
        forecast_file.open(*forecast_path, std::ios::binary | std::ios::trunc);
        if (!forecast_file) return cannot_write(err, *forecast_path);
    }
    std::string csv = stats_csv_header();
    std::string forecast_csv = forecast_csv_header();

    int victories = 0;
    for (long long game = 1; game <= games; ++game) {
        SimOptions options;
        options.seed = seed + static_cast<std::uint64_t>(game - 1);
        options.strategy = strategy;
        options.difficulty = difficulty;
        options.forecast = forecast_path.has_value();
        options.endless = endless;
        options.map = map;
        if (daily) options.start_date = *daily;
        const GameReport report = play_game(options);
        print_game(out, report, static_cast<int>(game));
        if (table) out << format_stats_table(report.stats, report.difficulty);
        out.flush();
        if (csv_path) {
            csv += stats_csv_rows(report.stats, static_cast<int>(game), report.seed, report.strategy,
                                  report.difficulty);
        }
        if (forecast_path) forecast_csv += forecast_csv_rows(report.forecasts, report.seed, report.difficulty);
        if (report.status == GameStatus::victory) ++victories;
        if (record_path) {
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
        csv_file.close();
        if (!csv_file) return cannot_write(err, *csv_path);
    }
    if (forecast_path) {
        forecast_file << forecast_csv;
        forecast_file.close();
        if (!forecast_file) return cannot_write(err, *forecast_path);
    }
    return 0;
}

}  // namespace orvel::tools
