// The player's display and sound settings while the game runs: the keys that
// change them, applying them, and keeping them in the settings file.

#include "app/app.hpp"

#include <algorithm>
#include <iostream>
#include <utility>
#include <variant>

#include "game/kinds.hpp"
#include "app/message.hpp"
#include "lang/text_format.hpp"
#include "view/key_map.hpp"

namespace orvel {

// The cast makes the division floating-point; whole numbers would give 0 for every volume below
// the maximum. Muting leaves settings_.volume untouched, so unmuting brings the old level back.
double App::master_volume() const {
    return settings_.muted ? 0.0 : static_cast<double>(settings_.volume) / MAX_VOLUME_PERCENT;
}

// Three factors scale each other: with a master volume of 0.5 and the music at its maximum the
// result is 0.28 * 0.5 = 0.14. Muting needs no case here, since master_volume() is then 0.
double App::_music_volume() const {
    return MUSIC_VOLUME * master_volume() * settings_.music_volume / MAX_VOLUME_PERCENT;
}

// Changing a volume or the mute flag in settings_ is not heard until this runs, so the methods
// that change one call it afterwards. It also copies the mute flag to the UI.
void App::_apply_volume() {
    audio_.set_effects_volume(master_volume() * settings_.effects_volume / MAX_VOLUME_PERCENT);
    Music::set_volume(_music_volume());
    ui.muted = settings_.muted;
}

void App::_toggle_settings() {
    if (ui.settings) {
        ui.settings.reset();
        return;
    }
    // The help and the hall of fame close first, so the settings panel does not share the screen
    // with them.
    ui.show_help = false;
    ui.show_hof = false;
    ui.settings = _settings_shown(SettingRow::effects_volume);
}

// The panel holds copies of the values, so it must be built anew after each change or it would go
// on showing the old ones.
SettingsShown App::_settings_shown(SettingRow chosen) const {
    return {chosen, settings_.effects_volume, settings_.music_volume, settings_.shake, settings_.text_size};
}

// Call only while the panel is open: ui.settings is dereferenced without a test.
bool App::_settings_key(SDL_Keycode sym) {
    const auto rows = all_kinds<SettingRow>();
    const auto at = static_cast<std::size_t>(std::find(rows.begin(), rows.end(), ui.settings->chosen) - rows.begin());
    const int step = sym == SDLK_RIGHT ? 1 : sym == SDLK_LEFT ? -1 : 0;
    if (sym == SDLK_UP || sym == SDLK_DOWN) {
        // Adding size - 1 steps back without going below zero in unsigned arithmetic. With four
        // rows, up from row 0 gives (0 + 3) % 4 = 3, the last row.
        const std::size_t next = (at + (sym == SDLK_DOWN ? 1 : rows.size() - 1)) % rows.size();
        ui.settings = _settings_shown(rows[next]);
        return true;
    }
    if (step == 0) return false;
    switch (ui.settings->chosen) {
    case SettingRow::effects_volume: settings_.effects_volume = step_volume(settings_.effects_volume, step); break;
    case SettingRow::music_volume: settings_.music_volume = step_volume(settings_.music_volume, step); break;
    case SettingRow::shake: settings_.shake = !settings_.shake; break;
    case SettingRow::text_size: {
        // The sizes in turn, either way round.
        const std::size_t count = TEXT_SIZES.size();
        // A size missing from the table gives `at` == count; the remainder below still yields a
        // valid index.
        const auto at = static_cast<std::size_t>(std::ranges::find(TEXT_SIZES, settings_.text_size) - TEXT_SIZES.begin());
        settings_.text_size = TEXT_SIZES[(at + (step > 0 ? 1 : count - 1)) % count];
        ui.text_size = settings_.text_size;
        break;
    }
    }
    _apply_volume();
    // Turning shake off also ends a shake already running.
    if (!settings_.shake) renderer->shake = 0.0;
    ui.settings = _settings_shown(ui.settings->chosen);
    _save_settings(true);
    return true;
}

void App::_toggle_mute() {
    settings_.muted = !settings_.muted;
    _apply_volume();
    toast(std::string(tr(settings_.muted ? MUTED_TOAST : UNMUTED_TOAST)));
    _save_settings(true);
}

// The language is switched before the texts are looked up, so the caption and toast come out in
// the new one. If the switch fails, the setting and the file stay as they were.
void App::_switch_language() {
    const Language next = current_language() == Language::ko ? Language::en : Language::ko;
    if (!use_language(next)) {
        toast(std::string(tr("영어 메시지 파일을 찾을 수 없습니다")));
        return;
    }
    settings_.language = next;
    window_.set_caption(std::string(tr(CAPTION)));
    toast(std::string(tr("언어: 한국어")));
    _save_settings(true);
}

void App::_change_volume(int steps) {
    settings_.volume = step_volume(settings_.volume, steps);
    _apply_volume();
    toast(trf("볼륨 {}%", settings_.volume) + std::string(settings_.muted ? tr(STILL_MUTED_SUFFIX) : ""));
    _save_settings(true);
}

// The setting changes only once the window has really switched. The surface is then marked stale,
// to be taken anew before the next drawing.
void App::_toggle_fullscreen() {
    const bool on = !window_.fullscreen();
    if (!window_.set_fullscreen(on, _windowed_size())) return;
    settings_.fullscreen = on;
    screen_stale_ = true;
    _save_settings(true);
}

WindowSize App::_windowed_size() const {
    const WindowSize wanted = settings_.window.value_or(WindowSize{W, H});
    // The window fits the room the desktop leaves for windows; a smaller one
    // shows the frame scaled.
    if (const std::optional<WindowSize> room = usable_desktop_size()) {
        return clamp_window_size(wanted, *room, MIN_WINDOW);
    }
    // A size the player chose may have come from a larger screen.
    if (!settings_.window) return wanted;
    // When the desktop's size is unknown too, the wanted size serves as its own upper limit.
    return clamp_window_size(wanted, desktop_size().value_or(wanted), MIN_WINDOW);
}

void App::_window_resized(WindowSize size) {
    if (window_.fullscreen() || size.width <= 0 || size.height <= 0) return;
    // A window at the default size, with none stored, is not recorded as the player's choice.
    if (size == settings_.window.value_or(WindowSize{W, H})) return;
    settings_.window = size;
    // Each further change starts the delay again, so a drag leads to one write after it settles.
    window_size_save_in_ = WINDOW_SIZE_SAVE_DELAY;
}

Letterbox App::_letterbox() const {
    const WindowSize size = window_.size();
    return Letterbox::fit(W, H, size.width, size.height);
}

void App::_save_settings(bool tell_failure) {
    // The write works on its own copies of the path and settings, so changes made while it waits
    // in the queue cannot reach it.
    writes_.write([path = settings_file_, settings = settings_] { save_settings(path, settings); },
                  [this, tell_failure](bool written) {
                      if (!written && tell_failure) toast(std::string(tr(SETTINGS_SAVE_FAILED_TOAST)));
                  });
}

void App::_use_moved_keys() {
    auto keys = KeyMap::with(settings_.keys);
    if (auto* moved = std::get_if<KeyMap>(&keys)) {
        use_keys(std::move(*moved));
        return;
    }
    // Keys that make no sense count as a damaged file: the table's keys then.
    std::cerr << "orvel: " << settings_file_.string() << ": " << std::get<std::string>(keys) << "\n";
    // Cleared so that the next save does not write the rejected keys back.
    settings_.keys.clear();
    use_keys(KeyMap());
    stored_settings_.damaged = true;
}

// The damaged file is moved before the save is queued, because the new settings go to the same
// path.
void App::_settings_damaged_at_start() {
    const std::filesystem::path& path = settings_file_;
    // Kept under another name for the player to look at; the values that could
    // be read stay in effect and are written anew.
    set_aside(path);
    toast(std::string(tr(SETTINGS_SET_ASIDE_TOAST)));
    _save_settings(false);
}

}  // namespace orvel
