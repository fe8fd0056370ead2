/*
 * Builds one repeatable scene from loop indices and a fixed-seed random source, so that pictures
 * of it can be compared from run to run. along_edge turns an index and a fraction into a map
 * point, and fill_busy_scene uses it for enemies, towers, barricades, bursts and texts, with a
 * different stride for each so that they land on different edges. Enemies enter through the
 * state's own add_enemy, while towers and barricades are pushed straight into its lists. The
 * streaks come after both, because they are read back from those lists.
 */
#pragma once
// A busy moment of play for the drawing tests and the screenshot: enemies of
// every kind spread along the roads, towers of every kind beside them,
// barricades, sparks, floating texts and a toast. Any count works, 0 included.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../support/barricade_test_access.hpp"
#include "../support/enemy_test_access.hpp"
#include "../support/game_test_access.hpp"
#include "game/state.hpp"
#include "game/tower_types.hpp"
#include "view/renderer.hpp"

namespace orvel::test {

inline const std::vector<std::string> ENEMY_KINDS{"freshman", "athlete", "professor", "swarm", "glider",
                                                  "balloon",  "shield",  "car",       "boss"};

// A point a fraction `t` along edge `index` of the map.
inline Point along_edge(const CampusMap& map, std::size_t index, double t) {
    // The index wraps round the edge list, so callers can pass any number, but the map needs at
    // least one edge.
    const Edge& e = map.edges[index % map.edges.size()];
    const Point& a = map.nodes.at(e.a);
    const Point& b = map.nodes.at(e.b);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

inline void fill_busy_scene(GameState& state, Renderer& renderer, UiState& ui, int enemies = 100, int towers = 30,
                            int barricades = 5, int particles = 200, int floats = 20) {
    const CampusMap& map = *state.map();
    for (int i = 0; i < enemies; ++i) {
        auto enemy = state.add_enemy(ENEMY_KINDS[static_cast<std::size_t>(i) % ENEMY_KINDS.size()], 3);
        // The fraction runs from 0.1 to 0.892, which keeps enemies off the nodes; i = 3 gives 111
        // % 100 = 11, so 0.188.
        const Point p = along_edge(map, static_cast<std::size_t>(i) * 7, 0.1 + 0.8 * ((i * 37) % 100) / 100.0);
        EnemyTestAccess::place(*enemy, p.x, p.y);
        if (i % 3 == 0) EnemyTestAccess::set_hp(*enemy, enemy->max_hp() * 0.6);
    }
    std::vector<std::string> kinds;
    for (const auto& [key, type] : TOWER_TYPES) kinds.push_back(key);
    for (int i = 0; i < towers; ++i) {
        const Point p = along_edge(map, static_cast<std::size_t>(i) * 5 + 3, 0.5);
        const double side = (i % 2 == 0) ? 34.0 : -34.0;
        GameTestAccess::towers(state).push_back(std::make_shared<Tower>(kinds[static_cast<std::size_t>(i) % kinds.size()], p.x + side,
                                                       p.y + side * 0.5));
    }
    for (int i = 0; i < barricades; ++i) {
        const std::size_t edge = static_cast<std::size_t>(i) * 4 + 1;
        const Point p = along_edge(map, edge, 0.35);
        auto bar = std::make_shared<Barricade>(map.edges[edge % map.edges.size()].id, p.x, p.y);
        // The tiers cycle through 0, 1, 2 and 3 upgrades. The third barricade is hurt only
        // afterwards, so its 40% is of the upgraded maximum.
        for (int k = 0; k < i % 4; ++k) bar->upgrade();
        if (i == 2) BarricadeTestAccess::set_hp(*bar, bar->max_hp() * 0.4);
        GameTestAccess::barricades(state).push_back(bar);
    }
    RandomSource source(11);
    // Integer division: 200 gives 20 bursts, and fewer than 10 gives none.
    for (int i = 0; i < particles / 10; ++i) {
        const Point p = along_edge(map, static_cast<std::size_t>(i) * 3, 0.4);
        renderer.burst(p.x, p.y, i % 2 ? Rgb{255, 180, 60} : Rgb{120, 220, 255}, 10, 1.0, source.fn());
    }
    for (int i = 0; i < floats; ++i) {
        const Point p = along_edge(map, static_cast<std::size_t>(i) * 2, 0.6);
        std::string reward = "+";
        reward += std::to_string(10 + i);
        renderer.float_text(p.x, p.y - 20, reward);
    }
    // Streaks from the first towers to every third enemy, as many as both lists allow.
    const std::size_t streaks = std::min({std::size_t{8}, state.towers().size(), state.enemies().size()});
    for (std::size_t i = 0; i < streaks; ++i) {
        const auto& tower = state.towers()[i];
        // With no enemies streaks is 0, so this modulo is not reached.
        const auto& enemy = state.enemies()[(i * 3) % state.enemies().size()];
        renderer.spawn_projectile(tower->x(), tower->y(), enemy->x(), enemy->y(), tower->kind().color);
    }
    renderer.update_fx(0.05, source.fn());
    ui.toast = Toast{"Wave 3 시작!", 1.5};
    // Picks the fifth tower, or the last when there are fewer; with no towers the selection is
    // left as it was.
    if (!state.towers().empty()) ui.selected_tower = state.towers()[std::min<std::size_t>(4, state.towers().size() - 1)];
}

}  // namespace orvel::test
