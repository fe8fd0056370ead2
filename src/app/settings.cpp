/*
 * Turns the settings file's JSON into PlayerSettings and back, moves the file from an old place to
 * a new one, and works out volume steps and window sizes. parse_settings passes the known members
 * through read_member one by one, so a bad value costs only itself: the others are still taken and
 * the damaged flag is raised. The same flag steers saving, since save_settings hands
 * parse_settings over as the check on the file already there, and one bad member is enough to have
 * it moved aside. Members with unknown names are ignored on reading and are not written again.
 */
#include "app/settings.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/record_file.hpp"

namespace orvel {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

// Reads one member of the settings object into `out`. A missing member keeps
// the default (a file from before the member existed); a present one that is
// not what `read` accepts keeps the default too and marks the file damaged.
template <class Value, class Read>
void read_member(const ordered_json& object, const char* key, Value& out, bool& damaged, Read read) {
    const auto it = object.find(key);
    if (it == object.end()) return;
    if (std::optional<Value> value = read(*it)) {
        out = *value;
    } else {
        // Raised here and not lowered by later members, so a good one cannot hide an earlier bad
        // one.
        damaged = true;
    }
}

std::optional<int> integer_within(const ordered_json& value, int lo, int hi) {
    // Floats and numbers beyond long long are refused alike: nobody writes 70.0 for a volume.
    if (!value.is_number_integer()) return std::nullopt;
    // The parser stores non-negative integers as unsigned, so 70 comes here and -5 goes below. The
    // upper bound is tested before the cast to signed, where 18446744073709551615 would turn into
    // -1. `hi` itself must not be negative, or its own cast would make it a huge bound.
    if (value.is_number_unsigned()) {
        const auto number = value.get<unsigned long long>();
        if (number > static_cast<unsigned long long>(hi)) return std::nullopt;
        return lo <= static_cast<long long>(number) ? std::optional<int>(static_cast<int>(number)) : std::nullopt;
    }
    const auto number = value.get<long long>();
    if (number < lo || number > hi) return std::nullopt;
    return static_cast<int>(number);
}

std::optional<bool> boolean(const ordered_json& value) {
    if (!value.is_boolean()) return std::nullopt;
    return value.get<bool>();
}

// The outer optional tells whether the value was accepted, the inner one is what the setting
// stores. A size with one bad side is refused whole.
std::optional<std::optional<WindowSize>> window_size(const ordered_json& value) {
    if (!value.is_object()) return std::nullopt;
    const auto width = value.find("width");
    const auto height = value.find("height");
    if (width == value.end() || height == value.end()) return std::nullopt;
    const auto w = integer_within(*width, 1, MAX_WINDOW_SIDE);
    const auto h = integer_within(*height, 1, MAX_WINDOW_SIDE);
    if (!w || !h) return std::nullopt;
    return std::optional<WindowSize>(WindowSize{*w, *h});
}

}  // namespace

SettingsRead parse_settings(std::string_view text) {
    SettingsRead read;
    // Comes before the parse below, which builds the whole document in memory.
    if (!json_shape_within(text)) {
        read.damaged = true;
        return read;
    }
    // With exceptions off, broken text gives a discarded value; that is no object, so the next
    // test catches it along with valid JSON such as [1].
    const ordered_json value = ordered_json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!value.is_object()) {
        read.damaged = true;
        return read;
    }
    PlayerSettings& s = read.settings;
    const auto volume = [](const ordered_json& v) { return integer_within(v, 0, MAX_VOLUME_PERCENT); };
    read_member(value, "volume", s.volume, read.damaged, volume);
    read_member(value, "muted", s.muted, read.damaged, boolean);
    read_member(value, "fullscreen", s.fullscreen, read.damaged, boolean);
    read_member(value, "window", s.window, read.damaged, window_size);
    const auto chosen = [](const ordered_json& v) -> std::optional<std::optional<bool>> {
        // Returning boolean(v) directly would wrap its empty result in a filled outer optional,
        // and a bad value would pass as a setting nobody chose.
        if (const std::optional<bool> on = boolean(v)) return std::optional<bool>(*on);
        return std::nullopt;
    };
    read_member(value, "forecast", s.forecast, read.damaged, chosen);
    read_member(value, "effects_volume", s.effects_volume, read.damaged, volume);
    read_member(value, "music_volume", s.music_volume, read.damaged, volume);
    read_member(value, "shake", s.shake, read.damaged, boolean);
    read_member(value, "guide_done", s.guide_done, read.damaged, boolean);
    const auto language = [](const ordered_json& v) -> std::optional<std::optional<Language>> {
        if (!v.is_string()) return std::nullopt;
        if (const std::optional<Language> named = parse<Language>(v.get<std::string>())) return named;
        return std::nullopt;
    };
    read_member(value, "language", s.language, read.damaged, language);
    const auto keys = [](const ordered_json& v) -> std::optional<std::map<std::string, std::string>> {
        // One bad pair refuses the whole map, and the setting keeps its default. The lengths are
        // counted in bytes, not characters.
        if (!v.is_object() || v.size() > MAX_MOVED_KEYS) return std::nullopt;
        std::map<std::string, std::string> moved;
        for (const auto& [what, key] : v.items()) {
            if (!key.is_string() || what.empty() || what.size() > MAX_KEY_NAME_BYTES) return std::nullopt;
            // get_ref throws on any other type, so the is_string test has to come first.
            const std::string& name = key.get_ref<const std::string&>();
            if (name.empty() || name.size() > MAX_KEY_NAME_BYTES) return std::nullopt;
            moved[what] = name;
        }
        return moved;
    };
    read_member(value, "keys", s.keys, read.damaged, keys);
    const auto text_size = [](const ordered_json& v) -> std::optional<int> {
        // The first and last sizes serve as the range, so TEXT_SIZES must be in ascending order. A
        // number between two sizes is refused, not rounded.
        const std::optional<int> percent = integer_within(v, TEXT_SIZES.front(), TEXT_SIZES.back());
        if (!percent || std::ranges::find(TEXT_SIZES, *percent) == TEXT_SIZES.end()) return std::nullopt;
        return percent;
    };
    read_member(value, "text_size", s.text_size, read.damaged, text_size);
    return read;
}

