/*
 * Reads a window's pixels back from the X server into an SDL surface. SDL supplies the X display
 * and window; after a sync the window's area is fetched as an XImage and converted pixel by pixel
 * through that image's own colour masks. A window not on X11, unreadable attributes or a failed
 * fetch give null.
 */
#include "x_window_pixels.hpp"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <memory>

namespace orvel::testing {

namespace {

// One 8-bit channel of an X pixel, by its mask.
Uint8 channel(unsigned long value, unsigned long mask) {
    // A zero mask is answered first, as __builtin_ctzl is undefined for zero. Value 0x123456 with
    // mask 0xFF00 leaves 0x3400, which shifts down by 8 to 0x34.
    return mask == 0 ? 0 : static_cast<Uint8>((value & mask) >> __builtin_ctzl(mask));
}

}  // namespace

SurfacePtr x_window_pixels(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads the version to learn which struct layout the caller was built with, so it must be
    // set before the query.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return nullptr;
    Display* display = info.info.x11.display;
    const ::Window xwindow = info.info.x11.window;
    XSync(display, False);  // whatever the game sent is on the screen
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, xwindow, &attributes) == 0) return nullptr;
    // XDestroyImage is a macro: it needs a function around it.
    const auto destroy = [](XImage* image) { XDestroyImage(image); };
    const std::unique_ptr<XImage, decltype(destroy)> image(
        XGetImage(display, xwindow, 0, 0, static_cast<unsigned>(attributes.width),
                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap),
        destroy);
    if (!image) return nullptr;
    SurfacePtr out(make_surface(attributes.width, attributes.height, false));
    for (int y = 0; y < attributes.height; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long value = XGetPixel(image.get(), x, y);
            row[x] = SDL_MapRGB(out->format, channel(value, image->red_mask), channel(value, image->green_mask),
                                channel(value, image->blue_mask));
        }
    }
    return out;
}

}  // namespace orvel::testing
