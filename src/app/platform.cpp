#include "app/platform.hpp"

#include <SDL_image.h>
#include <SDL_syswm.h>
#include <SDL_ttf.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "view/asset_files.hpp"

namespace orvel {

namespace {

[[noreturn]] void fail(const std::string& what) { throw PlatformError(what + ": " + SDL_GetError()); }

// SDL's video drivers that show nothing; it falls back to them when there is no
// display, and the game would then run unseen.
constexpr std::array<std::string_view, 3> HEADLESS_VIDEO_DRIVERS{"offscreen", "dummy", "evdev"};

// The mixer's scale, 0 to MIX_MAX_VOLUME, for a volume of 0-1.
int mixer_volume(double volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME)); }

// SDL hands an X window manager the title in the C library's character set:
// under a locale that is not UTF-8 (plain "C") it arrives double-encoded and
// without its UTF-8 form. The game's texts are UTF-8, so both names are set
// as UTF-8 text, which every current window manager reads.
void name_x11_window(SDL_Window* window, std::string_view title) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    const ::Window xwindow = info.info.x11.window;
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const auto* bytes = reinterpret_cast<const unsigned char*>(title.data());
    const int length = static_cast<int>(title.size());
    for (const char* property : {"_NET_WM_NAME", "_NET_WM_ICON_NAME"})
        XChangeProperty(display, xwindow, XInternAtom(display, property, False), utf8, 8, PropModeReplace, bytes, length);
    XChangeProperty(display, xwindow, XA_WM_NAME, utf8, 8, PropModeReplace, bytes, length);
    XChangeProperty(display, xwindow, XA_WM_ICON_NAME, utf8, 8, PropModeReplace, bytes, length);
    XFlush(display);
}

bool headless_driver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr &&
           std::ranges::find(HEADLESS_VIDEO_DRIVERS, std::string_view(driver)) != HEADLESS_VIDEO_DRIVERS.end();
}

bool driver_asked_for() {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return asked != nullptr && *asked != '\0';
}

// SDL falls back to a driver that shows nothing when there is no display,
// and the game would then run unseen.
void require_display() {
    if (!driver_asked_for() && headless_driver()) {
        SDL_Quit();
        throw PlatformError(std::string(NO_DISPLAY_MESSAGE));
    }
}

}  // namespace

void check_display() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) fail("cannot start SDL video");
    require_display();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

PlatformLibraries::PlatformLibraries(bool sound) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) fail("cannot start SDL video");
    require_display();
    audio_ = sound && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        SDL_Quit();
        throw PlatformError(std::string("cannot start SDL_image: ") + IMG_GetError());
    }
    if (TTF_Init() != 0) {
        IMG_Quit();
        SDL_Quit();
        throw PlatformError(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    }
    Mix_Init(0);  // WAV needs no decoder library
}

PlatformLibraries::~PlatformLibraries() {
    Mix_Quit();
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
}

AudioOutput::AudioOutput(bool audio_available, int frequency, int channels, int buffer) {
    if (!audio_available) return;
    open_ = Mix_OpenAudio(frequency, AUDIO_S16SYS, channels, buffer) == 0;
}

AudioOutput::~AudioOutput() {
    if (open_) Mix_CloseAudio();
}

void AudioOutput::set_effects_volume(double volume) const {
    if (open_) Mix_Volume(-1, mixer_volume(volume));
}

std::optional<WindowSize> desktop_size() {
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0) return std::nullopt;
    return WindowSize{mode.w, mode.h};
}

std::optional<WindowSize> usable_desktop_size() {
    if (headless_driver()) return std::nullopt;
    SDL_Rect area{};
    if (SDL_GetDisplayUsableBounds(0, &area) != 0 || area.w <= 0 || area.h <= 0) return std::nullopt;
    return WindowSize{area.w, area.h};
}

Window::Window(const char* caption, WindowSize size, WindowSize minimum, bool fullscreen, WindowSize frame,
               std::optional<PresentPath> asked) {
    // Draw straight into the window system's shared memory: the game draws in
    // software, and a GPU-texture framebuffer would load a whole GL driver
    // (tens of megabytes, and a software rasteriser where there is no GPU) only
    // to copy the same pixels. The environment variable still overrides this.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Asked for the texture, the renderer is looked for all the same: its kind
    // decides what kind of window it needs.
    const bool look_for_renderer = asked ? *asked == PresentPath::texture : has_render_device(DEVICE_FOLDER);
    const std::optional<RendererFound> found = look_for_renderer ? find_accelerated_renderer() : std::nullopt;
    if (choose_present_path(asked, found) == PresentPath::texture) {
        // Made a GL window from the start: SDL would otherwise make the window
        // anew for its GL renderer, and drop the title set here.
        open(caption, size, minimum, fullscreen, found && is_gl_renderer(found->name) ? SDL_WINDOW_OPENGL : 0);
        presenter_ = TexturePresenter::attach(window_, frame);
        if (presenter_) return;
        // No renderer after all: a fresh window for the surface.
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    open(caption, size, minimum, fullscreen);
    if (SDL_GetWindowSurface(window_) != nullptr) return;
    // Some window systems (Wayland) share no memory with a window: SDL then
    // draws through its own renderer-backed framebuffer. It chooses that path
    // once per start of its video, so video starts again without the hint.
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) fail("cannot start SDL video");
    open(caption, size, minimum, fullscreen);
}

void Window::open(const char* caption, WindowSize size, WindowSize minimum, bool fullscreen, Uint32 flags) {
    flags |= SDL_WINDOW_RESIZABLE | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window_ = SDL_CreateWindow(caption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
                               flags);
    if (window_ == nullptr) fail("cannot open the window");
    name_x11_window(window_, caption);
    SDL_SetWindowMinimumSize(window_, minimum.width, minimum.height);
}

Window::~Window() {
    presenter_.reset();  // its renderer goes before the window it draws on
    if (window_ != nullptr) SDL_DestroyWindow(window_);
}

SDL_Surface* Window::surface() const {
    SDL_Surface* surface = current_surface();
    if (surface == nullptr) fail("cannot get the window surface");
    return surface;
}

SDL_Surface* Window::current_surface() const {
    return presenter_ ? presenter_->frame() : SDL_GetWindowSurface(window_);
}

bool Window::present() const {
    if (!presenter_) return SDL_UpdateWindowSurface(window_) == 0;
    presenter_->present();
    return true;
}

void Window::set_caption(const std::string& caption) const {
    SDL_SetWindowTitle(window_, caption.c_str());
    name_x11_window(window_, caption);
}

WindowSize Window::size() const {
    WindowSize size;
    SDL_GetWindowSize(window_, &size.width, &size.height);
    return size;
}

bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

bool Window::set_fullscreen(bool on, WindowSize windowed) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
    if (!on) SDL_SetWindowSize(window_, windowed.width, windowed.height);
    return true;
}

Music::~Music() {
    if (music_ != nullptr) {
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
    }
}

bool Music::start(const std::string& path, double volume) {
    // Read as every asset is (never a pipe, never past its size); the mixer
    // streams from these bytes while the tune plays.
    std::optional<std::string> bytes = read_asset_file(path, MAX_SOUND_FILE_BYTES);
    if (!bytes) return false;
    bytes_ = std::move(*bytes);
    music_ = Mix_LoadMUS_RW(SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size())), 1);
    if (music_ == nullptr) return false;
    set_volume(volume);
    if (Mix_PlayMusic(music_, -1) != 0) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
        return false;
    }
    return true;
}

void Music::set_volume(double volume) { Mix_VolumeMusic(mixer_volume(volume)); }

}  // namespace orvel
