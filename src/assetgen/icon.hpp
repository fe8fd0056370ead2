#pragma once
// The program's menu icon: the history museum with a zombie at its door, on
// the banner's navy and gold, drawn at any size.

#include <array>
#include <filesystem>
#include <string_view>

#include "assetgen/canvas.hpp"

namespace orvel {

// The icon's name in the desktop's icon theme (and in the menu entry).
inline constexpr std::string_view ICON_NAME = "orvel-defense";
// The sizes installed into the hicolor theme, in pixels.
inline constexpr std::array<int, 6> ICON_SIZES{16, 32, 48, 64, 128, 256};

// A square icon `size` pixels wide.
Canvas app_icon(int size);

// Writes app_icon at every ICON_SIZES size as `folder`/<size>x<size>/apps/orvel-defense.png,
// the icon theme's layout. Throws std::runtime_error naming the path on failure.
void write_icons(const std::filesystem::path& folder);

}  // namespace orvel
