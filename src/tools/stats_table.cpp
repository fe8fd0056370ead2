/*
 * Turns a game's statistics into an aligned text table and into two kinds of CSV. Each formatter
 * builds one string, mostly through the printf-style helper, and neither writes to a stream nor
 * keeps state between calls. The CSV headings and rows come from separate functions, so rows of
 * several games can follow one heading, but the two must list their columns in the same order.
 */
#include "tools/stats_table.hpp"

#include <cstdio>

#include "game/enemy_types.hpp"
#include "game/forecast.hpp"

namespace orvel::tools {

namespace {

template <class... Args>
std::string printed(const char* format, Args... args) {
    // Longer output is cut to 255 characters, so text of open length is appended outside this
    // helper, as the leak list is.
    char line[256];
    std::snprintf(line, sizeof line, format, args...);
    return line;
}

// "freshman 2, boss 1" in catalogue order; "-" when nothing leaked.
std::string leak_list(const WaveStats& wave) {
    std::string text;
    // Walking the catalogue rather than the wave's own map fixes the order; a kind missing from
    // the catalogue would not be shown.
    for (const std::string& kind : ENEMY_TYPES.keys()) {
        const auto found = wave.leaks.find(kind);
        if (found == wave.leaks.end()) continue;
        if (!text.empty()) text += ", ";
        text += kind + " " + std::to_string(found->second);
    }
    return text.empty() ? "-" : text;
}

}  // namespace

std::string format_stats_table(const GameStats& stats, Difficulty level) {
    // The heading is spaced by hand to the field widths in the row format below: "wave  seconds"
    // is 13 characters, as is "%4d %8.1f". Change both together.
    std::string text =
        "wave  seconds  lost  kills  leaks   +kill +combo +early   +int  +sale  -tower -upgr  -barr -repair   score  "
        " gold lives    weight  leaked\n";
    for (const WaveStats& w : stats.waves) {
        text += printed("%4d %8.1f %5d %6d %6d  %6d %6d %6d %6d %6d  %6d %5d %6d %7d %7d %6d %5d  ", w.wave,
                        w.seconds, w.lives_lost, w.kills, w.leak_count(), w.earned[GoldSource::kills],
                        w.earned[GoldSource::combo], w.earned[GoldSource::early_start],
                        w.earned[GoldSource::interest], w.earned[GoldSource::sales], w.spent[GoldUse::towers],
                        w.spent[GoldUse::upgrades], w.spent[GoldUse::barricades], w.spent[GoldUse::repairs], w.score,
                        w.gold, w.lives);
        text += printed("%8.0f  ", wave_weight(level, w.wave));
        text += leak_list(w) + "\n";
    }
    for (const KindStats& kind : stats.by_kind()) {
        text += printed("kind %-12s built %2d, kills %4d, damage %.0f\n", kind.kind.c_str(), kind.built, kind.kills,
                        kind.damage);
    }
    // Null leaves the line out.
    if (const TowerStats* best = stats.most_valuable()) {
        text += printed("most valuable: %s (%s, level %d%s), kills %d, damage %.0f\n", best->id.c_str(),
                        best->kind.c_str(), best->level, best->sold ? ", sold" : "", best->kills, best->damage);
    }
    return text;
}

std::string stats_csv_header() {
    std::string text = "game,seed,strategy,wave,cleared,seconds,lives_lost,kills,leaks";
    // This column order is repeated by the loops in stats_csv_rows; a new column has to go into
    // both at the same place.
    for (const std::string& kind : ENEMY_TYPES.keys()) text += ",leaks_" + kind;
    for (GoldSource source : GOLD_SOURCES) text += ",earned_" + std::string(to_string(source));
    for (GoldUse use : GOLD_USES) text += ",spent_" + std::string(to_string(use));
    text += ",score,gold,lives,weight\n";
    return text;
}

std::string stats_csv_rows(const GameStats& stats, int game_number, std::uint64_t seed, const std::string& strategy,
                           Difficulty level) {
    std::string text;
    for (const WaveStats& w : stats.waves) {
        // The strategy is written without quotes, so its name must not contain a comma.
        text += printed("%d,%llu,%s,%d,%d,%.3f,%d,%d,%d", game_number, static_cast<unsigned long long>(seed),
                        strategy.c_str(), w.wave, w.cleared ? 1 : 0, w.seconds, w.lives_lost, w.kills,
                        w.leak_count());
        for (const std::string& kind : ENEMY_TYPES.keys()) {
            const auto found = w.leaks.find(kind);
            // A kind that did not leak still writes 0, which keeps later columns in place: with
            // only two freshmen leaked, the boss column reads 0.
            text += "," + std::to_string(found == w.leaks.end() ? 0 : found->second);
        }
        for (GoldSource source : GOLD_SOURCES) text += "," + std::to_string(w.earned[source]);
        for (GoldUse use : GOLD_USES) text += "," + std::to_string(w.spent[use]);
        text += printed(",%d,%d,%d,%.0f\n", w.score, w.gold, w.lives, wave_weight(level, w.wave));
    }
    return text;
}

std::string forecast_csv_header() {
    return "seed,level,wave,museum_before,forecast_min,forecast_max,museum_after,commands_in_wave\n";
}

std::string forecast_csv_rows(const std::vector<ForecastRow>& rows, std::uint64_t seed, Difficulty level) {
    std::string text;
    // A named string, because "%s" needs a terminated C string that outlives each call.
    const std::string level_name(to_string(level));
    for (const ForecastRow& row : rows) {
        text += printed("%llu,%s,%d,%d,%d,%d,%d,%d\n", static_cast<unsigned long long>(seed), level_name.c_str(),
                        row.wave, row.museum_before, row.forecast_min, row.forecast_max, row.museum_after,
                        row.commands_in_wave);
    }
    return text;
}

}  // namespace orvel::tools
