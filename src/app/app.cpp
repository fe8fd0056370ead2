#include "app/app.hpp"
#include "app/message.hpp"
#include "lang/text_format.hpp"
#include "view/hud_layout.hpp"

#include <algorithm>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/replays.hpp"
#include "app/stop_signal.hpp"
#include "folders/folders.hpp"
#include "game/daily.hpp"
#include "game/frame_time.hpp"
#include "game/kinds.hpp"
#include "view/tower_sounds.hpp"

namespace orvel {

namespace {

SDL_Point sdl_mouse_position() {
    SDL_Point point{0, 0};
    SDL_GetMouseState(&point.x, &point.y);
    return point;
}

// F11, or Enter with Alt held, pressed (not repeated).
bool is_fullscreen_key(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN || event.key.repeat != 0) return false;
    const SDL_Keycode sym = event.key.keysym.sym;
    const bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
    return sym == SDLK_F11 || (enter && (event.key.keysym.mod & KMOD_ALT) != 0);
}

}  // namespace

App::App(std::filesystem::path root, std::optional<bool> fullscreen, std::filesystem::path settings_file,
         std::filesystem::path assets_root, bool sound, std::optional<GameMaps> maps,
         std::optional<Language> language)
    : mouse_position(sdl_mouse_position),
      root_(std::move(root)),
      settings_file_(settings_file.empty() ? settings_path(root_) : std::move(settings_file)),
      stored_settings_(read_settings(settings_file_)),
      settings_(stored_settings_.settings),
      platform_(sound),
      audio_(platform_.audio(), AUDIO_FREQUENCY, AUDIO_CHANNELS, AUDIO_BUFFER),
      window_(std::string(tr(CAPTION)).c_str(), _windowed_size(), MIN_WINDOW, fullscreen.value_or(settings_.fullscreen),
              {W, H}, present_path_from_environment()),
      screen_(window_.surface()),
      clock_(),
      assets(assets_root.empty() ? root_ : std::move(assets_root)) {
    assets.load();
    renderer = std::make_unique<Renderer>(screen_, assets, W, H);
    maps_ = maps ? std::move(maps->shelf) : shelve_maps(game_map_folders(root_));
    for (const std::string& problem : maps_.problems) std::cerr << "orvel: " << problem << " (" << tr("지도를 건너뜀") << ")\n";
    if (maps) {
        for (std::size_t i = 0; i < maps_.maps.size(); ++i)
            if (maps_.maps[i].layout->id == maps->chosen) map_index_ = i;
    }
    play_map_ = std::make_shared<const CampusMap>(*maps_.maps[map_index_].layout);
    ui.maps_to_choose = maps_.maps.size() > 1;
    _fresh_game(Difficulty::normal);
    // Left by a save that was killed before it finished.
    remove_stale_temporaries(hof_path(root_));
    remove_stale_temporaries(save_path(root_));
    remove_stale_temporaries(settings_file_);
    remove_stale_temporaries(savegame_path(root_));
    remove_stale_temporaries_in(replays_folder(root_), is_replay_file_name);
    _load_hof();
    _use_moved_keys();
    std::error_code ec;
    if (std::filesystem::exists(data_path(root_), ec) && !std::filesystem::is_directory(data_path(root_), ec)) {
        // Every record file reads as damaged then, and no write can succeed:
        // the one thing worth saying.
        toast(std::string(tr(DATA_NOT_A_FOLDER_TOAST)));
    } else if (stored_settings_.damaged) {
        _settings_damaged_at_start();
    }
    if (fullscreen && *fullscreen != settings_.fullscreen) {
        settings_.fullscreen = *fullscreen;
        _save_settings(false);
    }
    // The language spoken was chosen before the start (main.cpp); one chosen
    // on the command line is kept for the next start.
    if (language && language != settings_.language) {
        settings_.language = language;
        _save_settings(false);
    }
    _apply_volume();
    ui.text_size = settings_.text_size;
    // The very first game is guided, until the guide is finished or skipped.
    if (!settings_.guide_done) ui.guide = GuideStep::choose;
    _offer_saved_game();
    if (std::filesystem::exists(assets.bgm_path, ec)) music_.start(assets.bgm_path.string(), _music_volume());
    // The first frame counts from here: loading is not play time, and a toast
    // set while starting (a damaged record set aside) must stay in view.
    clock_ = FrameClock();
}

