#pragma once
// The player's commands as values. GameState::apply takes any of them, logs
// it as it was given and answers with that command's own result record; the
// game's log keeps the values and its player gives them back the same way.
//
// A command names a tower or barricade by its place in the game's list: ids
// are counted per run of the program, places are the same in every replay.
// No place (or one past the end of the list) names none, and the command is
// refused.

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include "game/commands.hpp"
#include "game/enum_text.hpp"
#include "game/tower_types.hpp"

namespace orvel {

// A tower or barricade by its place in the game's list.
using ListPlace = std::optional<std::uint32_t>;

struct PlaceTower {
    using Result = PlaceTowerResult;
    std::string kind;  // tower kind key
    double x = 0.0;    // window pixels
    double y = 0.0;
    friend bool operator==(const PlaceTower&, const PlaceTower&) = default;
};

struct PlaceBarricade {
    using Result = PlaceBarricadeResult;
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const PlaceBarricade&, const PlaceBarricade&) = default;
};

struct UpgradeTower {
    using Result = PaidResult;
    ListPlace tower;
    UpgradeStat stat = UpgradeStat::damage;
    friend bool operator==(const UpgradeTower&, const UpgradeTower&) = default;
};

struct SellTower {
    using Result = RefundResult;
    ListPlace tower;
    friend bool operator==(const SellTower&, const SellTower&) = default;
};

struct UpgradeBarricade {
    using Result = PaidResult;
    ListPlace barricade;
    friend bool operator==(const UpgradeBarricade&, const UpgradeBarricade&) = default;
};

struct RepairBarricade {
    using Result = PaidResult;
    ListPlace barricade;
    friend bool operator==(const RepairBarricade&, const RepairBarricade&) = default;
};

struct SellBarricade {
    using Result = RefundResult;
    ListPlace barricade;
    friend bool operator==(const SellBarricade&, const SellBarricade&) = default;
};

struct StartWaveEarly {
    using Result = EarlyStartResult;
    friend bool operator==(const StartWaveEarly&, const StartWaveEarly&) = default;
};

struct SetTargetMode {
    using Result = TargetModeResult;
    ListPlace tower;
    TargetMode mode = TargetMode::first;
    friend bool operator==(const SetTargetMode&, const SetTargetMode&) = default;
};

// Undoes the last placement or tower upgrade of the countdown under way, for
// all the gold it took.
struct TakeBack {
    using Result = TakeBackResult;
    friend bool operator==(const TakeBack&, const TakeBack&) = default;
};

// Sells a tower built in the countdown under way for all the gold put into
// it; refused for any other tower (SellTower sells those).
struct RefundTower {
    using Result = RefundResult;
    ListPlace tower;
    friend bool operator==(const RefundTower&, const RefundTower&) = default;
};

// The same for a barricade.
struct RefundBarricade {
    using Result = RefundResult;
    ListPlace barricade;
    friend bool operator==(const RefundBarricade&, const RefundBarricade&) = default;
};

// After the victory, plays on: the waves after the last keep coming until
// the museum falls.
struct ContinueEndless {
    using Result = ContinueResult;
    friend bool operator==(const ContinueEndless&, const ContinueEndless&) = default;
};

// In the order of CommandKind. New kinds go at the end: a log names its
// commands by kind, and old logs must read as they did.
using Command = std::variant<PlaceTower, PlaceBarricade, UpgradeTower, SellTower, UpgradeBarricade,
                             RepairBarricade, SellBarricade, StartWaveEarly, SetTargetMode, TakeBack, RefundTower,
                             RefundBarricade, ContinueEndless>;

// Any one of the commands above.
template <class C>
concept PlayerCommand = requires { typename C::Result; } && std::is_constructible_v<Command, const C&>;

// What a command is, by the name logs write.
enum class CommandKind : std::uint8_t {
    place_tower,
    place_barricade,
    upgrade_tower,
    sell_tower,
    upgrade_barricade,
    repair_barricade,
    sell_barricade,
    start_wave_early,
    set_target_mode,
    take_back,
    refund_tower,
    refund_barricade,
    continue_endless,
};
inline constexpr EnumText<CommandKind, 13> COMMAND_KIND_TEXT{{
    {CommandKind::place_tower, "place_tower"},
    {CommandKind::place_barricade, "place_barricade"},
    {CommandKind::upgrade_tower, "upgrade_tower"},
    {CommandKind::sell_tower, "sell_tower"},
    {CommandKind::upgrade_barricade, "upgrade_barricade"},
    {CommandKind::repair_barricade, "repair_barricade"},
    {CommandKind::sell_barricade, "sell_barricade"},
    {CommandKind::start_wave_early, "start_wave_early"},
    {CommandKind::set_target_mode, "set_target_mode"},
    {CommandKind::take_back, "take_back"},
    {CommandKind::refund_tower, "refund_tower"},
    {CommandKind::refund_barricade, "refund_barricade"},
    {CommandKind::continue_endless, "continue_endless"},
}};
constexpr const auto& enum_text(CommandKind) { return COMMAND_KIND_TEXT; }
static_assert(COMMAND_KIND_TEXT.size() == std::variant_size_v<Command>, "one kind per command");

inline CommandKind kind_of(const Command& command) { return static_cast<CommandKind>(command.index()); }

}  // namespace orvel
