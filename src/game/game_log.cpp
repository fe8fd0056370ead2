#include "game/game_log.hpp"

#include <array>
#include <bit>
#include <utility>

namespace orvel {

namespace {

constexpr std::array<std::pair<LogCommandKind, std::string_view>, 9> KIND_NAMES{{
    {LogCommandKind::place_tower, "place_tower"},
    {LogCommandKind::place_barricade, "place_barricade"},
    {LogCommandKind::upgrade_tower, "upgrade_tower"},
    {LogCommandKind::sell_tower, "sell_tower"},
    {LogCommandKind::upgrade_barricade, "upgrade_barricade"},
    {LogCommandKind::repair_barricade, "repair_barricade"},
    {LogCommandKind::sell_barricade, "sell_barricade"},
    {LogCommandKind::start_wave_early, "start_wave_early"},
    {LogCommandKind::set_target_mode, "set_target_mode"},
}};

}  // namespace

std::string_view to_string(LogCommandKind kind) {
    for (const auto& [k, name] : KIND_NAMES) {
        if (k == kind) return name;
    }
    return {};
}

std::optional<LogCommandKind> parse_log_command_kind(std::string_view text) {
    for (const auto& [k, name] : KIND_NAMES) {
        if (name == text) return k;
    }
    return std::nullopt;
}

bool takes_key(LogCommandKind kind) {
    return kind == LogCommandKind::place_tower || kind == LogCommandKind::upgrade_tower ||
           kind == LogCommandKind::set_target_mode;
}

bool takes_position(LogCommandKind kind) {
    return kind == LogCommandKind::place_tower || kind == LogCommandKind::place_barricade;
}

bool takes_target(LogCommandKind kind) {
    return !takes_position(kind) && kind != LogCommandKind::start_wave_early;
}

bool operator==(const TickRun& a, const TickRun& b) {
    // Bit for bit: a replay must pass the very same numbers.
    return std::bit_cast<std::uint64_t>(a.dt) == std::bit_cast<std::uint64_t>(b.dt) && a.count == b.count;
}

std::uint64_t GameLog::tick_count() const {
    std::uint64_t total = 0;
    for (const TickRun& run : ticks) total += run.count;
    return total;
}

void GameLog::add_tick(double dt) {
    if (!ticks.empty() && std::bit_cast<std::uint64_t>(ticks.back().dt) == std::bit_cast<std::uint64_t>(dt)) {
        ++ticks.back().count;
    } else {
        ticks.push_back({dt, 1});
    }
}

bool GameLog::same_play(const GameLog& other) const {
    return simulation_version == other.simulation_version && seed == other.seed &&
           replayable == other.replayable && difficulty == other.difficulty && ticks == other.ticks &&
           commands == other.commands && result == other.result;
}

}  // namespace orvel
