#pragma once
// The keys in effect: the key table's, with the player's own in place of
// some (the settings file's "keys" member: an action's or a build key's name
// to an SDL key name, {"upgrade": "J", "megaphone": "Q"}). Play input, replay
// input, the help, the hint line, the shop's key marks and `orvel --help` all
// ask it, so a key the player moves is shown where it went.

#include <SDL.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "view/key_table.hpp"

namespace orvel {

// Keys no action may take: the end screen's name entry and the settings
// panel read them themselves.
inline constexpr std::array<SDL_Keycode, 7> RESERVED_KEYS{SDLK_RETURN,   SDLK_KP_ENTER, SDLK_BACKSPACE, SDLK_UP,
                                                          SDLK_DOWN,     SDLK_LEFT,     SDLK_RIGHT};

class KeyMap {
public:
    // The key table's keys.
    KeyMap();
    // The table's keys with the player's `chosen` in place; the reason, one
    // line naming the entry, when a name is unknown, an action has no key to
    // move (a mouse click) or a key would then do two things in one place.
    static std::variant<KeyMap, std::string> with(const std::map<std::string, std::string>& chosen);

    // The action a key does in a game being played (`replay` false) or a
    // replay, with the modifier keys `mods` held; nothing for a key bound to none.
    std::optional<KeyAction> action(SDL_Keycode code, bool replay, int mods = KMOD_NONE) const;
    // The build key a key chooses in play, or nothing.
    std::optional<std::string_view> build_key(SDL_Keycode code) const;

    // An action's keys as the player reads them: the table's text ("Space",
    // "F11 · Alt+Enter", "클릭", in the language spoken) until the player
    // moves them, then the key's name ("J", "Ctrl+Y"). The build keys read
    // "1~8" while they are the table's digits, else each in shop order
    // ("Q W E R T 6 7 8").
    std::string label(KeyAction action) const;
    // The key that chooses a build key ("1", "Q"), or nothing.
    std::optional<std::string> build_label(std::string_view build_key) const;
    // Every key that chooses a build key, with it, in the order they are listed.
    const std::vector<std::pair<SDL_Keycode, std::string_view>>& build_keys() const { return build_keys_; }

    bool operator==(const KeyMap&) const = default;

private:
    std::map<KeyAction, SDL_Keycode> moved_;  // the actions the player moved, to their key
    std::vector<std::pair<SDL_Keycode, std::string_view>> build_keys_;
    bool build_keys_moved_ = false;
};

// The keys the game uses from now on (the frame-loop thread's; the table's
// until the settings are read).
void use_keys(KeyMap keys);
const KeyMap& keys_in_use();

}  // namespace orvel
