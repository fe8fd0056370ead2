/*
 * Holds the keys in effect as a copy of the key table plus the player's changes, and answers both
 * ways: from a pressed key to its action or building, and from an action or building to the text
 * shown. A changed map is built whole and checked by with(), which hands back either the finished
 * map or one line of error. The map so made takes effect when it is passed to use_keys, which
 * replaces the one shared map that keys_in_use reads.
 */
#include "view/key_map.hpp"

#include <algorithm>
#include <array>

#include "game/tower_types.hpp"
#include "lang/language.hpp"
#include "view/hud_layout.hpp"

namespace orvel {
namespace {

// Every build key the shop sells, towers in catalogue order, then the barricade.
std::vector<std::string_view> shop_build_keys() {
    std::vector<std::string_view> keys;
    for (const auto& [key, type] : TOWER_TYPES) keys.emplace_back(key);
    keys.push_back(BARRICADE_KEY);
    return keys;
}

KeyMap* active_keys() {
    // Built from the table on the first call, so there are keys to read before use_keys has run.
    static KeyMap keys;
    return &keys;
}

// The key SDL knows by `name` ("J", "F5", "Space"), or nothing.
std::optional<SDL_Keycode> key_named(const std::string& name) {
    const SDL_Keycode code = SDL_GetKeyFromName(name.c_str());
    if (code == SDLK_UNKNOWN) return std::nullopt;
    return code;
}

// Copied into a string at once, as SDL may reuse its buffer for the next name.
std::string key_name(SDL_Keycode code) { return SDL_GetKeyName(code); }

}  // namespace

KeyMap::KeyMap() {
    for (const auto& [code, build_key] : HOTKEYS) build_keys_.emplace_back(code, build_key);
}

// Starts from the table's keys, not the ones in use, so the result depends on `chosen` alone.
// Clashes are looked for only after every entry is applied, which lets two actions swap: upgrade
// to "I" with upgrade_fire to "U" passes.
std::variant<KeyMap, std::string> KeyMap::with(const std::map<std::string, std::string>& chosen) {
    KeyMap keys;
    std::map<std::string_view, SDL_Keycode> builds;
    for (const auto& [code, build_key] : keys.build_keys_) builds[build_key] = code;
    const std::vector<std::string_view> sold = shop_build_keys();
    for (const auto& [what, name] : chosen) {
        const std::string entry = "keys." + what;
        const std::optional<SDL_Keycode> code = key_named(name);
        if (!code) return entry + ": no key is named '" + name + "'";
        if (std::ranges::find(RESERVED_KEYS, *code) != RESERVED_KEYS.end()) return entry + ": '" + name + "' is kept for typing";
        if (const std::optional<KeyAction> action = parse<KeyAction>(what)) {
            // Refuses the mouse click and also "build" as a whole, whose keys are moved one
            // building at a time.
            if (key_binding(*action).codes[0] == NO_KEY) return entry + ": has no key to move";
            keys.moved_[*action] = *code;
        } else if (const auto sold_key = std::ranges::find(sold, what); sold_key != sold.end()) {
            // Keyed by the view from the catalogue, not by `what`, because the returned map keeps
            // the view after `chosen` may be gone.
            builds[*sold_key] = *code;
            keys.build_keys_moved_ = true;
        } else {
            return entry + ": no action or building is named so";
        }
    }
    if (keys.build_keys_moved_) {
        // Relisted from digit order into shop order. A kind without a digit, such as tesla,
        // appears only if the player gave it a key.
        keys.build_keys_.clear();
        for (std::string_view build_key : sold)
            if (const auto found = builds.find(build_key); found != builds.end()) keys.build_keys_.emplace_back(found->second, build_key);
    }
    // No key may do two things where it works.
    for (const bool replay : {false, true}) {
        // Counted afresh for play and for replay, since Esc rightly cancels in one and leaves the
        // other.
        std::vector<std::pair<SDL_Keycode, int>> taken;
        const auto take = [&](SDL_Keycode code, int mods) -> bool {
            const std::pair<SDL_Keycode, int> key{code, mods};
            if (std::ranges::find(taken, key) != taken.end()) return false;
            taken.push_back(key);
            return true;
        };
        for (const KeyBinding& binding : KEY_TABLE) {
            if (!works_in(binding.scope, replay)) continue;
            const auto moved = keys.moved_.find(binding.action);
            // A moved action gives up both its table keys, freeing them for others.
            const std::array<SDL_Keycode, 2> codes =
                moved != keys.moved_.end() ? std::array<SDL_Keycode, 2>{moved->second, NO_KEY} : binding.codes;
            for (SDL_Keycode code : codes)
                if (code != NO_KEY && !take(code, binding.mods)) return "keys: '" + key_name(code) + "' would do two things";
        }
        if (replay) continue;
        for (const auto& [code, build_key] : keys.build_keys_)
            if (!take(code, KMOD_NONE)) return "keys: '" + key_name(code) + "' would do two things";
    }
    return keys;
}

std::optional<KeyAction> KeyMap::action(SDL_Keycode code, bool replay, int mods) const {
    // Unused code slots hold NO_KEY, so an unknown key would otherwise match the mouse-only first
    // row.
    if (code == NO_KEY) return std::nullopt;
    for (const KeyBinding& binding : KEY_TABLE) {
        if (!works_in(binding.scope, replay)) continue;
        // Any one bit is enough: KMOD_CTRL covers the left and right keys.
        if (binding.mods != KMOD_NONE && (mods & binding.mods) == 0) continue;
        const auto moved = moved_.find(binding.action);
        if (moved != moved_.end()) {
            if (moved->second == code) return binding.action;
            continue;
        }
        for (SDL_Keycode bound : binding.codes)
            if (bound == code) return binding.action;
    }
    return std::nullopt;
}

std::optional<std::string_view> KeyMap::build_key(SDL_Keycode code) const {
    for (const auto& [bound, build_key] : build_keys_)
        if (bound == code) return build_key;
    return std::nullopt;
}

std::string KeyMap::label(KeyAction action) const {
    const KeyBinding& binding = key_binding(action);
    if (action == KeyAction::build && build_keys_moved_) {
        std::string text;
        for (const auto& [code, build_key] : build_keys_) {
            if (!text.empty()) text += " ";
            text += key_name(code);
        }
        return text;
    }
    const auto moved = moved_.find(action);
    if (moved == moved_.end()) return std::string(tr(binding.keys));
    // A move changes the key but keeps the modifier, so take_back moved to "Y" reads "Ctrl+Y".
    return ((binding.mods & KMOD_CTRL) != 0 ? "Ctrl+" : "") + key_name(moved->second);
}

std::optional<std::string> KeyMap::build_label(std::string_view build_key) const {
    for (const auto& [code, key] : build_keys_)
        if (key == build_key) return key_name(code);
    return std::nullopt;
}

// Assigns into the same object, so a reference from keys_in_use sees the new keys, but iterators
// into its build_keys() must not be kept across this call.
void use_keys(KeyMap keys) { *active_keys() = std::move(keys); }

const KeyMap& keys_in_use() { return *active_keys(); }

}  // namespace orvel
