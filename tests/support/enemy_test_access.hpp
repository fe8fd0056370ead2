#pragma once
// The test hook of Enemy: writes what otherwise only the enemy itself writes,
// so that a test or benchmark can set up a situation directly instead of
// playing up to it. Never included by the game.

#include "game/campus_map.hpp"
#include "game/enemy.hpp"

namespace orvel {

struct EnemyTestAccess {
    static void place(Enemy& e, double x, double y) {
        e.x_ = x;
        e.y_ = y;
    }
    // `distance` along a walker's route, standing on that point of it.
    static void walk_to(Enemy& e, double distance) {
        e.distance_ = distance;
        const PathPosition at = e.map_->position_along_path(e.node_path_, distance);
        place(e, at.x, at.y);
    }
    // Makes the next move of `e` its arrival at the museum.
    static void about_to_leak(Enemy& e) {
        if (e.flying_) {
            e.flight_seg_ = 5;
        } else {
            e.distance_ = 1e9;
        }
    }

    static void set_distance(Enemy& e, double distance) { e.distance_ = distance; }
    static void set_flight_seg(Enemy& e, int segment) { e.flight_seg_ = segment; }
    static void set_path_progress(Enemy& e, double progress) { e.path_progress_ = progress; }
    static void set_hp(Enemy& e, double hp) { e.hp_ = hp; }
    static void set_max_hp(Enemy& e, int max_hp) { e.max_hp_ = max_hp; }
    static void set_armor(Enemy& e, double armor) { e.armor_ = armor; }
    static void set_base_speed(Enemy& e, double speed) { e.base_speed_ = speed; }
    static void set_flying(Enemy& e, bool flying) { e.flying_ = flying; }
    static void set_alive(Enemy& e, bool alive) { e.alive_ = alive; }
};

}  // namespace orvel
