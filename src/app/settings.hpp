#pragma once
// The player's display and sound settings and their file. Plain logic and file
// access; no platform library. A file that cannot be read, or holds a value
// that makes no sense, gives the defaults for what is wrong and is reported
// damaged, so the caller can set it aside (record_file.hpp) and tell the player.

#include <array>
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "lang/language.hpp"

namespace orvel {

inline constexpr int MAX_VOLUME_PERCENT = 100;
inline constexpr int VOLUME_STEP_PERCENT = 10;
// The text sizes a player may choose, percent, the first the default.
inline constexpr std::array<int, 2> TEXT_SIZES{100, 125};
// The "keys" member: at most this many moved keys, each name at most this long.
inline constexpr std::size_t MAX_MOVED_KEYS = 64;
inline constexpr std::size_t MAX_KEY_NAME_BYTES = 32;
// No window side is larger: a stored size beyond it is nonsense, not a big screen.
inline constexpr int MAX_WINDOW_SIDE = 16384;

// A window size in pixels.
struct WindowSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

struct PlayerSettings {
    int volume = MAX_VOLUME_PERCENT;  // master volume, percent of full
    bool muted = false;
    bool fullscreen = false;
    // The size the player gave the window, kept while in fullscreen; absent
    // until the window is first resized (then the frame's own size is used).
    std::optional<WindowSize> window;
    // Whether the coming wave's forecast and routes show (V); absent until
    // the player first chooses, and then the level decides (forecast_shown).
    std::optional<bool> forecast;
    // The effects and the music, each a share of the master volume (percent).
    int effects_volume = MAX_VOLUME_PERCENT;
    int music_volume = MAX_VOLUME_PERCENT;
    // The screen shakes at a blow; off for players who want less motion.
    bool shake = true;
    // The first game's guide was finished or skipped: it does not come back by itself.
    bool guide_done = false;
    // The language the player chose (--lang or K); absent: the environment's.
    std::optional<Language> language{};
    // The keys the player moved: an action's or a build key's name to a key's
    // name ({"upgrade": "J"}). Whether each names something is the game's to
    // judge (view/key_map.hpp); the file only keeps them.
    std::map<std::string, std::string> keys{};
    // The size of what is read at leisure (the boxes, the help, the hall of
    // fame), percent: one of TEXT_SIZES.
    int text_size = TEXT_SIZES.front();
    friend bool operator==(const PlayerSettings&, const PlayerSettings&) = default;
};

// What the settings in a file's text are, and whether anything in it was wrong.
struct SettingsRead {
    PlayerSettings settings;
    bool damaged = false;  // not JSON, too deep, not an object, or a member of the wrong type or range
};
SettingsRead parse_settings(std::string_view text);

// The file's text: an object with 2-space indentation and a final line break.
std::string settings_file_text(const PlayerSettings& settings);

// What a read of the settings file found: a missing file gives the defaults
// and is not damaged.
SettingsRead read_settings(const std::filesystem::path& path);

// Replaces the file atomically; a damaged file in its place is first moved
// aside. Raises FileWriteError.
void save_settings(const std::filesystem::path& path, const PlayerSettings& settings);

// The volume after one step up (+1) or down (-1), within 0 to 100.
int step_volume(int volume, int steps);

// The settings file moves once from where an older game kept it (`old_file`)
// to `new_file`, its folder made: only when `new_file` does not exist yet, so
// the newer file always wins. False, and nothing moved, when there was nothing
// to move or the move failed (the old file then stays, and the defaults or the
// new file are used).
bool adopt_settings_file(const std::filesystem::path& old_file, const std::filesystem::path& new_file);

// `wanted` no larger than the desktop and no smaller than `minimum`.
WindowSize clamp_window_size(WindowSize wanted, WindowSize desktop, WindowSize minimum);

}  // namespace orvel
