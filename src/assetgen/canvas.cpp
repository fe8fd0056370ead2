/*
 * Draws flat shapes into a Cairo image and also edits its pixels directly. A box shape is turned
 * into edges, one or two paths are added to the shared context, and filling them empties the path
 * for the next call. pixel, paste_masked and gaussian_blur work on the image memory instead, so
 * they flush Cairo's pending drawing first, and the two that write mark the surface dirty
 * afterwards. Stored colours are premultiplied, while callers give and get straight ones.
 * write_png encodes the result in memory and passes it on to be written.
 */
#include "assetgen/canvas.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "app/atomic_file.hpp"

namespace orvel {

namespace {

constexpr double TWO_PI = 2.0 * M_PI;

// Box edges in Cairo's continuous coordinates: the far corner pixel is inside.
struct Edges {
    double left, top, right, bottom;
};
// A box from 0 to 9 names ten pixels, so its edges run from 0 to 10.
Edges edges_of(const Box& box) { return {box.x0, box.y0, box.x1 + 1.0, box.y1 + 1.0}; }

// A unit circle is stretched to the box. Cairo keeps the finished path when the scale is restored,
// and the new sub-path prevents a stray line from an earlier point to the start of the arc.
void ellipse_path(cairo_t* cr, const Edges& e) {
    const double rx = (e.right - e.left) / 2.0;
    const double ry = (e.bottom - e.top) / 2.0;
    if (rx <= 0.0 || ry <= 0.0) return;
    cairo_save(cr);
    cairo_translate(cr, e.left + rx, e.top + ry);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0.0, 0.0, 1.0, 0.0, TWO_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

// An empty or inverted rectangle adds no path. Outlines rely on this: when the inset leaves no
// inside, only the outer path remains and the whole shape is filled.
void rect_path(cairo_t* cr, const Edges& e) {
    if (e.right <= e.left || e.bottom <= e.top) return;
    cairo_rectangle(cr, e.left, e.top, e.right - e.left, e.bottom - e.top);
}

void rounded_path(cairo_t* cr, const Edges& e, double radius) {
    const double w = e.right - e.left;
    const double h = e.bottom - e.top;
    if (w <= 0.0 || h <= 0.0) return;
    // At most half the shorter side, so opposite corners never overlap; a negative radius, which a
    // wide outline can produce, gives square corners.
    const double r = std::clamp(radius, 0.0, std::min(w, h) / 2.0);
    cairo_new_sub_path(cr);
    // The arcs run clockwise from the top right corner, and Cairo joins each to the end of the one
    // before with a straight side.
    cairo_arc(cr, e.right - r, e.top + r, r, -M_PI / 2.0, 0.0);
    cairo_arc(cr, e.right - r, e.bottom - r, r, 0.0, M_PI / 2.0);
    cairo_arc(cr, e.left + r, e.bottom - r, r, M_PI / 2.0, M_PI);
    cairo_arc(cr, e.left + r, e.top + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

Edges inset(const Edges& e, double by) { return {e.left + by, e.top + by, e.right - by, e.bottom - by}; }

// Cairo keeps premultiplied alpha; these convert with rounding.
int premultiply(int c, int a) { return (c * a + 127) / 255; }
// Full transparency has no colour to recover and gives 0, which also avoids a division by zero.
// Rounding loses detail at low alpha; at alpha 128, a stored 64 comes back as (64 * 255 + 64) /
// 128 = 128.
int unpremultiply(int c, int a) { return a == 0 ? 0 : std::min(255, (c * 255 + a / 2) / a); }

int clamp_byte(int v) { return std::clamp(v, 0, 255); }

}  // namespace

Canvas::Canvas(int width, int height)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {
    // Cairo reports failure through an error object, not a null pointer, so the status has to be
    // asked for here and again for the context.
    if (cairo_surface_status(surface_.get()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot create a " + std::to_string(width) + " x " + std::to_string(height) +
                                 " canvas: " + cairo_status_to_string(cairo_surface_status(surface_.get())));
    }
    cr_.reset(cairo_create(surface_.get()));
    if (cairo_status(cr_.get()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(std::string("cannot draw on a canvas: ") + cairo_status_to_string(cairo_status(cr_.get())));
    }
    // Source replaces what lies underneath, so filling with a transparent colour erases; the
    // default operator would blend and leave the old pixels.
    cairo_set_operator(cr_.get(), CAIRO_OPERATOR_SOURCE);
    cairo_set_antialias(cr_.get(), CAIRO_ANTIALIAS_NONE);
    // A new image surface is already cleared to (0, 0, 0, 0).
}

int Canvas::width() const { return cairo_image_surface_get_width(surface_.get()); }
int Canvas::height() const { return cairo_image_surface_get_height(surface_.get()); }

// Uses up the path: cairo_fill clears it, so a caller that needs the same shape again has to build
// it again.
void Canvas::fill_current_path(Rgba colour, cairo_fill_rule_t rule) {
    cairo_t* cr = cr_.get();
    cairo_set_source_rgba(cr, clamp_byte(colour.r) / 255.0, clamp_byte(colour.g) / 255.0,
                          clamp_byte(colour.b) / 255.0, clamp_byte(colour.a) / 255.0);
    cairo_set_fill_rule(cr, rule);
    cairo_fill(cr);
}

// The fill goes first and the outline then replaces its border pixels. With box 0 to 9 and width
// 2, the ring lies between edges 0 to 10 and 2 to 8; from width 5 on, the inside is gone and the
// outline covers everything.
void Canvas::rectangle(const Box& box, std::optional<Rgba> fill, std::optional<Rgba> outline, double width) {
    const Edges e = edges_of(box);
    if (fill) {
        rect_path(cr_.get(), e);
        fill_current_path(*fill);
    }
    if (outline && width > 0.0) {
        rect_path(cr_.get(), e);
        rect_path(cr_.get(), inset(e, width));
        // Even-odd leaves out what lies inside both paths; the winding rule would fill the middle
        // too, since both run the same way.
        fill_current_path(*outline, CAIRO_FILL_RULE_EVEN_ODD);
    }
}

void Canvas::rounded_rectangle(const Box& box, double radius, std::optional<Rgba> fill, std::optional<Rgba> outline,
                               double width) {
    const Edges e = edges_of(box);
    if (fill) {
        rounded_path(cr_.get(), e, radius);
        fill_current_path(*fill);
    }
    if (outline && width > 0.0) {
        rounded_path(cr_.get(), e, radius);
        // The inner radius shrinks by the outline's width, so both curves share a centre and the
        // ring stays equally thick around the corners.
        rounded_path(cr_.get(), inset(e, width), radius - width);
        fill_current_path(*outline, CAIRO_FILL_RULE_EVEN_ODD);
    }
}

void Canvas::ellipse(const Box& box, std::optional<Rgba> fill, std::optional<Rgba> outline, double width) {
    const Edges e = edges_of(box);
    if (fill) {
        ellipse_path(cr_.get(), e);
        fill_current_path(*fill);
    }
    if (outline && width > 0.0) {
        ellipse_path(cr_.get(), e);
        ellipse_path(cr_.get(), inset(e, width));
        fill_current_path(*outline, CAIRO_FILL_RULE_EVEN_ODD);
    }
}

void Canvas::polygon(const std::vector<Point>& points, std::optional<Rgba> fill, std::optional<Rgba> outline) {
    if (points.empty()) return;
    cairo_t* cr = cr_.get();
    // Points name pixels, so they sit at pixel centres.
    auto trace = [&] {
        cairo_move_to(cr, points.front().x + 0.5, points.front().y + 0.5);
        for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x + 0.5, points[i].y + 0.5);
        cairo_close_path(cr);
    };
    if (fill) {
        trace();
        fill_current_path(*fill);
    }
    if (outline) {
        // Traced again because the fill has cleared the path. The stroke is centred on the points,
        // unlike the box shapes' outlines, which lie inside.
        trace();
        const Rgba c = *outline;
        cairo_set_source_rgba(cr, clamp_byte(c.r) / 255.0, clamp_byte(c.g) / 255.0, clamp_byte(c.b) / 255.0,
                              clamp_byte(c.a) / 255.0);
        cairo_set_line_width(cr, 1.0);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        cairo_stroke(cr);
    }
}

// The half pixel puts both ends at pixel centres, and butt caps add no length beyond them. The
// width spreads equally to both sides.
void Canvas::line(Point from, Point to, Rgba colour, double width) {
    cairo_t* cr = cr_.get();
    cairo_move_to(cr, from.x + 0.5, from.y + 0.5);
    cairo_line_to(cr, to.x + 0.5, to.y + 0.5);
    cairo_set_source_rgba(cr, clamp_byte(colour.r) / 255.0, clamp_byte(colour.g) / 255.0,
                          clamp_byte(colour.b) / 255.0, clamp_byte(colour.a) / 255.0);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_stroke(cr);
}

Rgba Canvas::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) {
        throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is off the canvas");
    }
    cairo_surface_t* s = surface_.get();
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    std::uint32_t v = 0;
    // Copied into a native word, so the shifts below find alpha in the top byte whatever the
    // machine's byte order.
    std::copy_n(data + static_cast<std::ptrdiff_t>(y) * stride + x * 4, 4, reinterpret_cast<unsigned char*>(&v));
    const int a = static_cast<int>(v >> 24);
    return {unpremultiply(static_cast<int>((v >> 16) & 0xFF), a), unpremultiply(static_cast<int>((v >> 8) & 0xFF), a),
            unpremultiply(static_cast<int>(v & 0xFF), a), a};
}

// Checks no bounds and neither flushes nor marks the surface: paste_masked does that once around
// its whole loop. Channels must already be 0 to 255, or they would spill into their neighbours'
// bits.
void Canvas::set_pixel(int x, int y, Rgba c) {
    unsigned char* data = cairo_image_surface_get_data(surface_.get());
    const int stride = cairo_image_surface_get_stride(surface_.get());
    const std::uint32_t v = (static_cast<std::uint32_t>(c.a) << 24) |
                            (static_cast<std::uint32_t>(premultiply(c.r, c.a)) << 16) |
                            (static_cast<std::uint32_t>(premultiply(c.g, c.a)) << 8) |
                            static_cast<std::uint32_t>(premultiply(c.b, c.a));
    std::copy_n(reinterpret_cast<const unsigned char*>(&v), 4, data + static_cast<std::ptrdiff_t>(y) * stride + x * 4);
}

void Canvas::paste_masked(const Canvas& frame, int x, int y) {
    cairo_surface_flush(surface_.get());
    // Mask 255 gives f and mask 0 gives s exactly; 200 over 100 at mask 128 gives 38427 / 255 =
    // 150.
    auto blend = [](int f, int s, int m) { return (f * m + s * (255 - m) + 127) / 255; };
    for (int fy = 0; fy < frame.height(); ++fy) {
        for (int fx = 0; fx < frame.width(); ++fx) {
            const int tx = x + fx;
            const int ty = y + fy;
            // Parts of the frame that hang over an edge are skipped, so x and y may be negative.
            if (tx < 0 || ty < 0 || tx >= width() || ty >= height()) continue;
            const Rgba f = frame.pixel(fx, fy);
            const Rgba s = pixel(tx, ty);
            // Alpha is mixed like a colour, so pasting alpha 128 onto an opaque pixel lowers it to
            // 191.
            set_pixel(tx, ty, {blend(f.r, s.r, f.a), blend(f.g, s.g, f.a), blend(f.b, s.b, f.a), blend(f.a, s.a, f.a)});
        }
    }
    // Tells Cairo that the memory changed without it, so later drawing does not rely on an
    // outdated copy.
    cairo_surface_mark_dirty(surface_.get());
}

// Blurs along the rows into tmp, then along the columns back into the surface. A Gaussian splits
// this way exactly, and the cost per pixel grows with the radius instead of its square.
void Canvas::gaussian_blur(double radius) {
    if (radius <= 0.0) return;
    cairo_surface_t* s = surface_.get();
    cairo_surface_flush(s);
    const int w = width();
    const int h = height();
    // Three standard deviations hold nearly all the weight: radius 1.5 reaches 5 pixels each way,
    // 11 weights in all.
    const int half = static_cast<int>(std::ceil(3.0 * radius));
    std::vector<double> kernel(2 * half + 1);
    double total = 0.0;
    for (int i = -half; i <= half; ++i) {
        kernel[i + half] = std::exp(-(i * i) / (2.0 * radius * radius));
        total += kernel[i + half];
    }
    // The weights must add up to 1, or the blur would darken or brighten even areas.
    for (double& k : kernel) k /= total;

    // ARGB32 words are native-endian: find which byte holds alpha.
    const std::uint32_t alpha_mask = 0xFF000000u;
    const int alpha_byte = reinterpret_cast<const unsigned char*>(&alpha_mask)[3] == 0xFF ? 3 : 0;

    // Four premultiplied channels per pixel, in the surface's byte order.
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    // Doubles, and a copy of the whole image, so nothing is rounded between the passes and no
    // pixel is read after it was overwritten. The rows are packed here, without the surface's
    // stride.
    std::vector<double> src(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * 4; ++x) src[(static_cast<std::size_t>(y) * w * 4) + x] = data[y * stride + x];

    // Pixels beyond the edge repeat the edge pixel.
    std::vector<double> tmp(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                double sum = 0.0;
                for (int k = -half; k <= half; ++k) {
                    const int sx = std::clamp(x + k, 0, w - 1);
                    sum += kernel[k + half] * src[(static_cast<std::size_t>(y) * w + sx) * 4 + c];
                }
                tmp[(static_cast<std::size_t>(y) * w + x) * 4 + c] = sum;
            }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double out[4];
            for (int c = 0; c < 4; ++c) {
                double sum = 0.0;
                for (int k = -half; k <= half; ++k) {
                    const int sy = std::clamp(y + k, 0, h - 1);
                    sum += kernel[k + half] * tmp[(static_cast<std::size_t>(sy) * w + x) * 4 + c];
                }
                out[c] = sum;
            }
            // Rounded before the colours because the loop below caps each of them with it, and
            // alpha may be the last of the four bytes.
            const int a = clamp_byte(static_cast<int>(std::lround(out[alpha_byte])));
            for (int c = 0; c < 4; ++c) {
                const int v = clamp_byte(static_cast<int>(std::lround(out[c])));
                // Premultiplied colour never exceeds its alpha.
                data[y * stride + x * 4 + c] = static_cast<unsigned char>(c == alpha_byte ? a : std::min(v, a));
            }
        }
    cairo_surface_mark_dirty(s);
}

void Canvas::write_png(const std::filesystem::path& path) const {
    cairo_surface_flush(surface_.get());
    // Encoded in memory and written whole: a full disk leaves the old file or none.
    std::string bytes;
    // Cairo calls this for each piece of the PNG, and the closure pointer leads back to the
    // string.
    const auto append = [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    };
    const cairo_status_t status = cairo_surface_write_to_png_stream(surface_.get(), append, &bytes);
    if (status != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot write " + path.string() + ": " + cairo_status_to_string(status));
    }
    // Reached only after the encoding succeeded, so a failed encoding leaves the path untouched.
    write_file_atomically(path, bytes);
}

}  // namespace orvel
