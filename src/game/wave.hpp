#pragma once
// The wave manager: the countdown before the first wave and between waves, the
// make-up of every wave as a shuffled spawn queue, and the spawning itself
// (route, wave-scaled stats, the enemy).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/campus_map.hpp"
#include "game/enemy_types.hpp"
#include "game/enum_text.hpp"
#include "game/random.hpp"
#include "game/types.hpp"

namespace orvel {

class Enemy;

// One enemy still to spawn; `delay` is how long the next one must wait after it.
struct SpawnEntry {
    std::string type;   // enemy kind key, e.g. "freshman"
    double delay = 0.0; // seconds
    friend bool operator==(const SpawnEntry&, const SpawnEntry&) = default;
};

// How many enemies of one kind a wave holds.
struct KindCount {
    std::string kind;  // enemy kind key
    int count = 0;
    friend bool operator==(const KindCount&, const KindCount&) = default;
};

// The make-up of wave `w` by kind, in the order the kinds are first composed
// (the boss first). Draws nothing: the shuffle changes the order, not the counts.
std::vector<KindCount> wave_makeup(int w);

// What `start_next` reports about the wave it started.
struct WaveStart {
    int wave = 0;  // number of the wave just started
    int count = 0; // entries in its queue
    int early = 0; // early-start bonus: two gold per whole second of countdown left
    friend bool operator==(const WaveStart&, const WaveStart&) = default;
};

// Whether the countdown to the next wave runs or a wave is under way.
enum class WavePhase { intermission, active };
inline constexpr EnumText<WavePhase, 2> WAVE_PHASE_TEXT{{
    {WavePhase::intermission, "intermission"},
    {WavePhase::active, "active"},
}};
constexpr const auto& enum_text(WavePhase) { return WAVE_PHASE_TEXT; }

// What the HUD shows. During an intermission `remaining` is set; during a
// running wave (and after the last one) `spawned` and `total` are.
struct WaveProgress {
    WavePhase phase = WavePhase::intermission;
    int wave = 0;                     // last wave started (0 before wave 1)
    std::optional<double> remaining;  // seconds of countdown left, never below 0
    std::optional<int> spawned;       // entries spawned so far in this wave
    std::optional<int> total;         // entries in this wave
};

// The outcome of one tick of the manager.
struct WaveTickResult {
    std::vector<std::shared_ptr<Enemy>> spawned; // enemies created this tick, in spawn order
    std::optional<WaveStart> started;            // the wave that began this tick, if any
};

class WaveManager {
public:
    using BlockedFn = std::function<EdgeSet()>;     // edge ids closed by live barricades
    using ThreatFn = std::function<EdgeThreat()>;   // spike threat per edge

    static constexpr int DEFAULT_TOTAL_WAVES = 25;
    static constexpr double DEFAULT_FIRST_PREP = 18.0;
    static constexpr double DEFAULT_INTERMISSION = 7.0;
    static constexpr double FIRST_SPAWN_DELAY = 4.0;  // wave 1 gives the player a moment
    static constexpr double LATER_SPAWN_DELAY = 0.15;
    static constexpr double EARLY_GOLD_PER_SECOND = 2.0;

    // Empty `get_blocked` / `get_threat` mean no closed edges / no threat.
    // The map must outlive the manager and every enemy it spawns.
    explicit WaveManager(const CampusMap& cmap, int total_waves = DEFAULT_TOTAL_WAVES,
                         double first_prep = DEFAULT_FIRST_PREP, double intermission = DEFAULT_INTERMISSION,
                         BlockedFn get_blocked = {}, ThreatFn get_threat = {}, RandomFn rng = shared_rng());

    // The shuffled spawn queue of wave `w` (boss entries first); draws from `rng`.
    std::vector<SpawnEntry> compose(int w);

    // Starts the next wave; absent while a wave runs or when none is left.
    std::optional<WaveStart> start_next();

    // Ends the running wave: an intermission follows, or the end after the last wave.
    void begin_intermission();

    // Ends the running wave once its queue is empty; false (and no change) otherwise.
    bool notify_cleared();

    // Advances countdowns and spawns every entry that falls due within `dt`.
    WaveTickResult update(double dt);

    WaveProgress progress() const;

    // Stats of one enemy of `type_key` spawned in `wave`: the wave's scaling,
    // then the level's factor on hit points.
    EnemyOverrides enemy_stats(const std::string& type_key, int wave) const;

    // What is coming: in a countdown the whole next wave, during a wave what
    // is still to spawn; empty once nothing more will come. Changes nothing
    // and draws nothing.
    std::vector<KindCount> upcoming() const;

    const CampusMap* map = nullptr; // shared, not owned
    int current = 0;                // last wave started
    bool active = false;            // a wave is spawning or waiting to be cleared
    std::vector<SpawnEntry> queue;  // still to spawn, front first
    double spawn_timer = 0.0;       // a spawn is due at <= 0
    double first_prep = DEFAULT_FIRST_PREP;
    double intermission_dur = DEFAULT_INTERMISSION;
    double intermission_left = DEFAULT_FIRST_PREP;
    bool in_intermission = true;
    int spawned = 0;                // entries spawned in the current wave
    int in_wave = 0;                // entries composed for the current wave
    int total = DEFAULT_TOTAL_WAVES;
    bool completed = false;
    double enemy_hp_factor = 1.0;   // the level's; 1 leaves the scaled hit points alone
    std::vector<double> hp_eases;   // the level's ease of wave w's hit points at w - 1 (wave_ease.hpp); empty: none
    BlockedFn get_blocked;
    ThreatFn get_threat;
    RandomFn rng;

private:
    // Route and stats for one entry; null when no route exists at all.
    std::shared_ptr<Enemy> spawn_entry(const SpawnEntry& entry);

    // The invasion routes of the last spawn and what they were worked out
    // for: the next spawn draws among them again while nothing changed.
    struct RouteMemo {
        const CampusMap* map = nullptr;
        EdgeSet blocked;
        EdgeThreat threat;
        CampusMap::InvasionRoutes routes;
    };
    std::optional<RouteMemo> routes_;
    const CampusMap::InvasionRoutes& invasion_routes(const EdgeSet& blocked, const EdgeThreat& threat);
};

}  // namespace orvel
