#include "assetgen/generate_assets.hpp"

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "folders/folders.hpp"
#include "assetgen/sound_synth.hpp"
#include "assetgen/sprites.hpp"
#include "game/kinds.hpp"
#include "game/tower_types.hpp"
#include "view/sprite_table.hpp"

namespace orvel {

namespace {

// The drawing of one sprite file's picture.
using Draw = Canvas (*)();

struct EnemyArt {
    EnemyKind kind;
    Draw draw;
};

// None for the kinds the renderer draws as shapes. (An optional, not a null
// pointer: the sanitizer build takes no pointer comparison as a constant
// expression, and the check below runs at compile time.)
struct TowerArt {
    TowerKind kind;
    std::optional<Draw> draw;
};

struct InterfaceArt {
    std::string_view key;
    Draw draw;
};

// The drones wear their towers' colours.
Canvas patrol_drone() { return sprite_drone(opaque(TOWER_TYPES[TowerKind::patrolDrone].color), false); }
Canvas siege_drone() { return sprite_drone(opaque(TOWER_TYPES[TowerKind::siegeDrone].color), true); }

constexpr auto ENEMY_ART = kind_table<EnemyKind, EnemyArt>({
    {EnemyKind::freshman, sprite_freshman},
    {EnemyKind::athlete, sprite_athlete},
    {EnemyKind::professor, sprite_professor},
    {EnemyKind::swarm, sprite_swarm},
    {EnemyKind::glider, sprite_glider},
    {EnemyKind::balloon, sprite_balloon},
    {EnemyKind::shield, sprite_shield},
    {EnemyKind::car, sprite_car},
    {EnemyKind::boss, sprite_boss},
});

constexpr auto TOWER_ART = kind_table<TowerKind, TowerArt>({
    {TowerKind::megaphone, std::nullopt},
    {TowerKind::cannon, sprite_cannon},
    {TowerKind::cryo, std::nullopt},
    {TowerKind::laser, std::nullopt},
    {TowerKind::spikes, sprite_spikes},
    {TowerKind::tesla, std::nullopt},
    {TowerKind::bookCannon, std::nullopt},
    {TowerKind::debugger, std::nullopt},
    {TowerKind::gavel, std::nullopt},
    {TowerKind::tuitionTrap, std::nullopt},
    {TowerKind::bassCannon, std::nullopt},
    {TowerKind::patrolDrone, patrol_drone},
    {TowerKind::siegeDrone, siege_drone},
});

// A tower kind has art exactly when the sprite table gives it a sprite (every
// enemy kind's row names its art).
consteval bool art_for_every_sprite() {
    for (const TowerArt& art : TOWER_ART) {
        if (art.draw.has_value() != has_sprite(to_string(art.kind))) return false;
    }
    return true;
}
static_assert(art_for_every_sprite(), "a kind with a sprite needs its art");

constexpr std::array<InterfaceArt, 1> REPORTED_INTERFACE_ART{{{"banner", ui_banner}}};
// Written last, without a line.
constexpr InterfaceArt QUIET_ART{"particle", sprite_particle};

// The drawing of the sprite stored under `key`, or null.
Draw art_of(std::string_view key) {
    if (const std::optional<EnemyKind> kind = parse<EnemyKind>(key)) return ENEMY_ART[*kind].draw;
    if (const std::optional<TowerKind> kind = parse<TowerKind>(key)) return TOWER_ART[*kind].draw.value_or(nullptr);
    for (const InterfaceArt& art : REPORTED_INTERFACE_ART) {
        if (art.key == key) return art.draw;
    }
    return nullptr;
}

}  // namespace

void generate_all(const std::filesystem::path& root, std::ostream& out) {
    const std::filesystem::path assets = root / "assets";
    const std::filesystem::path sprites = assets / "sprites";
    make_folder(sprites);
    // In the sprite table's order, each reported on the console.
    for (const SpriteFile& sprite : SPRITE_KEYS) {
        if (sprite.key == QUIET_ART.key) continue;
        const Draw draw = art_of(sprite.key);
        if (draw == nullptr) throw std::logic_error("no art for sprite " + std::string(sprite.key));
        const std::filesystem::path path = sprites / sprite.file;
        draw().write_png(path);
        out << "wrote " << path.string() << '\n';
    }
    QUIET_ART.draw().write_png(sprites / find_sprite(QUIET_ART.key)->file);
    synthesize_all(assets, out);
    out << "Asset pipeline complete → " << assets.string() << '\n';
}

}  // namespace orvel
