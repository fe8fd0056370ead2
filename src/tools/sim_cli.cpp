#include "tools/sim_cli.hpp"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

#include "tools/simulator.hpp"

namespace orvel::tools {

namespace {

constexpr const char* USAGE =
    "usage: orvel-sim [--seed N] [--games K] [--strategy basic|none]\n"
    "\n"
    "Plays whole games of ORVEL DEFENSE without a window and prints one line per\n"
    "cleared wave and a summary per game.\n"
    "  --seed N        seed of the first game (default 1); game i uses N + i - 1\n"
    "  --games K       number of games to play (default 1)\n"
    "  --strategy S    basic: a fixed build order with upgrades, barricades and early\n"
    "                  starts; none: let the waves run (default basic)\n"
    "  --help          show this text\n";

template <class T>
std::optional<T> parse_number(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

int fail(std::ostream& err, const std::string& message) {
    err << "orvel-sim: " << message << "\nTry 'orvel-sim --help'.\n";
    return 2;
}

}  // namespace

int run_sim_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::uint64_t seed = 1;
    long long games = 1;
    std::string strategy = "basic";

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            out << USAGE;
            return 0;
        }
        if (arg != "--seed" && arg != "--games" && arg != "--strategy") {
            return fail(err, "unknown argument '" + arg + "'");
        }
        if (i + 1 >= args.size()) return fail(err, "option " + arg + " needs a value");
        const std::string& value = args[++i];
        if (arg == "--seed") {
            const auto parsed = parse_number<std::uint64_t>(value);
            if (!parsed) return fail(err, "--seed needs a whole number of 0 or more, not '" + value + "'");
            seed = *parsed;
        } else if (arg == "--games") {
            const auto parsed = parse_number<long long>(value);
            if (!parsed || *parsed < 1) {
                return fail(err, "--games needs a whole number of 1 or more, not '" + value + "'");
            }
            games = *parsed;
        } else {
            if (!make_strategy(value)) return fail(err, "unknown strategy '" + value + "' (choose basic or none)");
            strategy = value;
        }
    }

    int victories = 0;
    for (long long game = 1; game <= games; ++game) {
        SimOptions options;
        options.seed = seed + static_cast<std::uint64_t>(game - 1);
        options.strategy = strategy;
        const GameReport report = play_game(options);
        print_game(out, report, static_cast<int>(game));
        out.flush();
        if (report.result == "victory") ++victories;
    }
    if (games > 1) out << "victories " << victories << " of " << games << "\n";
    return 0;
}

}  // namespace orvel::tools
