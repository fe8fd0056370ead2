#pragma once
// Every key the player can press, once: what it does, where it works, its SDL
// key codes and its labels (in Korean, translated where shown). Play input,
// replay input, the help overlay, the hint lines, the shop's number marks and
// `orvel --help` all read these tables, so a key cannot be bound without
// being shown.

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "game/enum_text.hpp"
#include "game/kinds.hpp"
#include "lang/text_mark.hpp"
#include "view/hud_layout.hpp"

namespace orvel {

enum class KeyAction {
    place_or_select,
    cancel,
    build,
    start_wave,
    upgrade,
    upgrade_fire,
    upgrade_range,
    take_back,
    sell,
    repair,
    target_mode,
    hall_of_fame,
    hof_level,
    pause,
    speed,
    difficulty,
    map,
    daily,
    continue_endless,
    help,
    forecast,
    guide,
    settings,
    language,
    mute,
    volume_down,
    volume_up,
    fullscreen,
    leave_replay,
};
// An action's name in the settings file's "keys": "upgrade", "start_wave", …
inline constexpr EnumText<KeyAction, 29> KEY_ACTION_TEXT{{
    {KeyAction::place_or_select, "place_or_select"},
    {KeyAction::cancel, "cancel"},
    {KeyAction::build, "build"},
    {KeyAction::start_wave, "start_wave"},
    {KeyAction::upgrade, "upgrade"},
    {KeyAction::upgrade_fire, "upgrade_fire"},
    {KeyAction::upgrade_range, "upgrade_range"},
    {KeyAction::take_back, "take_back"},
    {KeyAction::sell, "sell"},
    {KeyAction::repair, "repair"},
    {KeyAction::target_mode, "target_mode"},
    {KeyAction::hall_of_fame, "hall_of_fame"},
    {KeyAction::hof_level, "hof_level"},
    {KeyAction::pause, "pause"},
    {KeyAction::speed, "speed"},
    {KeyAction::difficulty, "difficulty"},
    {KeyAction::map, "map"},
    {KeyAction::daily, "daily"},
    {KeyAction::continue_endless, "continue_endless"},
    {KeyAction::help, "help"},
    {KeyAction::forecast, "forecast"},
    {KeyAction::guide, "guide"},
    {KeyAction::settings, "settings"},
    {KeyAction::language, "language"},
    {KeyAction::mute, "mute"},
    {KeyAction::volume_down, "volume_down"},
    {KeyAction::volume_up, "volume_up"},
    {KeyAction::fullscreen, "fullscreen"},
    {KeyAction::leave_replay, "leave_replay"},
}};
constexpr const auto& enum_text(KeyAction) { return KEY_ACTION_TEXT; }

// Where a binding works: in a game being played, in a replay, or both.
enum class KeyScope { play, replay, both };

struct KeyBinding {
    KeyAction action;
    KeyScope scope;
    std::string_view keys;            // as the player reads it: "Space", "1~8", "클릭"
    std::array<SDL_Keycode, 2> codes;  // SDLK_UNKNOWN where unused; mouse-only rows have none
    std::string_view does;             // what it does
    std::string_view hint{};           // its word on the hint line; empty: not on it
    SDL_Keymod mods = KMOD_NONE;       // held with the key (either side); none: any or none
};

inline constexpr SDL_Keycode NO_KEY = SDLK_UNKNOWN;

inline constexpr std::array<KeyBinding, 29> KEY_TABLE{{
    {KeyAction::place_or_select, KeyScope::play, N_("클릭"), {NO_KEY, NO_KEY}, N_("상점에서 고른 시설 배치 / 시설 선택"),
     N_("배치/선택")},
    {KeyAction::cancel, KeyScope::play, N_("우클릭 · Esc"), {SDLK_ESCAPE, NO_KEY}, N_("배치 취소 (Esc는 창도 닫음)"),
     N_("취소")},
    {KeyAction::build, KeyScope::play, "1~8", {NO_KEY, NO_KEY}, N_("시설 단축키 (상점 칸의 숫자)"), N_("단축키")},
    {KeyAction::start_wave, KeyScope::play, "Space", {SDLK_SPACE, NO_KEY}, N_("웨이브 바로 시작 (보너스 골드)")},
    {KeyAction::upgrade, KeyScope::play, "U", {SDLK_u, NO_KEY}, N_("선택한 시설 강화 (타워는 공격력)")},
    {KeyAction::upgrade_fire, KeyScope::play, "I", {SDLK_i, NO_KEY}, N_("선택한 타워 연사 강화")},
    {KeyAction::upgrade_range, KeyScope::play, "O", {SDLK_o, NO_KEY}, N_("선택한 타워 사거리 강화")},
    {KeyAction::take_back, KeyScope::play, "Ctrl+Z", {SDLK_z, NO_KEY}, N_("준비 중 마지막 배치·강화 되돌리기"), "",
     KMOD_CTRL},
    {KeyAction::sell, KeyScope::play, "X", {SDLK_x, NO_KEY}, N_("선택한 시설 판매")},
    {KeyAction::repair, KeyScope::play, "R", {SDLK_r, NO_KEY}, N_("바리케이드 수리")},
    {KeyAction::target_mode, KeyScope::play, "T", {SDLK_t, NO_KEY}, N_("타워 타겟 방식 바꾸기")},
    {KeyAction::hall_of_fame, KeyScope::play, "H", {SDLK_h, NO_KEY}, N_("명예의 전당 열기 / 닫기")},
    {KeyAction::hof_level, KeyScope::play, "Tab", {SDLK_TAB, NO_KEY}, N_("명예의 전당 난이도 탭 바꾸기")},
    {KeyAction::pause, KeyScope::both, "P", {SDLK_p, NO_KEY}, N_("일시정지 / 계속"), N_("일시정지")},
    {KeyAction::speed, KeyScope::both, "F", {SDLK_f, NO_KEY}, N_("배속 바꾸기 1× / 2× / 3×"), N_("배속")},
    {KeyAction::difficulty, KeyScope::play, "D", {SDLK_d, NO_KEY}, N_("난이도 바꾸기 (첫 웨이브 전)")},
    {KeyAction::map, KeyScope::play, "L", {SDLK_l, NO_KEY}, N_("지도 바꾸기 (첫 웨이브 전)")},
    {KeyAction::daily, KeyScope::play, "C", {SDLK_c, NO_KEY}, N_("오늘의 도전 시작 / 그만 (첫 웨이브 전)")},
    {KeyAction::continue_endless, KeyScope::play, "F2", {SDLK_F2, NO_KEY}, N_("승리 후 계속 (무한 모드)")},
    {KeyAction::help, KeyScope::both, "F1", {SDLK_F1, NO_KEY}, N_("도움말 열기 / 적 도감 / 닫기"), N_("도움말")},
    {KeyAction::forecast, KeyScope::play, "V", {SDLK_v, NO_KEY}, N_("웨이브 예상과 적의 길 보이기 / 숨기기")},
    {KeyAction::guide, KeyScope::play, "G", {SDLK_g, NO_KEY}, N_("처음 하는 분을 위한 안내 다시 보기")},
    {KeyAction::settings, KeyScope::play, "S", {SDLK_s, NO_KEY}, N_("설정: 효과음·음악 볼륨, 화면 흔들림")},
    {KeyAction::language, KeyScope::both, "K", {SDLK_k, NO_KEY}, N_("언어 바꾸기: 한국어 / English")},
    {KeyAction::mute, KeyScope::both, "M", {SDLK_m, NO_KEY}, N_("소리 끄기 / 켜기")},
    {KeyAction::volume_down, KeyScope::both, "-", {SDLK_MINUS, NO_KEY}, N_("볼륨 10% 낮추기")},
    {KeyAction::volume_up, KeyScope::both, "=", {SDLK_EQUALS, NO_KEY}, N_("볼륨 10% 높이기")},
    {KeyAction::fullscreen, KeyScope::both, "F11 · Alt+Enter", {SDLK_F11, NO_KEY}, N_("전체 화면 / 창")},
    {KeyAction::leave_replay, KeyScope::replay, "Esc", {SDLK_ESCAPE, NO_KEY}, N_("리플레이 나가기"), N_("나가기")},
}};
static_assert(KEY_ACTION_TEXT.size() == KEY_TABLE.size(), "every action of the key table has a name");

// The digit of the main keyboard row that chooses each tower kind; NO_KEY: the
// kind is chosen in the shop by a click only (the digits run out before the shop does).
struct TowerHotkey {
    TowerKind kind;
    SDL_Keycode code;
};
inline constexpr auto TOWER_HOTKEYS = kind_table<TowerKind, TowerHotkey>({
    {TowerKind::megaphone, SDLK_1},
    {TowerKind::cannon, SDLK_2},
    {TowerKind::cryo, SDLK_3},
    {TowerKind::laser, SDLK_4},
    {TowerKind::spikes, SDLK_5},
    {TowerKind::tesla, NO_KEY},
    {TowerKind::bookCannon, NO_KEY},
    {TowerKind::debugger, NO_KEY},
    {TowerKind::gavel, NO_KEY},
    {TowerKind::tuitionTrap, NO_KEY},
    {TowerKind::bassCannon, NO_KEY},
    {TowerKind::patrolDrone, SDLK_7},
    {TowerKind::siegeDrone, SDLK_8},
});
inline constexpr SDL_Keycode BARRICADE_HOTKEY = SDLK_6;

namespace detail {
consteval std::size_t hotkey_count() {
    std::size_t count = 1;  // the barricade's
    for (const TowerHotkey& row : TOWER_HOTKEYS) count += row.code != NO_KEY;
    return count;
}
}  // namespace detail

// Every digit with the build key it chooses, in digit order: what play input,
// the shop marks, the help and `--help` read.
inline constexpr auto HOTKEYS = [] {
    std::array<std::pair<SDL_Keycode, std::string_view>, detail::hotkey_count()> keys{};
    std::size_t n = 0;
    for (const TowerHotkey& row : TOWER_HOTKEYS)
        if (row.code != NO_KEY) keys[n++] = {row.code, to_string(row.kind)};
    keys[n] = {BARRICADE_HOTKEY, BARRICADE_KEY};
    std::ranges::sort(keys, {}, &std::pair<SDL_Keycode, std::string_view>::first);
    return keys;
}();

namespace detail {
// The digits run from 1 without a gap or a repeat, as the hint line's "1~N" says.
consteval bool hotkeys_run_from_one() {
    for (std::size_t i = 0; i < HOTKEYS.size(); ++i)
        if (HOTKEYS[i].first != SDLK_1 + static_cast<SDL_Keycode>(i)) return false;
    return HOTKEYS.size() <= 9;
}
static_assert(hotkeys_run_from_one(), "the build digits must run 1, 2, 3, ... without a gap or a repeat");
}  // namespace detail

constexpr bool works_in(KeyScope scope, bool replay) {
    return scope == KeyScope::both || (scope == KeyScope::replay) == replay;
}

// The action a key does in a game being played (`replay` false) or a replay,
// with the modifier keys `mods` held; nothing for a key bound to none there.
constexpr std::optional<KeyAction> key_action(SDL_Keycode code, bool replay, int mods = KMOD_NONE) {
    if (code == NO_KEY) return std::nullopt;
    for (const KeyBinding& binding : KEY_TABLE) {
        if (!works_in(binding.scope, replay)) continue;
        if (binding.mods != KMOD_NONE && (mods & binding.mods) == 0) continue;
        for (SDL_Keycode bound : binding.codes)
            if (bound == code) return binding.action;
    }
    return std::nullopt;
}

// The binding of an action (every action has exactly one row).
constexpr const KeyBinding& key_binding(KeyAction action) {
    for (const KeyBinding& binding : KEY_TABLE)
        if (binding.action == action) return binding;
    return KEY_TABLE.front();
}

// The digit that chooses a build key, or nothing.
constexpr std::optional<char> hotkey_of(std::string_view build_key) {
    for (const auto& [code, key] : HOTKEYS)
        if (key == build_key) return static_cast<char>(code);
    return std::nullopt;
}

}  // namespace orvel
