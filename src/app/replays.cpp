/*
 * Files a game's log under a free name, trims the folder to its newest logs, and words the reason
 * when a log cannot be played. keep_replay writes before it prunes, so a write that throws costs
 * no older replay. The free name is looked up first and written after, so calls for one folder
 * must not overlap.
 */
#include "app/replays.hpp"

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <vector>

#include "app/atomic_file.hpp"
#include "app/game_log_file.hpp"
#include "lang/text_format.hpp"

namespace orvel {

namespace fs = std::filesystem;

namespace {

// More games of one seed in one second than anyone plays.
constexpr unsigned MAX_NAME_COUNTER = 1000;

}  // namespace

fs::path replays_folder(const fs::path& root) { return root / "data" / "replays"; }

std::string replay_file_name(const std::tm& local_time, std::uint64_t seed, unsigned counter) {
    char when[32];
    std::strftime(when, sizeof when, "%Y%m%d-%H%M%S", &local_time);
    char name[80];
    std::snprintf(name, sizeof name, "%s-%016llx-%u", when, static_cast<unsigned long long>(seed), counter);
    return std::string(name) + std::string(REPLAY_EXTENSION);
}

std::string keep_replay(const fs::path& folder, const GameLog& log, const std::tm& local_time) {
    std::string name;
    for (unsigned counter = 1;; ++counter) {
        if (counter > MAX_NAME_COUNTER) throw FileWriteError("cannot write a replay in " + folder.string() + ": no free name");
        name = replay_file_name(local_time, log.seed, counter);
        std::error_code ec;
        // symlink_status looks at the entry itself, so a dangling link counts as a taken name too.
        if (!fs::exists(fs::symlink_status(folder / name, ec))) break;
    }
    write_file_atomically(folder / name, game_log_bytes(log));
    prune_replays(folder, MAX_REPLAYS, name);
    return name;
}

std::optional<std::string> replay_refusal(const GameLog& log) {
    if (!plays_back_today(log.simulation_version, log.difficulty)) {
        return trf("다른 버전의 리플레이입니다 (버전 {}, 이 게임은 {})", log.simulation_version, SIMULATION_VERSION);
    }
    if (!log.replayable) return std::string(tr("재생할 수 없는 기록입니다"));
    if (!log.result) return std::string(tr("끝나지 않은 게임의 기록입니다"));
    return std::nullopt;
}

void prune_replays(const fs::path& folder, std::size_t keep, std::string_view spare) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ignored;
        const std::string name = it->path().filename().string();
        if (is_replay_file_name(name) && it->is_regular_file(ignored) && !it->is_symlink(ignored)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    std::size_t left = names.size();
    for (const std::string& name : names) {
        if (left <= keep) break;
        // The spared file still counts in `left`: with 51 replays, 50 to keep and the spared one
        // sorting first, the second in order goes instead.
        if (name == spare) continue;
        std::error_code ignored;
        // Only a removal that worked lowers the count; after a failure the next oldest is tried.
        if (fs::remove(folder / name, ignored)) --left;
    }
}

}  // namespace orvel
