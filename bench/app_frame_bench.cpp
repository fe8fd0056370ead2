// The whole program's costs: start-up to the first presented frame, and one
// frame of a busy wave (tick, events, effects, drawing, present) at 1x and at
// 3x speed, and at 1x in a larger window (the frame scaled to it); the longest
// frame of a late intermission (its save) and of a game's end and record. Run under the
// dummy video driver for the drawing cost alone, or under Xvfb (unset
// SDL_VIDEODRIVER, set DISPLAY) to include the window system.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../tests/support/enemy_test_access.hpp"
#include "../tests/support/game_test_access.hpp"
#include "app/app.hpp"
#include "app/game_log_file.hpp"
#include "assetgen/generate_assets.hpp"
#include "game/enemy_types.hpp"
#include "game/frame_time.hpp"
#include "game/log_player.hpp"
#include "tools/simulator.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include <time.h>
#include <unistd.h>

namespace orvel {
namespace {

namespace fs = std::filesystem;

// A program folder with generated assets, made once.
const fs::path& program_folder_with_assets() {
    static const fs::path root = [] {
        std::string pattern = (fs::temp_directory_path() / "orvel-bench-XXXXXX").string();
        fs::path folder = ::mkdtemp(pattern.data());
        std::ostringstream quiet;
        generate_all(folder, quiet);
        std::atexit([] { std::error_code ec; fs::remove_all(program_folder_with_assets(), ec); });
        return folder;
    }();
    return root;
}

void BM_StartToFirstFrame(benchmark::State& bench) {
    const fs::path& root = program_folder_with_assets();
    for (auto _ : bench) {
        auto app = std::make_unique<App>(root);
        app->frame(0.0);
        bench.PauseTiming();  // shutting down is not part of start-up
        app.reset();
        bench.ResumeTiming();
    }
}

// Towers on ground spots, roofs and roads, of every kind the shop sells.
void build_defence(GameState& game) {
    const std::vector<std::pair<const char*, Point>> towers = {
        {"megaphone", {878, 480}}, {"megaphone", {782, 456}}, {"cryo", {734, 600}},   {"megaphone", {662, 584}},
        {"cryo", {590, 576}},      {"megaphone", {526, 376}}, {"megaphone", {422, 416}}, {"cryo", {438, 248}},
        {"megaphone", {398, 128}}, {"megaphone", {326, 128}}, {"cryo", {662, 416}},    {"megaphone", {710, 304}},
        {"megaphone", {878, 400}}, {"megaphone", {806, 616}}, {"cryo", {302, 536}},    {"megaphone", {230, 496}},
        {"cannon", {619, 323}},    {"cannon", {770, 536}},    {"laser", {920, 445}},   {"laser", {306, 497}},
        {"tesla", {173, 323}},     {"bookCannon", {600, 340}}, {"cannon", {920, 365}}, {"laser", {962, 209}},
        {"patrolDrone", {736, 156}}, {"siegeDrone", {1058, 490}}, {"spikes", {960, 600}}, {"spikes", {733, 553}},
        {"spikes", {340, 180}},    {"gavel", {261, 243}},
    };
    for (const auto& [kind, at] : towers) {
        const TowerOptions options{.range_scale = range_scale(TOWER_TYPES.at(kind), game.map()->scale)};
        GameTestAccess::towers(game).push_back(std::make_shared<Tower>(kind, at.x, at.y, options));
    }
}

void top_up_enemies(GameState& game, std::size_t count) {
    static const char* kinds[] = {"freshman", "athlete", "professor", "swarm", "glider",
                                  "balloon", "shield", "car", "freshman", "athlete"};
    std::size_t i = 0;
    while (game.enemies().size() < count) {
        auto enemy = game.add_enemy(kinds[i % 10], 24);
        EnemyTestAccess::set_distance(*enemy, static_cast<double>((i * 37) % 1400));
        ++i;
    }
}

// Busy frames at the game speed `speed`, in a window of `window` size, on
// the map `maps` choose (the campus when none).
void busy_wave_frames(benchmark::State& bench, int speed, WindowSize window,
                      std::optional<GameMaps> maps = std::nullopt) {
    App app(program_folder_with_assets(), std::nullopt, {}, {}, true, std::move(maps));
    SDL_SetWindowSize(app.sdl_window(), window.width, window.height);
    app.ui.speed = speed;
    GameTestAccess::set_gold(*app.state, 100000);
    build_defence(*app.state);
    app.ui.selected_tower = app.state->towers().front();
    app.ui.show_hof = true;
    app.ui.hof_entries = {HofEntry{"벤치", 12345, 20, true, "2024-05-01", {}, {}}};
    top_up_enemies(*app.state, 100);
    for (int i = 0; i < 30; ++i) app.frame(1.0 / 60);  // effects build up
    for (auto _ : bench) {
        bench.PauseTiming();
        top_up_enemies(*app.state, 100);
        GameTestAccess::set_museum_hp(*app.state, app.state->max_museum_hp());
        app.toast("Wave 24 시작!");
        bench.ResumeTiming();
        app.frame(1.0 / 60);
    }
    bench.counters["enemies"] = static_cast<double>(app.state->enemies().size());
    bench.counters["particles"] = static_cast<double>(app.renderer->particles.size());
    bench.counters["window_w"] = app.screen()->w;
}

// The argument is the game speed: at 3x a frame runs three ticks.
void BM_BusyWaveFrame(benchmark::State& bench) { busy_wave_frames(bench, static_cast<int>(bench.range(0)), {W, H}); }

// The argument is the window's width, at the frame's aspect: the frame is drawn
// at 1280 x 720 as always, then scaled to the window.
void BM_BusyWaveFrameScaled(benchmark::State& bench) {
    const int width = static_cast<int>(bench.range(0));
    busy_wave_frames(bench, 1, {width, width * H / W});
}

// The same busy frames on each shipped map (the argument is its place on the
// shelf, the campus first): the same towers and as many walkers on its roads.
void BM_BusyWaveFrameOnMap(benchmark::State& bench) {
    MapShelf shelf = shelve_maps({ORVEL_MAPS_DIR});
    const auto place = static_cast<std::size_t>(bench.range(0));
    if (place >= shelf.maps.size()) {
        bench.SkipWithError("no such map");
        return;
    }
    const std::string id = shelf.maps[place].layout->id;
    bench.SetLabel(id);
    busy_wave_frames(bench, 1, {W, H}, GameMaps{std::move(shelf), id});
}

// A basic player's normal game as its log stood on the first tick of the
// countdown before wave 10, where a forecast costs the most of the early game.
const GameLog& countdown_log() {
    static const GameLog log = [] {
        std::optional<GameLog> found;
        tools::SimOptions options;
        options.seed = 4;
        tools::play_game(options, [&](const GameState& game, const TickResult&, const std::vector<GameEvent>&) {
            if (!found && game.playing() && game.wm().in_intermission && game.wm().current == 9) found = game.log();
        });
        return *found;
    }();
    return log;
}

// The app standing paused in that countdown, the forecast shown or hidden.
std::unique_ptr<App> countdown_app(bool forecast_shown) {
    auto app = std::make_unique<App>(program_folder_with_assets());
    app->state = replay_log(countdown_log());
    app->ui.paused = true;
    app->frame(1.0 / 60);
    if (app->ui.show_forecast != forecast_shown) {
        SDL_Event v{};
        v.type = SDL_KEYDOWN;
        v.key.keysym.sym = SDLK_v;
        app->handle(v);
        app->frame(1.0 / 60);
    }
    return app;
}

// A command the player may give in a countdown without changing the game
// much: it asks for a forecast anew.
void nudge(App& app, int turn) {
    const auto& tower = app.state->towers().front();
    app.state->set_target_mode(tower->id(), turn % 2 == 0 ? TargetMode::strongest : TargetMode::first);
}

// One frame of that countdown with a command every few frames, so that with
// the forecast shown (argument 1) one is worked out on its thread most of the
// time; hidden (0), none is. The frame must cost the same either way.
void BM_CountdownFrame(benchmark::State& bench) {
    constexpr int FRAMES_PER_COMMAND = 12;
    const auto app = countdown_app(bench.range(0) == 1);
    int frame = 0;
    for (auto _ : bench) {
        if (++frame % FRAMES_PER_COMMAND == 0) nudge(*app, frame / FRAMES_PER_COMMAND);
        app->frame(1.0 / 60);
    }
    bench.counters["forecast_shown"] = app->ui.show_forecast ? 1 : 0;
}

// Wall time from a command to its forecast on the strip, frames drawn at
// 60 a second as in the game (the request waits a moment after the change).
void BM_ForecastReadyAfterChange(benchmark::State& bench) {
    const auto app = countdown_app(true);
    int turn = 0;
    for (auto _ : bench) {
        nudge(*app, ++turn);
        const auto start = std::chrono::steady_clock::now();
        app->frame(1.0 / 60);
        while (!app->ui.forecast || !app->ui.forecast->current) {
            std::this_thread::sleep_for(std::chrono::microseconds(16667));
            app->frame(1.0 / 60);
        }
        bench.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

// CPU time the calling thread has used, in milliseconds: the frame loop's own,
// not the time of threads working beside it.
double thread_cpu_ms() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// A strong simulated player's normal game: its log on the first tick of its
// last intermission (the latest save, the largest), and its log at the end.
struct LateLogs {
    GameLog wave_cleared;
    GameLog ended;
};

const LateLogs& late_logs() {
    static const LateLogs logs = [] {
        LateLogs found;
        bool in_intermission = false;
        tools::SimOptions options;
        options.seed = 4;
        options.strategy = "strong";
        tools::play_game(options, [&](const GameState& game, const TickResult&, const std::vector<GameEvent>&) {
            const bool now = game.playing() && game.wm().in_intermission;
            if (now && !in_intermission) found.wave_cleared = game.log();
            in_intermission = now;
            if (!game.playing() && !found.ended.result) found.ended = game.log();
        });
        return found;
    }();
    return logs;
}

// The log as it stood `ticks_before` ticks earlier, before the game knew how it ends.
GameLog ticks_short(GameLog log, std::uint64_t ticks_before) {
    log.result.reset();
    for (std::uint64_t left = ticks_before; left > 0 && !log.ticks.empty();) {
        const std::uint64_t cut = std::min(left, log.ticks.back().count);
        log.ticks.back().count -= cut;
        left -= cut;
        if (log.ticks.back().count == 0) log.ticks.pop_back();
    }
    const std::uint64_t ticks = log.tick_count();
    std::erase_if(log.commands, [ticks](const LogCommand& command) { return command.tick > ticks; });
    return log;
}

// Frames at the game's pace (the writes of a frame go on beside the next
// ones), each one's CPU time on the frame loop's thread measured; the longest.
constexpr auto FRAME_PERIOD = std::chrono::microseconds(16667);
constexpr int FRAMES_AFTER = 30;        // after the event, while its writes may go on
constexpr int MAX_FRAMES_TO_EVENT = 240;  // the tick that ends the wave or the game comes sooner

void timed_frame(App& app, double& longest) {
    const double start = thread_cpu_ms();
    app.frame(1.0 / 60);
    longest = std::max(longest, thread_cpu_ms() - start);
    std::this_thread::sleep_for(FRAME_PERIOD);
}

void report_longest(benchmark::State& bench, std::vector<double> longest) {
    std::sort(longest.begin(), longest.end());
    bench.counters["longest_ms_median"] = longest[longest.size() / 2];
    bench.counters["longest_ms_max"] = longest.back();
    bench.counters["window_w"] = static_cast<double>(bench.range(0));
}

// The game's log given the tick lengths of a real frame clock, which wobble
// (mostly 16 and 17 ms, now and then a late frame cut in two): a player's log
// as large as it comes, the game itself unchanged.
void wobble_ticks(GameLog& log) {
    constexpr int LATE_PERCENT = 2;
    constexpr int LONG_PERCENT = 35;
    const std::uint64_t ticks = log.tick_count();
    log.ticks.clear();
    std::mt19937 clock(7);
    std::uniform_int_distribution<int> roll_of(0, 99);
    for (std::uint64_t i = 0; i < ticks; ++i) {
        const int roll = roll_of(clock);
        if (roll < LATE_PERCENT) {
            const FrameTicks late = frame_ticks(0.033);
            for (int k = 0; k < late.count; ++k) log.add_tick(late.dt);
        } else {
            log.add_tick(roll < LONG_PERCENT ? 0.017 : 0.016);
        }
    }
}

std::unique_ptr<App> app_at(const GameLog& log, int width, std::uint64_t ticks_before = 1) {
    // The last run's save would be offered, and nothing would move behind the offer.
    std::error_code ec;
    fs::remove(savegame_path(program_folder_with_assets()), ec);
    auto app = std::make_unique<App>(program_folder_with_assets());
    SDL_SetWindowSize(app->sdl_window(), width, width * H / W);
    app->state = replay_log(ticks_short(log, ticks_before));
    wobble_ticks(GameTestAccess::log(*app->state));
    app->frame(0.0);
    return app;
}

// The size of `log`'s file as a real clock's ticks make it.
void report_log_bytes(benchmark::State& bench, GameLog log) {
    wobble_ticks(log);
    bench.counters["log_bytes"] = static_cast<double>(game_log_bytes(log).size());
}

// Frames until `happened` holds (at most MAX_FRAMES_TO_EVENT), then
// FRAMES_AFTER more, keeping the longest in `most`.
template <class Happened>
void frames_through(App& app, double& most, Happened happened) {
    for (int i = 0; i < MAX_FRAMES_TO_EVENT && !happened(); ++i) timed_frame(app, most);
    for (int i = 0; i < FRAMES_AFTER; ++i) timed_frame(app, most);
}

// The last tick of the game's last cleared wave and the intermission it starts (the game saved
// then), in a window of the argument's width; the time is the frame loop's
// longest frame in CPU.
void BM_IntermissionLongestFrame(benchmark::State& bench) {
    const GameLog& log = late_logs().wave_cleared;
    std::vector<double> longest;
    for (auto _ : bench) {
        auto app = app_at(log, static_cast<int>(bench.range(0)));
        double most = 0.0;
        frames_through(*app, most, [&] { return app->state->wm().in_intermission; });
        bench.SetIterationTime(most / 1e3);
        longest.push_back(most);
        if (!app->state->wm().in_intermission) bench.SkipWithError("the wave did not end");
    }
    report_longest(bench, longest);
    bench.counters["wave"] = static_cast<double>(replay_log(log)->wm().current);
    report_log_bytes(bench, log);
}

// The game's last second of play, its last tick (its replay kept, its save
// removed), and the record written by Enter on the end screen a moment
// later. The second before the end is a player's last sight of the game,
// the frames in which the renderer prepares the end screen's texts; the
// strong player gives no orders in it.
void BM_GameEndLongestFrame(benchmark::State& bench) {
    constexpr std::uint64_t TICKS_BEFORE_END = 60;
    const GameLog& log = late_logs().ended;
    if (ticks_short(log, TICKS_BEFORE_END).commands.size() != log.commands.size())
        bench.SkipWithError("the player gave orders in the last second: the game would end otherwise");
    std::vector<double> longest;
    for (auto _ : bench) {
        auto app = app_at(log, static_cast<int>(bench.range(0)), TICKS_BEFORE_END);
        double most = 0.0;
        frames_through(*app, most, [&] { return !app->state->playing(); });
        SDL_Event enter{};
        enter.type = SDL_KEYDOWN;
        enter.key.keysym.sym = SDLK_RETURN;
        SDL_PushEvent(&enter);
        for (int i = 0; i < FRAMES_AFTER; ++i) timed_frame(*app, most);
        bench.SetIterationTime(most / 1e3);
        longest.push_back(most);
        if (app->state->playing()) bench.SkipWithError("the game did not end");
        if (app->state->won() != (log.result && log.result->victory)) bench.SkipWithError("the game ended otherwise");
    }
    report_longest(bench, longest);
    bench.counters["victory"] = log.result && log.result->victory ? 1 : 0;
    report_log_bytes(bench, log);
}

// The program's resident memory now, in megabytes.
double resident_mb() {
    long pages = 0;
    long resident = 0;
    std::ifstream statm("/proc/self/statm");
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// Whole games shown in the window one after another (the strong player's,
// as replays at 3x: every tick, effect and drawing of a game), and the memory
// resident after the first and the fifth.
void BM_MemoryOverGames(benchmark::State& bench) {
    constexpr int GAMES = 5;
    constexpr double FRAME_DT = 0.25;      // the longest frame the game counts: few frames a game
    constexpr int MAX_FRAMES_A_GAME = 20000;
    const GameLog& log = late_logs().ended;
    for (auto _ : bench) {
        App app(program_folder_with_assets());
        for (int game = 1; game <= GAMES; ++game) {
            app.start_replay(log);
            app.ui.speed = 3;
            for (int i = 0; i < MAX_FRAMES_A_GAME && app.ui.replay && !app.ui.replay->ended; ++i) app.frame(FRAME_DT);
            if (!app.ui.replay || !app.ui.replay->ended) bench.SkipWithError("the replay did not end");
            SDL_Event enter{};
            enter.type = SDL_KEYDOWN;
            enter.key.keysym.sym = SDLK_RETURN;
            SDL_PushEvent(&enter);
            app.frame(1.0 / 60);
            if (game == 1) bench.counters["rss_mb_after_1"] = resident_mb();
            if (game == GAMES) bench.counters["rss_mb_after_5"] = resident_mb();
        }
    }
}

BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BusyWaveFrame)->Unit(benchmark::kMillisecond)->ArgName("speed")->Arg(1)->Arg(3);
BENCHMARK(BM_BusyWaveFrameOnMap)->Unit(benchmark::kMillisecond)->ArgName("map")->DenseRange(0, 2);
BENCHMARK(BM_BusyWaveFrameScaled)->Unit(benchmark::kMillisecond)->ArgName("window_w")->Arg(1920);
BENCHMARK(BM_CountdownFrame)->Unit(benchmark::kMillisecond)->ArgName("forecast")->Arg(0)->Arg(1);
BENCHMARK(BM_ForecastReadyAfterChange)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_IntermissionLongestFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9)
    ->ArgName("window_w")->Arg(1280)->Arg(1920);
BENCHMARK(BM_MemoryOverGames)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_GameEndLongestFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9)
    ->ArgName("window_w")->Arg(1280)->Arg(1920);

}  // namespace
}  // namespace orvel
