#pragma once
// What a stun tower's and a chain tower's hits do beyond their damage, and a
// kind's damage per second: read by combat and by the shop's tooltips.

#include "game/tower_types.hpp"

namespace orvel {

// Seconds a hit stuns its main target: stun kinds only.
constexpr double stun_seconds(TowerSpecial special, double stun) { return special == TowerSpecial::stun ? stun : 0.0; }

// Chain hops after the main target: chain and stun kinds only.
constexpr int chain_hops(TowerSpecial special, int chain) {
    return special == TowerSpecial::chain || special == TowerSpecial::stun ? chain : 0;
}

// Hit points a kind's attacks remove per second at level 1, on one target.
inline double damage_per_second(const TowerType& kind) { return kind.damage * kind.fire_rate; }

}  // namespace orvel
