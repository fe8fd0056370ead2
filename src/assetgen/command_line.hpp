#pragma once
// The programs' command lines, read by glibc's getopt_long from a table: each
// option is one row (long name, short letter, value, help line in English and
// Korean, what it sets), so an option is added by adding a row. The game, the
// simulator and the asset programs share it. Long options may be shortened to
// any unique beginning; "--" ends the options.

#include <getopt.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvel {

// The language of the help texts: Korean under a Korean locale, else English
// (until a message catalogue brings others).
enum class HelpLanguage { english, korean };

// The locale's language as gettext finds it: LANGUAGE (its first entry),
// LC_ALL, LC_MESSAGES, then LANG; the first one set decides.
inline HelpLanguage help_language() {
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0') continue;
        return std::string_view(value).starts_with("ko") ? HelpLanguage::korean : HelpLanguage::english;
    }
    return HelpLanguage::english;
}

// One text in both languages.
struct HelpText {
    std::string_view en;
    std::string_view ko;
    // The Korean text when asked for and there is one (the team's tools speak English only).
    std::string_view in(HelpLanguage language) const {
        return language == HelpLanguage::korean && !ko.empty() ? ko : en;
    }
};

template <class Settings>
struct CommandOption {
    std::string_view name;        // "--data-dir"
    char short_name;              // 'h' for -h; 0 when the option has none
    std::string_view value_name;  // "DIR" when the option takes a value; empty for a switch
    HelpText help;                // one line for the usage text
    // Takes the option (value is empty for a switch); says what is wrong with
    // the value, or nothing when it is taken.
    std::string (*apply)(Settings& settings, std::string_view value);
};

enum class CommandLineError {
    none,
    unknown_option,    // not in the table (also any argument that is not an option)
    ambiguous_option,  // the beginning of more than one option's name
    missing_value,     // an option that takes a value came last, or with an empty value
    unwanted_value,    // "--switch=value"
    bad_value,         // the option's own complaint about its value
};

template <class Settings>
struct CommandLine {
    Settings settings{};
    CommandLineError error = CommandLineError::none;
    std::string argument;   // the argument the error is about, as typed
    std::string complaint;  // bad_value: what the option said
    std::size_t options_read = 0;
};

// Whether an empty value ("--dir=", "--dir ''") counts as missing or is
// handed to the option to judge.
enum class EmptyValue { missing, judged };

namespace command_line_detail {

// getopt_long's codes for the long options: above every character.
inline constexpr int LONG_CODE_BASE = 256;

// How a long option getopt_long refused is wrong: by the options whose names
// begin as it does.
template <class Settings>
CommandLineError refused_long(std::span<const CommandOption<Settings>> options, std::string_view typed) {
    const std::size_t equals = typed.find('=');
    const std::string_view name = typed.substr(0, equals);
    std::size_t beginning = 0;
    for (const CommandOption<Settings>& option : options) {
        if (option.name == name) {
            return equals != std::string_view::npos && option.value_name.empty() ? CommandLineError::unwanted_value
                                                                                   : CommandLineError::missing_value;
        }
        if (option.name.starts_with(name)) ++beginning;
    }
    if (beginning > 1) return CommandLineError::ambiguous_option;
    if (beginning == 1 && equals != std::string_view::npos) return CommandLineError::unwanted_value;
    return CommandLineError::unknown_option;
}

}  // namespace command_line_detail

// Reads `args` (without the program name) left to right, as getopt_long does:
// a value follows its option as the next argument, after '=' ("--data-dir=DIR")
// or after its letter ("-dDIR"). Stops at the first error.
template <class Settings>
CommandLine<Settings> read_command_line(std::span<const CommandOption<Settings>> options,
                                        const std::vector<std::string>& args,
                                        EmptyValue empty = EmptyValue::missing) {
    using command_line_detail::LONG_CODE_BASE;
    CommandLine<Settings> line;
    // '-': anything that is not an option comes back in its place (code 1);
    // ':': a missing value is told apart from an unknown option.
    std::string shorts = "-:";
    std::vector<std::string> names;
    names.reserve(options.size());
    for (const CommandOption<Settings>& option : options) {
        names.emplace_back(option.name.substr(2));
        if (option.short_name != 0) {
            shorts += option.short_name;
            if (!option.value_name.empty()) shorts += ':';
        }
    }
    std::vector<::option> longs;
    for (std::size_t i = 0; i < options.size(); ++i) {
        longs.push_back({names[i].c_str(), options[i].value_name.empty() ? no_argument : required_argument, nullptr,
                         LONG_CODE_BASE + static_cast<int>(i)});
    }
    longs.push_back({nullptr, 0, nullptr, 0});
    std::vector<std::string> words{"program"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());

    const auto fail = [&line](CommandLineError error, std::string_view argument) {
        line.error = error;
        line.argument = std::string(argument);
        return line;
    };
    optind = 0;  // a fresh scan
    opterr = 0;  // the complaints are the program's own
    for (;;) {
        const std::string typed = argv[std::max(optind, 1)] != nullptr ? argv[std::max(optind, 1)] : "";
        const int code = getopt_long(argc, argv.data(), shorts.c_str(), longs.data(), nullptr);
        if (code == -1) break;
        if (code == 1) return fail(CommandLineError::unknown_option, optarg);
        const bool long_form = typed.starts_with("--");
        if (code == '?') {
            if (long_form) return fail(command_line_detail::refused_long(options, typed), typed);
            return fail(CommandLineError::unknown_option, std::string("-") + static_cast<char>(optopt));
        }
        if (code == ':') return fail(CommandLineError::missing_value, long_form ? typed : std::string("-") + static_cast<char>(optopt));
        const auto found = code >= LONG_CODE_BASE ? options.begin() + (code - LONG_CODE_BASE)
                                                  : std::ranges::find(options, static_cast<char>(code),
                                                                      &CommandOption<Settings>::short_name);
        const std::string_view value = optarg != nullptr && !found->value_name.empty() ? optarg : "";
        if (!found->value_name.empty() && value.empty() && empty == EmptyValue::missing) {
            return fail(CommandLineError::missing_value, typed);
        }
        std::string complaint = found->apply(line.settings, value);
        if (!complaint.empty()) {
            line.complaint = std::move(complaint);
            return fail(CommandLineError::bad_value, typed);
        }
        ++line.options_read;
    }
    // After "--": the programs take no other arguments.
    if (optind < argc) return fail(CommandLineError::unknown_option, argv[optind]);
    return line;
}

