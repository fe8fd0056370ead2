#pragma once
// The procedural sprites: one function per sprite file, each returning a new canvas.

#include <string_view>

#include "assetgen/canvas.hpp"
#include "game/types.hpp"
#include "view/sprite_table.hpp"

namespace orvel {

// A catalogue colour, fully opaque.
constexpr Rgba opaque(Rgb colour) { return {colour.r, colour.g, colour.b}; }

// A blank canvas of the size the sprite table gives the sprite `key`.
Canvas sprite_canvas(std::string_view key);

enum class Accessory { none, cap, band, glasses, crown, shield };

// The shared zombie figure centred at (cx, cy), every length multiplied by `scale`.
void draw_zombie_body(Canvas& canvas, double cx, double cy, Rgba skin, Rgba shirt, Rgba pants,
                      double scale = 1.0, Accessory accessory = Accessory::none);

Canvas sprite_freshman();
Canvas sprite_athlete();
Canvas sprite_professor();
Canvas sprite_swarm();
Canvas sprite_glider();
Canvas sprite_balloon();
Canvas sprite_shield();
Canvas sprite_car();
Canvas sprite_boss();
Canvas sprite_drone(Rgba colour, bool big);
Canvas sprite_cannon();
Canvas sprite_spikes();
Canvas ui_banner();
Canvas sprite_particle();

// One 64 x 80 frame f (0 ... 3) of the balloon strip, before compositing.
Canvas balloon_frame(int f);

inline constexpr int BALLOON_FRAMES = find_sprite("balloon")->frames;
inline constexpr int BALLOON_FRAME_W = find_sprite("balloon")->width / BALLOON_FRAMES;
inline constexpr int BALLOON_FRAME_H = find_sprite("balloon")->height;

}  // namespace orvel
