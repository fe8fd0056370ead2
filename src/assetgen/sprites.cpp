/*
 * Draws each sprite from plain shapes at fixed pixel coordinates, later shapes covering earlier
 * ones, so the order of the calls is part of each picture. sprite_canvas takes the canvas size
 * from the sprite table, while the balloon strip takes its own from the frame constants. Six
 * zombies differ only in their ZombieLook and go through zombie_sprite to draw_zombie_body, which
 * the glider's rider also uses. Some body colours are read from the enemy and tower tables, so
 * changing a colour there changes the sprite.
 */
#include "assetgen/sprites.hpp"

#include <cmath>
#include <stdexcept>
#include <string>

#include "game/enemy_types.hpp"
#include "game/tower_types.hpp"

namespace orvel {

namespace {

constexpr Rgba HEAD_OUTLINE{40, 40, 40};
constexpr Rgba EYE{255, 80, 80};

// How one zombie sprite looks: its sprite, the figure's centre, colours, scale and accessory.
struct ZombieLook {
    EnemyKind kind;  // the canvas is its sprite's size
    // The origin of the figure's offsets, not its middle: the head reaches 18 * scale above it and
    // the feet 12 * scale below.
    double cx, cy;
    Rgba skin, shirt, pants;
    double scale;
    Accessory accessory;
};

// With cy 26 and scale 1.2 the head's top lies at 26 - 21.6 = 4.4 and the feet at 26 + 14.4 =
// 40.4.
constexpr ZombieLook FRESHMAN{
    EnemyKind::freshman, 24, 26, {138, 201, 38}, {51, 154, 240}, {28, 61, 110}, 1.2, Accessory::cap};
constexpr ZombieLook ATHLETE{
    EnemyKind::athlete, 24, 26, {143, 188, 143}, {232, 89, 12}, {33, 37, 41}, 1.2, Accessory::band};
constexpr ZombieLook PROFESSOR{
    EnemyKind::professor, 28, 30, {163, 177, 138}, {73, 80, 87}, {52, 58, 64}, 1.35, Accessory::glasses};
constexpr ZombieLook SWARM{
    EnemyKind::swarm, 18, 20, {178, 164, 255}, {132, 94, 247}, {95, 61, 196}, 0.85, Accessory::none};
constexpr ZombieLook SHIELD{
    EnemyKind::shield, 22, 28, {173, 181, 189}, {73, 80, 87}, {52, 58, 64}, 1.2, Accessory::shield};
constexpr ZombieLook BOSS{
    EnemyKind::boss, 36, 40, {194, 37, 92}, {33, 37, 41}, {12, 12, 12}, 1.7, Accessory::crown};

Canvas zombie_sprite(const ZombieLook& look) {
    Canvas canvas = sprite_canvas(to_string(look.kind));
    draw_zombie_body(canvas, look.cx, look.cy, look.skin, look.shirt, look.pants, look.scale, look.accessory);
    return canvas;
}

// Uses the same origin and scale as draw_zombie_body, so a change to the head's place there must
// be repeated in these offsets.
void draw_accessory(Canvas& c, double cx, double cy, double s, Accessory accessory) {
    switch (accessory) {
        case Accessory::cap:
            c.rectangle({cx - 8 * s, cy - 20 * s, cx + 8 * s, cy - 15 * s}, Rgba{30, 80, 160});
            c.rectangle({cx - 3 * s, cy - 22 * s, cx + 3 * s, cy - 18 * s}, Rgba{200, 40, 40});
            break;
        case Accessory::band:
            // Reaches down to 12 units above the origin, over the top unit of the eyes, which
            // begin at 13.
            c.rectangle({cx - 7 * s, cy - 15 * s, cx + 7 * s, cy - 12 * s}, Rgba{250, 80, 80});
            break;
        case Accessory::glasses:
            // No fill, only an outline, so the eyes drawn before stay visible through the lenses.
            c.rectangle({cx - 5 * s, cy - 13 * s, cx - 1 * s, cy - 10 * s}, std::nullopt, Rgba{20, 20, 20}, 2);
            c.rectangle({cx + 1 * s, cy - 13 * s, cx + 5 * s, cy - 10 * s}, std::nullopt, Rgba{20, 20, 20}, 2);
            break;
        case Accessory::crown:
            // The points zigzag from the left corner to the right: tips at 24 units, the dip
            // between them at 17, the lower corners at 16.
            c.polygon({{cx - 7 * s, cy - 16 * s},
                       {cx - 4 * s, cy - 24 * s},
                       {cx, cy - 17 * s},
                       {cx + 4 * s, cy - 24 * s},
                       {cx + 7 * s, cy - 16 * s}},
                      Rgba{255, 212, 59});
            break;
        case Accessory::shield:
            c.polygon({{cx + 8 * s, cy - 6 * s},
                       {cx + 14 * s, cy - 2 * s},
                       {cx + 14 * s, cy + 8 * s},
                       {cx + 8 * s, cy + 12 * s},
                       {cx + 4 * s, cy + 6 * s}},
                      Rgba{134, 142, 150}, Rgba{30, 30, 30});
            break;
        case Accessory::none:
            break;
    }
}

}  // namespace

Canvas sprite_canvas(std::string_view key) {
    const SpriteFile* sprite = find_sprite(key);
    // A wrong key is a mistake in the program, not in its surroundings, hence logic_error.
    if (sprite == nullptr) throw std::logic_error("no sprite file for " + std::string(key));
    return Canvas(sprite->width, sprite->height);
}

void draw_zombie_body(Canvas& c, double cx, double cy, Rgba skin, Rgba shirt, Rgba pants, double s,
                      Accessory accessory) {
    c.rectangle({cx - 5 * s, cy + 4 * s, cx - 1 * s, cy + 12 * s}, pants);
    c.rectangle({cx + 1 * s, cy + 4 * s, cx + 5 * s, cy + 12 * s}, pants);
    // Painted after the legs, whose tops start at 4 units, and down to 7, so it hides the joint.
    // The corner radius 3 and the head's outline width 1 do not grow with `s`.
    c.rounded_rectangle({cx - 7 * s, cy - 4 * s, cx + 7 * s, cy + 7 * s}, 3, shirt);
    c.ellipse({cx - 7 * s, cy - 18 * s, cx + 7 * s, cy - 4 * s}, skin, HEAD_OUTLINE, 1);
    c.ellipse({cx - 4 * s, cy - 13 * s, cx - 1 * s, cy - 9 * s}, EYE);
    c.ellipse({cx + 1 * s, cy - 13 * s, cx + 4 * s, cy - 9 * s}, EYE);
    draw_accessory(c, cx, cy, s, accessory);
}

Canvas sprite_freshman() { return zombie_sprite(FRESHMAN); }
Canvas sprite_athlete() { return zombie_sprite(ATHLETE); }
Canvas sprite_professor() { return zombie_sprite(PROFESSOR); }
Canvas sprite_swarm() { return zombie_sprite(SWARM); }
Canvas sprite_shield() { return zombie_sprite(SHIELD); }
Canvas sprite_boss() { return zombie_sprite(BOSS); }

Canvas sprite_glider() {
    Canvas c = sprite_canvas(to_string(EnemyKind::glider));
    c.polygon({{32, 8}, {58, 22}, {32, 28}, {6, 22}}, Rgba{116, 192, 252}, Rgba{28, 126, 214});
    c.line({32, 14}, {32, 38}, {52, 58, 64}, 2);
    // Drawn last, so the rider covers the lower end of the pole. At scale 0.7 his head begins at
    // 36 - 12.6 = 23.4, overlapping the wing's lower point at 28.
    draw_zombie_body(c, 32, 36, {138, 201, 38}, {51, 154, 240}, {28, 61, 110}, 0.7, Accessory::cap);
    return c;
}

Canvas balloon_frame(int f) {
    Canvas c(BALLOON_FRAME_W, BALLOON_FRAME_H);
    // At most 4 pixels to either side, and zero in frame 0. Frame 1 gives sin(0.9) * 4, about 3.1,
    // to the right.
    const double sway = std::sin(0.9 * f) * 4;
    const double kick = std::sin(1.4 * f) * 3;
    c.ellipse({18 + sway, 2, 46 + sway, 38}, opaque(ENEMY_TYPES[EnemyKind::balloon].color), Rgba{232, 89, 12}, 2);
    c.ellipse({24 + sway, 8, 32 + sway, 18}, Rgba{255, 255, 255, 120});
    c.polygon({{28 + sway, 36}, {36 + sway, 36}, {32 + sway, 42}}, Rgba{232, 89, 12});
    // The upper end follows the balloon while the lower end stays at 32, so the rope tilts and the
    // rider hangs still.
    c.line({32 + sway, 42}, {32, 52}, {73, 80, 87}, 2);
    const double cx = 32;
    const double cy = 60;
    c.ellipse({cx - 7, cy - 10, cx + 7, cy + 4}, Rgba{138, 201, 38});
    c.rectangle({cx - 5, cy + 2, cx + 5, cy + 12}, Rgba{224, 49, 49});
    // One leg gains what the other loses: in frame 1 `kick` is about 3, so they end near 83 and
    // 77. draw_zombie_body can't do this, as its legs are equally long.
    c.rectangle({cx - 5, cy + 12, cx - 2, cy + 20 + kick}, Rgba{28, 61, 110});
    c.rectangle({cx + 2, cy + 12, cx + 5, cy + 20 - kick}, Rgba{28, 61, 110});
    c.ellipse({cx - 4, cy - 6, cx - 1, cy - 2}, EYE);
    c.ellipse({cx + 1, cy - 6, cx + 4, cy - 2}, EYE);
    return c;
}

Canvas sprite_balloon() {
    Canvas strip(BALLOON_FRAME_W * BALLOON_FRAMES, BALLOON_FRAME_H);
    // Frames lie side by side from left to right, frame f starting at column BALLOON_FRAME_W * f.
    for (int f = 0; f < BALLOON_FRAMES; ++f) strip.paste_masked(balloon_frame(f), BALLOON_FRAME_W * f, 0);
    return strip;
}

Canvas sprite_car() {
    Canvas c = sprite_canvas(to_string(EnemyKind::car));
    c.rounded_rectangle({8, 16, 64, 36}, 6, opaque(ENEMY_TYPES[EnemyKind::car].color));
    c.rounded_rectangle({18, 8, 48, 20}, 4, Rgba{33, 37, 41});
    c.rectangle({22, 10, 44, 16}, Rgba{116, 192, 252, 180});
    c.ellipse({14, 30, 28, 44}, Rgba{134, 142, 150});
    c.ellipse({46, 30, 60, 44}, Rgba{134, 142, 150});
    // The driver's head comes after the window, so it shows in front of the glass and over the top
    // edge of the body.
    c.ellipse({30, 12, 40, 22}, Rgba{138, 201, 38});
    c.rectangle({58, 20, 64, 26}, Rgba{250, 82, 82});
    return c;
}

Canvas sprite_drone(Rgba colour, bool big) {
    Canvas c = sprite_canvas(to_string(big ? TowerKind::siegeDrone : TowerKind::patrolDrone));
    const int w = c.width();
    const int h = c.height();
    // The division is in whole numbers, so the centre falls on a whole pixel: a width of 49 would
    // give 24.
    const double cx = w / 2;
    const double cy = h / 2;
    const int arms = big ? 4 : 3;
    // Arm reach across and down; the smaller `r` flattens the ring of rotors, as if seen at a
    // slant.
    const double R = big ? 22 : 16;
    const double r = big ? 14 : 11;
    for (int i = 0; i < arms; ++i) {
        // Spreads the arms evenly from the right: 0, 120 and 240 degrees for three, quarter turns
        // for four. M_PI makes the product a double before the division, so no fraction is lost.
        const double a = i * 2 * M_PI / arms;
        const Point tip{cx + std::cos(a) * R, cy + std::sin(a) * r};
        c.line({cx, cy}, tip, {52, 58, 64}, 3);
        c.ellipse({tip.x - 6, tip.y - 2, tip.x + 6, tip.y + 2}, Rgba{230, 230, 230, 200});
    }
    // Covers the inner ends of the arms, which all start at the centre.
    c.ellipse({cx - 12, cy - 8, cx + 12, cy + 8}, colour, Rgba{30, 30, 30}, 2);
    c.rectangle({cx - 5, cy - 3, cx + 5, cy + 2}, Rgba{20, 20, 20});
    if (big) c.ellipse({cx - 3, cy + 4, cx + 3, cy + 10}, Rgba{255, 212, 59});
    return c;
}

Canvas sprite_cannon() {
    Canvas c = sprite_canvas(to_string(TowerKind::cannon));
    c.ellipse({10, 18, 38, 42}, Rgba{80, 80, 90});
    c.rectangle({20, 8, 28, 28}, opaque(TOWER_TYPES[TowerKind::cannon].color));
    // Laid over the barrel's top end, as the barrel is laid over the base.
    c.ellipse({16, 4, 32, 16}, Rgba{200, 90, 70});
    return c;
}

Canvas sprite_spikes() {
    Canvas c = sprite_canvas(to_string(TowerKind::spikes));
    c.rectangle({4, 18, 44, 28}, opaque(TOWER_TYPES[TowerKind::spikes].color));
    for (int i = 0; i < 6; ++i) {
        // Spikes start at 8, 14 ... 38 and are 6 wide, so neighbours touch and the last ends at
        // 44, the plate's right edge.
        const double x = 8 + 6 * i;
        c.polygon({{x, 18}, {x + 3, 4}, {x + 6, 18}}, Rgba{200, 200, 210});
    }
    return c;
}

Canvas ui_banner() {
    Canvas c = sprite_canvas("banner");
    // These corners are fixed while the canvas follows the sprite table, so a new banner size
    // there needs a new box here.
    c.rounded_rectangle({0, 0, 319, 63}, 12, Rgba{20, 40, 70, 220}, Rgba{232, 185, 35}, 3);
    return c;
}

Canvas sprite_particle() {
    Canvas c = sprite_canvas("particle");
    c.ellipse({2, 2, 14, 14}, Rgba{255, 200, 80, 180});
    // Blurs the finished disc, so it must come last; the 2 pixels left free at the top and left
    // give the soft edge room.
    c.gaussian_blur(2);
    return c;
}

}  // namespace orvel
