#pragma once
// One game, from its first second to victory or defeat: the map, the wave
// manager, towers, barricades and enemies, gold, score, the kill combo and the
// museum. `update(dt)` advances everything by one tick; the player's commands
// (commands.cpp) act on it between ticks. What happens is reported through an
// event queue that the application drains once per frame. Everything else
// reads what it holds and never writes it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/barricade.hpp"
#include "game/campus_map.hpp"
#include "game/command.hpp"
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

    // ---- What the game holds, to read: it changes only through the
    // operations below (the commands and the tick). ----

    const std::shared_ptr<const CampusMap>& map() const { return map_; }
    Difficulty difficulty() const { return difficulty_; }
    int gold() const { return gold_; }  // this, the hit points and the interest start as GameOptions says
    int museum_hp() const { return museum_hp_; }
    int max_museum_hp() const { return max_museum_hp_; }
    int score() const { return score_; }
    int combo() const { return combo_; }
    double combo_timer() const { return combo_timer_; }
    // Enemies in spawn order; towers and barricades in placement order.
    const std::vector<std::shared_ptr<Enemy>>& enemies() const { return enemies_; }
    const std::vector<std::shared_ptr<Tower>>& towers() const { return towers_; }
    const std::vector<std::shared_ptr<Barricade>>& barricades() const { return barricades_; }
    GameStatus status() const { return status_; }
    double time() const { return time_; }  // seconds played
    double interest_rate() const { return interest_rate_; }
    int max_interest() const { return max_interest_; }
    const std::vector<GameEvent>& events() const { return events_; }  // the queue, oldest first
    const WaveManager& wm() const { return wm_; }

    bool playing() const { return status_ == GameStatus::playing; }
    // Played on past the victory: the waves come until the museum falls.
    bool endless() const { return endless_; }
    // The last wave was beaten: a victory, or an endless game after one.
    bool won() const { return status_ == GameStatus::victory || endless_; }
    // The waves a game has before its victory (the endless ones come after).
    int total_waves() const { return total_waves_; }
    // The level may still be chosen: no wave has started yet.
    bool difficulty_choosable() const { return playing() && wm_.current == 0; }

    // Every tick and command so far (game_log.hpp), with the result once ended.
    const GameLog& log() const { return log_; }
    // Ticks run so far: the index the next command is logged under.
    std::uint64_t ticks_run() const { return ticks_run_; }

    // For forecasts only: a copy of a game, played ahead, draws from `seed`
    // from now on. Its log then no longer plays it back.
    void reseed_for_forecast(std::uint64_t seed);

    // The game so far in numbers: per wave, per tower, per kind.
    GameStats stats() const;

    // Edge ids closed by alive barricades.
    EdgeSet blocked_edges() const;
    // Threat weights of the spike belts, in placement order. Worked out
    // again only when the belts changed: every spawn asks.
    EdgeThreat spike_threat() const;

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

    // The one way a command acts: logged as given, refused or not, then
    // applied; answers with the result record its kind names.
    CommandResult apply(const Command& command);
    template <PlayerCommand C>
    typename C::Result apply(const C& command) {
        return std::get<typename C::Result>(apply(Command{command}));
    }

    // The same by the ids the player sees; an id no object has names none.
    PlaceTowerResult place_tower(const std::string& type_key, double x, double y);
    PlaceBarricadeResult place_barricade(double x, double y);
    PaidResult upgrade_tower(const std::string& tower_id, UpgradeStat stat);
    RefundResult sell_tower(const std::string& tower_id);
    PaidResult upgrade_barricade(const std::string& bar_id);
    PaidResult repair_barricade(const std::string& bar_id);
    RefundResult sell_barricade(const std::string& bar_id);
    EarlyStartResult start_wave_early();
    // The way a tower picks its target.
    TargetModeResult set_target_mode(const std::string& tower_id, TargetMode mode);
    // Undoes the countdown's last placement or tower upgrade.
    TakeBackResult take_back();
    // Sells a piece built in this countdown for all that went into it.
    RefundResult refund_tower(const std::string& tower_id);
    RefundResult refund_barricade(const std::string& bar_id);
    // After the victory: the countdown to the wave after the last begins.
    ContinueResult continue_endless();

    // A countdown runs: the shop is open before the next wave.
    bool in_countdown() const { return playing() && wm_.in_intermission; }
    // Built in the countdown under way: taken back, or sold, for all its gold.
    bool built_this_countdown(const Tower& tower) const;
    bool built_this_countdown(const Barricade& bar) const;
    // What selling the piece gives now: all its gold while fresh, else the
    // sale value.
    int sale_value(const Tower& tower) const;
    int sale_value(const Barricade& bar) const;
    // What the take-back would undo now; none when there is nothing to undo.
    std::optional<CountdownMoveKind> next_take_back() const;

    // The wave whose shop is open: 1 before wave 1, n while wave n runs,
    // n + 1 in the countdown after it.
    int shop_wave() const;
    // What the two placements would meet at (x, y); changes nothing.
    PlacementCheck check_tower(const std::string& type_key, double x, double y) const;
    PlacementCheck check_barricade(double x, double y) const;

    // First object with that id in list order, or null.
    std::shared_ptr<Tower> find_tower(const std::string& tower_id) const;
    std::shared_ptr<Barricade> find_barricade(const std::string& bar_id) const;
    // Its place in the list, as commands name it; none for an id no object has.
    ListPlace tower_place(const std::string& tower_id) const;
    ListPlace barricade_place(const std::string& bar_id) const;

