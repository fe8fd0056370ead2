/*
 * Draws hard-edged shapes, and blended ones on request, into an SDL surface's own pixels, and
 * converts images between SDL's straight alpha and Cairo's premultiplied alpha. Attaching wraps
 * the pixels in a Cairo surface without copying, so both libraries write the same memory. Each
 * primitive first calls cairo_turn or sdl_turn, which share one flag and tell Cairo when the
 * writer changes. Lines, polygons and blended rectangles then go through the Cairo context, while
 * the other shapes work out a column range per row and fill it directly.
 */
#include "view/canvas.hpp"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>

namespace orvel {

namespace {

// Either no alpha mask or one in the top byte will do; the colour masks must match Cairo's native
// 32-bit layout exactly.
bool drawable_format(const SDL_Surface* s) {
    return s && s->format->BytesPerPixel == 4 && s->format->Rmask == 0x00FF0000u && s->format->Gmask == 0x0000FF00u &&
           s->format->Bmask == 0x000000FFu && (s->format->Amask == 0 || s->format->Amask == 0xFF000000u);
}

// Owners for Cairo objects, so a failure part-way frees them.
using CairoImage = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

}  // namespace

// Hands back a raw pointer that the caller must free, usually by wrapping it in a SurfacePtr at
// once.
SDL_Surface* make_surface(int w, int h, bool alpha) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, alpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888);
    if (!s) throw std::runtime_error(std::string("Cannot create surface: ") + SDL_GetError());
    return s;
}

// Converts to ARGB8888 first, so the loop below has one pixel layout to read whatever the image
// came in.
cairo_surface_t* premultiplied_copy(SDL_Surface* image) {
    SurfacePtr converted(SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!converted) throw std::runtime_error(std::string("Cannot convert image: ") + SDL_GetError());
    const int w = converted->w;
    const int h = converted->h;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(out) != CAIRO_STATUS_SUCCESS) {
        const std::string why = cairo_status_to_string(cairo_surface_status(out));
        cairo_surface_destroy(out);
        throw std::runtime_error("Cannot create a " + std::to_string(w) + " x " + std::to_string(h) +
                                 " Cairo image: " + why);
    }
    // Cairo requires a flush before its pixels are touched directly, and the mark_dirty after the
    // loop so that it drops anything it cached.
    cairo_surface_flush(out);
    unsigned char* dst = cairo_image_surface_get_data(out);
    const int dst_stride = cairo_image_surface_get_stride(out);
    for (int y = 0; y < h; ++y) {
        const auto* src_row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(converted->pixels) + y * converted->pitch);
        auto* dst_row = reinterpret_cast<std::uint32_t*>(dst + y * dst_stride);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = src_row[x];
            const std::uint32_t a = p >> 24;
            // Adding 127 rounds to nearest: channel 200 at alpha 128 gives (25600 + 127) / 255 =
            // 100. At alpha 255 a channel comes out unchanged.
            const auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            dst_row[x] = (a << 24) | (mul((p >> 16) & 0xFF) << 16) | (mul((p >> 8) & 0xFF) << 8) | mul(p & 0xFF);
        }
    }
    cairo_surface_mark_dirty(out);
    return out;
}

