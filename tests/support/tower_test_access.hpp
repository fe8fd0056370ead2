#pragma once
// The test hook of Tower: writes what otherwise only the tower itself writes,
// so that a test or benchmark can set up a situation directly instead of
// playing up to it. Never included by the game.

#include "game/tower.hpp"

namespace orvel {

struct TowerTestAccess {
    // Where a drone stands on its orbit, for now.
    static void place(Tower& t, double x, double y) {
        t.x_ = x;
        t.y_ = y;
    }
    static void set_home(Tower& t, double x, double y) {
        t.home_x_ = x;
        t.home_y_ = y;
    }
    static void set_cooldown(Tower& t, double seconds) { t.cooldown_ = seconds; }
    static void set_kills(Tower& t, int kills) { t.kills_ = kills; }
    static void set_invested(Tower& t, int gold) { t.invested_ = gold; }
};

}  // namespace orvel
