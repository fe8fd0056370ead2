#pragma once
// Short-lived visual effects: sparks, rising labels and projectile streaks.

#include <optional>
#include <string>

#include "game/types.hpp"
#include "view/palette.hpp"

namespace orvel {

// A spark of a burst; it fades by shrinking.
struct Particle {
    double x = 0.0;  // screen pixels
    double y = 0.0;
    double vx = 0.0;  // pixels per second, y grows downward
    double vy = 0.0;
    double life = 0.0;  // seconds left
    double max_life = 0.0;
    Rgb color;
    int size = 0;  // radius at full life
};

// A rising label such as a gold reward.
struct FloatingText {
    double x = 0.0;  // top-left of the text
    double y = 0.0;
    std::string text;
    Rgb color = FLOAT_COLOR;
    double life = 0.9;  // seconds left
    double vy = -36.0;  // rising
};

// A purely visual streak from a tower to where its target stood when it fired.
struct Projectile {
    double x = 0.0;  // origin
    double y = 0.0;
    double tx = 0.0;  // end point
    double ty = 0.0;
    Rgb color;
    double life = 0.0;  // seconds left
    double max = 0.0;   // seconds at creation
    std::optional<double> cx;  // head, absent until the first update
    std::optional<double> cy;
};

// Effect constants.
inline constexpr double PARTICLE_GRAVITY = 180.0;   // px/s^2 down the screen
inline constexpr double PARTICLE_KICK = 30.0;       // px/s upward at birth
inline constexpr double FLOAT_LIFE = 0.9;           // seconds
inline constexpr double FLOAT_SPEED = -36.0;        // px/s
inline constexpr double SHAKE_DECAY = 8.0;          // strength per second
inline constexpr double SHAKE_PIXELS = 10.0;        // offset span per unit of strength
inline constexpr double PROJECTILE_LIFE = 0.18;     // seconds

}  // namespace orvel
