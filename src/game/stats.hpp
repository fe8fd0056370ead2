#pragma once
// The story of one game in numbers: what each wave cost and brought, and what
// each tower did. The game state records it as things happen
// (StatsRecorder); readers such as the end screen and the simulator's table
// get a plain copy (GameStats) that holds no game objects.
//
// A wave's row runs from the end of the wave before it (or the start of the
// game) to its own end, so the building done in a countdown counts toward the
// wave it was built for. Its `seconds` are those of the wave itself, from its
// start to its last enemy or to the museum's fall.

#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvel {

class Tower;

// Where gold comes from. Kill gold includes the convert bonus of the kind that
// turns kills into more gold; the combo bonus is counted apart.
enum class GoldSource { kills, combo, early_start, interest, sales };
inline constexpr std::size_t GOLD_SOURCE_COUNT = 5;
inline constexpr std::array<GoldSource, GOLD_SOURCE_COUNT> GOLD_SOURCES{
    GoldSource::kills, GoldSource::combo, GoldSource::early_start, GoldSource::interest, GoldSource::sales};
// "kills", "combo", "early_start", "interest", "sales".
std::string_view to_string(GoldSource source);

// Where gold goes: new towers, tower upgrades, barricades (new ones and their
// tier upgrades), barricade repairs.
enum class GoldUse { towers, upgrades, barricades, repairs };
inline constexpr std::size_t GOLD_USE_COUNT = 4;
inline constexpr std::array<GoldUse, GOLD_USE_COUNT> GOLD_USES{GoldUse::towers, GoldUse::upgrades,
                                                               GoldUse::barricades, GoldUse::repairs};
// "towers", "upgrades", "barricades", "repairs".
std::string_view to_string(GoldUse use);

// Gold counted per source or per use.
template <class Key, std::size_t N>
struct GoldTally {
    std::array<int, N> amounts{};

    int& operator[](Key key) { return amounts[static_cast<std::size_t>(key)]; }
    int operator[](Key key) const { return amounts[static_cast<std::size_t>(key)]; }
    int total() const {
        int sum = 0;
        for (int amount : amounts) sum += amount;
        return sum;
    }
    GoldTally& operator+=(const GoldTally& other) {
        for (std::size_t i = 0; i < N; ++i) amounts[i] += other.amounts[i];
        return *this;
    }
    friend bool operator==(const GoldTally&, const GoldTally&) = default;
};
using GoldEarned = GoldTally<GoldSource, GOLD_SOURCE_COUNT>;
using GoldSpent = GoldTally<GoldUse, GOLD_USE_COUNT>;

// One wave's row.
struct WaveStats {
    int wave = 0;             // 1-based
    bool cleared = false;     // its last enemy is gone
    double seconds = 0.0;     // from its start to its end (or to now while it runs); 0 before it starts
    int lives_lost = 0;       // museum hit points actually taken
    int kills = 0;            // enemies paid for
    std::map<std::string, int> leaks;  // enemy kind key -> enemies that reached the museum
    GoldEarned earned;
    GoldSpent spent;
    // At the wave's end, or now while it runs:
    int score = 0;
    int gold = 0;
    int lives = 0;

    int leak_count() const;
    friend bool operator==(const WaveStats&, const WaveStats&) = default;
};

// One tower placed during the game, sold or not.
struct TowerStats {
    std::string id;    // "t<n>"
    std::string kind;  // key of TOWER_TYPES
    int level = 1;
    int kills = 0;
    double damage = 0.0;  // hit points it removed from enemies
    bool sold = false;
    friend bool operator==(const TowerStats&, const TowerStats&) = default;
};

// Every tower of one kind together.
struct KindStats {
    std::string kind;
    int built = 0;
    int kills = 0;
    double damage = 0.0;
    friend bool operator==(const KindStats&, const KindStats&) = default;
};

struct GameStats {
    int start_gold = 0;
    int start_lives = 0;
    std::vector<WaveStats> waves;    // in wave order
    std::vector<TowerStats> towers;  // in placement order
    double thorn_damage = 0.0;       // hit points barricade thorns removed from enemies

    GoldEarned earned() const;
    GoldSpent spent() const;
    int kills() const;
    int leaks() const;
    int lives_lost() const;
    int waves_cleared() const;
    // Kinds that were built, in catalogue order.
    std::vector<KindStats> by_kind() const;
    // The tower that removed the most hit points (then the one with most
    // kills, then the earliest placed); null when none was built.
    const TowerStats* most_valuable() const;
};

// Kept by the game state; every change of gold, every kill, leak and wave
// boundary passes through it.
class StatsRecorder {
public:
    StatsRecorder(int start_gold, int start_lives);

    void earned(GoldSource source, int amount);
    void spent(GoldUse use, int amount);
    void killed();
    void leaked(const std::string& enemy_kind);
    void lost_lives(int amount);
    void thorns(double hit_points);
    // The tower is kept readable after a sale, for its counts.
    void tower_placed(std::shared_ptr<const Tower> tower);
    void wave_started(int wave, double time);
    // `cleared` false: the game was lost in this wave.
    void wave_ended(double time, int score, int gold, int lives, bool cleared);

    // A plain copy; the row still open gets the values of now. `standing`
    // holds the towers not sold.
    GameStats snapshot(double time, int score, int gold, int lives,
                       const std::vector<std::shared_ptr<Tower>>& standing) const;

private:
    struct Row {
        WaveStats stats;
        double started_at = 0.0;
        bool started = false;
        bool ended = false;
    };
    // The row that collects what happens now; opens the next one after a clear.
    Row& open_row();

    int start_gold_;
    int start_lives_;
    std::vector<Row> rows_;
    std::vector<std::shared_ptr<const Tower>> placed_;
    double thorn_damage_ = 0.0;
};

}  // namespace orvel
