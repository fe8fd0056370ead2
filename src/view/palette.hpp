#pragma once
// The game's colours. Primitives write them opaque; only panels, text and
// sprites are blended.

#include "game/types.hpp"

namespace orvel {

inline constexpr Rgb SKY_TOP{168, 210, 232};    // top row of the background gradient
inline constexpr Rgb SKY_BOT{220, 236, 214};    // bottom row of the gradient
inline constexpr Rgb GRASS{126, 176, 118};      // light grass patches
inline constexpr Rgb GRASS_DARK{98, 148, 92};   // dark grass patches
inline constexpr Rgb ROAD{72, 78, 88};          // road bodies
inline constexpr Rgb GUIDE_PLATE{24, 34, 48};   // the guide's plate
inline constexpr Rgb POND{110, 160, 205};       // a map's ponds
inline constexpr Rgb POND_EDGE{80, 125, 170};
inline constexpr Rgb TREE_CROWN{70, 128, 72};   // a map's trees
inline constexpr Rgb TREE_SHADE{52, 100, 56};
inline constexpr Rgb ROAD_LINE{210, 200, 140};  // road centre lines
inline constexpr Rgb PANEL{24, 36, 48};         // panel fill
inline constexpr int PANEL_ALPHA = 210;         // default panel opacity
inline constexpr Rgb ACCENT{212, 160, 48};      // selection ring, borders, highlighted text
inline constexpr Rgb TEXT{245, 245, 242};       // normal text
inline constexpr Rgb MUTED{170, 180, 190};      // secondary text

// The placement preview's ring: a click builds / only the gold is missing / refused.
inline constexpr Rgb GHOST_BUILDS{80, 200, 120};
inline constexpr Rgb GHOST_NEEDS_GOLD{235, 170, 50};
inline constexpr Rgb GHOST_REFUSED{220, 80, 80};

inline constexpr Rgb MUTE_STROKE{230, 80, 70};    // the stroke through the speaker while muted
inline constexpr Rgb WHITE{255, 255, 255};
inline constexpr Rgb FLOAT_COLOR{255, 220, 100};  // default floating text (gold rewards)
inline constexpr Rgb PAUSE_DIM{10, 16, 24};       // dims the map lightly while paused
inline constexpr int PAUSE_DIM_ALPHA = 90;
inline constexpr Rgb TOAST_COLOR{255, 230, 160};  // toast text
inline constexpr Rgb TOAST_PLATE{10, 16, 24};     // the plate under a toast, so it reads over anything
inline constexpr int TOAST_PLATE_ALPHA = 200;

}  // namespace orvel
