/*
 * Keeps a game's running figures as one row per wave and turns them into a plain GameStats on
 * request. Gold, kills, leaks and lost lives go to the row that open_row() yields, while thorn
 * damage and placed towers are kept for the whole game. wave_started() sets that row's clock going
 * and wave_ended() fixes its closing figures. snapshot() copies the rows, and the GameStats totals
 * are summed anew from that copy on each call.
 */
#include "game/stats.hpp"

#include <algorithm>
#include <utility>

#include "game/tower.hpp"
#include "game/tower_types.hpp"

namespace orvel {

std::string_view to_string(GoldSource source) {
    switch (source) {
    case GoldSource::kills: return "kills";
    case GoldSource::combo: return "combo";
    case GoldSource::early_start: return "early_start";
    case GoldSource::interest: return "interest";
    case GoldSource::sales: return "sales";
    }
    return "";
}

std::string_view to_string(GoldUse use) {
    switch (use) {
    case GoldUse::towers: return "towers";
    case GoldUse::upgrades: return "upgrades";
    case GoldUse::barricades: return "barricades";
    case GoldUse::repairs: return "repairs";
    }
    return "";
}

int WaveStats::leak_count() const {
    int sum = 0;
    for (const auto& [kind, count] : leaks) sum += count;
    return sum;
}

namespace {

// Serves both the int fields and the gold tallies: it needs only += and a Value{} that starts at
// zero.
template <class Value>
Value sum_waves(const std::vector<WaveStats>& waves, Value WaveStats::*field) {
    Value sum{};
    for (const WaveStats& wave : waves) sum += wave.*field;
    return sum;
}

}  // namespace

GoldEarned GameStats::earned() const { return sum_waves(waves, &WaveStats::earned); }
GoldSpent GameStats::spent() const { return sum_waves(waves, &WaveStats::spent); }
int GameStats::kills() const { return sum_waves(waves, &WaveStats::kills); }
int GameStats::lives_lost() const { return sum_waves(waves, &WaveStats::lives_lost); }

int GameStats::leaks() const {
    int sum = 0;
    for (const WaveStats& wave : waves) sum += wave.leak_count();
    return sum;
}

int GameStats::waves_cleared() const {
    return static_cast<int>(std::count_if(waves.begin(), waves.end(), [](const WaveStats& w) { return w.cleared; }));
}

std::vector<KindStats> GameStats::by_kind() const {
    std::vector<KindStats> kinds;
    // Walking the catalogue outside and the towers inside gives catalogue order without a sort.
    // Sold towers count as built too.
    for (const std::string& key : TOWER_TYPES.keys()) {
        KindStats kind{key};
        for (const TowerStats& tower : towers) {
            if (tower.kind != key) continue;
            ++kind.built;
            kind.kills += tower.kills;
            kind.damage += tower.damage;
        }
        if (kind.built > 0) kinds.push_back(std::move(kind));
    }
    return kinds;
}

// The result points into `towers`, so it holds only as long as this GameStats and that vector stay
// unchanged. The strict comparisons leave the earlier tower in place on a full tie.
const TowerStats* GameStats::most_valuable() const {
    const TowerStats* best = nullptr;
    for (const TowerStats& tower : towers) {
        if (!best || tower.damage > best->damage || (tower.damage == best->damage && tower.kills > best->kills))
            best = &tower;
    }
    return best;
}

StatsRecorder::StatsRecorder(int start_gold, int start_lives) : start_gold_(start_gold), start_lives_(start_lives) {}

// Only a cleared row is closed: gold earned after wave 3 is cleared opens row 4, but after a loss
// the last row goes on collecting. The reference is good until the next row is added, which may
// move them all.
StatsRecorder::Row& StatsRecorder::open_row() {
    if (rows_.empty() || rows_.back().stats.cleared) {
        Row row;
        row.stats.wave = rows_.empty() ? 1 : rows_.back().stats.wave + 1;
        rows_.push_back(std::move(row));
    }
    return rows_.back();
}

void StatsRecorder::earned(GoldSource source, int amount) { open_row().stats.earned[source] += amount; }
void StatsRecorder::spent(GoldUse use, int amount) { open_row().stats.spent[use] += amount; }
void StatsRecorder::killed() { ++open_row().stats.kills; }
void StatsRecorder::leaked(const std::string& enemy_kind) { ++open_row().stats.leaks[enemy_kind]; }
void StatsRecorder::lost_lives(int amount) { open_row().stats.lives_lost += amount; }
void StatsRecorder::thorns(double hit_points) { thorn_damage_ += hit_points; }

void StatsRecorder::tower_placed(std::shared_ptr<const Tower> tower) { placed_.push_back(std::move(tower)); }

void StatsRecorder::wave_started(int wave, double time) {
    Row& row = open_row();
    // Replaces the number open_row() worked out; what the countdown already recorded stays in the
    // row.
    row.stats.wave = wave;
    row.started = true;
    row.started_at = time;
}

// Call it after the wave's last kill, leak or payment is recorded: once `cleared` is set, the next
// record lands in a new row.
void StatsRecorder::wave_ended(double time, int score, int gold, int lives, bool cleared) {
    Row& row = open_row();
    row.stats.seconds = row.started ? time - row.started_at : 0.0;
    row.stats.score = score;
    row.stats.gold = gold;
    row.stats.lives = lives;
    row.stats.cleared = cleared;
    // Kept apart from `cleared` so that a lost wave, never cleared, still keeps its final figures
    // in later snapshots.
    row.ended = true;
}

GameStats StatsRecorder::snapshot(double time, int score, int gold, int lives,
                                  const std::vector<std::shared_ptr<Tower>>& standing) const {
    GameStats stats;
    stats.start_gold = start_gold_;
    stats.start_lives = start_lives_;
    stats.thorn_damage = thorn_damage_;
    for (const Row& row : rows_) {
        WaveStats wave = row.stats;
        if (!row.ended) {
            // A wave started at 40.0 and read at 55.0 shows 15 seconds.
            wave.seconds = row.started ? time - row.started_at : 0.0;
            wave.score = score;
            wave.gold = gold;
            wave.lives = lives;
        }
        stats.waves.push_back(std::move(wave));
    }
    for (const auto& tower : placed_) {
        const bool sold = std::none_of(standing.begin(), standing.end(),
                                       [&](const std::shared_ptr<Tower>& t) { return t.get() == tower.get(); });
        stats.towers.push_back(
            {tower->id(), tower->type(), tower->level(), tower->kills(), tower->damage_dealt(), sold});
    }
    return stats;
}

}  // namespace orvel
