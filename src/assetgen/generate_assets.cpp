#include "assetgen/generate_assets.hpp"

#include <array>
#include <functional>
#include <string_view>

#include "assetgen/folders.hpp"
#include "assetgen/sound_synth.hpp"
#include "assetgen/sprites.hpp"

namespace orvel {

namespace {

struct SpriteFile {
    std::string_view name;
    Canvas (*draw)();
};

Canvas patrol_drone() { return sprite_drone({32, 201, 151}, false); }
Canvas siege_drone() { return sprite_drone({112, 72, 232}, true); }

// Written in this order, each reported on the console.
constexpr std::array<SpriteFile, 14> SPRITE_FILES{{
    {"freshman.png", sprite_freshman},
    {"athlete.png", sprite_athlete},
    {"professor.png", sprite_professor},
    {"swarm.png", sprite_swarm},
    {"glider.png", sprite_glider},
    {"balloon.png", sprite_balloon},
    {"shield.png", sprite_shield},
    {"car.png", sprite_car},
    {"boss.png", sprite_boss},
    {"drone_patrol.png", patrol_drone},
    {"drone_siege.png", siege_drone},
    {"cannon.png", sprite_cannon},
    {"spikes.png", sprite_spikes},
    {"banner.png", ui_banner},
}};

}  // namespace

void generate_all(const std::filesystem::path& root, std::ostream& out) {
    const std::filesystem::path assets = root / "assets";
    const std::filesystem::path sprites = assets / "sprites";
    make_folder(sprites);
    for (const SpriteFile& file : SPRITE_FILES) {
        const std::filesystem::path path = sprites / file.name;
        file.draw().write_png(path);
        out << "wrote " << path.string() << '\n';
    }
    sprite_particle().write_png(sprites / "particle.png");
    synthesize_all(assets, out);
    out << "Asset pipeline complete → " << assets.string() << '\n';
}

}  // namespace orvel