App::~App() {
    // A size still waiting to be written is the one the window closed at
    // (written before the writer goes).
    if (window_size_save_in_) _save_settings(false);
}

void App::run() {
    clear_stop_request();
    install_stop_handlers();
    while (frame(clock_.tick(FPS) / 1000.0)) {
    }
    // Closed or stopped: what the last frames saved is on disk before the exit.
    writes_.finish();
}

void App::finish_writes() { writes_.finish(); }

bool App::frame(double dt) {
    bool keep_running = true;
    // The writes finished since the last frame, told.
    writes_.collect();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            keep_running = false;  // the rest of the batch and this frame still run
        } else {
            handle(event);
        }
    }
    if (stop_requested()) keep_running = false;

    if (ui.toast) {
        ui.toast->remaining -= dt;
        if (ui.toast->remaining <= 0.0) ui.toast.reset();
    }
    if (ui.confirm) {
        ui.confirm->remaining -= dt;
        if (ui.confirm->remaining <= 0.0) ui.confirm.reset();
    }
    if (window_size_save_in_) {
        *window_size_save_in_ -= dt;
        if (*window_size_save_in_ <= 0.0) {
            window_size_save_in_.reset();
            _save_settings(false);
        }
    }

    // Behind the saved-game offer nothing moves; nor while the player reads
    // the hall of fame or the help.
    const bool playing = state->playing() && !ui.resume_offer;
    // The countdown also waits while a step of the guide is shown.
    const bool guided = ui.guide && state->wm().in_intermission && !replay_;
    const bool still = ui.paused || ui.clock_held() || guided;
    if (replay_) {
        _step_replay(dt);
    } else if (playing && !still) {
        // k whole ticks per frame tick at k times the speed, never one tick of
        // k times the time: the game ends exactly as it would at 1x.
        const FrameTicks ticks = frame_ticks(dt);
        for (int i = 0; i < ticks.count * ui.speed && state->playing(); ++i) {
            const TickResult result = state->update(ticks.dt);
            _process_events();
            for (const Shot& shot : result.shots) _on_shot(shot);
        }
    }
    // What the commands of a paused game reported.
    if (playing) _process_events();
    if (std::exchange(save_due_, false)) _save_game();
    if (!state->playing() && !end_seen_) {
        end_seen_ = true;
        // A replay's end is the recorded one: the player's files stay as they are.
        if (!replay_) _keep_replay();
    }

    // Effects live in game time: still while paused, faster at 2x and 3x.
    if (!playing) {
        renderer->update_fx(dt);
    } else if (!still) {
        renderer->update_fx(std::min(dt, MAX_FRAME_DT) * ui.speed);
    }

    _update_forecast(dt);

    const SDL_Point pointer = mouse_position();
    // Over a bar beside the scaled frame the pointer is over nothing.
    ui.mouse = _letterbox().to_frame(pointer.x, pointer.y);
    ui.ghost.reset();
    if (ui.mode == UiMode::place && ui.place_type && ui.mouse) {
        const ScreenPoint mouse = *ui.mouse;
        if (mouse.x < SIDE_PANEL_X && !over_hud_panel(mouse.x, mouse.y))
            ui.ghost = _ghost_at(mouse.x, mouse.y, *ui.place_type);
    }

    if (screen_stale_) {
        // Until the window system gives a surface again the game runs on unseen.
        if (SDL_Surface* fresh = window_.current_surface()) {
            screen_ = fresh;
            renderer->set_screen(screen_);
            screen_stale_ = false;
        }
    }
    if (!screen_stale_) {
        renderer->draw(resumable_ ? *resumable_ : *state, ui);
        if (!window_.present()) screen_stale_ = true;
    }
    // Closed or told to stop during a game: it goes on at the next start. An
    // offer not taken up leaves its save as it was.
    if (!keep_running && !ui.resume_offer) _save_game();
    return keep_running;
}

