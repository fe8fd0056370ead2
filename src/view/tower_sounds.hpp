#pragma once
// The sound each tower kind's shot plays: a key of the sound bank (SFX_KEYS),
// or none for a kind that never shoots (it hurts by contact).

#include <string_view>

#include "game/kinds.hpp"

namespace orvel {

struct TowerSound {
    TowerKind kind;
    std::string_view shot;
};

inline constexpr auto TOWER_SOUNDS = kind_table<TowerKind, TowerSound>({
    {TowerKind::megaphone, "shoot"},
    {TowerKind::cannon, "shoot"},
    {TowerKind::cryo, "shoot"},
    {TowerKind::laser, "shoot"},
    {TowerKind::spikes, {}},
    {TowerKind::tesla, "shoot"},
    {TowerKind::bookCannon, "shoot"},
    {TowerKind::debugger, "shoot"},
    {TowerKind::gavel, "shoot"},
    {TowerKind::tuitionTrap, "shoot"},
    {TowerKind::bassCannon, "shoot"},
    {TowerKind::patrolDrone, "shoot"},
    {TowerKind::siegeDrone, "shoot"},
});

}  // namespace orvel
