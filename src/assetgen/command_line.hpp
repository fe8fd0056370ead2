#pragma once
// A small table-driven reader for the programs' command lines: each option is
// one row of a table (name, value, help line, what it sets), so an option is
// added by adding a row. The game and the asset programs share it.

#include <algorithm>
#include <exception>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvel {

template <class Settings>
struct CommandOption {
    std::string_view name;        // "--data-dir"
    std::string_view value_name;  // "DIR" when the option takes a value; empty for a switch
    std::string_view help;        // one line for the usage text
    void (*apply)(Settings& settings, std::string_view value);  // value is empty for a switch
};

enum class CommandLineError {
    none,
    unknown_option,  // not in the table (also any argument that is not an option)
    missing_value,   // an option that takes a value came last, or with an empty value
    unwanted_value,  // "--switch=value"
};

template <class Settings>
struct CommandLine {
    Settings settings{};
    CommandLineError error = CommandLineError::none;
    std::string argument;  // the argument the error is about
};

// Reads `args` (without the program name) left to right. A value follows its
// option as the next argument or after '=' ("--data-dir=DIR"). Stops at the
// first error.
template <class Settings>
CommandLine<Settings> read_command_line(std::span<const CommandOption<Settings>> options,
                                        const std::vector<std::string>& args) {
    CommandLine<Settings> line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const std::size_t equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        const CommandOption<Settings>* option = nullptr;
        for (const CommandOption<Settings>& candidate : options) {
            if (candidate.name == name) option = &candidate;
        }
        const auto fail = [&](CommandLineError error) {
            line.error = error;
            line.argument = std::string(arg);
            return line;
        };
        if (option == nullptr) return fail(CommandLineError::unknown_option);
        if (option->value_name.empty()) {
            if (equals != std::string_view::npos) return fail(CommandLineError::unwanted_value);
            option->apply(line.settings, {});
            continue;
        }
        std::string_view value;
        if (equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        }
        if (value.empty()) return fail(CommandLineError::missing_value);
        option->apply(line.settings, value);
    }
    return line;
}

// The options as usage lines: "  --data-dir DIR   help", the help texts aligned.
template <class Settings>
std::string option_lines(std::span<const CommandOption<Settings>> options) {
    std::size_t widest = 0;
    for (const CommandOption<Settings>& option : options) {
        widest = std::max(widest, option.name.size() + (option.value_name.empty() ? 0 : option.value_name.size() + 1));
    }
    std::string text;
    for (const CommandOption<Settings>& option : options) {
        std::string left(option.name);
        if (!option.value_name.empty()) left += " " + std::string(option.value_name);
        text += "  " + left + std::string(widest - left.size() + 2, ' ') + std::string(option.help) + "\n";
    }
    return text;
}

// The error as one English line for the team's tools, e.g. "unknown option '--x'".
inline std::string describe_english(CommandLineError error, std::string_view argument) {
    const std::string quoted = "'" + std::string(argument) + "'";
    switch (error) {
        case CommandLineError::none: return {};
        case CommandLineError::unknown_option: return "unknown option " + quoted;
        case CommandLineError::missing_value: return "option " + quoted + " needs a value";
        case CommandLineError::unwanted_value: return "option " + quoted + " takes no value";
    }
    return {};
}

// The whole of a tool's main: reads the command line; on an error prints
// "<program>: <error>" and the usage on standard error and answers 2; with
// --help (a `help` member of the settings) prints the usage and answers 0;
// otherwise runs `work(settings)` and answers 0, or 1 after printing
// "<program>: <what>" when it throws.
template <class Settings, class Work>
int run_tool(std::string_view program, std::span<const CommandOption<Settings>> options, const std::string& usage,
             int argc, char* argv[], Work work) {
    const CommandLine<Settings> line = read_command_line<Settings>(options, {argv + 1, argv + argc});
    if (line.error != CommandLineError::none) {
        std::cerr << program << ": " << describe_english(line.error, line.argument) << '\n' << usage;
        return 2;
    }
    if (line.settings.help) {
        std::cout << usage;
        return 0;
    }
    try {
        work(line.settings);
    } catch (const std::exception& e) {
        std::cerr << program << ": " << e.what() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace orvel
