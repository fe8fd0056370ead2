// orvel-sim: plays whole games without a window and prints one line per wave
// and a summary per game. The output depends only on the arguments.

#include <charconv>
#include <cstdint>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tools/simulator.hpp"

namespace {

constexpr const char* USAGE =
    "usage: orvel-sim [--seed N] [--games K] [--strategy basic|none]\n"
    "\n"
    "Plays whole games of ORVEL DEFENSE without a window.\n"
    "  --seed N        seed of the first game (default 1); game i uses N + i - 1\n"
    "  --games K       number of games to play (default 1)\n"
    "  --strategy S    basic: a fixed build order with upgrades, a barricade and early starts;\n"
    "                  none: let the waves run (default basic)\n"
    "  --help          show this text\n";

template <class T>
std::optional<T> parse_number(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

int fail(const std::string& message) {
    std::cerr << "orvel-sim: " << message << "\n" << "Try 'orvel-sim --help'.\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t seed = 1;
    long long games = 1;
    std::string strategy = "basic";

    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << USAGE;
            return 0;
        }
        if (arg != "--seed" && arg != "--games" && arg != "--strategy") return fail("unknown argument '" + std::string(arg) + "'");
        if (i + 1 >= argc) return fail("option " + std::string(arg) + " needs a value");
        const std::string_view value = argv[++i];
        if (arg == "--seed") {
            const auto parsed = parse_number<std::uint64_t>(value);
            if (!parsed) return fail("--seed needs a whole number of 0 or more, not '" + std::string(value) + "'");
            seed = *parsed;
        } else if (arg == "--games") {
            const auto parsed = parse_number<long long>(value);
            if (!parsed || *parsed < 1) return fail("--games needs a whole number of 1 or more, not '" + std::string(value) + "'");
            games = *parsed;
        } else {
            if (!orvel::tools::make_strategy(std::string(value))) {
                return fail("unknown strategy '" + std::string(value) + "' (choose basic or none)");
            }
            strategy = value;
        }
    }

    int victories = 0;
    for (long long game = 1; game <= games; ++game) {
        orvel::tools::SimOptions options;
        options.seed = seed + static_cast<std::uint64_t>(game - 1);
        options.strategy = strategy;
        const orvel::tools::GameReport report = orvel::tools::play_game(options);
        orvel::tools::print_game(std::cout, report, static_cast<int>(game));
        if (report.result == "victory") ++victories;
    }
    if (games > 1) std::cout << "victories " << victories << " of " << games << "\n";
    return 0;
}
