#include "tools/simulator.hpp"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "game/forecast.hpp"
#include "game/frame_time.hpp"

namespace orvel::tools {

namespace {

std::string kind_of_killer(const Enemy& enemy) {
    if (const std::shared_ptr<Tower> killer = enemy.killed_by().lock()) return killer->type();
    return "other";
}

// The log without its last tick: the game as it stood before that tick.
GameLog without_last_tick(GameLog log) {
    if (!log.ticks.empty() && --log.ticks.back().count == 0) log.ticks.pop_back();
    return log;
}

// The log up to the first early start logged from `from` on: the game as it
// stood just before that command.
GameLog before_early_start(GameLog log, std::size_t from) {
    for (std::size_t i = from; i < log.commands.size(); ++i) {
        if (std::holds_alternative<StartWaveEarly>(log.commands[i].command)) {
            log.commands.resize(i);
            break;
        }
    }
    return log;
}

// The forecasts of one game's waves, each made when its wave started and
// completed when it ended.
class WaveForecasts {
public:
    // The wave that starts now, forecast from `before`, the log of the game
    // just before its start; the commands after `commands_so_far` count as
    // given during it.
    void started(const GameLog& before, std::size_t commands_so_far) {
        pending_.reset();
        const std::optional<WaveForecast> forecast = forecast_next_wave(before);
        if (!forecast) return;
        pending_ = ForecastRow{.wave = forecast->wave,
                               .museum_before = forecast->museum_before,
                               .forecast_min = forecast->museum_min,
                               .forecast_max = forecast->museum_max};
        commands_from_ = commands_so_far;
    }
    // The wave under way ended (cleared, or the museum fell).
    void ended(const GameState& game, std::vector<ForecastRow>& rows) {
        if (!pending_) return;
        pending_->museum_after = game.museum_hp();
        pending_->commands_in_wave = static_cast<int>(game.log().commands.size() - commands_from_);
        rows.push_back(*pending_);
        pending_.reset();
    }

private:
    std::optional<ForecastRow> pending_;
    std::size_t commands_from_ = 0;
};

}  // namespace

GameReport play_game(const SimOptions& options, const TickObserver& observe) {
    const std::string& map_id = options.map ? options.map->id : campus_layout().id;
    std::unique_ptr<Strategy> strategy = make_strategy(options.strategy, map_id);
    if (!strategy) throw std::invalid_argument("no strategy " + options.strategy + " on the map " + map_id);

    // Every draw of this game comes from its own seeded source, so its log replays it.
    GameState game{GameOptions{.map = options.map ? std::make_shared<const CampusMap>(*options.map) : nullptr,
                               .difficulty = options.difficulty,
                               .gold = options.gold,
                               .total_waves = options.total_waves,
                               .seed = options.seed,
                               .start_date = options.start_date}};

    GameReport report;
    report.seed = options.seed;
    report.strategy = strategy->name();
    report.map = map_id;
    report.difficulty = options.difficulty;

    // The strategy acts once a frame, as a player between frames; the frame's
    // time is cut into ticks as the game program cuts it.
    const FrameTicks frame = frame_ticks(options.dt);
    // One tick's result and events at a time, their room kept from tick to tick.
    TickResult tick;
    std::vector<GameEvent> events;
    WaveForecasts forecasts;
    while (game.playing() && game.time() < options.time_limit) {
        const int wave_before_act = game.wm().current;
        const std::size_t commands_before_act = game.log().commands.size();
        strategy->act(game);
        if (options.forecast && game.wm().current != wave_before_act) {
            const GameLog before = before_early_start(game.log(), commands_before_act);
            forecasts.started(before, before.commands.size() + 1);
        }
        for (int i = 0; i < frame.count && game.playing(); ++i) {
            const int wave_before_tick = game.wm().current;
            game.update(frame.dt, tick);
            ++report.ticks;
            if (options.forecast && game.wm().current != wave_before_tick) {
                forecasts.started(without_last_tick(game.log()), game.log().commands.size());
            }
            game.drain_events(events);
            for (const GameEvent& event : events) {
                if (const auto* killed = event.get_if<EnemyKilledEvent>()) {
                    ++report.kills[kind_of_killer(*killed->enemy)];
                } else if (event.is<MuseumDamageEvent>()) {
                    ++report.leaks;
                } else if (const auto* cleared = event.get_if<WaveClearedEvent>()) {
                    report.waves.push_back({cleared->wave, game.time(), game.gold(), game.score(), game.museum_hp(),
                                            static_cast<int>(game.towers().size()), report.leaks});
                    if (options.forecast) forecasts.ended(game, report.forecasts);
                } else if (event.is<GameoverEvent>()) {
                    if (options.forecast) forecasts.ended(game, report.forecasts);
                }
            }
            if (observe) observe(game, tick, events);
        }
        if (options.endless && game.status() == GameStatus::victory) game.continue_endless();
    }

    report.status = game.status();
    report.endless = game.endless();
    report.wave = game.wm().current;
    report.score = game.score();
    report.gold = game.gold();
    report.museum_hp = game.museum_hp();
    report.max_museum_hp = game.max_museum_hp();
    report.time = game.time();
    report.stats = game.stats();
    report.log = game.log();
    return report;
}

std::string format_wave(const WaveReport& wave, int max_museum_hp) {
    char line[200];
    std::snprintf(line, sizeof line,
                  "wave %2d cleared at %7.1f s: gold %5d, score %7d, museum %2d/%d, towers %2d, leaks %d", wave.wave,
                  wave.time, wave.gold, wave.score, wave.museum_hp, max_museum_hp, wave.towers, wave.leaks);
    return line;
}

std::string_view result_text(GameStatus status) {
    switch (status) {
    case GameStatus::victory: return "victory";
    case GameStatus::gameover: return "defeat";
    case GameStatus::playing: return "unfinished";
    }
    return "unfinished";
}

std::string format_summary(const GameReport& report, int game_number) {
    // Normal games read as they did before there were levels.
    std::string players = report.strategy;
    if (report.difficulty != Difficulty::normal) players += ", " + std::string(to_string(report.difficulty));
    if (report.map != campus_layout().id) players += ", map " + report.map;
    if (report.endless) players += ", endless after the victory";
    char head[240];
    std::snprintf(head, sizeof head,
                  "game %d (seed %llu, %s): %s at wave %d, score %d, gold %d, leaks %d, time %.1f s, kills",
                  game_number, static_cast<unsigned long long>(report.seed), players.c_str(),
                  std::string(result_text(report.status)).c_str(), report.wave, report.score, report.gold, report.leaks, report.time);
    std::string line = head;
    bool any = false;
    // Tower kinds in shop order, then whatever else killed.
    for (const std::string& kind : TOWER_TYPES.keys()) {
        const auto found = report.kills.find(kind);
        if (found == report.kills.end()) continue;
        line += " " + kind + " " + std::to_string(found->second);
        any = true;
    }
    if (const auto other = report.kills.find("other"); other != report.kills.end()) {
        line += " other " + std::to_string(other->second);
        any = true;
    }
    if (!any) line += " none";
    return line;
}

void print_game(std::ostream& out, const GameReport& report, int game_number) {
    for (const WaveReport& wave : report.waves) out << format_wave(wave, report.max_museum_hp) << '\n';
    out << format_summary(report, game_number) << '\n';
}

}  // namespace orvel::tools
