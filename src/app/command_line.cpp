/*
 * Holds the game's option table and builds the texts a terminal shows: the usage text, a one-line
 * complaint and the version line. Each table row pairs an option with a function that stores its
 * value in GameSettings and returns an empty string, or the accepted values when the value is no
 * good. The parser and the help text both take their rows from game_options(), so a new row
 * reaches both at once. The key section is drawn from KEY_TABLE and the key map in use, so it
 * shows the keys as they are bound at the time of the call.
 */
#include "app/command_line.hpp"

#include <array>

#include "app/app_tables.hpp"
#include "app/utf8.hpp"
#include "lang/text_format.hpp"
#include "view/key_map.hpp"

namespace orvel {

namespace {

// The row count is part of the type: a tenth row without raising it does not compile, and a count
// too high leaves blank rows at the end. --fullscreen and --windowed write the same field, so of
// the two the one applied later holds. The help texts are kept in Korean and translated only when
// the usage text is built.
constexpr std::array<CommandOption<GameSettings>, 9> GAME_OPTIONS{{
    {"--data-dir", 0, "DIR", {{}, N_("에셋과 기록을 DIR 폴더에 둡니다")},
     [](GameSettings& s, std::string_view value) -> std::string { s.data_dir = value; return {}; }},
    {"--fullscreen", 0, "", {{}, N_("전체 화면으로 시작합니다")},
     [](GameSettings& s, std::string_view) -> std::string { s.fullscreen = true; return {}; }},
    {"--windowed", 0, "", {{}, N_("창 모드로 시작합니다")},
     [](GameSettings& s, std::string_view) -> std::string { s.fullscreen = false; return {}; }},
    {"--nosound", 0, "", {{}, N_("소리 없이 합니다 (오디오 장치를 열지 않습니다)")},
     [](GameSettings& s, std::string_view) -> std::string { s.sound = false; return {}; }},
    {"--replay", 0, "FILE", {{}, N_("게임 기록 FILE을 리플레이합니다")},
     [](GameSettings& s, std::string_view value) -> std::string { s.replay = value; return {}; }},
    {"--map", 0, "NAME|FILE", {{}, N_("지도 NAME(또는 지도 파일 FILE)에서 시작합니다")},
     [](GameSettings& s, std::string_view value) -> std::string { s.map = value; return {}; }},
    {"--lang", 0, "ko|en", {{}, N_("한국어(ko) 또는 영어(en)로 합니다 (다음에도 그대로)")},
     [](GameSettings& s, std::string_view value) -> std::string {
         // A word that parse does not know leaves `language` empty; the test below then returns
         // the accepted values instead of the empty string that means success.
         s.language = parse<Language>(value);
         return s.language ? std::string() : std::string("ko|en");
     }},
    {"--version", 'V', "", {{}, N_("버전을 보여 줍니다")},
     [](GameSettings& s, std::string_view) -> std::string { s.version = true; return {}; }},
    {"--help", 'h', "", {{}, N_("이 도움말을 보여 줍니다")},
     [](GameSettings& s, std::string_view) -> std::string { s.help = true; return {}; }},
}};

// The usage text's own lines.
struct UsageTexts {
    std::string_view usage;
    std::string_view about;
    std::string_view options;
    std::string_view keys;
    std::string_view in_replay;
    std::string_view data;
    std::string_view now;
};
// Filled by position: the order here must follow the fields of UsageTexts, since swapped lines
// would still compile and only print under the wrong heading.
constexpr UsageTexts USAGE_TEXTS{
    N_("사용법: orvel [옵션]"),
    N_("ORVEL DEFENSE — 가온 캠퍼스 방어전. 좀비 떼로부터 역사관을 지키는 타워 디펜스."),
    N_("옵션:"),
    N_("조작:"),
    N_("리플레이에서는:"),
    N_("데이터 (에셋, 명예의 전당, 마지막 점수):\n"
       "  빌드 폴더에서 실행하면 그 폴더, 아니면 $XDG_DATA_HOME/orvel-defense\n"
       "  (설정되지 않았으면 ~/.local/share/orvel-defense). --data-dir로 바꿀 수 있습니다."),
    N_("지금: "),
};

constexpr std::size_t HOTKEYS_PER_LINE = 4;
// Where the keys' descriptions start, in columns after the indent.
constexpr std::size_t KEY_COLUMN = 19;

// "1 학생회 확성기 · 2 옥상 대포 · …", HOTKEYS_PER_LINE to a line.
std::string hotkey_lines(std::string_view indent) {
    // The indent opens each line and the dot separates the rest. With six keys, 0 to 3 fill the
    // first line and 4 and 5 the second; the newline comes after index 3 and after the last key,
    // so the text always ends its own line, and with no keys it stays empty.
    std::string text;
    const auto& keys = keys_in_use().build_keys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto& [code, build_key] = keys[i];
        text += i % HOTKEYS_PER_LINE == 0 ? std::string(indent) : std::string(" · ");
        text += SDL_GetKeyName(code);
        text += " ";
        text += tr(build_name(build_key));
        if (i % HOTKEYS_PER_LINE == HOTKEYS_PER_LINE - 1 || i + 1 == keys.size()) text += "\n";
    }
    return text;
}

// Columns a text takes in a terminal: wide (Hangul) characters take two.
std::size_t columns(std::string_view text) {
    // Counted over decoded characters, because a Hangul syllable is three bytes in UTF-8 but two
    // columns wide: "대포 A" is 2 + 2 + 1 + 1 = 6 columns.
    std::size_t width = 0;
    for (char32_t c : utf8_decode(text)) width += c >= 0x1100 && (c <= 0x115F || (c >= 0xAC00 && c <= 0xD7A3)) ? 2 : 1;
    return width;
}

// Every key of a game being played, then the replay's own, from the key table;
// the digits are followed by what each chooses.
std::string key_lines() {
    std::string text;
    const auto line = [&](const KeyBinding& binding) {
        std::string keys = keys_in_use().label(binding.action);
        // Pads by columns, not bytes, so the descriptions line up: a label 5 columns wide gets 14
        // spaces. One of 19 or more gets a single space, and the comparison also keeps the
        // unsigned subtraction from wrapping.
        keys += std::string(KEY_COLUMN > columns(keys) ? KEY_COLUMN - columns(keys) : 1, ' ');
        text += "  " + keys + std::string(tr(binding.does)) + "\n";
        if (binding.action == KeyAction::build) text += hotkey_lines(std::string(KEY_COLUMN + 2 + 2, ' '));
    };
    for (const KeyBinding& binding : KEY_TABLE)
        if (works_in(binding.scope, false)) line(binding);
    text += std::string(tr(USAGE_TEXTS.in_replay)) + "\n";
    // A row whose first code is NO_KEY has no key to name, so the replay's list passes over it.
    for (const KeyBinding& binding : KEY_TABLE)
        if (binding.scope != KeyScope::play && binding.codes[0] != NO_KEY) line(binding);
    return text;
}

}  // namespace

