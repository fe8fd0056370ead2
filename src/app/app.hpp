#pragma once
// The game program: owns the window, the assets, the renderer, the game and the
// UI state, and runs the frame loop (input, tick, effects, drawing). Player
// input (input.cpp) and the end screen (end_screen.cpp) are operations of App.

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/app_tables.hpp"
#include "app/file_writer.hpp"
#include "app/forecaster.hpp"
#include "app/frame_clock.hpp"
#include "app/hall_of_fame.hpp"
#include "app/map_shelf.hpp"
#include "app/platform.hpp"
#include "app/settings.hpp"
#include "game/log_player.hpp"
#include "game/state.hpp"
#include "view/asset_bank.hpp"
#include "view/letterbox.hpp"
#include "view/renderer.hpp"
#include "view/ui_state.hpp"

namespace orvel {

// Whether the coming wave's forecast shows while the player has not chosen
// (V): on easy and normal, not on hard.
bool forecast_shown_by_default(Difficulty level);

// The maps a game may be played on, and the id of the one chosen.
struct GameMaps {
    MapShelf shelf;
    std::string chosen;
};

class App {
public:
    // `root` is the data folder (folders.hpp): assets and the record files lie
    // under it. `fullscreen` chooses fullscreen or a window for this start and
    // later ones; without it the settings file chooses.
    // `settings_file` is where the settings lie (folders.hpp's
    // choose_settings_file); empty: data/settings.json under `root`.
    // `assets_root` holds the assets folder when it is not `root` (an
    // installed game's shared assets); empty: `root`. Without `sound` no audio
    // device is opened. `maps` are the maps to choose from and the one chosen
    // first (an id on the shelf); absent: the maps of game_map_folders(root),
    // the campus first.
    explicit App(std::filesystem::path root, std::optional<bool> fullscreen = std::nullopt,
                 std::filesystem::path settings_file = {}, std::filesystem::path assets_root = {},
                 bool sound = true, std::optional<GameMaps> maps = std::nullopt,
                 std::optional<Language> language = std::nullopt);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The frame loop; returns once the window has been closed.
    void run();
    // One frame of `dt` seconds after the clock: input, toast, ticks (none
    // while paused; the frame's capped time cut into short ticks, each run
    // `ui.speed` times), effects, preview, drawing, present. Returns false
    // once a quit request was seen.
    bool frame(double dt);

    void handle(const SDL_Event& event);
    void reset();
    void toast(std::string message, double duration = TOAST_SECONDS);
    void play(Sound sound);
    const PlayerSettings& settings() const { return settings_; }
    SDL_Window* sdl_window() const { return window_.get(); }
    // What the frames are drawn on: the window's surface, or on the texture
    // path the window's frame (platform.hpp).
    SDL_Surface* screen() const { return screen_; }
    // Shows a finished game's log (one replay_refusal accepts) being played
    // from its start; the game in progress is saved first and offered again
    // once the replay is left. A log whose map is missing or changed is refused in a toast.
    void start_replay(GameLog log);
    bool replaying() const { return replay_ != nullptr; }

    // Steps of a frame the tests also drive on their own: the game's events
    // turned into sounds, effects and toasts; one attack's effects; the
    // placement preview at a point; the hall of fame read anew.
    void _process_events();
    void _on_shot(const Shot& shot);
    PlacementGhost _ghost_at(double x, double y, const std::string& key) const;
    // Reads the hall of fame, for the panel and the next record; a damaged
    // file is moved aside and the player told.
    void _load_hof();
    // Waits for the files being written, then tells the player how each went.
    void finish_writes();

    // Where the mouse is, in window pixels; tests replace it.
    std::function<SDL_Point()> mouse_position;
    // Told of every sound started, by key; tests listen here.
    std::function<void(std::string_view)> on_sound;

private:
    // The frame's steps, the player's input, settings, saves and the end
    // screen (app.cpp, input.cpp, app_settings.cpp, saved_game.cpp, end_screen.cpp).
    void _window_event(const SDL_WindowEvent& event);

