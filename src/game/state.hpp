#pragma once
// One game, from its first second to victory or defeat: the map, the wave
// manager, towers, barricades and enemies, gold, score, the kill combo and the
// museum. `update(dt)` advances everything by one tick; the player's commands
// (commands.cpp) act on it between ticks. What happens is reported through an
// event queue that the application drains once per frame.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/barricade.hpp"
#include "game/campus_map.hpp"
#include "game/commands.hpp"
#include "game/difficulty.hpp"
#include "game/enemy.hpp"
#include "game/enemy_view.hpp"
#include "game/enum_text.hpp"
#include "game/events.hpp"
#include "game/game_log.hpp"
#include "game/random.hpp"
#include "game/stats.hpp"
#include "game/tower.hpp"
#include "game/types.hpp"
#include "game/wave.hpp"

namespace orvel {

// Where a game stands: under way, lost (the museum fell) or won.
enum class GameStatus { playing, gameover, victory };
inline constexpr EnumText<GameStatus, 3> GAME_STATUS_TEXT{{
    {GameStatus::playing, "playing"},
    {GameStatus::gameover, "gameover"},
    {GameStatus::victory, "victory"},
}};
constexpr const auto& enum_text(GameStatus) { return GAME_STATUS_TEXT; }

// Starting values; every one may be left out (the game itself passes only
// the level):
//     GameState game({.gold = 5000, .total_waves = 3});
struct GameOptions {
    std::shared_ptr<const CampusMap> map{};  // null: a new standard map
    Difficulty difficulty = Difficulty::normal;
    std::optional<int> gold{};       // absent: the level's starting gold
    std::optional<int> museum_hp{};  // absent: the level's museum hit points
    double interest_rate = 0.012;
    int max_interest = 35;
    int total_waves = 25;
    double first_prep = 18.0;
    double intermission = 7.0;
    // Seed of the game's own random source, which makes every draw (wave
    // shuffles, routes, tower orbits); absent: a fresh one from the shared
    // source. Either way the game's log records it.
    std::optional<std::uint64_t> seed{};
    // Tests only: draw from this instead of a seeded source (the game's log
    // then cannot be played back).
    RandomFn rng{};
    // The day the game began, "YYYY-MM-DD", for its log; the core reads no clock.
    std::string start_date{};
};

// What one tick did, besides its events.
struct TickResult {
    std::vector<Shot> shots;                      // in tower order, with their hits
    std::vector<std::shared_ptr<Enemy>> spawned;  // enemies the wave manager made this tick
};

// Kill combo: a chain lapses this long after its last kill.
inline constexpr double COMBO_WINDOW = 2.5;

class GameState {
public:
    explicit GameState(GameOptions options = {});

    // The wave manager calls back into this object, so it never moves: hold
    // it in a std::unique_ptr and replace the whole object for a new game.
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

private:
    GameState(GameOptions options, std::uint64_t seed);

    // The game's one random source, shared with the wave manager; declared
    // first so that it exists before the manager takes its copy.
    RandomFn rng_;

public:

    std::shared_ptr<const CampusMap> map;
    Difficulty difficulty = Difficulty::normal;
    int gold = 0;  // this, the hit points and the interest start as GameOptions says
    int museum_hp = 0;
    int max_museum_hp = 0;
    int score = 0;
    int combo = 0;
    double combo_timer = 0.0;
    std::vector<std::shared_ptr<Enemy>> enemies;        // spawn order
    std::vector<std::shared_ptr<Tower>> towers;         // placement order
    std::vector<std::shared_ptr<Barricade>> barricades; // placement order
    GameStatus status = GameStatus::playing;
    double time = 0.0;                                  // seconds played
    double interest_rate = 0.0;
    int max_interest = 0;
    std::vector<GameEvent> events;                      // the queue, oldest first
    WaveManager wm;

    bool playing() const { return status == GameStatus::playing; }
    // The level may still be chosen: no wave has started yet.
    bool difficulty_choosable() const { return playing() && wm.current == 0; }

    // Every tick and command so far (game_log.hpp), with the result once ended.
    const GameLog& log() const { return log_; }
    // Ticks run so far: the index the next command is logged under.
    std::uint64_t ticks_run() const { return ticks_run_; }

    // The game so far in numbers: per wave, per tower, per kind.
    GameStats stats() const;

