#include "assetgen/icon.hpp"

#include <string>

#include "folders/folders.hpp"
#include "assetgen/sprites.hpp"

namespace orvel {

namespace {

// Drawn on a 64-unit grid, scaled to the icon's size.
constexpr double GRID = 64.0;

constexpr Rgba NAVY{20, 40, 70};
constexpr Rgba GOLD{232, 185, 35};
constexpr Rgba LAWN{70, 130, 70};
constexpr Rgba MUSEUM_BODY{139, 164, 200};  // the museum's colour on the map
constexpr Rgba MUSEUM_ROOF{176, 196, 226};
constexpr Rgba MUSEUM_SHADE{88, 108, 140};
constexpr Rgba STEP{110, 116, 124};
constexpr Rgba ZOMBIE_SKIN{138, 201, 38};  // the freshman's look
constexpr Rgba ZOMBIE_SHIRT{51, 154, 240};
constexpr Rgba ZOMBIE_PANTS{28, 61, 110};
constexpr double ZOMBIE_SCALE = 0.8;  // of the freshman figure's grid size

}  // namespace

Canvas app_icon(int size) {
    Canvas c(size, size);
    const double u = size / GRID;
    const auto box = [u](double x0, double y0, double x1, double y1) { return Box{x0 * u, y0 * u, x1 * u, y1 * u}; };

    c.rounded_rectangle(box(0, 0, 63, 63), 12 * u, NAVY, GOLD, 3 * u);
    c.rectangle(box(4, 49, 59, 57), LAWN);

    // The museum: pediment, body, four columns, steps.
    c.polygon({{9 * u, 24 * u}, {32 * u, 9 * u}, {55 * u, 24 * u}}, MUSEUM_ROOF);
    c.rectangle(box(13, 24, 51, 46), MUSEUM_BODY);
    for (int column = 0; column < 4; ++column) {
        const double x = 17 + 9 * column;
        c.rectangle(box(x, 27, x + 4, 44), MUSEUM_SHADE);
    }
    c.rectangle(box(10, 45, 54, 49), STEP);

    draw_zombie_body(c, 18 * u, 44 * u, ZOMBIE_SKIN, ZOMBIE_SHIRT, ZOMBIE_PANTS, ZOMBIE_SCALE * u, Accessory::cap);
    return c;
}

void write_icons(const std::filesystem::path& folder) {
    for (const int size : ICON_SIZES) {
        const std::string side = std::to_string(size);
        const std::filesystem::path apps = folder / (side + "x" + side) / "apps";
        make_folder(apps);
        app_icon(size).write_png(apps / (std::string(ICON_NAME) + ".png"));
    }
}

}  // namespace orvel
