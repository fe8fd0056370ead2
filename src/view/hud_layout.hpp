#pragma once
// Where the HUD puts things, and the texts it builds: data and small pure
// helpers, shared by the drawing code and its tests.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/barricade.hpp"
#include "game/difficulty.hpp"
#include "game/tower_types.hpp"
#include "game/wave.hpp"
#include "lang/text_mark.hpp"
#include "view/hof_entry.hpp"
#include "view/ui_state.hpp"

namespace orvel {

// One row of the shop: every tower kind in catalogue order, then the barricade.
struct ShopRow {
    std::string key;  // build key
    std::string name;
    int cost = 0;
    int unlock = 1;  // first wave in which it is on sale
    std::optional<std::string> hotkey{};  // the key that chooses it, when it has one ("1")
};

inline constexpr std::string_view BARRICADE_KEY = "barricade";
inline constexpr std::string_view BARRICADE_NAME = N_("바리케이드");

// The barricade's row: the first tier's price, on sale from the start.
inline const ShopRow BARRICADE_ROW{std::string(BARRICADE_KEY), std::string(BARRICADE_NAME), TIERS.front().cost, 1};

// The shop's rows, in drawing order.
std::vector<ShopRow> shop_rows();

struct HudButton {
    UiButton key;
    int x;
    int w;
    std::string_view label;
};

inline constexpr int BUTTON_H = 36;
// The mark shown at the right end of the status bar while the sound is off.
inline constexpr int MUTE_MARK_SIZE = 24;
inline constexpr int MUTE_MARK_MARGIN = 12;
// A selected tower's box, tall enough for its three upgrade buttons; a
// barricade's box is as wide and SELECTION_SHORT_H high.
inline constexpr ScreenRect SELECTION_BOX{16, 60, 260, 236};
inline constexpr int SELECTION_SHORT_H = 110;
// The upgrade buttons stand one under the other in the box, from this top.
inline constexpr int UPGRADE_BUTTON_TOP = 146;
inline constexpr int UPGRADE_BUTTON_H = 44;
inline constexpr int UPGRADE_BUTTON_GAP = 4;
inline constexpr int UPGRADE_BUTTON_INSET = 8;  // from the box's left and right edges

class Tower;

// The upgrade buttons, top down, each with the key that does what it does.
struct UpgradeButtonRow {
    UpgradeStat stat;
    std::string_view name;  // "공격력", "연사", "사거리"
};
inline constexpr std::array<UpgradeButtonRow, 3> UPGRADE_BUTTONS{{
    {UpgradeStat::damage, N_("공격력")},
    {UpgradeStat::fire, N_("연사")},
    {UpgradeStat::range, N_("사거리")},
}};

// An upgrade button as drawn for a tower and the gold at hand.
struct UpgradeButtonText {
    std::string title;   // "공격력 [U]  $120", "공격력 [U]  최대" at level 4
    std::string detail;  // "9 → 11.5  DPS 67.5 → 86.4"
    bool live = false;   // affordable and below level 4; greyed otherwise
};
UpgradeButtonText upgrade_button_text(const Tower& tower, UpgradeStat stat, int gold);
// Said of a piece built in the countdown under way: it sells for all its gold.
inline constexpr std::string_view FULL_REFUND_TEXT = N_("전액 환불");
// What selling a piece gives while it is fresh; nothing once its wave started.
template <class Piece, class Game>
std::optional<int> full_refund(const Game& game, const Piece& piece) {
    if (!game.built_this_countdown(piece)) return std::nullopt;
    return game.sale_value(piece);
}
// A stat as the buttons write it: whole from 100, else at most three digits.
std::string upgrade_number(double value);

// Left to right along the bottom edge, in click-test order.
// The labels of the pause and speed buttons follow the UI state (`button_label`).
inline constexpr std::array<HudButton, 6> HUD_BUTTONS{{
    {UiButton::start, 16, 200, N_("웨이브 시작 [Space]")},
    {UiButton::sell, 228, 100, N_("판매 [X]")},
    {UiButton::upgrade, 340, 100, N_("강화 [U]")},
    {UiButton::hof, 452, 120, N_("명예의 전당")},
    {UiButton::pause, 584, 130, N_("일시정지 [P]")},
    {UiButton::speed, 726, 130, N_("속도 1× [F]")},
}};

// A button's label as drawn: "계속 [P]" while paused, "속도 2× [F]" at 2x.
std::string button_label(const HudButton& button, const UiState& ui);

// The band along the bottom edge that holds the buttons, gaps included.
ScreenRect button_band(int y0);
// The status bar's level item is `UiButton::difficulty` in `UiState::buttons`,
// there only while the level may still change.

// Where the pieces stand, said on the hint line among the keys.
inline constexpr std::string_view PLACEMENT_HINT = N_("도로=스파이크/바리케이드  |  옥상=대포·드론");
// The hint line while playing: the keys of the key table that have a hint
// word, the placement hint after the build keys.
std::string hint_text();
// The hint line during a replay: the keys that work there and have a hint
// word, from the key table.
std::string replay_hint_text();

// Edges of the HUD's fixed panels, in pixels: the status bar's bottom, the
// shop panel's left edge counted from the right, the button row's height.
inline constexpr int STATUS_BAR_BOTTOM = 52;
inline constexpr int SHOP_PANEL_RIGHT = 218;
inline constexpr int BUTTON_ROW_HEIGHT = 52;

// The pause overlay: the map's dimming and where its two lines stand.
inline constexpr int PAUSE_TITLE_Y = 300;
inline constexpr int PAUSE_HINT_Y = 356;
// The room the pause title takes, centred.
inline constexpr int PAUSE_TITLE_W = 320;
inline constexpr int PAUSE_TITLE_H = 56;

// The toast: its text's top edge, and the plate's margin around the text.
inline constexpr int TOAST_Y = 56;
// The settings panel (S): its width, its rows' pitch and the room above and below them.
inline constexpr int SETTINGS_W = 440;
inline constexpr int SETTINGS_TOP = 70;
inline constexpr int SETTINGS_ROW = 40;
inline constexpr int SETTINGS_TOP_PAD = 72;
inline constexpr int SETTINGS_BOTTOM_PAD = 44;
inline constexpr std::string_view SETTINGS_TITLE = N_("설정");
// The guide's plate: its padding, and the gap to what its arrow points at.
inline constexpr int GUIDE_PAD = 12;
inline constexpr int GUIDE_GAP = 14;
inline constexpr double GUIDE_ARROW = 9.0;  // half the arrow's base
inline constexpr std::string_view GUIDE_SKIP_HINT = N_("Esc = 이 안내 건너뛰기");
inline constexpr std::string_view SETTINGS_HINT = N_("↑↓ 고르기  ·  ←→ 바꾸기  ·  S · Esc = 닫기");
// The placement ring's mark inside it: half its size and its stroke, pixels.
inline constexpr double GHOST_MARK = 7.0;
inline constexpr double GHOST_MARK_WIDTH = 2.5;
// The countdown's line naming the map, below the toasts.
inline constexpr int COUNTDOWN_MAP_Y = 100;
inline constexpr int TOAST_PAD_X = 8;
inline constexpr int TOAST_PAD_Y = 3;
inline constexpr int TOAST_PLATE_RADIUS = 6;
// The widest toast plate the HUD leaves room for, and its height.
inline constexpr int TOAST_MAX_W = 600;
inline constexpr int TOAST_H = 30;

// The next-wave strip: under the toast's room, right-aligned against the shop.
inline constexpr int STRIP_Y = 90;
inline constexpr int STRIP_H = 30;
inline constexpr int STRIP_RIGHT_MARGIN = 226;
inline constexpr int HINT_FROM_BOTTOM = 78;  // the hint line's top, counted from the bottom edge

// Where the HUD's fixed pieces stand on a frame of w x h: the drawing, the
// clicks and the layout test all read it, so that none of them covers another
// and a click lands on what was drawn there.
struct HudLayout {
    ScreenRect status;
    ScreenRect shop;
    ScreenRect selection;
    ScreenRect button_row;   // the band the buttons stand in
    ScreenRect strip;        // the next-wave strip lies in here, against its right edge
    ScreenRect toast;        // the toast's plate is centred in here
    ScreenRect pause_title;
    ScreenRect map;          // where hover boxes over the map may go
    KeyedRects shop_rows;    // build key -> row, in shop order
    ButtonRects buttons;     // the bottom row, left to right
    std::vector<KeyedRectOf<UpgradeStat>> upgrade_buttons;  // in the selection box, top down
};
HudLayout hud_layout(int w, int h);
// The range the selected tower would reach after a range upgrade, while the
// pointer is on the range button (and the game takes commands); else nothing.
std::optional<double> previewed_range(const Tower& tower, const UiState& ui, const HudLayout& layout);
// Whether two rectangles share a pixel.
bool overlaps(const ScreenRect& a, const ScreenRect& b);

inline constexpr std::size_t HOF_SHOWN = 10;  // lines of the hall-of-fame panel
// The hall-of-fame panel at 100 % text (it grows with the text size), its
// top, and its first line's top from the panel's. Wide enough for the widest
// line a record makes: sixteen wide letters, an endless game's waves and a
// daily challenge's date, with the replay mark beside it.
inline constexpr int HOF_W = 680;
inline constexpr int HOF_H = 420;
inline constexpr int HOF_TOP = 80;
inline constexpr int HOF_LINES_TOP = 60;
inline constexpr int HOF_LINE_STEP = 28;
inline constexpr int HOF_TAB_H = 24;
inline constexpr int HOF_TAB_PAD = 8;
inline constexpr Rgb HOF_FRESH_FILL{60, 80, 50};  // behind the line of the game just recorded
// Said under the lines when one has a replay (marked by a triangle).
inline constexpr std::string_view HOF_REPLAY_HINT = N_("표시된 줄 클릭 = 리플레이");

// A replay is playing: its mark in the status bar, and the end overlay's hint.
inline constexpr std::string_view REPLAY_MARK_TEXT = N_("리플레이");
inline constexpr std::string_view REPLAY_END_HINT = N_("리플레이 끝  |  Enter 또는 Esc = 새 게임");
inline constexpr int PLAY_MARK_SIZE = 12;

// The day of a daily challenge's game, from its log; nothing for any other game.
std::optional<std::string> daily_date(const GameLog& log);

// The level as the player reads it: "쉬움", "보통" or "어려움".
std::string_view difficulty_label(Difficulty level);
// "난이도: 보통 [D]" while the level may still change, "난이도: 보통" once fixed.
std::string status_difficulty_text(Difficulty level, bool choosable);
// "지도: 가온 캠퍼스 [L]" while the map may still change, "지도: 가온 캠퍼스" once fixed.
std::string status_map_text(std::string_view name, bool choosable);
// The countdown's line before wave 1: the map being defended, and how to change it.
std::string countdown_map_text(std::string_view name);

// "Wave 2/25  ·  준비 6.4s" or "Wave 3/25  ·  5/12"; in an endless game
// (`total_waves` 0 or less) "Wave 27 (무한)  ·  …".
std::string status_wave_text(const WaveProgress& progress, int total_waves);
// "{name}  ${cost}" when on sale, else "🔒 W{unlock}  ${cost}"; a row with a
// number key starts with it ("2 옥상 대포  $120").
std::string shop_label(const ShopRow& row, bool unlocked);
// "{place:2}. {mark} {name}  {score}점  W{wave}", then " (쉬움)" or " (어려움)"
// for a game not played at the normal level (unless `with_level` is false:
// the panel lists one level at a time).
std::string hof_line(std::size_t index, const HofEntry& entry, bool with_level = true);

// The end screen's hint line: the keys that work before and after recording.
inline constexpr std::string_view END_HINT_UNRECORDED = N_("이름 입력 후 Enter → 명예의 전당  |  Esc 두 번 = 기록 없이 새 게임");
// After a victory not yet recorded the end screen offers to play on.
inline constexpr std::string_view CONTINUE_ENDLESS_TEXT = N_("계속 (무한 모드)");
std::string end_hint_victory();  // "F2 = 계속 (무한 모드)  |  " and the unrecorded hint
inline constexpr std::string_view CONFIRM_DAILY_TOAST = N_("오늘의 도전을 시작하면 배치가 초기화됩니다: C 한 번 더");
// The daily challenge in the status bar: "오늘의 도전 [C]" before wave 1 of
// any game, "오늘의 도전 12-16" in the day's game (with " [C]" while it may be left).
inline constexpr std::string_view DAILY_TEXT = N_("오늘의 도전");
std::string status_daily_text(const std::optional<std::string>& daily_date, bool choosable);
// The waves a game reached: "W12", or for an endless game after its victory "W25 ★ → W31".
std::string reached_text(long long wave, std::optional<long long> endless_wave);
inline constexpr std::string_view END_HINT_RECORDED = N_("H = 명예의 전당 열기/닫기  |  N · Enter · Esc = 새 게임");
// Asked before a step that throws the game's progress away.
inline constexpr std::string_view CONFIRM_NEW_GAME_TOAST = N_("기록하지 않고 새 게임: Esc 한 번 더");
inline constexpr std::string_view CONFIRM_LEVEL_TOAST = N_("난이도를 바꾸면 배치가 초기화됩니다: D 한 번 더");
inline constexpr std::string_view CONFIRM_MAP_TOAST = N_("지도를 바꾸면 배치가 초기화됩니다: L 한 번 더");
// The hall-of-fame panel's closing line, in play and on the end screen.
inline constexpr std::string_view HOF_CLOSE_HINT = N_("Tab = 난이도 탭  |  H 또는 클릭 = 닫기");
inline constexpr std::string_view HOF_END_HINT = N_("Tab = 난이도 탭  |  H = 닫기  |  N · Enter · Esc = 새 게임");
// The end screen's caret: "_" for 400 ms, then a space for 400 ms.
std::string caret(std::uint64_t ticks_ms);

}  // namespace orvel