namespace command_line_detail {

// Usage lines are wrapped to fit a terminal of this many columns.
inline constexpr std::size_t USAGE_COLUMNS = 79;
// An option's name and value wider than this put its help on the next line.
inline constexpr std::size_t WIDEST_NAME = 20;

// Columns a text takes in a terminal: a Hangul syllable (three UTF-8 bytes
// from 0xEA to 0xED) takes two, every other character one.
inline std::size_t display_width(std::string_view text) {
    std::size_t width = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) == 0x80) continue;
        width += byte >= 0xEA && byte <= 0xED ? 2 : 1;
    }
    return width;
}

// `words` wrapped into lines that start at column `indent`.
inline std::string wrapped(std::string_view words, std::size_t indent) {
    std::string text;
    std::size_t column = indent;
    bool first = true;
    while (!words.empty()) {
        const std::size_t end = std::min(words.find(' '), words.size());
        const std::string_view word = words.substr(0, end);
        words.remove_prefix(std::min(end + 1, words.size()));
        if (!first && column + 1 + display_width(word) > USAGE_COLUMNS) {
            text += "\n" + std::string(indent, ' ');
            column = indent;
            first = true;
        }
        if (!first) {
            text += ' ';
            ++column;
        }
        text += word;
        column += display_width(word);
        first = false;
    }
    return text;
}

}  // namespace command_line_detail

// The options as usage lines: "  -h, --help       help", each help text as
// `describe` gives it, aligned and wrapped; the letters' column only when some
// option has one.
template <class Settings, class Describe>
std::string option_lines(std::span<const CommandOption<Settings>> options, Describe describe) {
    using command_line_detail::WIDEST_NAME;
    const bool letters = std::ranges::any_of(options, [](const auto& option) { return option.short_name != 0; });
    const auto left = [letters](const CommandOption<Settings>& option) {
        std::string text;
        if (letters) text = option.short_name != 0 ? std::string("-") + option.short_name + ", " : "    ";
        text += option.name;
        if (!option.value_name.empty()) text += " " + std::string(option.value_name);
        return text;
    };
    std::size_t widest = 0;
    for (const CommandOption<Settings>& option : options) {
        if (left(option).size() <= WIDEST_NAME) widest = std::max(widest, left(option).size());
    }
    const std::size_t indent = 2 + widest + 2;
    std::string text;
    for (const CommandOption<Settings>& option : options) {
        const std::string start = "  " + left(option);
        text += start.size() + 2 <= indent ? start + std::string(indent - start.size(), ' ')
                                           : start + "\n" + std::string(indent, ' ');
        text += command_line_detail::wrapped(describe(option.help), indent) + "\n";
    }
    return text;
}

// The same in `language`.
template <class Settings>
std::string option_lines(std::span<const CommandOption<Settings>> options,
                         HelpLanguage language = HelpLanguage::english) {
    return option_lines(options, [language](const HelpText& help) { return help.in(language); });
}

// The error as one English line for the team's tools, e.g. "unknown option '--x'".
inline std::string describe_english(CommandLineError error, std::string_view argument) {
    const std::string quoted = "'" + std::string(argument) + "'";
    switch (error) {
        case CommandLineError::none: return {};
        case CommandLineError::unknown_option: return "unknown option " + quoted;
        case CommandLineError::ambiguous_option: return "ambiguous option " + quoted;
        case CommandLineError::missing_value: return "option " + quoted + " needs a value";
        case CommandLineError::unwanted_value: return "option " + quoted + " takes no value";
        case CommandLineError::bad_value: return "bad value for " + quoted;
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
