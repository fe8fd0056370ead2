#pragma once
// The maps that ship with the game, read from the source tree: orvel-sim is a
// team tool run from a checkout, never installed.

#include "app/map_shelf.hpp"

namespace orvel::tools {

MapShelf shipped_maps();

}  // namespace orvel::tools
