/*
 * Loads generated images and sounds into plain values that tests can compare, and lists folders in
 * a fixed order. The readers throw a runtime_error naming the path when a file cannot be opened,
 * and close their library handle before they return.
 */
#pragma once
// Test helpers: readers that load the generated PNGs
// (Cairo) and WAVs (libsndfile) back for inspection.

#include <cairo.h>
#include <sndfile.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "assetgen/canvas.hpp"
#include "support/temp_folder.hpp"

namespace orvel::testing {

// A PNG read back with straight (not premultiplied) colours.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;
    // Only the combined index is checked, so x must stay below the width: in a 4 pixel wide image,
    // x 5 in row 0 is the index of (1, 1).
    Rgba at(int x, int y) const { return pixels.at(static_cast<std::size_t>(y) * width + x); }
};

inline Image read_png(const std::filesystem::path& path) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        // Cairo hands back a surface object even on failure, and it still has to be released.
        cairo_surface_destroy(s);
        throw std::runtime_error("cannot read " + path.string());
    }
    Image img{cairo_image_surface_get_width(s), cairo_image_surface_get_height(s), {}};
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    // Without an alpha channel the top byte of a pixel means nothing, so such images are read as
    // opaque.
    const bool has_alpha = cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            std::uint32_t v = 0;
            // Cairo stores a pixel as one native-endian 32-bit word; copying the bytes keeps that
            // order without an aliased read.
            std::copy_n(data + static_cast<std::ptrdiff_t>(y) * stride + x * 4, 4, reinterpret_cast<unsigned char*>(&v));
            const int a = has_alpha ? static_cast<int>(v >> 24) : 255;
            // Undoes the premultiplication, rounding to nearest. Colour 120 under alpha 56 is
            // stored as 26 and comes back as (26 x 255 + 28) / 56 = 118, so low alpha costs
            // precision. Alpha 0 has no colour to recover and gives 0.
            auto un = [a](std::uint32_t c) { return a == 0 ? 0 : static_cast<int>((c * 255 + a / 2) / a); };
            img.pixels.push_back({un((v >> 16) & 0xFF), un((v >> 8) & 0xFF), un(v & 0xFF), a});
        }
    cairo_surface_destroy(s);
    return img;
}

struct Wav {
    SF_INFO info{};
    std::vector<short> frames;
};

inline Wav read_wav(const std::filesystem::path& path) {
    Wav wav;
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &wav.info);
    if (f == nullptr) throw std::runtime_error("cannot read " + path.string());
    // The samples of all channels are interleaved, so the buffer holds frames times channels;
    // sf_read_short counts single samples too.
    wav.frames.resize(static_cast<std::size_t>(wav.info.frames * wav.info.channels));
    sf_read_short(f, wav.frames.data(), static_cast<sf_count_t>(wav.frames.size()));
    sf_close(f);
    return wav;
}

inline std::vector<std::string> file_names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    // Directory iteration has no set order; sorting lets callers compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace orvel::testing