    // Player input while playing.
    void _keydown(const SDL_KeyboardEvent& key);
    void _click(int x, int y);
    // Whether a point lies on a panel the HUD drew last frame (never the map).
    bool over_hud_panel(double x, double y) const;
    void _select_place(const std::string& key);
    void _try_place(double x, double y, const std::string& key);
    void _start_wave();
    void _sell();
    // U, I, O and the selection box's buttons; U alone upgrades a barricade.
    void _upgrade(UpgradeStat stat);
    void _repair();
    // Ctrl+Z: the countdown's last placement or tower upgrade, undone.
    void _take_back();
    void _next_target_mode();
    void _toggle_pause();
    void _next_speed();  // 1x, 2x, 3x, then 1x again

    // The coming wave's forecast and routes (forecast.cpp): V shows or hides
    // them and keeps the choice; every frame asks for a forecast a moment
    // after the game changed in a countdown and collects the answer.
    void _toggle_forecast();
    void _update_forecast(double dt);

    // Display and sound settings (app_settings.cpp). Each change is applied,
    // shown in a toast and written to the settings file.
    void _toggle_mute();
    // K: Korean and English in turn, kept in the settings.
    void _switch_language();
    void _change_volume(int steps);  // steps of 10 %, up (+) or down (-)
    // What every sound is multiplied by: 0 while muted, else the volume (0-1).
    double master_volume() const;
    // The music's volume (0-1): its own share of the master volume.
    double _music_volume() const;
    // The guide's step `step` was done (or skipped): the next one shows; after
    // the last the guide is over for good (kept in the settings). Nothing
    // when another step is on screen.
    void _guide_step_done(GuideStep step);
    // S: the settings panel opens (on its first row) or closes.
    void _toggle_settings();
    SettingsShown _settings_shown(SettingRow chosen) const;
    // While the panel is open: up and down choose a row, left and right
    // change it (kept at once); false for any other key.
    bool _settings_key(SDL_Keycode sym);
    // Sets the mixer's effect and music volumes from the settings.
    void _apply_volume();
    // Queues the settings in effect for their file; a failure is told in a
    // toast when `tell_failure`.
    void _save_settings(bool tell_failure);
    // The settings file was damaged at start: set it aside, tell the player and
    // write what is in effect.
    void _settings_damaged_at_start();
    // The keys the settings moved are used from now on; keys that make no
    // sense leave the table's and count as a damaged file.
    void _use_moved_keys();
    void _toggle_fullscreen();
    // The size the window opens at, and leaves fullscreen to: the player's or
    // the frame's, no larger than the desktop's room for windows.
    WindowSize _windowed_size() const;
    // The window changed size: keep it, unless it is fullscreen.
    void _window_resized(WindowSize size);
    // Where the frame lies in the window now.
    Letterbox _letterbox() const;

    // The panel's lines from the records read or written last.
    void _show_hof();
    // The saved game (saved_game.cpp): offered at start, resumed with Enter.
    void _offer_saved_game();
    std::unique_ptr<GameState> _replay_with_progress(const GameLog& log);
    void _handle_offer(const SDL_Event& event);
    void _resume();
    // Queues a copy of the game's log as the saved game (only while it is
    // playing); a failure is told once the write has failed.
    void _save_game();
    // Queues the saved game's removal, after the writes given before.
    void _forget_saved_game();

    // Before the first wave: a fresh game at the next level.
    void _cycle_difficulty();
    // Before the first wave: a fresh game on the next map of the shelf.
    void _cycle_map();
    // Replaces the game with a fresh one at `level`; the UI forgets the old
    // game, and the saved game goes.
    // With `daily` (a date) the day's challenge: its seed, at its level.
    void _new_game(Difficulty level, const std::optional<std::string>& daily = std::nullopt);
    // The same, the saved game kept.
    void _fresh_game(Difficulty level, const std::optional<std::string>& daily = std::nullopt);
    // C before the first wave: the daily challenge of today (UTC), or back
    // from it to a game of the normal level.
    void _toggle_daily();
    // F2 on the end screen of a victory not yet recorded: play on.
    void _continue_endless();