std::span<const CommandOption<GameSettings>> game_options() { return GAME_OPTIONS; }

// The switch has no default, so a compiler that warns about unhandled values can point out a new
// error that lacks its text. `none` leaves the switch and yields just the quoted argument.
std::string game_complaint(CommandLineError error, std::string_view argument) {
    const std::string quoted = "'" + std::string(argument) + "'";
    switch (error) {
        case CommandLineError::none: break;
        case CommandLineError::unknown_option: return "orvel: " + trf("알 수 없는 옵션 {}", quoted);
        case CommandLineError::ambiguous_option: return "orvel: " + trf("{}은(는) 여러 옵션의 앞부분입니다", quoted);
        case CommandLineError::missing_value: return "orvel: " + trf("{} 옵션에는 값이 필요합니다", quoted);
        case CommandLineError::unwanted_value: return "orvel: " + trf("{} 옵션은 값을 받지 않습니다", quoted);
        case CommandLineError::bad_value: return "orvel: " + trf("{} 옵션의 값이 맞지 않습니다", quoted);
    }
    return "orvel: " + quoted;
}

// Translation happens during this call, so the language must be chosen before it. The line with
// the present folder is added only when one is known.
std::string game_usage(const std::filesystem::path& data_folder_now) {
    const auto text_of = [](std::string_view text) { return std::string(tr(text)); };
    const auto describe = [](const HelpText& help) { return tr(help.ko); };
    std::string text = text_of(USAGE_TEXTS.usage) + "\n\n" + text_of(USAGE_TEXTS.about) + "\n\n" +
                       text_of(USAGE_TEXTS.options) + "\n" + option_lines(game_options(), describe) + "\n" +
                       text_of(USAGE_TEXTS.keys) + "\n" + key_lines() + "\n" + text_of(USAGE_TEXTS.data) + "\n";
    if (!data_folder_now.empty()) text += "  " + text_of(USAGE_TEXTS.now) + data_folder_now.string() + "\n";
    return text;
}

std::string game_version_line() { return std::string("ORVEL DEFENSE ") + ORVEL_VERSION; }

}  // namespace orvel
