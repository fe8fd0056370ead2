#include "tools/simulator.hpp"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "game/frame_time.hpp"

namespace orvel::tools {

namespace {

std::string kind_of_killer(const Enemy& enemy) {
    if (const std::shared_ptr<Tower> killer = enemy.killed_by().lock()) return killer->type();
    return "other";
}

}  // namespace

GameReport play_game(const SimOptions& options, const TickObserver& observe) {
    std::unique_ptr<Strategy> strategy = make_strategy(options.strategy);
    if (!strategy) throw std::invalid_argument("unknown strategy: " + options.strategy);

    // Every draw of this game comes from its own seeded source, so its log replays it.
    GameState game{GameOptions{.difficulty = options.difficulty,
                               .gold = options.gold,
                               .total_waves = options.total_waves,
                               .seed = options.seed,
                               .start_date = options.start_date}};

    GameReport report;
    report.seed = options.seed;
    report.strategy = strategy->name();
    report.difficulty = options.difficulty;

    // The strategy acts once a frame, as a player between frames; the frame's
    // time is cut into ticks as the game program cuts it.
    const FrameTicks frame = frame_ticks(options.dt);
    // One tick's result and events at a time, their room kept from tick to tick.
    TickResult tick;
    std::vector<GameEvent> events;
    while (game.playing() && game.time() < options.time_limit) {
        strategy->act(game);
        for (int i = 0; i < frame.count && game.playing(); ++i) {
            game.update(frame.dt, tick);
            ++report.ticks;
            game.drain_events(events);
            for (const GameEvent& event : events) {
                if (const auto* killed = event.get_if<EnemyKilledEvent>()) {
                    ++report.kills[kind_of_killer(*killed->enemy)];
                } else if (event.is<MuseumDamageEvent>()) {
                    ++report.leaks;
                } else if (const auto* cleared = event.get_if<WaveClearedEvent>()) {
                    report.waves.push_back({cleared->wave, game.time(), game.gold(), game.score(), game.museum_hp(),
                                            static_cast<int>(game.towers().size()), report.leaks});
                }
            }
            if (observe) observe(game, tick, events);
        }
    }

    report.status = game.status();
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
