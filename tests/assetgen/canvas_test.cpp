/*
 * Checks the drawing surface behind the generated sprites on canvases small enough to work out by
 * hand. Shapes are drawn, then read back either as single pixels or as a picture of covered cells.
 * Together the tests fix the drawing rules: boxes include both corners, outlines stay inside,
 * shapes overwrite what is under them, and pasting and blurring follow their own arithmetic.
 */
#include "assetgen/canvas.hpp"

#include <gtest/gtest.h>

namespace orvel {
namespace {

constexpr Rgba RED{255, 0, 0};
constexpr Rgba BLUE{0, 0, 255};
constexpr Rgba CLEAR{0, 0, 0, 0};

// The pixels of `c` that are not fully transparent, as a picture: '#' covered, '.' not.
std::vector<std::string> coverage(const Canvas& c) {
    std::vector<std::string> rows;
    for (int y = 0; y < c.height(); ++y) {
        std::string row;
        // Even the faintest alpha counts as covered, so stray soft edges show up in the picture.
        for (int x = 0; x < c.width(); ++x) row += c.pixel(x, y).a > 0 ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

TEST(Canvas, StartsFullyTransparent) {
    const Canvas c(3, 2);
    EXPECT_EQ(c.pixel(0, 0), CLEAR);
    EXPECT_EQ(c.pixel(2, 1), CLEAR);
}

TEST(Canvas, BoxesCoverBothCornerPixels) {
    Canvas c(8, 6);
    // A box is left, top, right, bottom with both ends included: columns 1 to 4 and rows 1 to 3
    // make 4 x 3 pixels.
    c.rectangle({1, 1, 4, 3}, RED);
    EXPECT_EQ(coverage(c), (std::vector<std::string>{
                               "........",
                               ".####...",
                               ".####...",
                               ".####...",
                               "........",
                               "........",
                           }));
}

TEST(Canvas, RectangleOutlineLiesInsideTheBox) {
    Canvas c(8, 8);
    // With no fill, the 2 pixel outline grows inwards from the box edge and leaves columns and
    // rows 3 to 4 untouched.
    c.rectangle({1, 1, 6, 6}, std::nullopt, BLUE, 2);
    EXPECT_EQ(coverage(c), (std::vector<std::string>{
                               "........",
                               ".######.",
                               ".######.",
                               ".##..##.",
                               ".##..##.",
                               ".######.",
                               ".######.",
                               "........",
                           }));
    // The inner ring of the outline, one step in from the corner.
    EXPECT_EQ(c.pixel(2, 2), BLUE);
}

TEST(Canvas, EllipseIsInscribedInItsBox) {
    Canvas c(12, 12);
    // The box spans columns 1 to 10 and rows 2 to 9, so row 5 is next to the middle and reaches
    // both sides.
    c.ellipse({1, 2, 10, 9}, RED, BLUE, 1);
    const auto rows = coverage(c);
    // Touches all four sides of the box, never leaves it.
    EXPECT_EQ(rows[1], "............");
    EXPECT_EQ(rows[10], "............");
    EXPECT_NE(rows[2].find('#'), std::string::npos);
    EXPECT_NE(rows[9].find('#'), std::string::npos);
    for (const auto& row : rows) {
        EXPECT_EQ(row[0], '.');
        EXPECT_EQ(row[11], '.');
    }
    EXPECT_EQ(rows[5][1], '#');
    EXPECT_EQ(rows[5][10], '#');
    EXPECT_EQ(c.pixel(1, 5), BLUE);   // the outline on the box edge
    EXPECT_EQ(c.pixel(5, 5), RED);    // the fill inside
    EXPECT_EQ(c.pixel(1, 2), CLEAR);  // the corner of the box is outside the ellipse
}

TEST(Canvas, ShapesReplacePixelsWithoutBlendingOrAntialiasing) {
    Canvas c(10, 10);
    c.rectangle({0, 0, 9, 9}, RED);
    c.ellipse({0, 0, 9, 9}, Rgba{255, 255, 255, 120});
    EXPECT_EQ(c.pixel(5, 5).a, 120);  // translucent over opaque stays translucent
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const int a = c.pixel(x, y).a;
            // A blended or smoothed edge would leave an alpha other than the two drawn ones.
            EXPECT_TRUE(a == 120 || a == 255) << x << "," << y << " alpha " << a;
        }
}

TEST(Canvas, PolygonPointsNamePixels) {
    Canvas c(7, 5);
    // The far corner (5, 3) is itself drawn, so points include their pixels as boxes do.
    c.polygon({{1, 1}, {5, 1}, {5, 3}, {1, 3}}, RED, BLUE);
    EXPECT_EQ(c.pixel(1, 1), BLUE);
    EXPECT_EQ(c.pixel(5, 3), BLUE);
    EXPECT_EQ(c.pixel(3, 2), RED);
    EXPECT_EQ(c.pixel(0, 0), CLEAR);
    EXPECT_EQ(c.pixel(6, 4), CLEAR);
}

TEST(Canvas, PasteMaskedBlendsStraightValuesByTheFramesAlpha) {
    Canvas strip(4, 1);
    // Only the right half is painted, so one strip offers both a transparent and an opaque target.
    strip.rectangle({2, 0, 3, 0}, BLUE);
    Canvas frame(2, 1);
    frame.rectangle({0, 0, 1, 0}, Rgba{255, 0, 0, 120});
    strip.paste_masked(frame, 0, 0);  // onto transparent pixels
    strip.paste_masked(frame, 2, 0);  // onto opaque blue
    const Rgba over_clear = strip.pixel(0, 0);
    // Ordinary over-compositing would keep alpha 120 here; using the frame's alpha as a mask on
    // its own alpha applies it twice.
    EXPECT_EQ(over_clear.a, 56);  // 120 x 120 / 255
    EXPECT_NEAR(over_clear.r, 120, 3);
    EXPECT_NEAR(over_clear.b, 0, 3);
    const Rgba over_blue = strip.pixel(3, 0);
    // Every channel on its own: 255 x 120/255 + 0, 0 + 255 x 135/255, 120 x 120/255 + 255 x 135/255.
    EXPECT_EQ(over_blue.a, 191);
    EXPECT_NEAR(over_blue.r, 120, 1);
    EXPECT_NEAR(over_blue.b, 135, 1);
}

TEST(Canvas, PasteMaskedKeepsWithinTheTarget) {
    Canvas strip(3, 3);
    Canvas frame(3, 3);
    frame.rectangle({0, 0, 2, 2}, RED);
    // Only the frame's top-left pixel falls inside the strip; the other eight are dropped.
    strip.paste_masked(frame, 2, 2);
    EXPECT_EQ(strip.pixel(2, 2), RED);
    EXPECT_EQ(strip.pixel(1, 1), CLEAR);
}

TEST(Canvas, GaussianBlurSpreadsAlphaSymmetricallyAndKeepsTheColour) {
    Canvas c(15, 15);
    // The 3 x 3 square is centred on (7, 7), so columns 3 and 11 lie equally far from it and must
    // match.
    c.rectangle({6, 6, 8, 8}, Rgba{255, 200, 80, 255});
    c.gaussian_blur(2);
    const Rgba centre = c.pixel(7, 7);
    EXPECT_LT(centre.a, 255);
    EXPECT_EQ(c.pixel(3, 7).a, c.pixel(11, 7).a);
    EXPECT_EQ(c.pixel(7, 3).a, c.pixel(7, 11).a);
    // Two pixels outside the square, so any alpha here came from the blur.
    EXPECT_GT(c.pixel(4, 7).a, 0);
    EXPECT_LT(c.pixel(4, 7).a, c.pixel(5, 7).a);
    for (const Rgba p : {centre, c.pixel(4, 7)}) {
        EXPECT_NEAR(p.r, 255, 4);
        EXPECT_NEAR(p.g, 200, 4);
        EXPECT_NEAR(p.b, 80, 4);
    }
}

TEST(Canvas, WritePngToAFolderPathThrowsNamingIt) {
    // An existing folder cannot be opened as a file, so the write fails without any set-up.
    const auto path = std::filesystem::temp_directory_path();
    try {
        Canvas(1, 1).write_png(path);
        FAIL() << "expected an exception";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos);
    }
}

}  // namespace
}  // namespace orvel