// Premultiplies the image, lets Cairo resample it into a second image, then divides the alpha back
// out into the SDL surface. The unique_ptr owners free the Cairo objects when a later step throws.
SurfacePtr scale_smooth(SDL_Surface* image, int w, int h) {
    // A target size of zero or less becomes one pixel, and the scale factors below use this
    // adjusted size.
    SurfacePtr out(make_surface(std::max(1, w), std::max(1, h), true));
    const CairoImage src(premultiplied_copy(image), cairo_surface_destroy);
    const CairoImage target(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, out->w, out->h), cairo_surface_destroy);
    if (cairo_surface_status(target.get()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("Cannot create a " + std::to_string(out->w) + " x " + std::to_string(out->h) +
                                 " Cairo image: " + cairo_status_to_string(cairo_surface_status(target.get())));
    }
    cairo_surface_t* dst = target.get();
    {
        const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context(cairo_create(dst), cairo_destroy);
        cairo_t* cr = context.get();
        if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
            throw std::runtime_error(std::string("Cannot draw a scaled image: ") + cairo_status_to_string(cairo_status(cr)));
        }
        cairo_scale(cr, static_cast<double>(out->w) / std::max(1, image->w), static_cast<double>(out->h) / std::max(1, image->h));
        cairo_set_source_surface(cr, src.get(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
        // Repeats the edge pixels beyond the image; otherwise the filter would mix in transparency
        // there and fade the borders.
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
    }
    cairo_surface_flush(dst);
    const unsigned char* data = cairo_image_surface_get_data(dst);
    const int stride = cairo_image_surface_get_stride(dst);
    for (int y = 0; y < out->h; ++y) {
        const auto* src_row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        auto* dst_row = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < out->w; ++x) {
            const std::uint32_t p = src_row[x];
            const std::uint32_t a = p >> 24;
            // Nothing can be recovered from zero alpha, and the division below would be by zero.
            if (a == 0) {
                dst_row[x] = 0;
                continue;
            }
            // Undoes the premultiplying with rounding: 100 at alpha 128 gives (25500 + 64) / 128 =
            // 199, so a trip through both steps can lose a level. The cap keeps a channel slightly
            // above its alpha from spilling into the neighbouring byte: 129 at alpha 128 would
            // give 257.
            const auto div = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
            dst_row[x] = (a << 24) | (div((p >> 16) & 0xFF) << 16) | (div((p >> 8) & 0xFF) << 8) | div(p & 0xFF);
        }
    }
    SDL_SetSurfaceBlendMode(out.get(), SDL_BLENDMODE_BLEND);
    return out;
}

bool ScreenCanvas::can_draw_on(const SDL_Surface* surface) {
    // Window surfaces never need locking; a surface that does could move its pixels.
    return drawable_format(surface) && !SDL_MUSTLOCK(surface);
}

ScreenCanvas::ScreenCanvas(SDL_Surface* surface) { attach(surface); }

ScreenCanvas::~ScreenCanvas() { detach(); }

void ScreenCanvas::retarget(SDL_Surface* surface) {
    if (surface == sdl_) return;
    // Tested before detaching, so a surface refused here leaves the canvas on its old one.
    if (!can_draw_on(surface)) throw std::invalid_argument("ScreenCanvas needs an unlocked 32-bit ARGB8888 or RGB888 surface");
    // The old pixels may already be gone (a window's surface is freed when the
    // window resizes): leave them untouched.
    detach();
    attach(surface);
}

// Wraps the surface's pixels for Cairo and sets the context's defaults. The canvas borrows the
// surface, which must outlive its use here.
void ScreenCanvas::attach(SDL_Surface* surface) {
    if (!can_draw_on(surface)) throw std::invalid_argument("ScreenCanvas needs an unlocked 32-bit ARGB8888 or RGB888 surface");
    const cairo_format_t format = surface->format->Amask ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24;
    // Cairo needs each row to span at least its own minimum stride for this width, or rows would
    // overlap.
    if (cairo_format_stride_for_width(format, surface->w) > surface->pitch)
        throw std::invalid_argument("ScreenCanvas surface pitch too small");
    sdl_ = surface;
    cairo_drew_ = false;
    target_ = cairo_image_surface_create_for_data(static_cast<unsigned char*>(surface->pixels), format, surface->w,
                                                  surface->h, surface->pitch);
    if (cairo_surface_status(target_) != CAIRO_STATUS_SUCCESS) {
        const std::string why = cairo_status_to_string(cairo_surface_status(target_));
        cairo_surface_destroy(target_);
        throw std::runtime_error("Cannot draw on a " + std::to_string(surface->w) + " x " + std::to_string(surface->h) +
                                 " surface: " + why);
    }
    cr_ = cairo_create(target_);
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
        detach();
        throw std::runtime_error("Cannot create Cairo context");
    }
    // SOURCE replaces pixels instead of mixing them, and without anti-aliasing a pixel is either
    // fully painted or left alone. Code that needs other settings must save and restore around its
    // change.
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
}