std::string settings_file_text(const PlayerSettings& settings) {
    ordered_json object = ordered_json::object();
    object["volume"] = settings.volume;
    object["muted"] = settings.muted;
    object["fullscreen"] = settings.fullscreen;
    // An unset value is left out, not written as null: null would be refused on reading and mark
    // the file damaged.
    if (settings.window) object["window"] = {{"width", settings.window->width}, {"height", settings.window->height}};
    if (settings.forecast) object["forecast"] = *settings.forecast;
    // Written once changed: a file from before them reads the same.
    const PlayerSettings defaults;
    // A value put back to its default drops out of the file again.
    if (settings.effects_volume != defaults.effects_volume) object["effects_volume"] = settings.effects_volume;
    if (settings.music_volume != defaults.music_volume) object["music_volume"] = settings.music_volume;
    if (settings.shake != defaults.shake) object["shake"] = settings.shake;
    if (settings.guide_done != defaults.guide_done) object["guide_done"] = settings.guide_done;
    if (settings.language) object["language"] = std::string(to_string(*settings.language));
    if (!settings.keys.empty()) object["keys"] = settings.keys;
    if (settings.text_size != defaults.text_size) object["text_size"] = settings.text_size;
    return object.dump(2) + "\n";
}

SettingsRead read_settings(const fs::path& path) {
    const RecordText file = read_record_file(path);
    switch (file.status) {
    case RecordStatus::missing:
        return {};
    case RecordStatus::damaged:
        return {PlayerSettings{}, true};
    case RecordStatus::read:
        break;
    }
    return parse_settings(file.text);
}

void save_settings(const fs::path& path, const PlayerSettings& settings) {
    replace_record_file(path, settings_file_text(settings),
                        [](std::string_view text) { return !parse_settings(text).damaged; });
}

bool adopt_settings_file(const fs::path& old_file, const fs::path& new_file) {
    std::error_code ec;
    // Whatever stands at the new place wins, even a dangling link, and the old file is then left
    // untouched.
    if (old_file == new_file || fs::exists(fs::symlink_status(new_file, ec)) || !fs::is_regular_file(old_file, ec))
        return false;
    fs::create_directories(new_file.parent_path(), ec);
    // The error code is tested, not the return value, which is false as well when the folder
    // already exists.
    if (ec) return false;
    fs::rename(old_file, new_file, ec);
    if (!ec) return true;
    // Another file system: copied whole, then the old one goes.
    if (!fs::copy_file(old_file, new_file, ec) || ec) {
        // A partial copy left here would count as the new file on the next call and block the
        // move; the old file is still in place.
        fs::remove(new_file, ec);
        return false;
    }
    // A failure here is ignored: the new file is complete, and its presence makes a later call
    // return false.
    fs::remove(old_file, ec);
    return true;
}

int step_volume(int volume, int steps) {
    // `steps` may be negative; a step that would overshoot lands on the end of the range.
    return std::clamp(volume + steps * VOLUME_STEP_PERCENT, 0, MAX_VOLUME_PERCENT);
}

WindowSize clamp_window_size(WindowSize wanted, WindowSize desktop, WindowSize minimum) {
    // The minimum is applied last, so it wins over a smaller desktop: wanted 1920, desktop 800 and
    // minimum 960 give 960. std::clamp would not do here, as its lower bound must not exceed the
    // upper.
    const auto side = [](int want, int most, int least) { return std::max(least, std::min(want, most)); };
    return {side(wanted.width, desktop.width, minimum.width), side(wanted.height, desktop.height, minimum.height)};
}

}  // namespace orvel
