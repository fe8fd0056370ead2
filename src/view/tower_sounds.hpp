#pragma once
// The sound each tower kind's shot plays, or none for a kind that never shoots (it hurts by contact).

#include <optional>

#include "game/kinds.hpp"
#include "view/sound_table.hpp"

namespace orvel {

struct TowerSound {
    TowerKind kind;
    std::optional<Sound> shot;
};

inline constexpr auto TOWER_SOUNDS = kind_table<TowerKind, TowerSound>({
    {TowerKind::megaphone, Sound::shoot},
    {TowerKind::cannon, Sound::shoot},
    {TowerKind::cryo, Sound::shoot},
    {TowerKind::laser, Sound::shoot},
    {TowerKind::spikes, {}},
    {TowerKind::tesla, Sound::shoot},
    {TowerKind::bookCannon, Sound::shoot},
    {TowerKind::debugger, Sound::shoot},
    {TowerKind::gavel, Sound::shoot},
    {TowerKind::tuitionTrap, Sound::shoot},
    {TowerKind::bassCannon, Sound::shoot},
    {TowerKind::patrolDrone, Sound::shoot},
    {TowerKind::siegeDrone, Sound::shoot},
});

}  // namespace orvel