// Releases the Cairo objects but never the SDL surface, which belongs to the caller. Nulling the
// pointers makes a second call harmless, as when the destructor follows a failed context creation
// in retarget.
void ScreenCanvas::detach() {
    if (cr_ != nullptr) cairo_destroy(cr_);
    if (target_ != nullptr) cairo_surface_destroy(target_);
    cr_ = nullptr;
    target_ = nullptr;
    sdl_ = nullptr;
}

// Counts as SDL's turn, so Cairo's pending drawing is in the pixels before the caller reads or
// blits.
SDL_Surface* ScreenCanvas::surface() {
    sdl_turn();
    return sdl_;
}

// Clearing the flag makes the next cairo_turn mark the surface dirty, so Cairo does not rely on
// what it knew of the old pixels.
void ScreenCanvas::sdl_wrote() { cairo_drew_ = false; }

void ScreenCanvas::set_colour(Rgb c) {
    // Opaque even on surfaces with an alpha channel.
    cairo_set_source_rgb(cr_, c.r / 255.0, c.g / 255.0, c.b / 255.0);
}

// Marks the surface dirty only when the turn changes, so a run of Cairo shapes pays for it once.
void ScreenCanvas::cairo_turn() {
    if (!cairo_drew_) cairo_surface_mark_dirty(target_);
    cairo_drew_ = true;
}

// The mirror of cairo_turn: flushes only if Cairo drew since the last switch.
void ScreenCanvas::sdl_turn() {
    if (cairo_drew_) cairo_surface_flush(target_);
    cairo_drew_ = false;
}

Uint32 ScreenCanvas::map(Rgb c) const {
    return SDL_MapRGB(sdl_->format, static_cast<Uint8>(c.r), static_cast<Uint8>(c.g), static_cast<Uint8>(c.b));
}

// Expects sdl_turn to have run, since it writes the pixels directly. Both ends are inclusive, so
// callers holding a half-open Span pass `to - 1`; a reversed range draws nothing.
void ScreenCanvas::span(int y, int x0, int x1, Uint32 colour) {
    if (y < 0 || y >= sdl_->h) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, sdl_->w - 1);
    if (x1 < x0) return;
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(sdl_->pixels) + static_cast<std::ptrdiff_t>(y) * sdl_->pitch);
    std::fill(row + x0, row + x1 + 1, colour);
}

namespace {

// Half-open span [from, to) of pixel columns whose centres lie strictly
// between the real edges `left` and `right`.
struct Span {
    int from = 0;
    int to = 0;
    bool empty() const { return to <= from; }
};

// Column c has its centre at c + 0.5, and a centre exactly on an edge is left out. Edges 2.5 and
// 5.5 give from = 3 and to = 5, so columns 3 and 4.
Span centres_between(double left, double right) {
    return {static_cast<int>(std::floor(left - 0.5)) + 1, static_cast<int>(std::ceil(right - 0.5))};
}

// The columns of row `py` inside the rectangle (x, y, w, h) with corners of radius r.
Span rounded_row(double x, double y, double w, double h, double r, int py) {
    const double cy = py + 0.5;
    if (w <= 0 || h <= 0 || cy <= y || cy >= y + h) return {};
    // A radius over half the shorter side would make opposite corners overlap.
    r = std::clamp(r, 0.0, std::min(w, h) / 2.0);
    double inset = 0.0;
    // How far the row's centre lies into the top or bottom corner band, zero between them. With y
    // = 0, r = 4 and row 0, dy is 3.5 and the inset 4 - sqrt(3.75), about 2.06; a rectangle from x
    // = 0 of width 20 then fills columns 2 to 17.
    const double dy = cy < y + r ? y + r - cy : (cy > y + h - r ? cy - (y + h - r) : 0.0);
    if (dy > 0) inset = r - std::sqrt(std::max(0.0, r * r - dy * dy));
    return centres_between(x + inset, x + w - inset);
}

// The columns of row `py` inside the circle of radius r around the centre of pixel (cx, cy).
Span circle_row(int cx, int cy, double r, int py) {
    // Both centres sit at half pixels, so the offset is a whole number. Radius 2 covers three
    // columns on rows -1 to 1 and nothing on rows -2 and 2, where the rest is zero.
    const double dy = py - cy;
    const double rest = r * r - dy * dy;
    if (rest <= 0) return {};
    const double half = std::sqrt(rest);
    return centres_between(cx + 0.5 - half, cx + 0.5 + half);
}

}  // namespace

