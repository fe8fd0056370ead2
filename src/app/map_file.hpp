#pragma once
// Map files: a battlefield as JSON (the README lists every member). Players
// write and share them, so the reader takes any bytes: sizes and counts are
// bounded, every number is checked against its range, every name against the
// others, and the roads must lead from the spawn to the goal. A file that
// fails gives one line naming the member at fault, never a crash.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "game/map_layout.hpp"

namespace orvel {

// Larger files are not read: the campus takes 4 KB.
inline constexpr std::uintmax_t MAX_MAP_FILE_BYTES = 64 * 1024;
inline constexpr std::size_t MAX_MAP_BUILDINGS = 40;
inline constexpr std::size_t MAX_MAP_DECORATIONS = 200;
inline constexpr std::size_t MAX_MAP_NAME_CHARS = 12;  // a label on a roof, or beside the level in the status bar
inline constexpr double MIN_CANVAS_WIDTH = 480.0;
inline constexpr double MAX_CANVAS_WIDTH = 3840.0;
inline constexpr double MIN_MAP_SCALE = 0.25;
inline constexpr double MAX_MAP_SCALE = 4.0;
inline constexpr double MIN_BUILDING_SIDE = 8.0;  // design units
inline constexpr double MIN_DECORATION_SIZE = 2.0;
inline constexpr double MAX_DECORATION_SIZE = 200.0;
inline constexpr int MAX_GRASS_PATCHES = 400;

struct MapRead {
    std::optional<MapLayout> layout;
    std::string error;  // one line naming what is wrong, when there is no layout
};

MapRead parse_map(std::string_view text);
MapRead read_map_file(const std::filesystem::path& path);

// The file a layout reads back from (2-space indentation, final line break).
std::string map_file_text(const MapLayout& layout);

}  // namespace orvel
