// Any bytes as the settings file: reading never crashes, gives values within
// their ranges, and what it gives is written back as a file that reads again
// to the same settings, undamaged.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/settings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const orvel::SettingsRead read = orvel::parse_settings(text);
    const orvel::PlayerSettings& s = read.settings;
    if (s.volume < 0 || s.volume > orvel::MAX_VOLUME_PERCENT) __builtin_trap();
    if (s.window && (s.window->width < 1 || s.window->height < 1 || s.window->width > orvel::MAX_WINDOW_SIDE ||
                     s.window->height > orvel::MAX_WINDOW_SIDE)) {
        __builtin_trap();
    }
    const orvel::SettingsRead again = orvel::parse_settings(orvel::settings_file_text(s));
    if (again.damaged || !(again.settings == s)) __builtin_trap();
    return 0;
}
