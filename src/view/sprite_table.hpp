#pragma once
// How every kind looks: the sprite files (which the sprite generator draws,
// the asset bank loads and the renderer blits) and, for the towers without a
// sprite, the shape the renderer draws instead. Plain data without SDL, so
// that the generator reads the same table.

#include <array>
#include <optional>
#include <string_view>

#include "game/kinds.hpp"

namespace orvel {

// The generated assets' version: raised whenever the sprite generator draws or
// the synthesizer sounds anything differently, so that every player's data
// folder is drawn anew at its next start.
inline constexpr int ASSET_VERSION = 1;

struct SpriteFile {
    std::string_view key;   // enemy or tower type key, or a picture of the interface
    std::string_view file;  // PNG file in the sprites folder
    int width;              // the size the sprite generator draws it at; a file
    int height;             // of any other size is refused
    int frames;             // 1, or an animation: a strip of this many frames side by side
};

// In load order.
inline constexpr std::array<SpriteFile, 15> SPRITE_KEYS{{
    {"freshman", "freshman.png", 48, 48, 1},
    {"athlete", "athlete.png", 48, 48, 1},
    {"professor", "professor.png", 56, 56, 1},
    {"swarm", "swarm.png", 36, 36, 1},
    {"glider", "glider.png", 64, 56, 1},
    {"balloon", "balloon.png", 256, 80, 4},
    {"shield", "shield.png", 52, 52, 1},
    {"car", "car.png", 72, 48, 1},
    {"boss", "boss.png", 72, 72, 1},
    {"patrolDrone", "drone_patrol.png", 56, 48, 1},
    {"siegeDrone", "drone_siege.png", 72, 56, 1},
    {"cannon", "cannon.png", 48, 48, 1},
    {"spikes", "spikes.png", 48, 32, 1},
    {"particle", "particle.png", 16, 16, 1},
    {"banner", "banner.png", 320, 64, 1},
}};

// The sprite stored under `key`, or null.
constexpr const SpriteFile* find_sprite(std::string_view key) {
    for (const SpriteFile& sprite : SPRITE_KEYS) {
        if (sprite.key == key) return &sprite;
    }
    return nullptr;
}

// Whether the table holds a sprite under `key`. Compile-time checks ask this
// rather than compare find_sprite's pointer: the sanitizer build does not take
// such a comparison as a constant expression.
constexpr bool has_sprite(std::string_view key) {
    for (const SpriteFile& sprite : SPRITE_KEYS) {
        if (sprite.key == key) return true;
    }
    return false;
}

// The shapes the renderer draws for towers without a sprite (and for any
// tower whose sprite file is missing), in the tower's catalogue colour.
enum class TowerShape { disc, megaphone, cryo, laser, tesla, book_cannon, debugger, gavel, tuition_trap, bass_cannon };

struct TowerLook {
    TowerKind kind;
    TowerShape shape;  // disc for the kinds drawn from a sprite
};

inline constexpr auto TOWER_SHAPES = kind_table<TowerKind, TowerLook>({
    {TowerKind::megaphone, TowerShape::megaphone},
    {TowerKind::cannon, TowerShape::disc},
    {TowerKind::cryo, TowerShape::cryo},
    {TowerKind::laser, TowerShape::laser},
    {TowerKind::spikes, TowerShape::disc},
    {TowerKind::tesla, TowerShape::tesla},
    {TowerKind::bookCannon, TowerShape::book_cannon},
    {TowerKind::debugger, TowerShape::debugger},
    {TowerKind::gavel, TowerShape::gavel},
    {TowerKind::tuitionTrap, TowerShape::tuition_trap},
    {TowerKind::bassCannon, TowerShape::bass_cannon},
    {TowerKind::patrolDrone, TowerShape::disc},
    {TowerKind::siegeDrone, TowerShape::disc},
});

// The drawn shape of a tower kind; a plain disc for a key that names no kind.
constexpr TowerShape tower_shape(std::string_view key) {
    const std::optional<TowerKind> kind = parse<TowerKind>(key);
    return kind ? TOWER_SHAPES[*kind].shape : TowerShape::disc;
}

// Every enemy kind has a sprite, every tower kind a sprite or a shape of its own.
consteval bool every_kind_is_drawn() {
    for (const EnemyKind kind : all_kinds<EnemyKind>()) {
        if (!has_sprite(to_string(kind))) return false;
    }
    for (const TowerLook& look : TOWER_SHAPES) {
        if (!has_sprite(to_string(look.kind)) && look.shape == TowerShape::disc) return false;
    }
    return true;
}
static_assert(every_kind_is_drawn(), "a kind needs a sprite (or, for a tower, a drawn shape)");

}  // namespace orvel