void App::handle(const SDL_Event& raw) {
    if (raw.type == SDL_WINDOWEVENT) {
        _window_event(raw.window);
        return;
    }
    if (is_fullscreen_key(raw)) {
        _toggle_fullscreen();
        return;
    }
    SDL_Event event = raw;
    // A key or a click answers the question asked last, or cancels it.
    const bool answers = (event.type == SDL_KEYDOWN && event.key.repeat == 0) || event.type == SDL_MOUSEBUTTONDOWN;
    if (answers) {
        confirm_pending_ = ui.confirm ? std::optional(ui.confirm->action) : std::nullopt;
        if (ui.confirm && ui.toast) ui.toast.reset();  // the question's toast
        ui.confirm.reset();
    }
    if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
        // Clicks count where the frame shows them; a click on a bar is none.
        const std::optional<ScreenPoint> at = _letterbox().to_frame(event.button.x, event.button.y);
        if (!at) return;
        event.button.x = at->x;
        event.button.y = at->y;
    }
    if (ui.resume_offer) {
        _handle_offer(event);
        return;
    }
    if (replay_) {
        _handle_replay(event);
        return;
    }
    if (!state->playing()) {
        _handle_end(event);
        return;
    }
    switch (event.type) {
    case SDL_KEYDOWN:
        if (event.key.repeat == 0) _keydown(event.key);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) {
            _click(event.button.x, event.button.y);
        } else if (event.button.button == SDL_BUTTON_RIGHT) {
            ui.clear_selection();
        }
        break;
    default:
        break;
    }
}

void App::_window_event(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        _window_resized({event.data1, event.data2});
        screen_stale_ = true;
        break;
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        // The surface drawn on so far may be gone: drawing there would freeze
        // the picture, or worse.
        screen_stale_ = true;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
        // Nobody is watching: stand still until the player resumes.
        ui.paused = true;
        break;
    default:
        break;
    }
}

void App::reset() {
    _new_game(state->difficulty());
    toast(std::string(tr("새 게임 시작!")));
}

void App::_cycle_difficulty() {
    if (!state->difficulty_choosable()) return;
    // The level sets the starting gold and museum, so the game starts over at
    // it: what was built in the countdown goes, so the player is asked first.
    const bool built = !state->towers().empty() || !state->barricades().empty();
    if (built && !_confirmed(Confirmable::change_level, CONFIRM_LEVEL_TOAST)) return;
    const bool paused = ui.paused;
    _new_game(next_difficulty(state->difficulty()));
    ui.paused = paused;
    toast(status_difficulty_text(state->difficulty(), false));
}

void App::_cycle_map() {
    if (!state->difficulty_choosable()) return;
    const bool built = !state->towers().empty() || !state->barricades().empty();
    if (built && !_confirmed(Confirmable::change_map, CONFIRM_MAP_TOAST)) return;
    const bool paused = ui.paused;
    map_index_ = (map_index_ + 1) % maps_.maps.size();
    play_map_ = std::make_shared<const CampusMap>(*maps_.maps[map_index_].layout);
    // A daily challenge is left for a game of its level on the next map.
    _new_game(state->difficulty());
    ui.paused = paused;
    toast(status_map_text(play_map_->layout.name, false));
}

void App::_toggle_daily() {
    if (!state->difficulty_choosable()) return;
    const bool built = !state->towers().empty() || !state->barricades().empty();
    if (built && !_confirmed(Confirmable::start_daily, CONFIRM_DAILY_TOAST)) return;
    const bool paused = ui.paused;
    if (daily_date(state->log())) {
        _new_game(DAILY_LEVEL);
        toast(status_difficulty_text(state->difficulty(), false));
    } else {
        _new_game(DAILY_LEVEL, today_utc_iso());
        toast(status_daily_text(daily_date(state->log()), false));
    }
    ui.paused = paused;
}

void App::_new_game(Difficulty level, const std::optional<std::string>& daily) {
    _fresh_game(level, daily);
    _forget_saved_game();
}

