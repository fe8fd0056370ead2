// The menu icon at its installed sizes: square, transparent outside its
// rounded frame, the museum in the middle, written in the icon theme's layout.

#include <gtest/gtest.h>

#include "assetgen/asset_files.hpp"
#include "assetgen/icon.hpp"

namespace orvel {
namespace {

constexpr Rgba MUSEUM_BODY{139, 164, 200};
constexpr Rgba GOLD{232, 185, 35};

TEST(Icon, SameDrawingAtEverySize) {
    for (const int size : ICON_SIZES) {
        SCOPED_TRACE(size);
        const Canvas icon = app_icon(size);
        ASSERT_EQ(icon.width(), size);
        ASSERT_EQ(icon.height(), size);
        const auto at = [&](double gx, double gy) {
            return icon.pixel(static_cast<int>(gx * size / 64), static_cast<int>(gy * size / 64));
        };
        EXPECT_EQ(at(0, 0).a, 0) << "the corner lies outside the rounded frame";
        EXPECT_EQ(at(32, 1), GOLD) << "the frame";
        EXPECT_EQ(at(40, 25), MUSEUM_BODY) << "the museum between its columns";
    }
}

TEST(Icon, WrittenInTheIconThemeLayout) {
    testing::TempFolder dir;
    write_icons(dir.path());
    for (const int size : ICON_SIZES) {
        const std::string side = std::to_string(size);
        const testing::Image image = testing::read_png(dir / (side + "x" + side + "/apps/orvel-defense.png"));
        EXPECT_EQ(image.width, size);
        EXPECT_EQ(image.height, size);
        EXPECT_EQ(image.at(size / 2, size / 2), app_icon(size).pixel(size / 2, size / 2));
    }
}

}  // namespace
}  // namespace orvel