    // Replays (replay.cpp; start_replay above). A finished game's log is kept
    // in the replays folder; a replay plays a log in place of the game, without commands.
    // Queues the finished game's log for the replays folder, and after it the
    // saved game's removal; a log that cannot be written leaves the save.
    void _keep_replay();
    // The replay of a hall-of-fame line, when it has one that can be played.
    void _play_hof_replay(std::size_t line);
    // Plays the recorded ticks the frame's time (times the speed) pays for.
    void _step_replay(double dt);
    void _handle_replay(const SDL_Event& event);
    // Back from a replay: a new game, or the saved game's offer.
    void _end_replay();

    // The end screen: a key before and after the game is recorded.
    void _handle_end(const SDL_Event& event);
    void _end_key_unrecorded(SDL_Keycode sym);
    void _end_key_recorded(SDL_Keycode sym);
    void _save_hof();

    // The hall-of-fame panel: H opens it at the level being played, Tab (or a
    // tab's click) shows the next level; any other click closes it, playing the
    // replay of a marked line when `play_replays`. False when it was not open.
    void _toggle_hof();
    void _next_hof_view();
    bool _click_hof(int x, int y, bool play_replays);

    // A step that throws something away is done on the second press of its
    // key within CONFIRM_SECONDS; the first asks `question` in a toast. Any
    // other key or click in between cancels.
    bool _confirmed(Confirmable action, std::string_view question);

    std::filesystem::path root_;
    std::filesystem::path settings_file_;
    // The settings file as read at start; `settings_` are the ones in effect.
    SettingsRead stored_settings_;
    PlayerSettings settings_;
    PlatformLibraries platform_;
    AudioOutput audio_;
    Window window_;

    SDL_Surface* screen_;
    FrameClock clock_;

public:
    AssetBank assets;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<GameState> state;
    UiState ui;

private:
    Music music_;
    // A held key is one press: the text its auto-repeat sends is not typed.
    bool text_from_repeat_ = false;
    // The window's surface must be taken anew before the next drawing.
    bool screen_stale_ = false;
    // Frame time left before a changed window size is written.
    std::optional<double> window_size_save_in_;
    // The hall of fame as last read or written; the panel shows its entries.
    std::vector<HofRecord> hof_;
    // The saved game, played back and waiting for the player's Enter.
    std::unique_ptr<GameState> resumable_;
    // A wave was cleared this frame: the intermission begins, the game is saved.
    bool save_due_ = false;
    // The game's end has been seen (its save removed, its replay kept).
    bool end_seen_ = false;
    // The file name of the ended game's replay, for its hall-of-fame record.
    std::optional<std::string> kept_replay_;
    // The ended game's replay is still being written.
    bool replay_writing_ = false;
    // The record is being written: the end screen waits for it.
    bool hof_writing_ = false;
    // Counts the games started, so a write's answer finds the game it was for.
    std::uint64_t games_started_ = 0;
    // The replay being shown (the game in `state` is its game), and the
    // frames' time not yet spent on its recorded ticks.
    std::unique_ptr<LogPlayer> replay_;
    double replay_time_ = 0.0;
    // Where the HUD's rows and buttons stand on the frame, for the clicks.
    const HudLayout hud_layout_ = hud_layout(W, H);
    // The question the player's last key or click may answer (UiState::confirm
    // as it stood before that event).
    std::optional<Confirmable> confirm_pending_;
    // The level of the game left for the replay, for the new game after it.
    Difficulty level_before_replay_ = Difficulty::normal;
    // The maps to choose from, and the one new games are played on (built once per choice).
    MapShelf maps_;
    std::size_t map_index_ = 0;
    std::shared_ptr<const CampusMap> play_map_;

    // What the forecast shown was asked for: the game, its wave and the
    // commands given so far. A new command in the countdown asks again.
    struct ForecastBasis {
        const GameState* game = nullptr;  // only compared, never followed
        std::uint64_t seed = 0;
        int wave = 0;
        std::size_t commands = 0;
        friend bool operator==(const ForecastBasis&, const ForecastBasis&) = default;
    };
    std::optional<ForecastBasis> forecast_basis_;
    std::optional<double> forecast_due_in_;  // frame time until the request goes
    std::uint64_t forecast_asked_ = 0;       // the newest request's number
    // Saves, replays, records and settings, written off the frame. Its
    // thread sees only copies, and finishes the writes given when it goes.
    FileWriter writes_;
    // Declared last: its thread stops before anything it could see goes.
    Forecaster forecaster_;
};

}  // namespace orvel