void App::_fresh_game(Difficulty level, const std::optional<std::string>& daily) {
    replay_.reset();  // it plays into the game replaced here
    ui.replay.reset();
    ++games_started_;
    replay_writing_ = false;
    hof_writing_ = false;
    if (daily) {
        // The day's game is the same for every player: on the campus.
        state = std::make_unique<GameState>(
            GameOptions{.difficulty = DAILY_LEVEL, .seed = daily_seed(*daily), .start_date = *daily});
    } else {
        state = std::make_unique<GameState>(GameOptions{.map = play_map_, .difficulty = level, .start_date = today_iso()});
    }
    ui.hof_map = state->map()->layout.id;
    ui.hof_map_name = state->map()->layout.name;
    save_due_ = false;
    end_seen_ = false;
    kept_replay_.reset();
    ui.clear_selection();
    ui.ghost.reset();
    ui.name_input.clear();
    ui.hof_saved = false;
    ui.hof_fresh.reset();
    ui.confirm.reset();
    ui.show_hof = false;
    ui.show_help = false;
    ui.paused = false;
    ui.speed = 1;
}

void App::_load_hof() {
    // Read once the records on their way are on disk.
    writes_.finish();
    const std::filesystem::path path = hof_path(root_);
    HofFile file = read_hof(path);
    hof_ = std::move(file.records);
    _show_hof();
    // Kept under another name, so the next record cannot overwrite it.
    if (file.damaged && set_aside(path)) toast(std::string(tr(HOF_SET_ASIDE_TOAST)));
}

void App::_show_hof() {
    ui.hof_entries = entries_of(hof_);
    // A line offers its replay only while the file is there (old ones are dropped).
    for (HofEntry& entry : ui.hof_entries) {
        std::error_code ec;
        if (entry.replay && !std::filesystem::is_regular_file(replays_folder(root_) / *entry.replay, ec))
            entry.replay.reset();
    }
}

void App::toast(std::string message, double duration) { ui.toast = Toast{std::move(message), duration}; }

void App::play(Sound sound) {
    assets.play(sound);
    if (on_sound) on_sound(to_string(sound));
}

void App::_process_events() {
    for (const GameEvent& event : state->drain_events()) {
        switch (event.type) {
        case EventType::tower_placed:
        case EventType::barricade_placed:
            play(Sound::place);
            _guide_step_done(GuideStep::place);
            break;
        case EventType::enemy_killed: {
            const auto& killed = event.get<EnemyKilledEvent>();
            play(Sound::hit);
            if (const auto& enemy = killed.enemy) {
                renderer->burst(enemy->x(), enemy->y(), enemy->color(), 12, 1.2);
                renderer->float_text(enemy->x(), enemy->y() - 20, message("+", killed.gold));
            }
            break;
        }
        case EventType::museum_damage:
            play(Sound::leak);
            if (settings_.shake) renderer->add_shake(1.2 + event.get<MuseumDamageEvent>().amount * 0.4);
            break;
        case EventType::wave_start: {
            const auto& start = event.get<WaveStartEvent>();
            play(Sound::wave);
            _guide_step_done(GuideStep::start_wave);
            if (start.interest) {
                // Started early by the player: what the start paid.
                toast(message("Wave ", start.wave, "! (+", start.early + *start.interest, "G)"));
            } else {
                toast(trf("Wave {} 시작!", start.wave));
            }
            break;
        }
        case EventType::wave_cleared:
            save_due_ = true;
            toast(trf("Wave {} 격퇴!", event.get<WaveClearedEvent>().wave));
            break;
        case EventType::gameover:
        case EventType::victory:
            play(Sound::explode);
            if (settings_.shake) renderer->add_shake(2.5);
            break;
        case EventType::tower_shot:
            break;
        }
    }
}

void App::_on_shot(const Shot& shot) {
    if (!shot.tower || !shot.target) return;
    const Tower& tower = *shot.tower;
    const Enemy& target = *shot.target;
    const Rgb colour = tower.kind().color;
    if (shot.contact) {
        renderer->burst(target.x(), target.y(), colour, 4, 0.5);
        return;
    }
    if (const std::optional<TowerKind> kind = parse<TowerKind>(tower.type())) {
        if (const std::optional<Sound> sound = TOWER_SOUNDS[*kind].shot) play(*sound);
    }
    renderer->spawn_projectile(tower.x(), tower.y(), target.x(), target.y(), colour);
    if (tower.kind().splash != 0.0) renderer->burst(target.x(), target.y(), colour, 8, 0.9);
}

}  // namespace orvel