    // Edge ids closed by alive barricades.
    EdgeSet blocked_edges() const;
    // Threat weights of the spike belts, in placement order. Worked out
    // again only when the belts changed: every spawn asks.
    EdgeThreat spike_threat() const;

    // Queues an event stamped with the current time.
    template <GameEventPayload P>
    void emit(P payload) { events.emplace_back(time, std::move(payload)); }
    // The queued events, oldest first; leaves the queue empty.
    std::vector<GameEvent> drain_events();
    // The same into `into` (its old contents dropped), trading buffers with
    // the queue: a caller draining every tick into one vector allocates
    // nothing once both have grown.
    void drain_events(std::vector<GameEvent>& into);

    // One tick of `dt` seconds (never clamped); nothing while not playing.
    TickResult update(double dt);
    // The same into `result` (its old contents dropped), reusing its room.
    void update(double dt, TickResult& result);

    // Adds one enemy of a kind and wave outside the wave schedule, with
    // fields overridden; queues no event.
    std::shared_ptr<Enemy> add_enemy(const std::string& type_key, int wave = 1,
                                     const std::optional<EnemyOverrides>& overrides = std::nullopt);

    // ---- Player commands (commands.cpp) ----

    // The wave whose shop is open: 1 before wave 1, n while wave n runs,
    // n + 1 in the countdown after it.
    int shop_wave() const;
    CommandResult place_tower(const std::string& type_key, double x, double y);
    CommandResult place_barricade(double x, double y);
    // What those two would meet at (x, y); changes nothing.
    PlacementCheck check_tower(const std::string& type_key, double x, double y) const;
    PlacementCheck check_barricade(double x, double y) const;
    CommandResult upgrade_tower(const std::string& tower_id, UpgradeStat stat);
    CommandResult sell_tower(const std::string& tower_id);
    CommandResult upgrade_barricade(const std::string& bar_id);
    CommandResult repair_barricade(const std::string& bar_id);
    CommandResult sell_barricade(const std::string& bar_id);
    CommandResult start_wave_early();
    // The way a tower picks its target.
    CommandResult set_target_mode(const std::string& tower_id, TargetMode mode);

    // First object with that id in list order, or null.
    std::shared_ptr<Tower> find_tower(const std::string& tower_id) const;
    std::shared_ptr<Barricade> find_barricade(const std::string& bar_id) const;

    // ---- Internal steps of the tick ----
    void _on_kill(const std::shared_ptr<Enemy>& enemy);
    void _damage_museum(int amount);

private:
    // Every change of gold goes through these two, so the statistics see it.
    void earn(GoldSource source, int amount);
    void spend(GoldUse use, int amount);
    // Logs a command before it runs, refused or not.
    void log_command(LogCommand command);
    std::optional<std::uint32_t> tower_place(const std::string& tower_id) const;
    std::optional<std::uint32_t> barricade_place(const std::string& bar_id) const;

    // The barricades as the enemies meet them this tick.
    const MoveContext& move_context();
    MoveContext move_context_;
    std::vector<std::pair<const Barricade*, bool>> move_context_key_;  // each barricade, and whether it stood

    // Whether the enemy list is as the last tick left it: the same enemies
    // in the same places. Anything else between ticks (a test's hand) makes
    // the towers look afresh.
    bool enemies_as_left() const;
    void remember_enemy_spots();

    // Where each enemy of the list stood when the last tick ended, in list
    // order. The pointers are only compared, never followed.
    struct EnemySpot {
        const Enemy* enemy;
        double x;
        double y;
    };
    std::vector<EnemySpot> enemy_spots_;
    // The farthest one enemy walked or flew in the last tick's moves: how
    // much nearer any of them may have come to a tower since its last look
    // (see Tower::update).
    double enemy_step_ = 0.0;
    // The belts behind the last threat worked out, and that threat.
    mutable std::vector<SpikeSource> spike_sources_;
    mutable EdgeThreat spike_threat_;
    // The enemies as the towers see them this tick; kept to reuse its room.
    EnemyView tower_view_;
    // The towers that act this tick, in list order (room for every tower, the
    // first few used); kept to reuse its room. Owned by `towers`, which
    // nothing changes during the tick.
    std::vector<Tower*> acting_towers_;

    StatsRecorder stats_;
    GameLog log_;
    std::uint64_t ticks_run_ = 0;
};

}  // namespace orvel
