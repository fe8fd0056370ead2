/*
 * Turns a recorded game into plain lines. log_text writes the header, then passes each logged
 * command to command_words, which joins the kind's name with what the fields overload for that
 * command type returns. Each fields result is empty or starts with a space, so it can follow the
 * name directly.
 */
#include "tools/log_text.hpp"

#include <charconv>

namespace orvel::tools {

namespace {

// The shortest text that reads back as the same number.
std::string number(double value) {
    char buffer[64];
    // to_chars writes no terminating zero, so the string is built from the range up to end.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc{} ? std::string(buffer, end) : std::string("?");
}

// Place 0 is a real place and prints "0"; only an empty one prints "none".
std::string place(const ListPlace& at) { return at ? std::to_string(*at) : std::string("none"); }

std::string fields(const PlaceTower& c) { return " " + c.kind + " " + number(c.x) + " " + number(c.y); }
std::string fields(const PlaceBarricade& c) { return " " + number(c.x) + " " + number(c.y); }
std::string fields(const UpgradeTower& c) { return " " + place(c.tower) + " " + std::string(to_string(c.stat)); }
std::string fields(const SetTargetMode& c) { return " " + place(c.tower) + " " + std::string(to_string(c.mode)); }
// Takes the commands without an overload of their own. One with neither a tower nor a barricade
// shows just its name.
template <class C>
std::string fields(const C& c) {
    if constexpr (requires { c.tower; }) return " " + place(c.tower);
    else if constexpr (requires { c.barricade; }) return " " + place(c.barricade);
    else return "";
}

}  // namespace

std::string command_words(const Command& command) {
    return std::string(to_string(kind_of(command))) +
           std::visit([](const auto& c) { return fields(c); }, command);
}

std::string log_text(const GameLog& log) {
    std::string text;
    text += "version " + std::to_string(log.simulation_version) + "\n";
    text += "seed " + std::to_string(log.seed) + "\n";
    text += "level " + std::string(to_string(log.difficulty)) + "\n";
    text += "date " + (log.start_date.empty() ? std::string("-") : log.start_date) + "\n";
    if (log.result) {
        text += "result " + std::string(log.result->victory ? "victory" : "defeat") + ", wave " +
                std::to_string(log.result->wave) + ", score " + std::to_string(log.result->score) + "\n";
    } else {
        text += "result none (unfinished)\n";
    }
    text += "ticks " + std::to_string(log.tick_count()) + "\n";
    text += "commands " + std::to_string(log.commands.size()) + "\n";
    for (const LogCommand& logged : log.commands)
        text += "tick " + std::to_string(logged.tick) + "  " + command_words(logged.command) + "\n";
    return text;
}

}  // namespace orvel::tools
