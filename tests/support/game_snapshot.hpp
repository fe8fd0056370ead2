#pragma once
// The whole game state, written exactly (floats in hexadecimal): two games
// that played alike print alike. Ids are left out: their counters run on from
// game to game.

#include <sstream>
#include <string>

#include "game/state.hpp"

namespace orvel::testing {

inline std::string whole_state(const GameState& g) {
    std::ostringstream out;
    out << std::hexfloat;
    out << "gold " << g.gold() << " score " << g.score() << " museum " << g.museum_hp() << " combo " << g.combo() << ' '
        << g.combo_timer() << " time " << g.time() << " playing " << g.playing() << '\n';
    const WaveManager& wm = g.wm();
    out << "wave " << wm.current << ' ' << wm.active << ' ' << wm.queue.size() << ' ' << wm.spawn_timer << ' '
        << wm.intermission_left << ' ' << wm.in_intermission << ' ' << wm.spawned << ' ' << wm.completed << '\n';
    for (const auto& e : g.enemies())
        out << e->type() << ' ' << e->x() << ' ' << e->y() << ' ' << e->hp() << ' ' << e->distance() << ' '
            << e->slow() << ' ' << e->slow_timer() << ' ' << e->stun_timer() << ' ' << e->bash_cd() << ' '
            << e->flight_seg() << ' ' << e->flight_t() << '\n';
    for (const auto& t : g.towers())
        out << t->type() << ' ' << t->x() << ' ' << t->y() << ' ' << t->cooldown() << ' ' << t->kills() << ' '
            << t->orbit_angle()
            << ' ' << to_string(t->target_mode()) << ' ' << t->level() << '\n';
    for (const auto& b : g.barricades()) out << b->edge_id() << ' ' << b->hp() << ' ' << b->tier() << '\n';
    return out.str();
}

}  // namespace orvel::testing