private:
    friend struct GameTestAccess;  // the tests' hook: sets up games without playing up to them

    GameState(GameOptions options, std::uint64_t seed);

    // The seeded source behind rng_ (null when GameOptions gave a function),
    // kept so that a forecast's copy can seed it anew.
    std::shared_ptr<RandomSource> source_;
    // The game's one random source, shared with the wave manager; declared
    // first so that it exists before the manager takes its copy.
    RandomFn rng_;

    std::shared_ptr<const CampusMap> map_;
    Difficulty difficulty_ = Difficulty::normal;
    int gold_ = 0;
    int museum_hp_ = 0;
    int max_museum_hp_ = 0;
    int score_ = 0;
    int combo_ = 0;
    double combo_timer_ = 0.0;
    std::vector<std::shared_ptr<Enemy>> enemies_;
    std::vector<std::shared_ptr<Tower>> towers_;
    std::vector<std::shared_ptr<Barricade>> barricades_;
    GameStatus status_ = GameStatus::playing;
    bool endless_ = false;
    double time_ = 0.0;
    double interest_rate_ = 0.0;
    int max_interest_ = 0;
    int total_waves_ = 0;
    std::vector<GameEvent> events_;
    WaveManager wm_;

    // Queues an event stamped with the current time.
    template <GameEventPayload P>
    void emit(P payload) { events_.emplace_back(time_, std::move(payload)); }

    // ---- Internal steps of the tick ----
    void _on_kill(const std::shared_ptr<Enemy>& enemy);
    void _damage_museum(int amount);

    // Every change of gold goes through these two, so the statistics see it.
    void earn(GoldSource source, int amount);
    void spend(GoldUse use, int amount);

    // Each command once it is logged (commands.cpp).
    PlaceTowerResult run(const PlaceTower& command);
    PlaceBarricadeResult run(const PlaceBarricade& command);
    PaidResult run(const UpgradeTower& command);
    RefundResult run(const SellTower& command);
    PaidResult run(const UpgradeBarricade& command);
    PaidResult run(const RepairBarricade& command);
    RefundResult run(const SellBarricade& command);
    EarlyStartResult run(const StartWaveEarly& command);
    TargetModeResult run(const SetTargetMode& command);
    TakeBackResult run(const TakeBack& command);
    RefundResult run(const RefundTower& command);
    RefundResult run(const RefundBarricade& command);
    ContinueResult run(const ContinueEndless& command);
    // The command as the log keeps it: a place past the end of its list names none.
    Command as_logged(Command command) const;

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
    // first few used); kept to reuse its room. Owned by `towers_`, which
    // nothing changes during the tick.
    std::vector<Tower*> acting_towers_;

    // What the player built or bought in the countdown under way, oldest
    // first; emptied when a wave starts.
    struct CountdownMove {
        CountdownMoveKind kind;
        std::shared_ptr<Tower> tower;         // placed or upgraded
        std::shared_ptr<Barricade> barricade;  // placed
        UpgradeStat stat = UpgradeStat::damage;
        int cost = 0;  // of the upgrade
    };
    std::vector<CountdownMove> countdown_moves_;
    void note_move(CountdownMove move);
    // A piece leaves the game: nothing may take it back any more.
    void forget_moves_of(const void* piece);
    // Takes a piece off the map for `refund` gold (a sale, a refund or a
    // take-back), its moves of this countdown with it; returns the refund.
    int take_off(const std::shared_ptr<Tower>& tower, int refund);
    int take_off(const std::shared_ptr<Barricade>& bar, int refund);

    StatsRecorder stats_;
    GameLog log_;
    std::uint64_t ticks_run_ = 0;
};

}  // namespace orvel
