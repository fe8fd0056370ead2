#pragma once
// An RGBA drawing canvas for the sprite generator, on a Cairo ARGB32 surface.
//
// Coordinates are pixel coordinates: (x, y) names the pixel whose top-left
// corner is at (x, y), and a box [x0, y0, x1, y1] covers both corner pixels.
// Shapes replace the pixels they cover with their colour, alpha included
// (no blending, no anti-aliasing). Outlines lie inside their box.

#include <cairo.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "game/types.hpp"

namespace orvel {

// A straight (not premultiplied) colour; alpha 255 is opaque.
struct Rgba {
    int r = 0;
    int g = 0;
    int b = 0;
    int a = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// A box [x0, y0, x1, y1]: top-left and bottom-right corners, both inside.
struct Box {
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
};

class Canvas {
public:
    // A fully transparent canvas (0, 0, 0, 0).
    Canvas(int width, int height);

    int width() const;
    int height() const;

    void rectangle(const Box& box, std::optional<Rgba> fill, std::optional<Rgba> outline = std::nullopt,
                   double width = 1.0);
    void rounded_rectangle(const Box& box, double radius, std::optional<Rgba> fill,
                           std::optional<Rgba> outline = std::nullopt, double width = 1.0);
    void ellipse(const Box& box, std::optional<Rgba> fill, std::optional<Rgba> outline = std::nullopt,
                 double width = 1.0);
    // Outline, when given, is 1 pixel wide.
    void polygon(const std::vector<Point>& points, std::optional<Rgba> fill,
                 std::optional<Rgba> outline = std::nullopt);
    void line(Point from, Point to, Rgba colour, double width);

    // Composites `frame` at (x, y) with the frame's own alpha a as the mask: every
    // channel, alpha included, becomes frame * a/255 + this * (1 - a/255), on
    // straight values.
    void paste_masked(const Canvas& frame, int x, int y);

    // Gaussian blur with standard deviation `radius`, on premultiplied values so
    // that transparent neighbours do not darken the colour.
    void gaussian_blur(double radius);

    // The straight colour of one pixel; throws std::out_of_range off the canvas.
    Rgba pixel(int x, int y) const;

    // Writes a PNG with alpha; throws std::runtime_error naming the path on failure.
    void write_png(const std::filesystem::path& path) const;

    cairo_surface_t* surface() const { return surface_.get(); }

private:
    struct SurfaceDeleter {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    struct ContextDeleter {
        void operator()(cairo_t* c) const { cairo_destroy(c); }
    };

    void fill_current_path(Rgba colour, cairo_fill_rule_t rule = CAIRO_FILL_RULE_WINDING);
    void set_pixel(int x, int y, Rgba colour);

    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface_;
    std::unique_ptr<cairo_t, ContextDeleter> cr_;
};

}  // namespace orvel