void ScreenCanvas::line(double x1, double y1, double x2, double y2, Rgb color, double width) {
    if (width < 1) return;
    cairo_turn();
    set_colour(color);
    cairo_set_line_width(cr_, width);
    // Through pixel centres, so a one-pixel line covers exactly the pixels it names.
    cairo_move_to(cr_, x1 + 0.5, y1 + 0.5);
    cairo_line_to(cr_, x2 + 0.5, y2 + 0.5);
    cairo_stroke(cr_);
}

void ScreenCanvas::fill_circle(double cx, double cy, double radius, Rgb color) {
    if (radius <= 0) return;
    sdl_turn();
    const Uint32 colour = map(color);
    // The centre snaps to a whole pixel, which keeps the circle symmetric, while the radius keeps
    // its fraction.
    const int x = static_cast<int>(std::floor(cx));
    const int y = static_cast<int>(std::floor(cy));
    const int reach = static_cast<int>(std::ceil(radius));
    for (int py = y - reach; py <= y + reach; ++py) {
        const Span s = circle_row(x, y, radius, py);
        if (!s.empty()) span(py, s.from, s.to - 1, colour);
    }
}

void ScreenCanvas::ring(double cx, double cy, double radius, double width, Rgb color) {
    if (radius <= 0 || width <= 0) return;
    // A ring this thick has no hole left, so it is drawn as a full disc.
    if (width >= radius) return fill_circle(cx, cy, radius, color);
    sdl_turn();
    const Uint32 colour = map(color);
    const int x = static_cast<int>(std::floor(cx));
    const int y = static_cast<int>(std::floor(cy));
    const int reach = static_cast<int>(std::ceil(radius));
    for (int py = y - reach; py <= y + reach; ++py) {
        const Span outer = circle_row(x, y, radius, py);
        if (outer.empty()) continue;
        const Span inner = circle_row(x, y, radius - width, py);
        // Rows above and below the hole are filled across; the others get a left and a right
        // piece. The hole's span is half-open, so `inner.from - 1` and `inner.to` are the ring
        // pixels next to it.
        if (inner.empty()) {
            span(py, outer.from, outer.to - 1, colour);
        } else {
            span(py, outer.from, inner.from - 1, colour);
            span(py, inner.to, outer.to - 1, colour);
        }
    }
}

void ScreenCanvas::fill_ellipse(double x, double y, double w, double h, Rgb color) {
    if (w <= 0 || h <= 0) return;
    sdl_turn();
    const Uint32 colour = map(color);
    const double a = w / 2.0;
    const double b = h / 2.0;
    const double ecx = x + a;
    const double ecy = y + b;
    // The range may reach a row past the shape at the bottom; the test on `rest` drops rows whose
    // centre is outside.
    for (int py = static_cast<int>(std::floor(y)); py <= static_cast<int>(std::ceil(y + h)); ++py) {
        // The row's height scaled so that the ellipse runs from -1 to 1; the half-width then
        // follows from the unit circle, stretched by a.
        const double t = (py + 0.5 - ecy) / b;
        const double rest = 1.0 - t * t;
        if (rest <= 0) continue;
        const double half = a * std::sqrt(rest);
        const Span s = centres_between(ecx - half, ecx + half);
        if (!s.empty()) span(py, s.from, s.to - 1, colour);
    }
}

