#pragma once
// What the tooltips, the detail boxes, the next-wave strip and the help
// overlay say: plain data built from the game, so that tests can read the
// words without looking at pixels. Drawing them is info_layer.cpp's job.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/forecast.hpp"
#include "game/kinds.hpp"
#include "game/tower_types.hpp"
#include "game/types.hpp"
#include "lang/text_mark.hpp"
#include "view/hud_layout.hpp"

namespace orvel {

class Barricade;
class CampusMap;
class Enemy;
class GameState;
class Tower;
class WaveManager;

struct InfoLine {
    std::string text;
    Rgb color;
};

// A box: a title line, then smaller lines.
struct InfoBox {
    std::string title;
    std::vector<InfoLine> lines;
};

// One line on each build kind's job, shared by the shop tooltips and the
// help; empty for an unknown key.
std::string_view build_role(std::string_view build_key);

// A settings row's name ("효과음 볼륨") and its value as shown ("70%", "켜짐").
std::string_view setting_label(SettingRow row);
std::string setting_value(const SettingsShown& shown, SettingRow row);

// The Korean name of a target mode (선두, 최강, 최약, 최근접).
std::string_view target_mode_name(TargetMode mode);

// Hovering a shop row: the kind's job, level-1 numbers, where it may stand,
// the price and when it unlocks. `map` names the buildings.
InfoBox shop_info(const ShopRow& row, int shop_wave, const CampusMap& map);
// A placed tower: now and after the next upgrade, prices, target mode, record.
// With `full_refund` (a piece built in this countdown) the sale line gives
// that and says so.
InfoBox tower_info(const Tower& tower, std::optional<int> full_refund = std::nullopt);
InfoBox barricade_info(const Barricade& bar, std::optional<int> full_refund = std::nullopt);
InfoBox enemy_info(const Enemy& enemy);

// The next-wave strip: each kind still to come with its count.
struct StripItem {
    std::string kind;  // enemy kind key
    int count = 0;
    bool flying = false;
    bool boss = false;
};
struct WaveStrip {
    std::string label;  // "다음 Wave 3" in a countdown, "남은 적" during a wave
    std::vector<StripItem> items;
};
// Absent when nothing more is coming. Reads the game only: no draws from its
// random source, no change.
std::optional<WaveStrip> wave_strip(const GameState& state);

// The help overlay's list of keys: (key, what it does), every binding of a
// game being played from the key table.
struct HelpKey {
    std::string key;
    std::string_view action;
};
std::vector<HelpKey> help_keys();

// A kind as it comes in `wave` on the game's level: its hit points, speed,
// armour, reward, flying or walking, and what it does. The strip's hover box
// and the help's codex page both show it.
InfoBox enemy_codex(EnemyKind kind, const WaveManager& wm, int wave);

// The help's two pages: their titles and bottom lines.
inline constexpr std::string_view HELP_TITLE = N_("도움말");
inline constexpr std::string_view HELP_NEXT_HINT = N_("F1 = 다음 쪽: 적 도감  ·  Esc = 닫기");
inline constexpr std::string_view CODEX_TITLE = N_("적 도감");
inline constexpr std::string_view CODEX_HINT = N_("F1 또는 Esc = 닫기  ·  다음 웨이브 띠의 적 위에 마우스를 올려도 보입니다");
inline constexpr std::array<std::string_view, 4> HELP_PAGE_TEXTS{HELP_TITLE, HELP_NEXT_HINT, CODEX_TITLE, CODEX_HINT};
// "Wave 7 · 보통 기준": the wave and level the codex's numbers are for.
std::string codex_subtitle(int wave, Difficulty level);

// "예상: 역사관 28 → 22~26"; a single number when every run ended alike.
std::string forecast_text(const WaveForecast& forecast);
// The hover box of the forecast: what it is, in one sentence.
InfoBox forecast_info(const WaveForecast& forecast);

}  // namespace orvel
