#pragma once
// The test hook of GameState: writes what otherwise only the game itself
// writes and runs its internal steps, so that a test or benchmark can set up
// a situation directly instead of playing up to it. Never included by the game.

#include <memory>
#include <utility>
#include <vector>

#include "game/state.hpp"

namespace orvel {

struct GameTestAccess {
    static void set_gold(GameState& g, int gold) { g.gold_ = gold; }
    static void set_museum_hp(GameState& g, int hp) { g.museum_hp_ = hp; }
    static void set_score(GameState& g, int score) { g.score_ = score; }
    static void set_combo(GameState& g, int combo) { g.combo_ = combo; }
    static void set_combo_timer(GameState& g, double seconds) { g.combo_timer_ = seconds; }
    static void set_status(GameState& g, GameStatus status) { g.status_ = status; }
    static void set_time(GameState& g, double seconds) { g.time_ = seconds; }
    // Another campus under the same game, for drawing only: the wave manager
    // still walks the old one.
    static void set_map(GameState& g, std::shared_ptr<const CampusMap> map) { g.map_ = std::move(map); }

    static std::vector<std::shared_ptr<Enemy>>& enemies(GameState& g) { return g.enemies_; }
    static std::vector<std::shared_ptr<Tower>>& towers(GameState& g) { return g.towers_; }
    static std::vector<std::shared_ptr<Barricade>>& barricades(GameState& g) { return g.barricades_; }
    static WaveManager& wm(GameState& g) { return g.wm_; }
    static GameLog& log(GameState& g) { return g.log_; }

    // Queues an event as the game would, stamped with its time.
    template <GameEventPayload P>
    static void emit(GameState& g, P payload) { g.emit(std::move(payload)); }
    static void on_kill(GameState& g, const std::shared_ptr<Enemy>& enemy) { g._on_kill(enemy); }
    static void damage_museum(GameState& g, int amount) { g._damage_museum(amount); }
};

}  // namespace orvel
