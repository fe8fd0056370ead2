#pragma once
// The 2D drawing layer: Cairo drawing straight into an SDL surface's pixels.
//
// Every primitive writes its colour opaque (no blending, no anti-aliasing), as
// the game's look is built from hard-edged shapes; translucency comes only from
// `blend_rect`, sprites and text. Coordinates are whole pixels: a point (x, y)
// names the pixel whose top-left corner is (x, y), and a shape covers the
// pixels whose centres lie inside it.
//
// Lines and polygons go through Cairo. Circles, rings, ellipses and
// (rounded) rectangles are cut into horizontal spans filled by SDL: a frame
// draws hundreds of small ones, and Cairo's path set-up per shape costs more
// than the pixels.
//
// SDL and Cairo take turns on the same pixels: call `sdl_wrote()` after SDL has
// written to the surface (blits) and before the next primitive; the canvas
// flushes Cairo itself before handing the surface back through `surface()`.

#include <SDL.h>
#include <cairo.h>

#include <memory>
#include <vector>

#include "game/types.hpp"
#include "view/ui_state.hpp"

namespace orvel {

class ScreenCanvas {
public:
    // The surface must be 32 bits per pixel with 8-bit channels in the native
    // 0xAARRGGBB or 0x00RRGGBB layout (ARGB8888 / RGB888), which is what
    // SDL's window surfaces and `make_surface` give. Throws otherwise.
    explicit ScreenCanvas(SDL_Surface* surface);
    static bool can_draw_on(const SDL_Surface* surface);
    ~ScreenCanvas();
    ScreenCanvas(const ScreenCanvas&) = delete;
    ScreenCanvas& operator=(const ScreenCanvas&) = delete;

    // Draws on another surface from now on (same rules as the constructor).
    void retarget(SDL_Surface* surface);

    SDL_Surface* surface();  // flushed, ready for SDL
    void sdl_wrote();        // SDL changed the pixels behind Cairo's back
    cairo_t* context() { return cr_; }

    void line(double x1, double y1, double x2, double y2, Rgb color, double width = 1.0);
    void fill_circle(double cx, double cy, double radius, Rgb color);
    // A ring `width` pixels thick whose outer edge is at `radius`.
    void ring(double cx, double cy, double radius, double width, Rgb color);
    // The ellipse inscribed in the rectangle (x, y, w, h).
    void fill_ellipse(double x, double y, double w, double h, Rgb color);
    void fill_polygon(const std::vector<Point>& points, Rgb color);
    void fill_rect(const ScreenRect& rect, Rgb color, int radius = 0);
    // The rectangle's border, `width` pixels thick, inside the rectangle.
    void outline_rect(const ScreenRect& rect, Rgb color, int width = 1, int radius = 0);
    // Blends colour at `alpha` (0-255) over the rectangle, with corners of
    // `radius` pixels (square by default).
    void blend_rect(const ScreenRect& rect, Rgb color, int alpha, int radius = 0);

    // Anti-aliased, blended drawing straight with Cairo, for the charts:
    // `draw(cr)` runs with anti-aliasing on and the OVER operator, and the
    // context's settings are restored afterwards. Coordinates are Cairo's:
    // (x, y) is the top-left corner of pixel (x, y).
    template <class Draw>
    void smooth(Draw&& draw) {
        begin_smooth();
        draw(cr_);
        cairo_restore(cr_);
    }

private:
    void attach(SDL_Surface* surface);
    void detach();
    void set_colour(Rgb color);
    void begin_smooth();
    void rounded_path(double x, double y, double w, double h, double radius);
    void cairo_turn();  // before Cairo draws
    void sdl_turn();    // before SDL fills
    void span(int y, int x0, int x1, Uint32 colour);  // pixels x0..x1 inclusive, clipped
    Uint32 map(Rgb color) const;

    SDL_Surface* sdl_ = nullptr;
    cairo_surface_t* target_ = nullptr;
    cairo_t* cr_ = nullptr;
    bool cairo_drew_ = false;  // Cairo has drawn since SDL last touched the pixels
};

// A new surface in the layout the canvas draws on; with `alpha` it has a
// per-pixel alpha channel (ARGB8888), otherwise none (RGB888). Throws on failure.
SDL_Surface* make_surface(int w, int h, bool alpha);

// Owning handle for SDL surfaces.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A premultiplied Cairo copy of any SDL surface (alpha kept); the caller
// destroys it with cairo_surface_destroy. Throws on failure.
cairo_surface_t* premultiplied_copy(SDL_Surface* image);

// `image` smoothly scaled to w x h, as a new ARGB8888 surface with straight
// alpha. Filtering premultiplied pixels keeps transparent edges from darkening.
SurfacePtr scale_smooth(SDL_Surface* image, int w, int h);

}  // namespace orvel
