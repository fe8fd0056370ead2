#pragma once
// The UI state shared by the application, the input handlers and the renderer.
// The application owns one UiState for the whole run; the HUD rewrites
// `shop_rects` and `buttons` on every frame it draws, and clicks are resolved
// against the rectangles of the last frame drawn.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/enum_text.hpp"
#include "game/forecast.hpp"
#include "game/game_log.hpp"
#include "view/hof_entry.hpp"

namespace orvel {

class Tower;
class Barricade;

// A screen rectangle (left, top, width, height); the right and bottom edges are outside.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    bool contains(double px, double py) const { return x <= px && px < x + w && y <= py && py < y + h; }
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// A point on the screen, in whole pixels.
struct ScreenPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// The HUD's buttons: the row along the bottom edge, then the status bar's
// level item.
enum class UiButton { start, sell, upgrade, hof, pause, speed, difficulty, map };
inline constexpr EnumText<UiButton, 8> UI_BUTTON_TEXT{{
    {UiButton::start, "start"},
    {UiButton::sell, "sell"},
    {UiButton::upgrade, "upgrade"},
    {UiButton::hof, "hof"},
    {UiButton::pause, "pause"},
    {UiButton::speed, "speed"},
    {UiButton::difficulty, "difficulty"},
    {UiButton::map, "map"},
}};
constexpr const auto& enum_text(UiButton) { return UI_BUTTON_TEXT; }

// A rectangle under its key (a build key, a panel's name or a button).
template <class Key>
struct KeyedRectOf {
    Key key;
    ScreenRect rect;
    friend bool operator==(const KeyedRectOf&, const KeyedRectOf&) = default;
};
using KeyedRect = KeyedRectOf<std::string>;
using ButtonRect = KeyedRectOf<UiButton>;

// Keyed rectangles in the order they were drawn; clicks test them in this order.
using KeyedRects = std::vector<KeyedRect>;
using ButtonRects = std::vector<ButtonRect>;

// The rectangle stored under `key`, or null.
template <class Key, class Wanted>
const ScreenRect* find_rect(const std::vector<KeyedRectOf<Key>>& rects, const Wanted& key) {
    for (const auto& entry : rects) {
        if (entry.key == key) return &entry.rect;
    }
    return nullptr;
}

// The key of the first rectangle holding (px, py), or null.
template <class Key>
const Key* key_at(const std::vector<KeyedRectOf<Key>>& rects, double px, double py) {
    for (const auto& entry : rects) {
        if (entry.rect.contains(px, py)) return &entry.key;
    }
    return nullptr;
}

// How long a toast stays, seconds.
inline constexpr double TOAST_SECONDS = 2.0;

// A short message at the top of the screen; at most one at a time.
struct Toast {
    std::string message;
    double remaining = TOAST_SECONDS;  // seconds left
};

// The preview of a placement under the mouse.
struct PlacementGhost {
    double x = 0.0;               // where the piece would stand (screen pixels)
    double y = 0.0;
    bool ok = false;              // a click there builds the piece
    std::optional<double> range;  // radius of the preview circle, pixels
    bool only_gold = false;       // refused for the gold alone
};

// A game saved when the program last stopped, offered at start-up.
struct ResumeOffer {
    int wave = 0;
    int gold = 0;
    int score = 0;
    // False for a save of another simulation version: only a new game is offered.
    bool resumable = true;
};

// What a map click does: select a piece, or place the build key being placed.
enum class UiMode { select, place };
inline constexpr EnumText<UiMode, 2> UI_MODE_TEXT{{
    {UiMode::select, "select"},
    {UiMode::place, "place"},
}};
constexpr const auto& enum_text(UiMode) { return UI_MODE_TEXT; }

// What the hall-of-fame panel lists: the games of one level, or all of them.
enum class HofView { easy, normal, hard, all };
inline constexpr EnumText<HofView, 4> HOF_VIEW_TEXT{{
    {HofView::easy, "easy"},
    {HofView::normal, "normal"},
    {HofView::hard, "hard"},
    {HofView::all, "all"},
}};
constexpr const auto& enum_text(HofView) { return HOF_VIEW_TEXT; }

// A clicked line of the hall-of-fame panel, and the entry it shows.
struct HofRow {
    ScreenRect rect;
    std::size_t entry = 0;  // index in `UiState::hof_entries`
};

// The record the game just ended made: its place in `hof_entries`, or, when
// the list had no room for it, the record itself (shown below the list with
// the place it would have had).
struct HofFresh {
    std::optional<std::size_t> index;
    HofEntry entry;
};

// A step that throws something away waits for the same key a second time.
enum class Confirmable { new_game_unrecorded, change_level, change_map, start_daily };
inline constexpr double CONFIRM_SECONDS = 3.0;
struct Confirmation {
    Confirmable action;
    double remaining = CONFIRM_SECONDS;  // seconds of frame time
};

// A finished game played back from its log: no commands, no name entry.
struct ReplayShown {
    GameResult recorded;  // how the log says the game ended
    bool ended = false;   // every recorded tick played: the end overlay shows
};

// The rows of the settings panel (S), top down.
enum class SettingRow { effects_volume, music_volume, shake, text_size };
inline constexpr EnumText<SettingRow, 4> SETTING_ROW_TEXT{{
    {SettingRow::effects_volume, "effects_volume"},
    {SettingRow::music_volume, "music_volume"},
    {SettingRow::shake, "shake"},
    {SettingRow::text_size, "text_size"},
}};
constexpr const auto& enum_text(SettingRow) { return SETTING_ROW_TEXT; }

// What the settings panel shows: each row's value as the player reads it.
struct SettingsShown {
    SettingRow chosen = SettingRow::effects_volume;
    int effects_volume = 100;  // percent
    int music_volume = 100;
    bool shake = true;
    int text_size = 100;  // percent
};

// The first game's guide, step by step: each ends when the player does what
// it says (or skips it with Esc), and the next one shows.
enum class GuideStep { choose, place, start_wave, upgrade, time };
inline constexpr EnumText<GuideStep, 5> GUIDE_STEP_TEXT{{
    {GuideStep::choose, "choose"},
    {GuideStep::place, "place"},
    {GuideStep::start_wave, "start_wave"},
    {GuideStep::upgrade, "upgrade"},
    {GuideStep::time, "time"},
}};
constexpr const auto& enum_text(GuideStep) { return GUIDE_STEP_TEXT; }

// The help's pages, in the order F1 turns them.
enum class HelpPage { keys, codex };

// A forecast as the strip shows it: `current` is false while a newer one is
// being worked out for a change the player made since.
struct ShownForecast {
    WaveForecast forecast;
    bool current = true;
};

struct UiState {
    UiMode mode = UiMode::select;
    std::optional<std::string> place_type;      // build key being placed
    std::shared_ptr<Tower> selected_tower;      // may outlive its place in the tower list
    std::shared_ptr<Barricade> selected_bar;    // may be a broken barricade
    std::optional<PlacementGhost> ghost;        // recomputed every frame
    KeyedRects shop_rects;                      // build key -> row, in row order (written by the HUD)
    ButtonRects buttons;                        // the bottom row, then the level item while it may change (written by the HUD)
    KeyedRects panels;                          // HUD panels drawn over the map: never map clicks (written by the HUD)
    std::optional<Toast> toast;
    bool show_hof = false;
    bool show_help = false;                     // the help overlay (F1)
    HelpPage help_page = HelpPage::keys;        // which page of it
    std::optional<SettingsShown> settings;      // the settings panel (S), while open
    std::optional<GuideStep> guide;             // the guide's step on screen, if any
    KeyedRects strip_icons;                     // enemy kind key -> its icon on the next-wave strip (written by the HUD)
    std::optional<ScreenRect> forecast_rect;    // the forecast on the strip, when drawn (written by the HUD)
    bool show_forecast = true;                  // the forecast and the routes of the coming wave (V)
    std::optional<ShownForecast> forecast;      // the newest one worked out in this countdown
    WaveRoutes wave_routes;                     // the coming wave's roads, while a countdown runs
    std::optional<ScreenPoint> mouse;           // where the pointer is; absent: no hover boxes
    std::optional<ScreenRect> info_box;         // the hover box of the last frame (written by the renderer)
    std::vector<HofEntry> hof_entries;
    std::vector<HofRow> hof_rows;               // the hall-of-fame panel's lines, top down (written by the HUD)
    std::vector<KeyedRectOf<HofView>> hof_tabs; // the panel's level tabs (written by the HUD)
    HofView hof_view = HofView::normal;         // the level the panel lists
    bool maps_to_choose = false;                // more than one map: the status bar offers the choice
    std::string hof_map = campus_layout().id;   // the map whose records the panel lists
    std::string hof_map_name = campus_layout().name;
    std::optional<HofFresh> hof_fresh;          // this game's record, highlighted in the panel
    std::string name_input;                     // at most 16 characters
    bool hof_saved = false;
    bool paused = false;                        // the game stands still; commands still work
    int speed = 1;                              // game ticks per frame tick: 1, 2 or 3
    bool muted = false;                         // every sound off: a mark in the status bar
    int text_size = 100;                        // percent: the boxes, the help and the hall of fame
    std::optional<ResumeOffer> resume_offer;    // shown over everything until Enter or N
    std::optional<ReplayShown> replay;          // the game shown is a replay
    std::optional<Confirmation> confirm;        // waiting for the second press

    // The hall of fame and the help stand the game still while open, as the
    // pause does, without touching the player's own pause.
    bool clock_held() const { return show_hof || show_help || settings.has_value(); }

    // F1: the help opens on its first page, turns to the codex, then closes.
    void turn_help() {
        if (!show_help) {
            show_help = true;
            help_page = HelpPage::keys;
        } else if (help_page == HelpPage::keys) {
            help_page = HelpPage::codex;
        } else {
            show_help = false;
        }
    }

    // Back to selecting, with nothing placed and nothing selected.
    void clear_selection() {
        mode = UiMode::select;
        place_type.reset();
        selected_tower.reset();
        selected_bar.reset();
    }
};

inline constexpr int MAX_SPEED = 3;

}  // namespace orvel