void ScreenCanvas::fill_polygon(const std::vector<Point>& points, Rgb color) {
    if (points.size() < 3) return;
    cairo_turn();
    set_colour(color);
    cairo_new_path(cr_);
    // With an empty path Cairo treats the first line_to as a move_to, so the first point needs no
    // special case.
    for (const Point& p : points) cairo_line_to(cr_, p.x + 0.5, p.y + 0.5);
    cairo_close_path(cr_);
    cairo_fill(cr_);
}

// Leaves the path set for the caller to fill. The arcs run clockwise from the top-right corner,
// and Cairo joins each to the one before with a straight line, which makes the sides.
void ScreenCanvas::rounded_path(double x, double y, double w, double h, double radius) {
    cairo_new_path(cr_);
    const double r = std::min({radius, w / 2.0, h / 2.0});
    if (r <= 0) {
        cairo_rectangle(cr_, x, y, w, h);
        return;
    }
    constexpr double pi = std::numbers::pi;
    cairo_arc(cr_, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(cr_, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr_, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr_);
}

void ScreenCanvas::fill_rect(const ScreenRect& rect, Rgb color, int radius) {
    if (rect.w <= 0 || rect.h <= 0) return;
    sdl_turn();
    const Uint32 colour = map(color);
    if (radius <= 0) {
        SDL_Rect r{rect.x, rect.y, rect.w, rect.h};
        SDL_FillRect(sdl_, &r, colour);
        return;
    }
    for (int py = rect.y; py < rect.y + rect.h; ++py) {
        const Span s = rounded_row(rect.x, rect.y, rect.w, rect.h, radius, py);
        if (!s.empty()) span(py, s.from, s.to - 1, colour);
    }
}

void ScreenCanvas::outline_rect(const ScreenRect& rect, Rgb color, int width, int radius) {
    if (rect.w <= 0 || rect.h <= 0 || width <= 0) return;
    sdl_turn();
    const Uint32 colour = map(color);
    // Taking the thickness off the radius keeps both corner curves around the same centre: radius
    // 10 and width 3 leave 7 inside.
    const double inner_radius = std::max(0, radius - width);
    for (int py = rect.y; py < rect.y + rect.h; ++py) {
        const Span outer = rounded_row(rect.x, rect.y, rect.w, rect.h, radius, py);
        if (outer.empty()) continue;
        // When the border is at least half the rectangle's size, the inner width or height is zero
        // or less, the span comes back empty and the row is filled solid.
        const Span inner = rounded_row(rect.x + width, rect.y + width, rect.w - 2 * width, rect.h - 2 * width,
                                       inner_radius, py);
        if (inner.empty()) {
            span(py, outer.from, outer.to - 1, colour);
        } else {
            span(py, outer.from, inner.from - 1, colour);
            span(py, inner.to, outer.to - 1, colour);
        }
    }
}

// The save here is matched by the restore in `smooth`, so it must not be called without one.
void ScreenCanvas::begin_smooth() {
    cairo_turn();
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_DEFAULT);
    cairo_new_path(cr_);
}

void ScreenCanvas::blend_rect(const ScreenRect& rect, Rgb color, int alpha, int radius) {
    if (rect.w <= 0 || rect.h <= 0) return;
    cairo_turn();
    // OVER lets the alpha take effect, and the restore brings back SOURCE for the opaque shapes.
    // Anti-aliasing is not changed, so rounded corners keep the context's current setting.
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
    cairo_set_source_rgba(cr_, color.r / 255.0, color.g / 255.0, color.b / 255.0, std::clamp(alpha, 0, 255) / 255.0);
    rounded_path(rect.x, rect.y, rect.w, rect.h, radius);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

}  // namespace orvel
