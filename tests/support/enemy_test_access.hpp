#pragma once
// The test hook of Enemy: writes what otherwise only the enemy itself writes,
// so that a test or benchmark can set up a situation directly instead of
// playing up to it. Never included by the game.

#include "game/campus_map.hpp"
#include "game/enemy.hpp"

namespace orvel {

struct EnemyTestAccess {
    static void place(Enemy& e, double x, double y) {
        e.x = x;
        e.y = y;
    }
    // `distance` along a walker's route, standing on that point of it.
    static void walk_to(Enemy& e, double distance) {
        e.distance = distance;
        const PathPosition at = e.map->position_along_path(e.node_path, distance);
        place(e, at.x, at.y);
    }
    // Makes the next move of `e` its arrival at the museum.
    static void about_to_leak(Enemy& e) {
        if (e.flying) {
            e.flight_seg = 5;
        } else {
            e.distance = 1e9;
        }
    }

    static void set_distance(Enemy& e, double distance) { e.distance = distance; }
    static void set_flight_seg(Enemy& e, int segment) { e.flight_seg = segment; }
    static void set_path_progress(Enemy& e, double progress) { e.path_progress = progress; }
    static void set_hp(Enemy& e, double hp) { e.hp = hp; }
    static void set_max_hp(Enemy& e, int max_hp) { e.max_hp = max_hp; }
    static void set_armor(Enemy& e, double armor) { e.armor = armor; }
    static void set_base_speed(Enemy& e, double speed) { e.base_speed = speed; }
    static void set_flying(Enemy& e, bool flying) { e.flying = flying; }
    static void set_alive(Enemy& e, bool alive) { e.alive = alive; }
};

}  // namespace orvel
