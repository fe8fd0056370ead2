#pragma once
// The platform layer's lifetime: SDL with its image, font and mixer libraries,
// the audio output and the window. Each guard undoes exactly what it did.

#include <SDL.h>
#include <SDL_mixer.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/present_path.hpp"
#include "app/settings.hpp"
#include "app/texture_presenter.hpp"

namespace orvel {

// Start-up failures of the platform; the message is one line.
class PlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Said when SDL finds no display; a driver named in SDL_VIDEODRIVER (the tests'
// dummy driver among them) is used as asked.
inline constexpr std::string_view NO_DISPLAY_MESSAGE = "no display (set DISPLAY or start it from a desktop)";

// Starts SDL's video and stops it again: a missing display is found before
// anything is written. Throws PlatformError as PlatformLibraries does.
void check_display();

class PlatformLibraries {
public:
    // Throws PlatformError when there is no video or no display. Without
    // `sound` the audio is never started.
    explicit PlatformLibraries(bool sound = true);
    ~PlatformLibraries();
    PlatformLibraries(const PlatformLibraries&) = delete;
    PlatformLibraries& operator=(const PlatformLibraries&) = delete;

    bool audio() const { return audio_; }

private:
    bool audio_ = false;  // a machine without sound still plays, silently
};

// The mixer's output; `open()` is false when the device could not be opened.
class AudioOutput {
public:
    AudioOutput(bool audio_available, int frequency, int channels, int buffer);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool open() const { return open_; }
    // Every effect channel's volume, 0-1 (the effects' own volumes still apply).
    void set_effects_volume(double volume) const;

private:
    bool open_ = false;
};

// The desktop's size, from the first display's current mode; nothing when
// SDL cannot tell.
std::optional<WindowSize> desktop_size();

// The first display's room for windows (the desktop without its panels);
// nothing when SDL cannot tell, or when the video driver shows nothing and
// its desktop is made up (the tests' dummy driver).
std::optional<WindowSize> usable_desktop_size();

// A window the player may resize, down to `minimum`, showing a frame of
// `frame` size (present_path.hpp): on a graphics card through a texture, else
// through the window's surface; `asked` forces one of the two.
class Window {
public:
    // Borderless fullscreen at the desktop's size when `fullscreen`, `size`
    // when it is left, centred. Throws PlatformError.
    Window(const char* caption, WindowSize size, WindowSize minimum, bool fullscreen, WindowSize frame,
           std::optional<PresentPath> asked = std::nullopt);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* get() const { return window_; }
    WindowSize size() const;
    bool fullscreen() const;
    // Into borderless fullscreen, or back to a window of `windowed` size (a
    // window manager may put it back by itself, the others do not). False
    // when SDL refused.
    bool set_fullscreen(bool on, WindowSize windowed);
    PresentPath present_path() const { return presenter_ ? PresentPath::texture : PresentPath::surface; }
    SDL_Surface* surface() const;  // throws PlatformError
    // What the frame is drawn on: the window's current surface, or null when
    // the window system has none for it now (a resize or an expose replaces
    // it and frees the old one); on the texture path, the frame's own
    // surface, which stays.
    SDL_Surface* current_surface() const;
    // False when the surface has gone stale and must be taken anew.
    bool present() const;
    // The window's title, as the window list and the task bar show it.
    void set_caption(const std::string& caption) const;

private:
    void open(const char* caption, WindowSize size, WindowSize minimum, bool fullscreen, Uint32 flags = 0);

    SDL_Window* window_ = nullptr;
    std::unique_ptr<TexturePresenter> presenter_;  // on the texture path only
};

// The background tune; silent when the file is missing or the mixer fails.
class Music {
public:
    Music() = default;
    ~Music();
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;

    // Loads the file and loops it forever at `volume` (0-1); returns whether it plays.
    bool start(const std::string& path, double volume);
    // The music's volume (0-1) from now on, playing or not.
    static void set_volume(double volume);
    bool playing() const { return music_ != nullptr; }

private:
    std::string bytes_;  // the file, read whole; outlives music_
    Mix_Music* music_ = nullptr;
};

}  // namespace orvel
