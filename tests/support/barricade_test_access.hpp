#pragma once
// The test hook of Barricade: writes what otherwise only the barricade itself
// writes, so that a test or benchmark can set up a situation directly instead
// of playing up to it. Never included by the game.

#include "game/barricade.hpp"

namespace orvel {

struct BarricadeTestAccess {
    static void place(Barricade& b, double x, double y) {
        b.x_ = x;
        b.y_ = y;
    }
    // Hit points as they stand after damage, without a blow: no thorns, and
    // the barricade stays standing even at zero.
    static void set_hp(Barricade& b, double hp) { b.hp_ = hp; }
};

}  // namespace orvel
