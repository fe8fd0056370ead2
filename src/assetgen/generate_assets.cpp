#include "assetgen/generate_assets.hpp"

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

#include "folders/folders.hpp"
#include "assetgen/sound_synth.hpp"
#include "assetgen/sprites.hpp"
#include "game/tower_types.hpp"
#include "view/sprite_table.hpp"

namespace orvel {

namespace {

// A sprite key of the sprite table and the drawing of its picture.
struct SpriteArt {
    std::string_view key;
    Canvas (*draw)();
};

Rgba opaque(Rgb colour) { return {colour.r, colour.g, colour.b}; }

// The drones wear their towers' colours.
Canvas patrol_drone() { return sprite_drone(opaque(TOWER_TYPES.at("patrolDrone").color), false); }
Canvas siege_drone() { return sprite_drone(opaque(TOWER_TYPES.at("siegeDrone").color), true); }

// Written in this order, each reported on the console.
constexpr std::array<SpriteArt, 14> REPORTED_ART{{
    {"freshman", sprite_freshman},
    {"athlete", sprite_athlete},
    {"professor", sprite_professor},
    {"swarm", sprite_swarm},
    {"glider", sprite_glider},
    {"balloon", sprite_balloon},
    {"shield", sprite_shield},
    {"car", sprite_car},
    {"boss", sprite_boss},
    {"patrolDrone", patrol_drone},
    {"siegeDrone", siege_drone},
    {"cannon", sprite_cannon},
    {"spikes", sprite_spikes},
    {"banner", ui_banner},
}};
// Written last, without a line.
constexpr SpriteArt QUIET_ART{"particle", sprite_particle};

std::filesystem::path sprite_path(const std::filesystem::path& sprites, std::string_view key) {
    const SpriteFile* sprite = find_sprite(key);
    if (sprite == nullptr) throw std::logic_error("no sprite file for " + std::string(key));
    return sprites / sprite->file;
}

}  // namespace

void generate_all(const std::filesystem::path& root, std::ostream& out) {
    const std::filesystem::path assets = root / "assets";
    const std::filesystem::path sprites = assets / "sprites";
    make_folder(sprites);
    for (const SpriteArt& art : REPORTED_ART) {
        const std::filesystem::path path = sprite_path(sprites, art.key);
        art.draw().write_png(path);
        out << "wrote " << path.string() << '\n';
    }
    QUIET_ART.draw().write_png(sprite_path(sprites, QUIET_ART.key));
    synthesize_all(assets, out);
    out << "Asset pipeline complete → " << assets.string() << '\n';
}

}  // namespace orvel
